#pragma once
// The main role's facade for compiled code and Lua (global
// "ScriptInterface.MainRoleScriptInterface"): reads of the role record and its counters, and
// small fire-and-forget requests, each building a fresh message with the fields its name
// gives (the rest stay 0 and are not written) and sending it on the game link. The event
// senders do not check for a main role; without a link nothing is sent. Static; main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/CounterInc.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Def/Item.pb.h"
#include "Def/Role.pb.h"
#include "platform/lua/LuaState.h"

namespace lua {
struct ClassInfo;
}

namespace ScriptInterface {

class MainRoleScriptInterface {
 public:
  static void SendEvent(int32_t evt, int32_t arg_a);
  static void SendEvent2(int32_t evt, int32_t arg_a, int32_t arg_b);
  static void SendEvent64(int32_t evt, int32_t arg_a, int64_t arg_64);
  static void SendEventString(int32_t evt, const std::string& arg_str);
  static void SendEventRole(int32_t evt, int64_t role, int32_t arg_a, int32_t arg_b, int64_t arg_64);

  // "Msg.SetCounter.Req" with the type and value; the second also sets the main role's
  // counter at once (through the hook, assigned by the process wiring), so that its
  // listeners hear the value before the answer. "Msg.SetQuest.Req" claims a quest (status 5).
  // Without a main role none of the three does anything.
  static void SendCounter(int32_t type, int32_t num);
  static void SendCounterAndUpdate(int32_t type, int32_t num);
  static void SendQuest(int32_t idx);
  static inline std::function<void(int32_t, int32_t)> fnUpdateMainRoleCounter;

  // "Msg.OperItems.Req" arming the main role's item of that configuration index (looked up in
  // the bag, then the worn equipment, then the skills) into a field (oper 200301), or putting
  // it away with field 0 (oper 200302); and putting away what is worn (or slotted) in a field.
  // Nothing is sent without a main role or such an item.
  static void SendArmItem(int32_t idx, int32_t field);
  static void SendUnarmItemByField(int32_t field);
  // The record id of the main role's item of an index, and of what it wears in a field (an
  // equipment item, else a skill); 0 for none. Assigned by the process wiring.
  static inline std::function<int64_t(int32_t)> fnFindArmItemId;
  static inline std::function<int64_t(int32_t)> fnFindWornIdByField;
  static inline std::function<bool()> fnHasMainRole;

  // "Msg.SetEvent.Req" with evt for the scene's attribute row: arg_a = the row's cate when
  // its ticket_cate (cd_cate) flag is set, else arg_b = the scene index; nothing without a row.
  static void ResetTicket(int32_t evt, int32_t nSceneIdx);
  static void ClearCDTime(int32_t evt, int32_t nSceneIdx);
  // The attribute row of a scene's category, or none; assigned by the process wiring.
  static inline std::function<const Config::SceneAttr::Item*(int32_t)> fnGetSceneAttrByIdx;

  // The bounty sweep: while the hub exists, its sweep report form sweeps the level `count`
  // times, every clear paid with premium currency. The hub is reached through fnStartSweep
  // (level, ticket clears, currency clears), assigned by the process wiring.
  static void BountyPVEAutoLevel(int32_t sceneId, int32_t count);
  static inline std::function<void(int32_t, int32_t, int32_t)> fnStartSweep;

  // The main role's record (valid during the call), or none; assigned by the process wiring.
  static inline std::function<const Def::Role*()> fnGetRoleInfo;
  // The account name used at login; assigned by the process wiring.
  static inline std::function<std::string()> fnGetLoginName;
  static int64_t GetSelfId();
  static std::string GetSelfIdString();
  static std::string GetPlayerName();
  // The ones below that need a main role throw without one: the calling Lua function fails.
  static int32_t GetPlayerType();

  // Attribute types 1..10 name the ten integer fields of Def.RoleAttr in declaration order.
  static std::vector<int32_t> GetRoleBaseListAttrs(int32_t nSoloType);
  static int32_t GetRoleBaseAttrValue(int32_t nType);
  static int64_t GetPowerOfRoleAttrType(int32_t nType);
  static int64_t GetOperItemsMask(int32_t a, int32_t b, int32_t c);

  static int32_t GetCounterNum(int32_t nType, int32_t nDefault);
  // The counters whose type lies in [nMin, nMax], in record order.
  static std::vector<Def::Counter> GetCountersInRange(int32_t nMin, int32_t nMax);

  // The main role's counter record of the type, or none.
  static const Def::Counter* GetCounter(int32_t nType);
  // The counter's limit at the main role's VIP level (0 without a main role); assigned by the
  // process wiring, which reaches the counter and VIP tables.
  static inline std::function<int32_t(int32_t, int32_t)> fnGetCounterConfNumWVIP;
  static int32_t GetCounterConfNumWVIP(int32_t nType, int32_t nDefault) {
    return fnGetCounterConfNumWVIP ? fnGetCounterConfNumWVIP(nType, nDefault) : 0;
  }
  // The stars of a passed level (0 when not passed) and the server second of the last leave
  // of a world-boss fight by the back-to-lobby path; their holders live above this layer.
  static inline std::function<int32_t(int32_t)> fnGetHistoryStar;
  static inline std::function<int32_t()> fnGetWorldBossLastExitTime;
  static int32_t GetHistoryStar(int32_t nSceneIdx) { return fnGetHistoryStar ? fnGetHistoryStar(nSceneIdx) : 0; }
  static int32_t GetWorldBossLastExitTime() { return fnGetWorldBossLastExitTime ? fnGetWorldBossLastExitTime() : 0; }
  // The text of the first result of the Lua function at the path called with the number;
  // "" when the call fails or gives nothing.
  static std::string GetDuildDungeonTitle(const std::string& sLuaFunc, int32_t n);

  // "Msg.GetRoles.Req" for the rush-challenge scores of the main role.
  static void SendRushCHALLENGERoles();
  // "Msg.OperItems.Req" selling one record, or the bag's item of a configuration index.
  static void SellItem(const Def::Item& item);
  static void SellItemIdx(int32_t idx);
  // The bag's item record of a configuration index; assigned by the process wiring.
  static inline std::function<std::optional<Def::Item>(int32_t)> fnFindBagItem;
  // A refine of the item's dimension index + 20, keeping the attributes the mask names; with
  // no such dimension or no attribute chosen the mask keeps bits 1..30.
  static void WashProfessional(const Def::Item* item, int32_t index, int32_t p1, int32_t p2, int32_t p3);
  static void ShowInt64(int64_t v);
  // The record of an item object Lua holds; none for anything else. Assigned by the wiring.
  static inline std::function<std::optional<Def::Item>(const lua::LuaValue&)> fnItemRecordOf;

  // The role's objects and the client's managers as Lua holds them; they live above this
  // layer, so the process wiring assigns the hooks. Nil without them (or without a role).
  using Getter = std::function<lua::LuaValue()>;
  static inline Getter fnGetSelf;         // the main role's character component
  static inline Getter fnGetQuestMgr;
  static inline Getter fnItemPackage;
  static inline Getter fnEquipList;
  static inline Getter fnSkillList;
  static inline Getter fnPVEHistory;
  static inline Getter fnFriendMgr;
  static inline Getter fnMailMgr;
  static inline Getter fnGuildMgr;

  // The counter-increment row of the type for the role's current count of it; none without a
  // main role or such a row.
  static const Config::CounterInc::Item* GetCounterIncConf(int32_t nType);
  // The rush-challenge counters of any role record (0 when absent); the group is always 0.
  static int32_t GetRushChallengeScore(const Def::Role& role);
  static int32_t GetYesterdayRushChallengeScore(const Def::Role& role);
  static int32_t GetRushChallengeGroup(const Def::Role&) { return 0; }

  // What the main role wears in the field of the given item's configured subclass; none
  // without a main role or such an item. Assigned by the process wiring.
  static inline std::function<lua::LuaValue(const lua::LuaValue&)> fnGetEquipedEquip;
  // A display-only item of an index and count when its configured subclass is the given one
  // (a pet, a mount); none otherwise. Assigned by the process wiring.
  static inline std::function<lua::LuaValue(int32_t, int32_t, int32_t)> fnCreateTempItemOfSubclass;
  static lua::LuaValue CreatePetItem(int32_t idx, int32_t count);
  static lua::LuaValue CreateRideItem(int32_t idx, int32_t count);
  // The role's quest record of the first high-rank skill of its class it has not learned;
  // none without one. Needs a main role. Assigned by the process wiring.
  static inline Getter fnGetRoleQuestOfHighRankSkill;
  static lua::LuaValue GetRoleQuestOfHighRankSkill();
  // The bag item's text as a HUD error message (a diagnostic); nothing when absent.
  static inline std::function<void(int32_t)> fnPrintItem;
  // An atlas group's state: (unlocked 0/1, cards its row lists, of those the bag holds), with
  // 0 and 0 when the row does not exist.
  static inline std::function<std::array<int32_t, 3>(int32_t, int32_t)> fnCheckAtlasGroup;
  // Opens the rename form modally over the hub with its event type; false without a hub.
  static inline std::function<bool(int32_t)> fnInvokeChangeNameUI;
  // A new mini scene of the named kind from the current mini-scene root, which first clears
  // its scene (none without a root); and the clear alone. Assigned by the process wiring.
  static inline std::function<lua::LuaValue(const std::string&)> fnGetMiniScene;
  static inline std::function<void()> fnClearMiniScene;

  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
