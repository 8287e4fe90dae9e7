/*
 * Keeps the game's configuration tables at the versions the server offers. crRequestConfig walks
 * LOGIN_LIST and, for a type whose version differs from the one in mapMD5, CheckConfAndSend
 * applies the cached record or sends a request; ApplyDelivered handles a delivered record. Both
 * paths decode the payload, parse it with _Parse and pass the table on with _Apply, to a
 * registered holder or else to AnyConfMgr. mapMD5 changes only after _Apply has returned, so a
 * table that failed is not taken for current.
 */
#include "data/ServerConfigMgr.h"

#include <fcntl.h>
#include <unistd.h>
#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <lzf.h>

#include "core/LogMgr.h"
#include "core/def/RecordParser.h"
#include "data/ActivityConf.h"
#include "data/AnyConfMgr.h"
#include "data/CheckInConf.h"
#include "data/CounterConf.h"
#include "data/GachaConf.h"
#include "data/LocalMessageConf.h"
#include "data/ResCodeConf.h"
#include "data/TransportConf.h"
#include "data/WordFilterMgr.h"
#include "data/EnginePlatformUtils.h"
#include "data/GameLang.h"
#include "net/NetworkManager.h"

// Types are checked in this order, one per frame, so the list sets which tables are applied or
// requested first. A type left out, such as 700, is not checked by the walk.
const std::vector<int32_t> ServerConfigMgr::LOGIN_LIST = {
    410, 402, 412, 413, 418, 220, 222, 227, 224, 231, 226, 916, 225, 219, 230, 232, 229,
    910, 233, 217, 205, 235, 218, 414, 400, 403, 420, 500, 501, 504, 505, 100, 103, 105,
    101, 106, 107, 105, 221, 111, 300, 304, 800, 900, 120, 902, 901, 903, 904, 130, 131,
    110, 600, 140, 905, 906, 907, 908, 999, 503, 223, 911, 502, 507, 250, 913, 912};

// _Apply uses this table to name the holder in its log line; dispatch goes by _Holders(), so a row
// here does not register anything.
const std::vector<ConfTableInfo> ServerConfigMgr::CONF_TABLES = {
    {100, "Config.AbilityAttr", "SkillConfMgr.SetAttrConf"},
    {101, "Config.AbilityChainCD", "SkillConfMgr.mChainCD"},
    {103, "Config.AbilityDetail", "SkillConfMgr.mAbilityDetail"},
    {105, "Config.AbilityChip", "SkillConfMgr.mUpStarConf"},
    {106, "Config.AbilityUpgrade", "SkillConfMgr.mAbilityUpg"},
    {107, "Config.AbilityCost", "SkillConfMgr.mAbilityCost"},
    {110, "Config.ActivityBase", "ActivityConf.mActivityBase"},
    {111, "Config.GemEmbed", "GemItemProMgr.mGemEmbedConf"},
    {120, "Config.CheckinReward", "CheckInConf.SetConf"},
    {130, "Config.ChargeBase", "ChargeConf.mChargeBase"},
    {131, "Config.ChargeVIP", "ChargeConf.mChargeVip"},
    {140, "Config.GuildBase", "GuildBaseConf.mGuildBase"},
    {205, "Config.GachaBase", "GachaConf.mConf"},
    {217, "Config.ItemRandAttr", "EquipItemProMgr.SetItemRandAttrConf"},
    {218, "Config.ItemFuse", "ItemFuseConfigMgr.m_ItemFuse"},
    {219, "Config.ItemExp", "ItemExpMgr.SetConf"},
    {220, "Config.ItemBase", "ItemProMgr.SetConf"},
    {221, "Config.ItemCombine", "ItemCombineConfMgr.mCombineConf"},
    {222, "Config.ItemAttr", "EquipItemProMgr.SetEquipAttrConf"},
    {223, "Config.ItemMall", "ShopItemList.ParsePB"},
    {224, "Config.ItemPromote", "EquipItemProMgr.SetPromoteConf"},
    {225, "Config.ItemUsage", "ItemUsageConfMgr.mConf"},
    {226, "Config.ItemGroup", "ItemGroupConfMgr.mConf"},
    {227, "Config.ItemUpgrade", "EquipItemProMgr.SetUpgradeConf"},
    {229, "Config.ItemDress", "EquipDressProMgr.mConf"},
    {230, "Config.ItemFieldLimit", "ItemFieldLimitConf.mLimitConf"},
    {231, "Config.ItemSet", "EquipItemProMgr.SetSuitConf"},
    {232, "Config.ItemBattleTrigger", "ItemBattleTriggerConf.SetConf"},
    {233, "Config.ItemWeaponEf", "EquipItemProMgr.mWeaponEfConf"},
    {235, "Config.ItemAbyss", "AbyssBoxConfMgr.mAbyssBoxConf"},
    {250, "Config.LocaleMessage", "LocalMessageConf.mConf"},
    {300, "Config.QuestDetail", "QuestConfMgr.mQuestDetailConf"},
    {304, "Config.QuestBase", "QuestConfMgr.mQuestBaseConf"},
    {400, "Config.RoleAttr", "NPCRoleConf.SetRoleAttr"},
    {402, "Config.RoleEvent", "RoleInfoMgr.mRoleEventConf"},
    {403, "Config.RoleAttrCalc", "NPCRoleConf.SetRoleAttrCalc"},
    {410, "Config.RoleBase", "RoleInfoMgr.mRoleBaseConf"},
    {412, "Config.RoleCombat", "CombatConfMgr.SetConf"},
    {413, "Config.RoleExp", "RoleExpConf.SetExpConf"},
    {414, "Config.RoleNPC", "NPCRoleConf.mNPCTypes"},
    {418, "Config.RoleDamage", "BattleParamMgr.SetConf"},
    {420, "Config.RoleNPCP", "NPCRoleConf.mNPCP"},
    {500, "Config.SceneBase", "SceneConfMgr.mSceneBaseConf"},
    {501, "Config.SceneEntrance", "SceneConfMgr.mSceneEntrance"},
    {502, "Config.SceneEvent", "SceneEventConf.SetConfig"},
    {503, "Config.SceneNPC", "SceneNpcConf.SetConfig"},
    {504, "Config.SceneChapter", "SceneConfMgr.mSceneChpt"},
    {505, "Config.SceneAttr", "SceneConfMgr.mSceneAttrConf"},
    {507, "Config.WorldBoss", "WorldBossConf.mConf"},
    {600, "Config.SysTimer", "SysTimerConf.mSysTimer"},
    {700, "Config.RoleName", "RoleNameGen.mFirst"},
    {701, "Config.RoleName", "RoleNameGen.mMale"},
    {702, "Config.RoleName", "RoleNameGen.mFemale"},
    {703, "Config.RoleName", "RoleNameGen.mSign"},
    {800, "Config.WordFilter", "WordFilterMgr.mFilted"},
    {900, "Config.RankReward", "RankRewConfMgr.SetConf"},
    {901, "Config.CounterBase", "CounterConf.mCounterBase"},
    {902, "Config.CounterVIP", "CounterConf.mCounterVIP"},
    {903, "Config.CounterInc", "CounterConf.mCounterInc"},
    {904, "Config.CounterGuild", "CounterConf.mCounterGuild"},
    {905, "Config.ArtifactBase", "ArtifactConf.mArtifactBase"},
    {906, "Config.AtlasBase", "DungeonConf.mAtlasBase"},
    {907, "Config.AtlasGroup", "DungeonConf.mAtlasGroup"},
    {908, "Config.AtlasGroupAttr", "DungeonConf.SetAtlasGroupAttr"},
    {910, "Config.WeaponFuse", "EquipItemProMgr.mWeaponFuseConf"},
    {911, "Config.ChargeCB", "ChargeCBConf.mChargeCBConf"},
    {912, "Config.EscortRobReward", "TransportConf.mRobRewConf"},
    {913, "Config.MonumentBase", "MonumentPro.SetMonumentConf"},
    {916, "Config.ItemGroupEx", "ItemGroupExConf.mConf"},
    {999, "Config.ResCode", "ResCodeConf.mConf"},
};

namespace {
// Cache file: a 4-byte magic, the record's byte length (uint32 little-endian), the record.
// The length check catches a file cut short or grown behind our back.
constexpr char kCacheMagic[4] = {'C', 'F', 'G', '1'};
// Four bytes of magic plus four of length; a 300-byte record makes a 308-byte file.
constexpr size_t kCacheHeader = 8;

// Low byte first whatever the machine's byte order: 300 is written as 2C 01 00 00 in hex.
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t GetU32(const char* p) {
  uint32_t v = 0;
  // Without the cast through unsigned char, a byte from 0x80 up could be sign-extended and set the
  // higher bits of the result.
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}

std::string NullLine(int32_t type) { return "_GetConfig null " + std::to_string(type); }
}  // namespace

// The built-in holders are registered once, on the first call, so one removed by UnregisterHolder
// does not come back by itself. Its type then goes to AnyConfMgr.
std::map<int32_t, ServerConfigMgr::ConfHolder>& ServerConfigMgr::_Holders() {
  static std::map<int32_t, ConfHolder> holders = [] {
    std::map<int32_t, ConfHolder> m;
    m[901] = _MakeHolder<Config::CounterBase>("CounterConf.mCounterBase", [](auto t) { CounterConf::Instance().mCounterBase = std::move(t); });
    m[902] = _MakeHolder<Config::CounterVIP>("CounterConf.mCounterVIP", [](auto t) { CounterConf::Instance().mCounterVIP = std::move(t); });
    m[903] = _MakeHolder<Config::CounterInc>("CounterConf.mCounterInc", [](auto t) { CounterConf::Instance().mCounterInc = std::move(t); });
    m[904] = _MakeHolder<Config::CounterGuild>("CounterConf.mCounterGuild", [](auto t) { CounterConf::Instance().mCounterGuild = std::move(t); });
    m[999] = _MakeHolder<Config::ResCode>("ResCodeConf.mConf", [](auto t) { ResCodeConf::Instance().mConf = std::move(t); });
    m[800] = _MakeHolder<Config::WordFilter>("WordFilterMgr.mFilted", [](auto t) { WordFilterMgr::Instance().SetConf(std::move(t)); });
    m[250] = _MakeHolder<Config::LocaleMessage>("LocalMessageConf.mConf", [](auto t) { LocalMessageConf::Instance().mConf = std::move(t); });
    m[110] = _MakeHolder<Config::ActivityBase>("ActivityConf.mActivityBase", [](auto t) { ActivityConf::Instance().mActivityBase = std::move(t); });
    m[120] = _MakeHolder<Config::CheckinReward>("CheckInConf.SetConf", [](auto t) { CheckInConf::Instance().SetConf(std::move(t)); });
    m[205] = _MakeHolder<Config::GachaBase>("GachaConf.mConf", [](auto t) { GachaConf::Instance().mConf = std::move(t); });
    m[912] = _MakeHolder<Config::EscortRobReward>("TransportConf.mRobRewConf", [](auto t) { TransportConf::Instance().mRobRewConf = std::move(t); });
    return m;
  }();
  return holders;
}

void ServerConfigMgr::UnregisterHolder(int32_t type) { _Holders().erase(type); }

const ServerConfigMgr::ConfHolder* ServerConfigMgr::FindHolder(int32_t type) {
  auto& h = _Holders();
  auto it = h.find(type);
  return it == h.end() ? nullptr : &it->second;
}

void ServerConfigMgr::_ParseInto(Message& m, const std::string& buf) {
  if (!RecordParser::ParseFrom(m, buf)) throw ConfDecodeError("invalid protocol buffer: " + m.GetTypeName());
}

// ---- the catalogue walk ----

engine::Routine ServerConfigMgr::crRequestConfig(std::shared_ptr<const Msg::GetConfig::Res> list) {
  for (int32_t type : LOGIN_LIST) {
    // A failing type is logged and the walk goes on; without the catch one bad table would stop
    // the types after it. The list is taken by value so that the coroutine keeps it alive across
    // frames.
    try {
      CheckConfAndSend(type, *list);
    } catch (const std::exception& e) {
      LogMgr::LogException(e);
    } catch (...) {
      LogMgr::LogException(std::current_exception());
    }
    co_await engine::NextFrame();
  }
}

// Leaves a type alone if the server does not offer it or offers the version already applied.
// Otherwise it tries the cache and then the network. An exception from _Apply passes through to
// the catch in crRequestConfig.
void ServerConfigMgr::CheckConfAndSend(int32_t curType, const Msg::GetConfig::Res& list) {
  auto held = mapMD5.find(curType);
  const Msg::GetConfig::Config* offered = nullptr;
  for (const Msg::GetConfig::Config& c : list.data())
    if (c.type() == curType) {
      offered = &c;
      break;
    }
  // A type never applied holds the empty version, so an offer without a version is not asked for.
  if (!offered || (held != mapMD5.end() ? held->second : std::string()) == offered->md5()) return;

  std::optional<Msg::GetConfig::Config> cached = ReadConfigFromFile(curType);
  if (cached && cached->md5() == offered->md5()) {
    if (auto table = _TableFromCache(curType, *cached)) {
      _Apply(curType, table);
      mapMD5[curType] = offered->md5();
      return;
    }
    // Current but unusable (the file is damaged): the whole table is asked for, so that it
    // arrives, instead of a parse error that would keep the table missing until the server's
    // version changes.
    cached.reset();
  }
  Msg::GetConfig::Req req;
  req.set_type(curType);
  if (cached) req.set_md5(cached->md5());
  // With no link nothing is queued, but mapMD5 still holds the old version, so a later check finds
  // the difference again.
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetConfig.Req", req);
  else LogMgr::LogWarning(LogMgr::LOG_NETWORK, "GetConfig request dropped: no game link");
}

// ---- deliveries ----

void ServerConfigMgr::ApplyDelivered(const Msg::GetConfig::Config& rec) {
  const int32_t type = rec.type();
  std::shared_ptr<Message> table;
  std::optional<Msg::GetConfig::Config> cached = ReadConfigFromFile(type);
  // If the cache already holds the delivered version, its table is used and the payload in rec is
  // not decoded. An unusable cache gives null, and the payload is taken after all.
  if (cached && cached->md5() == rec.md5()) table = _TableFromCache(type, *cached);

  if (!table) {
    std::string payload;
    try {
      // A payload that cannot be unpacked is only logged, while one that unpacks but does not
      // parse also goes to _ShowParseError.
      payload = DecodePayload(rec.cfg(), rec.serialize_type());
    } catch (const ConfDecodeError& e) {
      LogMgr::Log(LogMgr::LOGL_ERR, NullLine(type) + ": " + e.what());
      return;
    }
    try {
      table = _Parse(type, payload);
    } catch (const ConfDecodeError& e) {
      LogMgr::Log(LogMgr::LOGL_ERR, NullLine(type) + ": " + e.what());
      _ShowParseError(type);
      return;
    }
    // Only a record whose table parsed reaches the cache.
    try {
      // Saved before _Apply, so if applying throws, a later check can find the current version on
      // disk and needs no new request. A failed save is logged and the table is still applied.
      SaveConfigToFile(type, rec);
    } catch (const std::exception& e) {
      LogMgr::Log(LogMgr::LOGL_ERR, NullLine(type) + ": " + e.what());
    }
  }

  try {
    _Apply(type, table);
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
    return;
  } catch (...) {
    LogMgr::LogException(std::current_exception());
    return;
  }
  mapMD5[type] = rec.md5();
}

std::shared_ptr<google::protobuf::Message> ServerConfigMgr::_TableFromCache(int32_t type, const Msg::GetConfig::Config& cached) {
  try {
    return _Parse(type, DecodePayload(cached.cfg(), cached.serialize_type()));
  } catch (const ConfDecodeError& e) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "cached config " + std::to_string(type) + " unusable: " + e.what());
    return nullptr;
  }
}

// ---- dispatch ----

std::shared_ptr<google::protobuf::Message> ServerConfigMgr::_Parse(int32_t type, const std::string& payload) {
  if (const ConfHolder* h = FindHolder(type)) return h->parse(payload);
  auto any = std::make_shared<Msg::AnyMsg::Res>();
  _ParseInto(*any, payload);
  return any;
}

void ServerConfigMgr::_Apply(int32_t type, const std::shared_ptr<Message>& table) {
  if (const ConfHolder* h = FindHolder(type)) {
    h->apply(table);
    return;
  }
  for (const ConfTableInfo& t : CONF_TABLES)
    if (t.type == type) {
      LogMgr::Log(LogMgr::LOG_DEBUG, "config " + std::to_string(type) + ": " + t.sHolder + " not registered");
      break;
    }
  // The unchecked cast is right only because _Parse made an AnyMsg::Res for this type. The holder
  // of a type must therefore not be added or removed between _Parse and _Apply.
  AnyConfMgr::Instance().SetConf(std::static_pointer_cast<Msg::AnyMsg::Res>(table), type);
}

// Takes a payload that is already unpacked and touches neither the cache file nor mapMD5, so a
// later check still compares the version recorded before. False means a parse failure; exceptions
// from _Apply reach the caller.
bool ServerConfigMgr::SetConfigFromBuffer(int32_t type, const std::string& arCfgBuf) {
  std::shared_ptr<Message> table;
  try {
    table = _Parse(type, arCfgBuf);
  } catch (const ConfDecodeError& e) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "config " + std::to_string(type) + ": " + e.what());
    _ShowParseError(type);
    return false;
  }
  _Apply(type, table);
  return true;
}

void ServerConfigMgr::_ShowParseError(int32_t type) {
  // Text 938 of the language table, directly followed by the type number.
  if (ShowErrorMsg) ShowErrorMsg(GameLang::GetText(938) + std::to_string(type));
}

std::string ServerConfigMgr::PrintConf(int32_t tp) {
  auto it = mapConfRaw.find(tp);
  if (it == mapConfRaw.end()) return {};
  std::string out;
  for (const auto& row : it->second) {
    for (const auto& f : row) out += f + "\t";
    out += "\n";
  }
  return out;
}

// ---- decoding ----

std::string ServerConfigMgr::DecodePayload(std::string_view cfg, int32_t serialize_type) {
  // 0 is a zlib stream and 1 is LZF; any other value passes the bytes through unchanged, so an
  // unknown value raises no error here.
  switch (serialize_type) {
    case 0: return DecompressConfig(cfg);
    case 1: return DecompressLZF(cfg);
    default: return std::string(cfg);
  }
}

// libdeflate needs the whole output buffer up front and does not tell the size it wants, so the
// size is guessed from the last stream and raised until the output fits. Each retry decodes from
// the start, which is why a good first guess pays.
std::string ServerConfigMgr::DecompressConfig(std::string_view buf) {
  // One whole-buffer decoder per thread: it is several times faster than zlib's stream.
  struct Decoder {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    double ratio = 4;  // output per input byte of the last stream, for the first guess
    ~Decoder() {
      if (d) libdeflate_free_decompressor(d);
    }
  };
  // A decompressor must not be used by two threads at once, and one per thread saves an allocation
  // per call; its destructor frees it when the thread ends.
  thread_local Decoder dec;
  if (!dec.d) throw ConfDecodeError("zlib: init failed");
  const size_t cap = nMaxDecodedSize;
  // Worked out in double so that a huge input cannot overflow before the limit is applied. At
  // ratio 4, 10,000 bytes give 50,000 and are raised to 65,536; 100,000 bytes give 500,000.
  const double guess = std::max(double(buf.size()) * dec.ratio * 1.25, 64.0 * 1024);
  size_t size = guess >= double(cap) ? cap : size_t(guess);
  std::string out;
  for (;;) {
    out.resize(size);
    size_t done = 0;
    const libdeflate_result rc = libdeflate_zlib_decompress(dec.d, buf.data(), buf.size(), out.data(), size, &done);
    if (rc == LIBDEFLATE_SUCCESS) {
      out.resize(done);
      // If those 100,000 bytes inflate to 2,000,000, the ratio becomes 20 and the next input of
      // that size starts at 2,500,000, limit permitting. The ratio never falls below 4.
      if (!buf.empty()) dec.ratio = std::max(4.0, double(done) / double(buf.size()));
      return out;
    }
    if (rc != LIBDEFLATE_INSUFFICIENT_SPACE) throw ConfDecodeError("zlib: damaged or truncated stream");
    if (size >= cap) throw ConfDecodeError("zlib: inflated size above the limit");
    // Comparing with a quarter of the limit first keeps the multiplication from passing it or
    // overflowing.
    size = size > cap / 4 ? cap : size * 4;
  }
}

// Empty input gives empty output without calling the library, whose return of 0 means failure.
// With 100 bytes that unpack to 700, the sizes tried are 200, 400 and 800, and the result is cut
// to 700.
std::string ServerConfigMgr::DecompressLZF(std::string_view buf) {
  if (buf.empty()) return {};
  // The output starts at twice the input and doubles until it fits, up to the limit.
  size_t size = std::min(buf.size() * 2, nMaxDecodedSize);
  std::string out;
  for (;;) {
    out.resize(size);
    // Cleared so that an E2BIG left by an earlier call is not taken for this one's reason.
    errno = 0;
    unsigned int n = lzf_decompress(buf.data(), static_cast<unsigned int>(buf.size()), out.data(),
                                    static_cast<unsigned int>(out.size()));
    if (n > 0) {
      out.resize(n);
      return out;
    }
    if (errno != E2BIG) throw ConfDecodeError("lzf: damaged data");
    if (size >= nMaxDecodedSize) throw ConfDecodeError("lzf: decompressed size above the limit");
    size = std::min(size * 2, nMaxDecodedSize);
  }
}

// ---- the device cache ----

std::string ServerConfigMgr::CachePath(int32_t type) {
  // No separator is added, so the folder must end in one. An empty folder gives an empty path,
  // which the reader takes as no cache and the writer as an error.
  std::string dir = EnginePlatformUtils::GetPersistPath();
  return dir.empty() ? std::string() : dir + std::to_string(type) + PB_EXT;
}

// A file that is missing, cut short or unparsable gives the same empty result, so callers go on to
// ask the server or use the delivered payload.
std::optional<Msg::GetConfig::Config> ServerConfigMgr::ReadConfigFromFile(int32_t type) {
  const std::string path = CachePath(type);
  if (path.empty()) return std::nullopt;
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) return std::nullopt;
  if (data.size() < kCacheHeader || std::memcmp(data.data(), kCacheMagic, 4) != 0) return std::nullopt;
  // A 308-byte file cut to 200 bytes leaves 192 after the header, not the 300 it declares, and is
  // refused.
  if (GetU32(data.data() + 4) != data.size() - kCacheHeader) return std::nullopt;
  Msg::GetConfig::Config rec;
  if (!RecordParser::ParseFrom(rec, std::string_view(data).substr(kCacheHeader))) return std::nullopt;
  if (rec.type() != type) return std::nullopt;
  return rec;
}

void ServerConfigMgr::SaveConfigToFile(int32_t type, const Msg::GetConfig::Config& res) {
  namespace fs = std::filesystem;
  const std::string path = CachePath(type);
  if (path.empty()) throw std::runtime_error("no persist folder");
  std::string body;
  if (!res.SerializeToString(&body)) throw std::runtime_error("cannot serialise config " + std::to_string(type));
  std::string data(kCacheMagic, 4);
  PutU32(data, static_cast<uint32_t>(body.size()));
  data += body;

  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // Written whole to a temporary file, flushed to disk, then renamed over the old file, so
  // that a crash leaves either the old or the new record, never a torn one.
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + tmp + ": " + std::strerror(errno));
  size_t done = 0;
  bool ok = true;
  while (done < data.size()) {
    ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    // A signal before any byte was written is no failure; a short write just moves done forward
    // and loops.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(w);
  }
  // Kept now because close and unlink may overwrite errno before the message is built.
  int err = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  ::close(fd);
  // rename is tried only if writing and flushing went well, so a failed save leaves the old cache
  // file untouched.
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    // ok still true here means rename failed, and its errno has to be read before unlink.
    if (ok) err = errno;
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(err));
  }
}
