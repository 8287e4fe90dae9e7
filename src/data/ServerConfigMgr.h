#pragma once
// The server's configuration tables: the catalogue walk after login (one type per frame),
// the device cache "<type>.pb2" in the persist folder, decoding of delivered payloads
// (zlib, LZF or plain) and the hand-off of each parsed table to the holder registered for
// its type number; types without a holder end in AnyConfMgr. Process-wide static state,
// main thread only.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/arena.h>
#include <google/protobuf/message.h>

#include "Msg/GetConfig.pb.h"
#include "core/Singleton.h"
#include "platform/engine/Routine.h"

// One row of the client's table list: a type number, its table message and its holder.
struct ConfTableInfo {
  int32_t type;
  const char* sTable;   // full name of the table message
  const char* sHolder;  // member set or operation called
};

// A payload that does not decode or does not parse; the record is not applied.
class ConfDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ServerConfigMgr : public Singleton<ServerConfigMgr> {
 public:
  using Message = google::protobuf::Message;

  // How a holder takes one type: the parser of its table message and the hand-off.
  struct ConfHolder {
    std::string sHolder;
    std::function<std::shared_ptr<Message>(const std::string&)> parse;  // throws ConfDecodeError
    std::function<void(const std::shared_ptr<Message>&)> apply;
  };

  static constexpr const char* PB_EXT = ".pb2";
  // The catalogue walk's fixed list; 105 stands twice.
  static const std::vector<int32_t> LOGIN_LIST;
  // Every type number that has a holder of its own. Holders of other areas register as they
  // land (RegisterHolder); until then such a type ends in AnyConfMgr like an unknown one.
  static const std::vector<ConfTableInfo> CONF_TABLES;

  // Type number -> the version text of the table last applied to its holder. Never cleared.
  static inline std::map<int32_t, std::string> mapMD5;
  // Stays empty: nothing stores raw rows.
  static inline std::map<int32_t, std::vector<std::vector<std::string>>> mapConfRaw;
  // Largest decoded payload; a bigger one is rejected.
  static inline size_t nMaxDecodedSize = size_t{64} << 20;

  // The HUD's error line (text 938 followed by the type number); filled by the UI layer.
  static inline std::function<void(const std::string&)> ShowErrorMsg;

  // Registers (or replaces) the holder of a type: `fnSet` receives each parsed table.
  template <class T>
  static void RegisterHolder(int32_t type, std::string sHolder, std::function<void(std::shared_ptr<T>)> fnSet) {
    _Holders()[type] = _MakeHolder<T>(std::move(sHolder), std::move(fnSet));
  }
  static void UnregisterHolder(int32_t type);
  static const ConfHolder* FindHolder(int32_t type);

  // The catalogue walk: checks each entry of LOGIN_LIST against `list`, one per frame;
  // requests go out on the game link of GameSystem.
  static engine::Routine crRequestConfig(std::shared_ptr<const Msg::GetConfig::Res> list);
  static void CheckConfAndSend(int32_t curType, const Msg::GetConfig::Res& list);

  // One delivered record: the cached payload when the cache holds the same version, else the
  // delivered one decoded by its serialize_type, cached only once it parses; then the hand-off
  // and the version in mapMD5. A record that cannot be decoded, parsed or taken by its holder
  // is logged and left unapplied, so that the next catalogue asks for it again.
  static void ApplyDelivered(const Msg::GetConfig::Config& rec);

  // The cached record of a type; none when the file is missing, torn or does not parse.
  static std::optional<Msg::GetConfig::Config> ReadConfigFromFile(int32_t type);
  // Replaces the cache file through a temporary file; throws std::runtime_error on failure.
  static void SaveConfigToFile(int32_t type, const Msg::GetConfig::Config& res);
  // The persist folder + type + ".pb2"; empty without a persist folder (no cache then).
  static std::string CachePath(int32_t type);

  // Decoding; each throws ConfDecodeError on damaged data or above nMaxDecodedSize.
  static std::string DecompressConfig(std::string_view buf);
  static std::string DecompressLZF(std::string_view buf);
  static std::string DecodePayload(std::string_view cfg, int32_t serialize_type);

  // Parses an uncompressed payload by its type and hands it to the holder. A payload that
  // does not parse leaves the holder as it was, shows text 938 + type, and returns false.
  // A failure of the holder itself is passed on.
  static bool SetConfigFromBuffer(int32_t type, const std::string& arCfgBuf);

  static std::string PrintConf(int32_t tp);

 private:
  template <class T>
  static ConfHolder _MakeHolder(std::string sHolder, std::function<void(std::shared_ptr<T>)> fnSet) {
    ConfHolder h;
    h.sHolder = std::move(sHolder);
    h.parse = [](const std::string& buf) -> std::shared_ptr<Message> {
      // The table and its rows live in one arena that the returned pointer keeps alive. Blocks
      // about the payload's size spare the allocator thousands of small ones per table.
      google::protobuf::ArenaOptions options;
      // Sizes stay multiples of 64: the arena places its cleanup entries back from a block's end.
      options.start_block_size = (std::clamp<size_t>(buf.size(), options.start_block_size, size_t{4} << 20) + 63) & ~size_t{63};
      options.max_block_size = std::max(options.max_block_size, options.start_block_size);
      auto arena = std::make_shared<google::protobuf::Arena>(options);
      T* m = google::protobuf::Arena::CreateMessage<T>(arena.get());
      _ParseInto(*m, buf);
      return std::shared_ptr<T>(arena, m);
    };
    h.apply = [fn = std::move(fnSet)](const std::shared_ptr<Message>& m) { fn(std::static_pointer_cast<T>(m)); };
    return h;
  }
  // Starts with the holders of this area; other areas register theirs.
  static std::map<int32_t, ConfHolder>& _Holders();
  static void _ParseInto(Message& m, const std::string& buf);
  // The parsed table of a payload, by the holder of its type (or AnyConfMgr's form).
  static std::shared_ptr<Message> _Parse(int32_t type, const std::string& payload);
  static void _Apply(int32_t type, const std::shared_ptr<Message>& table);
  // Decodes and parses a cached record; none (logged) when it is unusable.
  static std::shared_ptr<Message> _TableFromCache(int32_t type, const Msg::GetConfig::Config& cached);
  static void _ShowParseError(int32_t type);
};
