/*
 * Turns calls from compiled code and Lua into requests on the game link and into reads of the main
 * role's record. A request is a fresh protobuf message handed to the current NetworkManager with
 * its type name; nothing here waits for the answer. The role record, item lookups and managers are
 * reached through static hooks that are tested before use, so one left unassigned gives zero, nil,
 * an empty value, no action or an error. Reads through Role() tolerate a missing role, while those
 * through NeedRole() throw. Describe() publishes the facade to Lua and turns records into tables
 * and back at that border.
 */
#include "script/MainRoleScriptInterface.h"

#include "Def/Common.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetQuest.pb.h"
#include "Msg/SetEvent.pb.h"
#include "data/CounterConf.h"
#include "net/NetworkManager.h"
#include "platform/engine/Debug.h"
#include "platform/lua/LuaClass.h"
#include "script/ProtoLua.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

#include <stdexcept>

namespace ScriptInterface {
namespace {
// Last step of the five event senders. The type name travels beside the message and is not derived
// from it, so the two must be changed together. Without a link the request is dropped, not queued,
// and the caller is not told.
void Send(const Msg::SetEvent::Req& req) {
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetEvent.Req", req);
}
}  // namespace

void MainRoleScriptInterface::SendEvent(int32_t evt, int32_t arg_a) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_arg_a(arg_a);
  Send(req);
}

void MainRoleScriptInterface::SendEvent2(int32_t evt, int32_t arg_a, int32_t arg_b) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_arg_a(arg_a);
  req.set_arg_b(arg_b);
  Send(req);
}

// The third argument has its own 64-bit message field; passed as arg_a it would be cut to 32 bits.
void MainRoleScriptInterface::SendEvent64(int32_t evt, int32_t arg_a, int64_t arg_64) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_arg_a(arg_a);
  req.set_arg_64(arg_64);
  Send(req);
}

void MainRoleScriptInterface::SendEventString(int32_t evt, const std::string& arg_str) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_arg_str(arg_str);
  Send(req);
}

void MainRoleScriptInterface::SendEventRole(int32_t evt, int64_t role, int32_t arg_a, int32_t arg_b, int64_t arg_64) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_role(role);
  req.set_arg_a(arg_a);
  req.set_arg_b(arg_b);
  req.set_arg_64(arg_64);
  Send(req);
}

namespace {
// An unassigned hook counts as no role, so the requests gated by this stay silent until the wiring
// is done. This asks a different hook from Role(), which looks for the record itself, so the
// wiring has to keep the two in agreement.
bool HasMainRole() { return MainRoleScriptInterface::fnHasMainRole && MainRoleScriptInterface::fnHasMainRole(); }
}  // namespace

void MainRoleScriptInterface::SendCounter(int32_t type, int32_t num) {
  if (!HasMainRole()) return;
  Msg::SetCounter::Req req;
  req.set_type(type);
  req.set_num(num);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetCounter.Req", req);
}

void MainRoleScriptInterface::SendCounterAndUpdate(int32_t type, int32_t num) {
  if (!HasMainRole()) return;
  // The request goes out before the local change, so whatever the counter's listeners send in
  // response follows it on the link.
  SendCounter(type, num);
  // SendCounter reports nothing back, so the local counter changes even when no link was there to
  // carry the request.
  if (fnUpdateMainRoleCounter) fnUpdateMainRoleCounter(type, num);
}

// The index is sent as given: whether the role has this quest, or has finished it, is not checked
// here.
void MainRoleScriptInterface::SendQuest(int32_t idx) {
  if (!HasMainRole()) return;
  Msg::SetQuest::Req req;
  req.set_idx(idx);
  req.set_status(Def::QUEST_STATUS_DONE);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetQuest.Req", req);
}

namespace {
// Arms or puts away one record: id is the item's record id, not its configuration index, and the
// count is fixed at 1. Callers pass field 0 together with the unarm operation.
void SendOperItems(int64_t id, int32_t field, int32_t oper) {
  Msg::OperItems::Req req;
  req.set_id(id);
  req.set_num(1);
  req.set_field(field);
  req.set_oper(oper);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
}
}  // namespace

// The field doubles as the switch between the two operations. Field 3 sends the arm operation with
// field 3; field 0 sends the unarm operation with field 0. The configuration index is first
// translated to a record id, where 0 means no such item and ends the call.
void MainRoleScriptInterface::SendArmItem(int32_t idx, int32_t field) {
  if (!HasMainRole() || !fnFindArmItemId) return;
  const int64_t id = fnFindArmItemId(idx);
  if (id == 0) return;
  SendOperItems(id, field, field != 0 ? Def::EVENT_ITEM_ARM : Def::EVENT_ITEM_UNARM);
}

// Starts from the field instead of the item. The field serves only to find the record id; the
// request itself carries field 0, the same form SendArmItem(idx, 0) produces.
void MainRoleScriptInterface::SendUnarmItemByField(int32_t field) {
  if (!HasMainRole() || !fnFindWornIdByField) return;
  const int64_t id = fnFindWornIdByField(field);
  if (id != 0) SendOperItems(id, 0, Def::EVENT_ITEM_UNARM);
}

namespace {
// The category flag picks what the server resets: the whole category, or this one scene.
void SendByCate(int32_t evt, int32_t nSceneIdx, bool bTicket) {
  // Null both when the hook is unassigned and when the scene has no row; either way nothing is
  // sent.
  const Config::SceneAttr::Item* row =
      MainRoleScriptInterface::fnGetSceneAttrByIdx ? MainRoleScriptInterface::fnGetSceneAttrByIdx(nSceneIdx) : nullptr;
  if (!row) return;
  // bTicket chooses which flag of the row is read. With the flag set and cate 4, the event carries
  // arg_a = 4; with it clear and scene 120, it carries arg_a = 0 and arg_b = 120. The position of
  // the number tells a category from a scene, so the two sends are not interchangeable.
  if (bTicket ? row->ticket_cate() : row->cd_cate()) MainRoleScriptInterface::SendEvent(evt, row->cate());
  else MainRoleScriptInterface::SendEvent2(evt, 0, nSceneIdx);
}
}  // namespace

void MainRoleScriptInterface::ResetTicket(int32_t evt, int32_t nSceneIdx) { SendByCate(evt, nSceneIdx, true); }

void MainRoleScriptInterface::ClearCDTime(int32_t evt, int32_t nSceneIdx) { SendByCate(evt, nSceneIdx, false); }

void MainRoleScriptInterface::BountyPVEAutoLevel(int32_t sceneId, int32_t count) {
  // The 0 is the number of ticket clears, so the whole count falls to currency: scene 1001 with
  // count 3 becomes (1001, 0, 3).
  if (fnStartSweep) fnStartSweep(sceneId, 0, count);
}

namespace {
// The pointer is borrowed from the hook and asked for anew at each use; do not keep it past the
// current call.
const Def::Role* Role() { return MainRoleScriptInterface::fnGetRoleInfo ? MainRoleScriptInterface::fnGetRoleInfo() : nullptr; }
// Thrown inside a bound function it fails the calling Lua function, which the host logs.
const Def::Role& NeedRole() {
  const Def::Role* r = Role();
  if (!r) throw std::runtime_error("no main role");
  return *r;
}
// These numbers are shared with GetRoleBaseListAttrs, which walks 1 to 10, and with
// GetPowerOfRoleAttrType, which uses them as bit positions, so renumbering a case changes list
// order and masks too. An unknown type gives 0, which looks the same as an attribute whose value
// is 0.
int32_t AttrField(const Def::RoleAttr& a, int32_t nType) {
  switch (nType) {
    case 1: return a.hp();
    case 2: return a.atk();
    case 3: return a.def();
    case 4: return a.atkdev();
    case 5: return a.dodge();
    case 6: return a.crir();
    case 7: return a.criv();
    case 8: return a.des();
    case 9: return a.damaddr();
    case 10: return a.damresist();
    default: return 0;
  }
}
// For requests the caller has filled in completely; unlike SendOperItems it sets no count or other
// field itself.
void SendOper(Msg::OperItems::Req& req) {
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
}
}  // namespace

int64_t MainRoleScriptInterface::GetSelfId() {
  const Def::Role* r = Role();
  return r ? r->id() : 0;
}

// Without a main role this is "0", not an empty string.
std::string MainRoleScriptInterface::GetSelfIdString() { return std::to_string(GetSelfId()); }

std::string MainRoleScriptInterface::GetPlayerName() { return fnGetLoginName ? fnGetLoginName() : std::string(); }

int32_t MainRoleScriptInterface::GetPlayerType() { return NeedRole().cls(); }

std::vector<int32_t> MainRoleScriptInterface::GetRoleBaseListAttrs(int32_t nSoloType) {
  const Def::Role& r = NeedRole();
  // nSoloType is a zero-based position in attr_solo. It comes from a script and protobuf's indexed
  // access does not promise a range check, so it is checked here and a bad one becomes an error in
  // the calling Lua function.
  if (nSoloType < 0 || nSoloType >= r.attr_solo_size()) throw std::out_of_range("no solo attribute entry " + std::to_string(nSoloType));
  std::vector<int32_t> out;
  // Type t lands at position t - 1, so atk, type 2, is out[1]; the result has ten entries.
  for (int32_t t = 1; t <= 10; ++t) out.push_back(AttrField(r.attr_solo(nSoloType), t));
  return out;
}

// Reads the first attr_solo entry, the one GetRoleBaseListAttrs(0) lists. An empty list throws,
// but an unknown type gives 0.
int32_t MainRoleScriptInterface::GetRoleBaseAttrValue(int32_t nType) {
  const Def::Role& r = NeedRole();
  if (r.attr_solo_size() == 0) throw std::out_of_range("the main role has no base attributes");
  return AttrField(r.attr_solo(0), nType);
}

// One bit per attribute type: type 1 gives 2 and type 10 gives 1024, so bit 0 is never set. Types
// outside 1 to 10 give 0, which also keeps the shift in range.
int64_t MainRoleScriptInterface::GetPowerOfRoleAttrType(int32_t nType) {
  return nType >= 1 && nType <= 10 ? int64_t{1} << nType : 0;
}

// Unused slots can be passed as 0, since they add no bit: (1, 3, 0) gives 2 | 8 = 10. A repeated
// type counts once: (3, 3, 0) gives 8.
int64_t MainRoleScriptInterface::GetOperItemsMask(int32_t a, int32_t b, int32_t c) {
  return GetPowerOfRoleAttrType(a) | GetPowerOfRoleAttrType(b) | GetPowerOfRoleAttrType(c);
}

// The first record of the type wins. The default stands for a missing record or role, so a stored
// 0 is still returned as 0.
int32_t MainRoleScriptInterface::GetCounterNum(int32_t nType, int32_t nDefault) {
  if (const Def::Role* r = Role())
    for (const Def::Counter& c : r->counter())
      if (c.type() == nType) return c.num();
  return nDefault;
}

// Both bounds are included, and nMin above nMax gives an empty list. The records are copied, so
// the result may outlive the role record.
std::vector<Def::Counter> MainRoleScriptInterface::GetCountersInRange(int32_t nMin, int32_t nMax) {
  std::vector<Def::Counter> out;
  if (const Def::Role* r = Role())
    for (const Def::Counter& c : r->counter())
      if (c.type() >= nMin && c.type() <= nMax) out.push_back(c);
  return out;
}

// The result points into the role record and lives no longer than it does; the Lua binding turns
// it into a table at once.
const Def::Counter* MainRoleScriptInterface::GetCounter(int32_t nType) {
  if (const Def::Role* r = Role())
    for (const Def::Counter& c : r->counter())
      if (c.type() == nType) return &c;
  return nullptr;
}

std::string MainRoleScriptInterface::GetDuildDungeonTitle(const std::string& sLuaFunc, int32_t n) {
  // The path is a script's: found and run as a data path is.
  static constexpr lua::SandboxEnv kTitleEnv{"title"};
  lua::LuaValue ret;
  // The order of the two tests matters: ret is examined only after the call has succeeded.
  if (!ScriptMgr::Instance().ScriptDataCall(kTitleEnv, sLuaFunc, {lua::LuaValue(int64_t{n})}, &ret) || ret.IsNil()) return {};
  return ret.ToString();
}

// Asks for the main role's own record through the request that takes a list of role ids. Unlike
// the counter and quest requests, which return quietly, it throws without a main role.
void MainRoleScriptInterface::SendRushCHALLENGERoles() {
  const Def::Role& r = NeedRole();
  Msg::GetRoles::Req req;
  req.set_oper(Def::EVENT_RUSH_CHALLENGE);
  req.add_rid(r.id());
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetRoles.Req", req);
}

// The whole record is copied into the request, not just its id, so the item need not outlive the
// call. There is no check for a main role here.
void MainRoleScriptInterface::SellItem(const Def::Item& item) {
  Msg::OperItems::Req req;
  *req.add_item() = item;
  req.set_oper(Def::EVENT_ITEM_SELL);
  SendOper(req);
}

void MainRoleScriptInterface::SellItemIdx(int32_t idx) {
  if (!fnFindBagItem) return;
  if (std::optional<Def::Item> it = fnFindBagItem(idx)) SellItem(*it);
}

// Refines one random dimension of the item. The chosen attributes count only when the item already
// has that dimension: with it present, choices 2, 5 and 0 give the mask 4 | 32 = 36. If it is
// absent, or all three choices are 0, the mask is 2147483646, which is 2^31 - 2.
void MainRoleScriptInterface::WashProfessional(const Def::Item* item, int32_t index, int32_t p1, int32_t p2, int32_t p3) {
  // A script's index past the attribute types names none: nothing is sent.
  if (!item || index > INT32_MAX - 20) return;
  // The test above keeps this sum within int32: the largest index let through, 2147483627, gives
  // exactly 2147483647.
  const int32_t type = index + 20;
  bool hasDim = false;
  for (const Def::ItemDimension& d : item->rnd_attr().dim()) hasDim = hasDim || d.type() == type;
  Msg::OperItems::Req req;
  req.set_id(item->id());
  req.set_oper(Def::EVENT_ITEM_REFINE_DIMENSION);
  req.set_type(type);
  // Bits 1..30 only: the server reads the mask as a 32-bit set of attribute types.
  req.set_mask(hasDim && (p1 || p2 || p3) ? GetOperItemsMask(p1, p2, p3) : 2147483646);
  SendOper(req);
}

// The role is tested first because GetCounterNum would answer 0 without one, and the row for a
// count of 0 would then be returned as if it applied. A role that lacks the counter does use the
// count 0.
const Config::CounterInc::Item* MainRoleScriptInterface::GetCounterIncConf(int32_t nType) {
  if (!Role()) return nullptr;
  return CounterConf::Instance().GetCounterIncConf(nType, GetCounterNum(nType, 0));
}

namespace {
// Same first-match search as GetCounterNum, but on a record passed in, so it also serves roles
// other than the main one.
int32_t CounterOf(const Def::Role& role, int32_t nType) {
  for (const Def::Counter& c : role.counter())
    if (c.type() == nType) return c.num();
  return 0;
}
}  // namespace

int32_t MainRoleScriptInterface::GetRushChallengeScore(const Def::Role& role) {
  return CounterOf(role, Def::COUNTER_RUSH_SCORE_TODAY);
}

int32_t MainRoleScriptInterface::GetYesterdayRushChallengeScore(const Def::Role& role) {
  return CounterOf(role, Def::COUNTER_RUSH_SCORE_YESTERDAY);
}

// The hook compares the item's configured subclass with the one given here, so an index that is no
// pet gives none. CreateRideItem differs only in that subclass.
lua::LuaValue MainRoleScriptInterface::CreatePetItem(int32_t idx, int32_t count) {
  return fnCreateTempItemOfSubclass ? fnCreateTempItemOfSubclass(idx, count, Def::ITEM_EQUIP_PET) : lua::LuaValue();
}

lua::LuaValue MainRoleScriptInterface::CreateRideItem(int32_t idx, int32_t count) {
  return fnCreateTempItemOfSubclass ? fnCreateTempItemOfSubclass(idx, count, Def::ITEM_EQUIP_RIDE) : lua::LuaValue();
}

// NeedRole() is called for its exception alone. A missing role therefore fails the Lua caller,
// while an unassigned hook gives nil.
lua::LuaValue MainRoleScriptInterface::GetRoleQuestOfHighRankSkill() {
  NeedRole();
  return fnGetRoleQuestOfHighRankSkill ? fnGetRoleQuestOfHighRankSkill() : lua::LuaValue();
}

void MainRoleScriptInterface::ShowInt64(int64_t v) { engine::Debug::Log("show the long ID----" + std::to_string(v)); }

namespace {
// Counter records reach Lua as tables of their fields.
lua::LuaValue Counters(const std::vector<Def::Counter>& list) {
  // Lua sequences start at 1, hence i + 1. An empty list gives an empty table, not nil, so scripts
  // can loop over it without a test.
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  for (size_t i = 0; i < list.size(); ++i) t.Set(int64_t(i + 1), ProtoLua::ToLua(list[i]));
  return t;
}
// The hook runs at each read and nothing is cached, so a script gets the object that is current at
// that moment.
lua::LuaValue Read(const MainRoleScriptInterface::Getter& fn) { return fn ? fn() : lua::LuaValue(); }
// A role record from Lua: the table form the facade and the relay hand out.
Def::Role RoleOf(const lua::LuaValue& v) {
  Def::Role r;
  lua::LuaTable t = v.ToTable();
  // Checked before the conversion so that a wrong argument gives a clear message. Errors from
  // either step are left to reach the calling Lua function.
  if (!t.IsValid()) throw std::invalid_argument("a role record is a table");
  ProtoLua::FromLua(t, r);
  return r;
}
std::optional<Def::Item> ItemOf(const lua::LuaValue& v) {
  return MainRoleScriptInterface::fnItemRecordOf ? MainRoleScriptInterface::fnItemRecordOf(v) : std::nullopt;
}
}  // namespace

// Registers the class with Lua on the first call; the static initializer runs once and later calls
// only return the class info. The quoted names are the contract with the scripts: renaming a C++
// method leaves them intact, while changing a string breaks its callers. FindCounterByType and
// GetCountersInRange are two names for the same range search.
const lua::ClassInfo& MainRoleScriptInterface::Describe() {
  static const bool described = [] {
    lua::Class<MainRoleScriptInterface>("ScriptInterface.MainRoleScriptInterface")
        .Static("SendEvent", [](int32_t evt, int32_t a) { SendEvent(evt, a); })
        .Static("SendEvent2", [](int32_t evt, int32_t a, int32_t b) { SendEvent2(evt, a, b); })
        .Static("SendEvent64", [](int32_t evt, int32_t a, int64_t v) { SendEvent64(evt, a, v); })
        .Static("SendEventString", [](int32_t evt, std::string s) { SendEventString(evt, s); })
        .Static("SendEventRole", [](int32_t evt, int64_t role, int32_t a, int32_t b, int64_t v) {
          SendEventRole(evt, role, a, b, v);
        })
        .Static("SendCounter", [](int32_t type, int32_t num) { SendCounter(type, num); })
        .Static("SendCounterAndUpdate", [](int32_t type, int32_t num) { SendCounterAndUpdate(type, num); })
        .Static("SendQuest", [](int32_t idx) { SendQuest(idx); })
        .Static("SendArmItem", [](int32_t idx, int32_t field) { SendArmItem(idx, field); })
        .Static("SendUnarmItemByField", [](int32_t field) { SendUnarmItemByField(field); })
        .Static("ResetTicket", [](int32_t evt, int32_t idx) { ResetTicket(evt, idx); })
        .Static("ClearCDTime", [](int32_t evt, int32_t idx) { ClearCDTime(evt, idx); })
        .Static("BountyPVEAutoLevel", [](int32_t scene, int32_t count) { BountyPVEAutoLevel(scene, count); })
        .Static("GetSelfId", [] { return GetSelfId(); })
        .Static("GetSelfIdString", [] { return GetSelfIdString(); })
        .Static("GetPlayerName", [] { return GetPlayerName(); })
        .Static("GetPlayerType", [] { return GetPlayerType(); })
        .Static("GetRoleBaseListAttrs", [](int32_t t) { return GetRoleBaseListAttrs(t); })
        .Static("GetRoleBaseAttrValue", [](int32_t t) { return GetRoleBaseAttrValue(t); })
        .Static("GetPowerOfRoleAttrType", [](int32_t t) { return GetPowerOfRoleAttrType(t); })
        .Static("GetOperItemsMask", [](int32_t a, int32_t b, int32_t c) { return GetOperItemsMask(a, b, c); })
        .Static("GetCounterNum", [](int32_t t, int32_t d) { return GetCounterNum(t, d); })
        .Static("GetCountersInRange", [](int32_t lo, int32_t hi) { return Counters(GetCountersInRange(lo, hi)); })
        .Static("FindCounterByType", [](int32_t lo, int32_t hi) { return Counters(GetCountersInRange(lo, hi)); })
        .Static("SendRushCHALLENGERoles", [] { SendRushCHALLENGERoles(); })
        .Static("SellItem", [](lua::LuaValue it) {
          if (std::optional<Def::Item> rec = ItemOf(it)) SellItem(*rec);
        })
        .Static("SellItemIdx", [](int32_t idx) { SellItemIdx(idx); })
        .Static("WashProfessional", [](lua::LuaValue it, int32_t index, int32_t p1, int32_t p2, int32_t p3) {
          std::optional<Def::Item> rec = ItemOf(it);
          // rec stays alive until the call ends, so the pointer into it holds. An argument that is
          // no item becomes null, and then nothing is sent.
          WashProfessional(rec ? &*rec : nullptr, index, p1, p2, p3);
        })
        .Static("ShowInt64", [](int64_t v) { ShowInt64(v); })
        .Static("GetRoleInfo", []() -> lua::LuaValue {
          // Lua receives a table built at this moment, so changes a script makes to it do not
          // reach the role record.
          const Def::Role* r = Role();
          return r ? ProtoLua::ToLua(*r) : lua::LuaValue();
        })
        .Static("GetCounter", [](int32_t t) -> lua::LuaValue {
          const Def::Counter* c = GetCounter(t);
          return c ? ProtoLua::ToLua(*c) : lua::LuaValue();
        })
        .Static("GetCounterConfNumWVIP", [](int32_t t, int32_t d) { return GetCounterConfNumWVIP(t, d); })
        .Static("GetHistoryStar", [](int32_t idx) { return GetHistoryStar(idx); })
        .Static("GetWorldBossLastExitTime", [] { return GetWorldBossLastExitTime(); })
        .Static("GetDuildDungeonTitle", [](std::string f, int32_t n) { return GetDuildDungeonTitle(f, n); })
        .StaticReadOnly("SelfId", [] { return GetSelfId(); })
        .Static("GetSelf", [] { return Read(fnGetSelf); })
        .Static("GetQuestMgr", [] { return Read(fnGetQuestMgr); })
        .StaticReadOnly("ItemPackage", [] { return Read(fnItemPackage); })
        .StaticReadOnly("EquipList", [] { return Read(fnEquipList); })
        .StaticReadOnly("SkillList", [] { return Read(fnSkillList); })
        .StaticReadOnly("PVEHistory", [] { return Read(fnPVEHistory); })
        .StaticReadOnly("FriendMgr", [] { return Read(fnFriendMgr); })
        .StaticReadOnly("MailMgr", [] { return Read(fnMailMgr); })
        .StaticReadOnly("GuildMgr", [] { return Read(fnGuildMgr); })
        .Static("GetCounterIncConf", [](int32_t t) -> lua::LuaValue {
          const Config::CounterInc::Item* row = GetCounterIncConf(t);
          return row ? ProtoLua::ToLua(*row) : lua::LuaValue();
        })
        .Static("GetRushChallengeScore", [](lua::LuaValue r) { return GetRushChallengeScore(RoleOf(r)); })
        .Static("GetYesterdayRushChallengeScore", [](lua::LuaValue r) { return GetYesterdayRushChallengeScore(RoleOf(r)); })
        .Static("GetRushChallengeGroup", [](lua::LuaValue r) { return GetRushChallengeGroup(RoleOf(r)); })
        .Static("GetEquipedEquip", [](lua::LuaValue it) { return fnGetEquipedEquip ? fnGetEquipedEquip(it) : lua::LuaValue(); })
        .Static("CreatePetItem", [](int32_t idx, int32_t n) { return CreatePetItem(idx, n); })
        .Static("CreateRideItem", [](int32_t idx, int32_t n) { return CreateRideItem(idx, n); })
        .Static("GetRoleQuestOfHighRankSkill", [] { return GetRoleQuestOfHighRankSkill(); })
        .Static("GetMiniScene", [](std::string kind) { return fnGetMiniScene ? fnGetMiniScene(kind) : lua::LuaValue(); })
        .Static("ClaerMiniScene", [] {
          if (fnClearMiniScene) fnClearMiniScene();
        })
        .Static("CheckAtlasGroupActiveStaus", [](int32_t atlas, int32_t group) -> lua::LuaValue {
          NeedRole();
          // The fallback array is zero-initialized, so without the hook the script reads false, 0,
          // 0.
          const std::array<int32_t, 3> v = fnCheckAtlasGroup ? fnCheckAtlasGroup(atlas, group) : std::array<int32_t, 3>{};
          lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
          // Turned into a boolean because 0 counts as true in Lua. A result of {1, 6, 4} reaches
          // the script as true, 6, 4: unlocked, six cards listed, four held.
          t.Set(int64_t(1), lua::LuaValue(v[0] != 0));
          t.Set(int64_t(2), lua::LuaValue(v[1]));
          t.Set(int64_t(3), lua::LuaValue(v[2]));
          return t;
        })
        .Static("InvokeChangeNameUI", [](int32_t nEventType) {
          // A missing hook and a hook that returns false end the same way, as an error in the
          // calling script.
          if (!fnInvokeChangeNameUI || !fnInvokeChangeNameUI(nEventType)) throw std::runtime_error("no hub form");
        })
        .Static("PrintItem", [](int32_t idx) {
          if (fnPrintItem) fnPrintItem(idx);
        });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<MainRoleScriptInterface>();
}

}  // namespace ScriptInterface
