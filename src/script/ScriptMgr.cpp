/*
 * Builds the process's Lua environment and is the compiled code's way into it. The constructor
 * closes system access, describes and publishes host classes and fills the `enum` table;
 * _LoadTextAssets then runs the bundle's sources and starts the game script. Calls by dotted path
 * go through a two-level cache, mRecent in front of mapFunc, both holding functions of the current
 * sources, so they are emptied together on reload and at Exit. After Exit the environment pointer
 * is null, and the entry points answer with false or an empty value.
 */
#include "script/ScriptMgr.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "core/def/DefEnum.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaSandbox.h"
#include "script/DataScriptReach.h"
#include "script/NetworkScriptInterface.h"
#include "script/ScriptLuaBinding.h"
#include "script/ScriptObject.h"

namespace {

using Members = std::vector<std::pair<std::string, int64_t>>;

// The client's own published enumerations.
Members UIItemViewTypeMembers() {
  return {{"package", 1}, {"equip", 2}, {"shop", 3}, {"otherequip", 4}, {"other", 5}, {"combine", 6}, {"pet", 7}};
}

// The values are positions in the list, counted from 0: "none" is 0, "guild" 19 and "gachaJar" 35.
// Inserting or reordering a name therefore shifts the number of each name after it, so a new one
// belongs at the end. "maxcount" is a fixed 100 and does not follow the length of the list.
Members LobbyFuncSysMembers() {
  static const char* const names[] = {
      "none",           "skill",        "gacha",         "equip_str",      "friend",        "arena",
      "rank",           "secret_shop",  "quest",         "battle_vashmere", "dailyquest",   "jewelry",
      "checkin",        "skillchain_preview", "autobattle", "gem",           "battle_tower", "battle_dungeon",
      "artifact",       "guild",        "battle_crusade", "weapon",        "battle_abyss",  "battle_teampve",
      "world_boss",     "domanation",   "breakthrough",  "pet",            "suzerain_tower", "equipuprank",
      "equipupstar",    "wing_gacha",   "transport",     "awaken",         "ride",          "gachaJar"};
  Members m;
  int64_t v = 0;
  for (const char* n : names) m.emplace_back(n, v++);
  m.emplace_back("maxcount", 100);
  return m;
}

Members DefMembers(std::string_view enumName) {
  Members m;
  for (const Def::EnumValueName& v : Def::EnumValues(enumName)) m.emplace_back(v.name, v.number);
  return m;
}

// The published enumerations, in the order of publication; null: a Def enumeration.
struct Published {
  const char* name;
  Members (*client)();
};
constexpr Published kPublished[] = {
    {"EventType", nullptr},      {"QuestType", nullptr},       {"QuestStatus", nullptr},
    {"ItemClass", nullptr},      {"ItemField", nullptr},       {"ItemSubClass", nullptr},
    {"ConfigType", nullptr},     {"CounterType", nullptr},     {"UIItemViewType", UIItemViewTypeMembers},
    {"ResCode", nullptr},        {"SceneType", nullptr},       {"RankType", nullptr},
    {"eLobbyFuncSys", LobbyFuncSysMembers}, {"RoleAttrSoloType", nullptr}, {"MallType", nullptr},
    {"ItemType", nullptr},       {"GuildTitle", nullptr},      {"GuildApplyLimit", nullptr},
    {"QuestEndType", nullptr},   {"EventStatus", nullptr},     {"AppStatus", nullptr},
    {"AppType", nullptr},        {"ItemAttrType", nullptr},    {"GachaType", nullptr},
    {"ItemUpgradeType", nullptr}, {"MonumentType", nullptr},   {"MailType", nullptr},
};

// What Lua sees of the host's classes.
void DescribeClasses() {
  // The flag is process-wide and set before the work, so a second call returns at once, even one
  // made while the first is still running.
  static bool done = false;
  if (done) return;
  done = true;
  ScriptLuaBinding::DescribeClasses();
  lua::Class<TextAsset>("TextAsset")
      .ReadOnly("name", [](TextAsset& t) { return t.name; })
      .ReadOnly("text", [](TextAsset& t) { return t.text; });
  lua::Class<GameLang>("GameLang").Static("GetText", [](int32_t code) { return GameLang::GetText(code); });
  lua::Class<LanguageManager>("LanguageManager")
      .Static("GetCodeText", [](int32_t n) { return LanguageManager::GetCodeText(n); })
      .Static("ImportGameLangTxt", [](const TextAsset* ta) { LanguageManager::ImportGameLangTxt(ta); })
      .StaticProperty("GAMELANG_ROW", &LanguageManager::GAMELANG_ROW)
      .StaticProperty("debug", &LanguageManager::debug);
  // IsDoingDelayCall takes any Lua value and compares its text; an empty text asks whether
  // anything at all is queued.
  lua::Class<ScriptRun>("ScriptRun")
      .ReadOnly("sName", [](ScriptRun& r) { return r.sName; })
      .Method("GetTable", [](ScriptRun& r) { return r.GetTable(); })
      .Method("DelayCall", [](ScriptRun& r, float d, std::string_view call, lua::LuaValue p) { r.DelayCall(d, call, std::move(p)); })
      .Method("CancelDelayCall", [](ScriptRun& r, std::string_view call) { r.CancelDelayCall(call); })
      .Method("CancelAllDelayCall", [](ScriptRun& r) { r.CancelAllDelayCall(); })
      .Method("IsDoingDelayCall", [](ScriptRun& r, lua::LuaValue call) { return r.IsDoingDelayCall(call.ToString()); });
}

// Without a running engine the time part is 0, so logging works before start-up and after shutdown
// too.
std::string WithRealTime(std::string_view text) {
  engine::Engine* e = engine::Engine::Current();
  float t = e ? static_cast<float>(e->time().realtimeSinceStartup) : 0.0f;
  return TextFormat::Format("{0}:{1}", text, t);
}

}  // namespace

void ScriptMgr::ScriptLogger::Log(std::string_view text) { LogMgr::Log(LogMgr::LOG_LUA, text); }
void ScriptMgr::ScriptLogger::LogError(std::string_view text) { LogMgr::LogError(LogMgr::LOG_LUA, text); }
void ScriptMgr::ScriptLogger::LogDebug(std::string_view text) { LogMgr::Log(LogMgr::LOG_DEBUG, text); }

ScriptMgr::ScriptMgr() : mLS(std::make_unique<lua::LuaState>()) {
  // With the error code passed, a failed file check reads as "no such file" instead of throwing
  // out of the constructor.
  std::error_code ec;
  if (bEnableDebugger && std::filesystem::is_regular_file(sDebuggerModuleFile, ec)) {
    ScriptDoString(TextFormat::Format(
        "package.cpath = './?.so;' .. package.cpath; require('emmy_core').tcpListen('127.0.0.1', {0})",
        nDebuggerPort));
  }
  // After the debugger module, which needs the C searcher to load.
  lua::LuaSandbox::CloseSystemReach(*mLS);
  DataScriptReach::Install(*mLS);
  // The hooks capture `this` and use mLogger, so the Lua state must not outlive this object.
  mLS->SetPrintHook({[this](std::string_view s) { mLogger.Log(s); },
                     [this](std::string_view s) { mLogger.LogError(s); }});
  // Descriptions come before publishing, since PublishClass below takes the class information they
  // fill in. TextAsset and ScriptRun are described but not published here.
  DescribeClasses();
  for (const lua::ClassInfo* c : {static_cast<const lua::ClassInfo*>(&lua::ClassInfoOf<GameLang>()),
                                  static_cast<const lua::ClassInfo*>(&lua::ClassInfoOf<LanguageManager>()),
                                  &ScriptInterface::NetworkScriptInterface::Describe()})
    mLS->PublishClass(*c);
  _RegTypes();
}

// Exit drops the Lua state while the members are still alive. Left to member destruction, mLogger,
// declared after mLS, would go first, with the print hooks still pointing at it.
ScriptMgr::~ScriptMgr() { Exit(); }

void ScriptMgr::_RegTypes() {
  mLS->SetGlobal("enum", lua::LuaValue(mLS->NewTable()));
  for (const Published& p : kPublished) {
    // A null `client` takes the members from the Def enumeration of the same name. An empty result
    // is only warned about: ImportEnum still creates the table, so a script indexing it gets nil
    // for a member rather than an error on a missing table.
    Members m = p.client ? p.client() : DefMembers(p.name);
    if (m.empty()) LogMgr::LogWarning(LogMgr::LOG_LUA, std::string("enum.") + p.name + " has no members to publish");
    ImportEnum(p.name, m);
  }
}

// Merges into an existing table of that name, overwriting equal members and keeping the others.
// For example, "UIItemViewType" with {"shop", 3} becomes enum.UIItemViewType.shop == 3.
void ScriptMgr::ImportEnum(std::string_view name, const Members& members) {
  lua::LuaTable root = mLS->GetGlobal("enum").ToTable();
  lua::LuaTable t = root.Get(name).ToTable();
  if (!t.IsValid()) {
    t = mLS->NewTable();
    root.Set(name, lua::LuaValue(t));
  }
  for (auto& [member, value] : members) t.Set(member, lua::LuaValue(value));
}

lua::LuaTable ScriptMgr::ScriptNewTable() { return mLS ? mLS->NewTable() : lua::LuaTable(); }

void ScriptMgr::Update() {
  if (mLS) mLS->Tick();
}

void ScriptMgr::GabbageCollect() {
  if (mLS) mLS->Tick();
}

void ScriptMgr::Exit() {
  // The cached functions belong to the Lua state, so they are released before it. The emptied
  // cache also makes the next lookup miss and reach the null check in _LookUpStaticFunction.
  _ForgetFunctions();
  mLS.reset();
}

void ScriptMgr::LoadAllTexts(const engine::AssetBundle* asb, std::string_view dir) {
  if (!mLS) return;
  ConfigScriptMgr::Instance().LoadAssetList(asb, dir, false);
  _LoadTextAssets(ConfigScriptMgr::Instance().GetAllConfig());
}

void ScriptMgr::_LoadTextAssets(const std::vector<TextAssetPtr>& arTA) {
  if (!mLS) return;
  _ForgetFunctions();
  auto first = [](const TextAssetPtr& ta) { return ta->name == "Game" || ta->name == "GameLang"; };
  // Two passes over the same list put "Game" and "GameLang" ahead while keeping the list's order
  // within each group. A source that fails is logged and the remaining ones still run, as does
  // Game.Start().
  for (auto& ta : arTA)
    if (first(ta)) ScriptAddFileString(ta->name, ta->text);
  for (auto& ta : arTA)
    if (!first(ta)) ScriptAddFileString(ta->name, ta->text);
  ScriptDoString("Game.Start();");
  if (fnTouchNotifierRelay) fnTouchNotifierRelay();
}

bool ScriptMgr::ScriptAddFileString(std::string_view sName, std::string_view sText) {
  if (!mLS) return false;
  lua::CallResult r = mLS->DoString(sText, sName);
  if (r.ok) return true;
  LogMgr::LogError(LogMgr::LOG_LUA, r.error);
  // The second line names the source; it is written for an error raised while running as well as
  // for one in compiling.
  LogMgr::LogError(LogMgr::LOG_LUA, "Error while compiling:" + std::string(sName));
  return false;
}

bool ScriptMgr::ScriptDoString(std::string_view sText, lua::LuaValue* ret) {
  // Cleared up front, so a failed run, or a chunk that returns nothing, never leaves the caller
  // with an earlier value.
  if (ret) *ret = {};
  if (!mLS) return false;
  lua::CallResult r = mLS->DoString(sText, "chunk");
  if (!r.ok) {
    LogMgr::LogError(LogMgr::LOG_LUA, r.error + "\n===>" + std::string(sText));
    return false;
  }
  if (ret && !r.values.empty()) *ret = std::move(r.values.front());
  return true;
}

lua::LuaFunction ScriptMgr::GetStaticFunction(std::string_view sPath) {
  const lua::LuaFunction* f = _FindStaticFunction(sPath);
  // Returns a copy, which the caller may keep after the cache is cleared, unlike the pointer it is
  // made from.
  return f ? *f : lua::LuaFunction();
}

// Both levels go together: mRecent points at functions and, for long paths, key text stored inside
// mapFunc, so clearing the map alone would leave those pointers dangling.
void ScriptMgr::_ForgetFunctions() {
  mRecent.fill({});
  mapFunc.clear();
}

// The slow path of _FindRecent, taken when the slot picked by the text's address holds another
// path. Texts at 0x1000 and 0x1040 both pick slot 0 (512 % 8 and 520 % 8), so they displace each
// other there, but each is still found in mapFunc without asking Lua again.
const lua::LuaFunction* ScriptMgr::_LookUpStaticFunction(std::string_view sPath, RecentCall& recent) {
  if (!mLS) return nullptr;
  auto it = mapFunc.find(sPath);
  if (it == mapFunc.end()) {
    lua::LuaFunction f = mLS->GetByPath(sPath).ToFunction();
    // A miss is not remembered, so a function defined later is found by the next call. The slot
    // keeps its previous, still valid entry.
    if (!f.IsValid()) return nullptr;
    it = mapFunc.emplace(std::string(sPath), std::move(f)).first;
  }
  // Takes the map's key, not sPath: for a path over 32 characters the entry stores only a pointer,
  // and the caller's text may be gone by the next call. std::map never moves its nodes on
  // insertion, so these pointers hold until the cache is cleared.
  recent.Set(it->first, &it->second);
  return &it->second;
}

lua::LuaValue ScriptMgr::GetByPath(std::string_view sPath) { return mLS ? mLS->GetByPath(sPath) : lua::LuaValue(); }

// The cached handle is used in place: Invoke reads it only before the call, which may clear
// the cache (a reload of the sources).
bool ScriptMgr::_StaticCall(std::string_view sPath, const lua::LuaValues& arParam, lua::LuaValues* all) {
  if (all) all->clear();
  const lua::LuaFunction* f = _FindStaticFunction(sPath);
  // A missing function is not logged; only the false result tells the caller.
  if (!f) return false;
  if (f->Invoke(arParam, all, nullptr, mCallError)) return true;
  _LogCallError();
  return false;
}

bool ScriptMgr::ScriptStaticCall(std::string_view sPath, const lua::LuaValues& arParam, lua::LuaValues& arRet) {
  return _StaticCall(sPath, arParam, &arRet);
}

bool ScriptMgr::ScriptStaticCall(std::string_view sPath, const lua::LuaValues& arParam) {
  return _StaticCall(sPath, arParam, nullptr);
}

bool ScriptMgr::_NotFound(lua::LuaValue& ret) {
  ret = {};
  return false;
}

// Moving the text to a local keeps it intact if a nested call fails and writes mCallError during
// the logging.
void ScriptMgr::_LogCallError() {
  std::string error = std::move(mCallError);  // logging may call into Lua again
  LogMgr::LogError(LogMgr::LOG_LUA, error);
}

bool ScriptMgr::ScriptDataCall(const lua::SandboxEnv& env, std::string_view sPath, const lua::LuaValues& arParam,
                               lua::LuaValue* ret) {
  if (ret) *ret = {};
  if (!mLS) return false;
  // Goes past both caches: the path is resolved under `env` at each call, so a function found for
  // compiled code is never handed to a data run.
  lua::CallResult r = lua::LuaSandbox::Call(*mLS, env, sPath, arParam);
  if (ret && r.ok && !r.values.empty()) *ret = std::move(r.values.front());
  return r.ok;
}

void ScriptMgr::ScriptOutputMsg(std::string_view text) { LogMgr::Log(LogMgr::LOG_LUA, WithRealTime(text)); }

void ScriptMgr::ScriptInternalMsg(std::string_view text) { LogMgr::Log(LogMgr::LOG_LUADEBUG, WithRealTime(text)); }
