#pragma once
// One frame of a server link: int32 LE total length (counting itself), int32 LE name length
// (ENCRYPT_FLAG added when enciphered), the message's full protobuf name, the protobuf body.
// A received Pack holds everything after the total-length word; Parse splits and deciphers
// it. Build writes an outgoing frame into a link's send buffer. Main thread only; a Pack
// lives until its dispatch returns, so handlers must not keep `contentbuf`.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/def/RecordParser.h"

namespace encrypt {
class Pike;
}
class NetworkBufferCache;

class Pack {
 public:
  static constexpr int32_t ENCRYPT_FLAG = 0x40000000;

  explicit Pack(int32_t size);
  // Becomes what Pack(size) makes, keeping the storage it holds, except that the bytes not
  // received yet are left unspecified (a reader writes them all before the frame is complete)
  // and the name stays until Parse replaces it: a name of the same length then needs no
  // sizing, which writes the whole name once more.
  void Renew(int32_t size) {
    buffer.resize(size > 0 ? size_t(size) : 0);
    curRecSize = 0;
    contentbuf = {};
  }

  // False (with an error logged, and no name) on a frame that is incomplete or whose name
  // length is negative or overruns it. With the flag set and a receive cipher given, the name and then
  // the body are deciphered; plain frames leave the cipher untouched.
  bool Parse(encrypt::Pike* decipher);

  // Parses the body, dropping every field the schema does not declare and reading a text
  // that is not UTF-8 leniently; throws std::runtime_error when the body is not a
  // well-formed `msg`.
  void ParseContent(google::protobuf::Message& msg) const;
  template <class T>
  T ParseContent() const {
    T msg;
    if (!RecordParser::ParseNew(msg, {reinterpret_cast<const char*>(contentbuf.data()), contentbuf.size()}))
      _ThrowUnparsed(msg);
    return msg;
  }

  // Writes one frame into `buf` (from position 0). With `encipher`, the name length carries
  // ENCRYPT_FLAG and the name and then the body pass through the cipher. Throws
  // std::length_error when the frame cannot be described by its length word.
  static void Build(NetworkBufferCache& buf, std::string_view name, const google::protobuf::MessageLite& message,
                    encrypt::Pike* encipher);

  std::vector<uint8_t> buffer;
  int32_t curRecSize = 0;
  std::string name;
  std::span<const uint8_t> contentbuf;

 private:
  [[noreturn]] void _ThrowUnparsed(const google::protobuf::Message& msg) const;
  // Empties the name and logs `text` under `filter`; false, for Parse to return.
  [[gnu::cold, gnu::noinline]] bool _Refuse(uint32_t filter, std::string_view text);
  // Parse's last steps over the name bytes and the body after them; `decipher` null for a
  // plain frame. _SizeAndFinish sizes the name first.
  bool _Finish(uint8_t* nameBytes, size_t nameLen, size_t bodyLen, encrypt::Pike* decipher);
  [[gnu::noinline]] bool _SizeAndFinish(uint8_t* nameBytes, size_t nameLen, size_t bodyLen, encrypt::Pike* decipher);
};
