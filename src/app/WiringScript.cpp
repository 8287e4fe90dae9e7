// The hooks of the Lua host and its script interfaces (script).
#include "app/Wiring.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "app/ClientMsgHandler.h"
#include "item/EquipmentList.h"
#include "item/ItemDef.h"
#include "item/Item.h"
#include "item/ItemConfLuaBinding.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "lobby/PassLevelNotifier.h"
#include "actor/MainRoleNotifier.h"
#include "script/ProtoLua.h"
#include "lobby/PlayerPVEHistory.h"
#include "battle/Battle_WorldBoss.h"
#include "login/LoginMgr.h"
#include "platform/lua/LuaClass.h"
#include "scene/SceneConfMgr.h"
#include "script/LuaNotifier.h"
#include "script/MainRoleScriptInterface.h"
#include "script/NetworkScriptInterface.h"
#include "script/ScriptLuaBinding.h"
#include "script/ScriptMgr.h"
#include "ui/HUDInfo.h"
#include "ui/UIScriptInterface.h"

namespace {
// The notifier is fetched anew for each event, so neither relay below keeps a pointer to it.
ScriptInterface::LuaNotifier& LuaRelay() { return ScriptInterface::LuaNotifier::Instance(); }

// Lua hears the main role's changes, item operations and level results as notifier events.
struct LuaRoleAndItemRelay : MainRoleNotifier::Listener, ItemOPNotifier::Listener, PassLevelNotifier::Listener {
  // Events the notifier has a method for, such as this one, are forwarded with their C++ types.
  // The others go through NotifyScript by name, with their arguments turned into Lua values here.
  void OnLevelChange(int32_t old, int32_t cur) override { LuaRelay().OnLevelChange(old, cur); }
  void OnCounterUpdate(const Def::Counter* old, const Def::Counter& cnt) override { LuaRelay().OnCounterUpdate(old, cnt); }
  void OnPlayerVipInfoChange() override { LuaRelay().OnPlayerVipInfoChange(); }
  // The event name is a plain string that the compiler doesn't tie to the method, so renaming the
  // override doesn't rename the event Lua gets.
  void OnItemCombine(const Msg::CombineItem::Res& res) override { LuaRelay().NotifyScript("OnItemCombine", {ProtoLua::ToLua(res)}); }
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override {
    LuaRelay().NotifyScript("OnItemOper", {ProtoLua::ToLua(res), ItemConfLuaBinding::PairsToLua(lstDelta)});
  }
  // The arguments are positional: the list of gains comes first and the operation code second.
  void OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) override {
    LuaRelay().NotifyScript("OnGainItemList", {ItemConfLuaBinding::PairsToLua(lstDelta), oper});
  }
  // The gains are the caller's for the call: Lua gets a copy it may keep.
  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) override {
    LuaRelay().NotifyScript("OnPassLevel", {ProtoLua::ToLua(res), lua::LuaValue::Object(std::make_shared<ItemContainer>(lstItemGain))});
  }
};
// WireScript registers this one object with three notifiers by address. It has static storage, so
// the address stays good after the wiring returns.
LuaRoleAndItemRelay gLuaRoleAndItemRelay;
}  // namespace

// Puts the Lua relay on the given bag. The relay is a single function-local static with no state
// of its own, so every bag passed here shares it, and its events don't say which bag they came
// from.
void AttachLuaBagRelay(ItemPackage& bag) {
  // An addition reaches Lua without arguments, an update or a removal with the item.
  struct BagRelay : ItemPackage::Listener {
    void OnItemAdd(const ItemPtr&, int32_t) override { LuaRelay().NotifyScript("OnItemAdd", {}); }
    // The first item is dropped and only the second goes to Lua. A null item becomes an empty
    // LuaValue, so the event still carries one argument.
    void OnItemUpdate(const ItemPtr&, const ItemPtr& it, int32_t) override {
      LuaRelay().NotifyScript("OnItemUpdate", {it ? lua::LuaValue::Object(it) : lua::LuaValue()});
    }
    void OnItemDel(const ItemPtr& it, int32_t) override {
      LuaRelay().NotifyScript("OnItemDel", {it ? lua::LuaValue::Object(it) : lua::LuaValue()});
    }
    // Numeric changes carry no item, so they take the notifier's typed method with the index, the
    // old and new amounts and the operation code.
    void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override {
      LuaRelay().OnNumericChange(idx, old, cur, oper);
    }
  };
  static BagRelay relay;
  bag.AddListener(&relay);
}

// The script host's touch relay, the script interfaces' way to the response router, the main
// role's counters and the scene attribute rows; Lua's view of the core.
void WireScript() {
  // This only stores the hook. The notifier's Attach runs later, when the script host calls it.
  ScriptMgr::Instance().fnTouchNotifierRelay = [] { ScriptInterface::LuaNotifier::Instance().Attach(); };
  // Each of the three calls converts the relay to a different listener base. An interface added to
  // the struct stays silent until it is registered here too.
  MainRoleNotifier::Instance().AddListener(&gLuaRoleAndItemRelay);
  ItemOPNotifier::Instance().AddListener(&gLuaRoleAndItemRelay);
  PassLevelNotifier::Instance().AddListener(&gLuaRoleAndItemRelay);
  ScriptInterface::NetworkScriptInterface::fnOnRecvErrorCode = [](const std::string& sMsg, int32_t nCode) {
    ClientMsgHandler::OnRecvErrorCode(sMsg, nCode);
  };
  // A counter applied at once is a whole record: its listeners hear it before the answer.
  ScriptInterface::MainRoleScriptInterface::fnUpdateMainRoleCounter = [](int32_t type, int32_t num) {
    // Without a main role the update is dropped silently. With type 3 and num 5 the role gets a
    // record with just those two fields set, and any others at their defaults.
    if (MainRole* me = PlayerManager::CurMainRole()) {
      Def::Counter cnt;
      cnt.set_type(type);
      cnt.set_num(num);
      me->UpdateCounter(cnt);
    }
  };
  ScriptInterface::MainRoleScriptInterface::fnHasMainRole = [] { return PlayerManager::CurMainRole() != nullptr; };
  // The script side arms by configuration index: the bag first, then what is worn, then skills.
  ScriptInterface::MainRoleScriptInterface::fnFindArmItemId = [](int32_t idx) -> int64_t {
    // The input is a configuration index and the result is the id of one owned record, with 0 for
    // nothing found. The first match wins: if index 1001 is both in the bag and worn, the bag's id
    // is returned. Without a main role the answer is 0 before the bag is even looked at.
    MainRole* me = PlayerManager::CurMainRole();
    if (!me) return 0;
    if (const ItemPackage* bag = ItemPackage::Cur())
      if (ItemPtr it = bag->FindByIndex(idx)) return it->src.id();
    if (me->mEquipList)
      if (ItemPtr it = me->mEquipList->FindByIndex(idx)) return it->src.id();
    if (me->mSkills)
      if (auto sk = me->mSkills->FindByIndex(idx)) return sk->src.id();
    return 0;
  };
  // The lookup is by worn field instead of index, so the bag has no part in it. Equipment is asked
  // before skills, and a field number that both lists know gives the equipment's id. The result is
  // 0 when neither has anything there.
  ScriptInterface::MainRoleScriptInterface::fnFindWornIdByField = [](int32_t field) -> int64_t {
    MainRole* me = PlayerManager::CurMainRole();
    if (!me) return 0;
    if (me->mEquipList)
      if (ItemPtr it = me->mEquipList->GetEquipByField(field)) return it->src.id();
    if (me->mSkills)
      if (auto sk = me->mSkills->FindByField(field)) return sk->src.id();
    return 0;
  };
  ScriptInterface::MainRoleScriptInterface::fnGetSceneAttrByIdx = [](int32_t idx) {
    return SceneConfMgr::Instance().GetSceneAttrByIdx(idx);
  };
  // The pointer leads into the live main role and is not a copy. It must not be kept beyond the
  // call, since the role it belongs to can go away; null means there is no main role.
  ScriptInterface::MainRoleScriptInterface::fnGetRoleInfo = []() -> const Def::Role* {
    MainRole* me = PlayerManager::CurMainRole();
    return me ? &me->mRoleInfo : nullptr;
  };
  // With no login manager the name is an empty string, so the script side needs no null check.
  ScriptInterface::MainRoleScriptInterface::fnGetLoginName = [] {
    const LoginMgr* login = LoginMgr::Cur();
    return login ? login->sLoginName : std::string();
  };
  // The caller gets its own copy of the item's record, so it stays valid after the item leaves the
  // bag. No bag and no such item both give nullopt.
  ScriptInterface::MainRoleScriptInterface::fnFindBagItem = [](int32_t idx) -> std::optional<Def::Item> {
    if (const ItemPackage* bag = ItemPackage::Cur())
      if (ItemPtr it = bag->FindByIndex(idx)) return it->src;
    return std::nullopt;
  };
  // Turns a Lua value back into the record of the item it holds. A value from which no Item can be
  // had gives nullopt.
  ScriptInterface::MainRoleScriptInterface::fnItemRecordOf = [](const lua::LuaValue& v) -> std::optional<Def::Item> {
    if (const Item* it = v.ToObject<Item>()) return it->src;
    return std::nullopt;
  };
  // The default is only passed on to the main role. Without a main role the answer is 0, whatever
  // default was given.
  ScriptInterface::MainRoleScriptInterface::fnGetCounterConfNumWVIP = [](int32_t type, int32_t def) {
    MainRole* me = PlayerManager::CurMainRole();
    return me ? me->GetCounterConfNumWVIP(type, def) : 0;
  };
  // A level with no history record counts as 0 stars, so callers can't tell it from a recorded
  // level whose star value is 0.
  ScriptInterface::MainRoleScriptInterface::fnGetHistoryStar = [](int32_t idx) {
    const Def::Level* lv = PlayerPVEHistory::Instance().FindByScene(idx);
    return lv ? lv->star() : 0;
  };
  // The time is read when the script asks, not when the hook is set, so later changes to it are
  // seen.
  ScriptInterface::MainRoleScriptInterface::fnGetWorldBossLastExitTime = [] { return Battle_WorldBoss::lastExitTime; };
  // Wraps one gain in a list of one, because the HUD takes lists.
  ScriptInterface::UIScriptInterface::fnShowItemGainIconSingle = [](int32_t idx, int32_t num) {
    HUDInfo::Instance().ShowItemGainIcon({ItemIdxNumPair{idx, num}});
  };
  // Publishing the binding comes last, when all the hooks above are already set.
  ScriptLuaBinding::Publish();
}
