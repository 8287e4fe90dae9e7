#include "net/Pack.h"

#include <google/protobuf/message.h>

#include <limits>
#include <stdexcept>

#include "core/LogMgr.h"
#include "core/def/RecordParser.h"
#include "net/NameWords.h"
#include "net/NetworkBufferCache.h"
#include "net/Pike.h"

namespace {
int32_t ReadIntLE(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
}  // namespace

Pack::Pack(int32_t size) : buffer(size > 0 ? size_t(size) : 0, 0) {}

// Kept out of the parse: a frame that goes well builds no text and spills nothing for one.
bool Pack::_Refuse(uint32_t filter, std::string_view text) {
  name.clear();
  LogMgr::LogError(filter, text);
  return false;
}

// The end of a parse: the name and then the body deciphered, the name's copy written as it
// is, or a plain name copied; the frame's content is set first, so that nothing is kept
// across the cipher's call for a block.
inline bool Pack::_Finish(uint8_t* nameBytes, size_t nameLen, size_t bodyLen, encrypt::Pike* decipher) {
  contentbuf = std::span<const uint8_t>(nameBytes + nameLen, bodyLen);
  if (decipher) decipher->codecFrame(nameBytes, nameLen, name.data(), bodyLen);
  else namewords::Copy(name.data(), reinterpret_cast<const char*>(nameBytes), nameLen);
  return true;
}

// A sizing that fails still takes the frame's keystream, which keeps the later frames right.
bool Pack::_SizeAndFinish(uint8_t* nameBytes, size_t nameLen, size_t bodyLen, encrypt::Pike* decipher) {
  try {
    name.resize(nameLen);
  } catch (const std::exception& e) {
    if (decipher) decipher->codec(nameBytes, nameLen + bodyLen);
    return _Refuse(LogMgr::LOG_FUNCTION, e.what());
  }
  return _Finish(nameBytes, nameLen, bodyLen, decipher);
}

// Starts a cache line, like the rest of a frame read's path: its speed moved by a tenth with
// whatever code came before it in the program.
[[gnu::aligned(64)]] bool Pack::Parse(encrypt::Pike* decipher) {
  const size_t size = buffer.size();
  if (size_t(curRecSize) != size || curRecSize < 0) [[unlikely]]
    return _Refuse(LogMgr::LOG_NETWORK, "Pack parser: content size do not match headers");
  contentbuf = {};
  if (size == 0) [[unlikely]]
    return _Refuse(LogMgr::LOG_NETWORK, "Pack parser: no buffer.");
  if (size < 4) [[unlikely]]
    return _Refuse(LogMgr::LOG_FUNCTION, "Pack parser: frame too short for its name length");
  uint8_t* const frame = buffer.data();
  const int32_t word = ReadIntLE(frame);
  const int32_t nameLen = word & ~ENCRYPT_FLAG;
  // One fixed text: errors are reported once per distinct text, and the numbers would be
  // the sender's.
  if (word < 0 || size_t(nameLen) > size - 4) [[unlikely]]
    return _Refuse(LogMgr::LOG_FUNCTION, "Pack parser: name length overruns the frame");
  // The stream runs over the name, then the body, each from its own start: the body's
  // parse then reads its first bytes in the pieces they were written in. Plain frames leave
  // the cipher untouched.
  encrypt::Pike* const cipher = (word & ENCRYPT_FLAG) != 0 ? decipher : nullptr;
  const size_t bodyLen = size - 4 - size_t(nameLen);
  // Sized first (nothing to do for a recycled frame's name of the same length), so that the
  // name is written as it is deciphered, in the pieces the dispatcher's compare reads.
  if (name.size() != size_t(nameLen)) [[unlikely]]
    return _SizeAndFinish(frame + 4, size_t(nameLen), bodyLen, cipher);
  return _Finish(frame + 4, size_t(nameLen), bodyLen, cipher);
}

void Pack::ParseContent(google::protobuf::Message& msg) const {
  if (!RecordParser::ParseFrom(msg, {reinterpret_cast<const char*>(contentbuf.data()), contentbuf.size()}))
    _ThrowUnparsed(msg);
}

void Pack::_ThrowUnparsed(const google::protobuf::Message& msg) const {
  throw std::runtime_error("cannot parse the body of " + name + " as " + msg.GetTypeName());
}

void Pack::Build(NetworkBufferCache& buf, std::string_view name, const google::protobuf::MessageLite& message,
                 encrypt::Pike* encipher) {
  const size_t bodyLen = message.ByteSizeLong();
  const size_t total = 8 + name.size() + bodyLen;
  if (total > size_t(std::numeric_limits<int32_t>::max()) || name.size() >= size_t(ENCRYPT_FLAG))
    throw std::length_error("frame of " + std::to_string(total) + " bytes is too large");
  buf.Reset();
  buf.EnsureBuf(total);
  buf.WriteInt(int32_t(total));
  buf.WriteInt(int32_t(name.size()) | (encipher ? ENCRYPT_FLAG : 0));
  uint8_t* nameAt = buf.arBuf.data() + buf.nPosition;
  buf.Write(reinterpret_cast<const uint8_t*>(name.data()), name.size());
  message.SerializeWithCachedSizesToArray(buf.arBuf.data() + buf.nPosition);
  buf.nPosition += bodyLen;
  if (encipher) encipher->codec(nameAt, name.size() + bodyLen);
}
