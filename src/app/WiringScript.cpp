// The hooks of the Lua host and its script interfaces (script).
#include "app/Wiring.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "app/ClientMsgHandler.h"
#include "item/EquipmentList.h"
#include "item/ItemDef.h"
#include "item/Item.h"
#include "item/ItemPackage.h"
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

// The script host's touch relay, the script interfaces' way to the response router, the main
// role's counters and the scene attribute rows; Lua's view of the core.
void WireScript() {
  ScriptMgr::Instance().fnTouchNotifierRelay = [] { ScriptInterface::LuaNotifier::Instance().Attach(); };
  ScriptInterface::NetworkScriptInterface::fnOnRecvErrorCode = [](const std::string& sMsg, int32_t nCode) {
    ClientMsgHandler::OnRecvErrorCode(sMsg, nCode);
  };
  // A counter applied at once is a whole record: its listeners hear it before the answer.
  ScriptInterface::MainRoleScriptInterface::fnUpdateMainRoleCounter = [](int32_t type, int32_t num) {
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
  ScriptInterface::MainRoleScriptInterface::fnGetRoleInfo = []() -> const Def::Role* {
    MainRole* me = PlayerManager::CurMainRole();
    return me ? &me->mRoleInfo : nullptr;
  };
  ScriptInterface::MainRoleScriptInterface::fnGetLoginName = [] {
    const LoginMgr* login = LoginMgr::Cur();
    return login ? login->sLoginName : std::string();
  };
  ScriptInterface::MainRoleScriptInterface::fnFindBagItem = [](int32_t idx) -> std::optional<Def::Item> {
    if (const ItemPackage* bag = ItemPackage::Cur())
      if (ItemPtr it = bag->FindByIndex(idx)) return it->src;
    return std::nullopt;
  };
  ScriptInterface::MainRoleScriptInterface::fnItemRecordOf = [](const lua::LuaValue& v) -> std::optional<Def::Item> {
    if (const Item* it = v.ToObject<Item>()) return it->src;
    return std::nullopt;
  };
  ScriptInterface::MainRoleScriptInterface::fnGetCounterConfNumWVIP = [](int32_t type, int32_t def) {
    MainRole* me = PlayerManager::CurMainRole();
    return me ? me->GetCounterConfNumWVIP(type, def) : 0;
  };
  ScriptInterface::MainRoleScriptInterface::fnGetHistoryStar = [](int32_t idx) {
    const Def::Level* lv = PlayerPVEHistory::Instance().FindByScene(idx);
    return lv ? lv->star() : 0;
  };
  ScriptInterface::MainRoleScriptInterface::fnGetWorldBossLastExitTime = [] { return Battle_WorldBoss::lastExitTime; };
  ScriptInterface::UIScriptInterface::fnShowItemGainIconSingle = [](int32_t idx, int32_t num) {
    HUDInfo::Instance().ShowItemGainIcon({ItemIdxNumPair{idx, num}});
  };
  ScriptLuaBinding::Publish();
}
