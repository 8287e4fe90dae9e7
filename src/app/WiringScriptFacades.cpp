// The hooks of the script facades that reach above the script layer: the game system, the
// gate list, the main role's objects and the client's managers, the module managers, and
// the Lua descriptions of their classes.
#include "app/Wiring.h"

#include <array>

#include "actor/ActorManagersLua.h"
#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerResMgr.h"
#include "actor/RoleTipRequestMgr.h"
#include "actor/skill/PlayerSkillList.h"
#include "actor/skill/SkillConfMgr.h"
#include "app/Client.h"
#include "app/GameSystem.h"
#include "battle/CrusadeMgr.h"
#include "battle/TowerManagersLua.h"
#include "battle/TowerMgr.h"
#include "features/quest/QuestMgrLua.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/social/ChatMgr.h"
#include "features/social/FriendManager.h"
#include "features/social/GuildManager.h"
#include "features/social/MailManager.h"
#include "features/social/SocialManagersLua.h"
#include "features/social/TeamMgr.h"
#include "fx/ui/MiniSceneLua.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/DungeonConf.h"
#include "item/EquipmentList.h"
#include "item/Item.h"
#include "item/ItemDef.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/PVEHistoryLua.h"
#include "lobby/PlayerPVEHistory.h"
#include "lobby/UILobby.h"
#include "login/ChargeMgr.h"
#include "login/GameServerMgr.h"
#include "login/LoginManagersLua.h"
#include "platform/lua/LuaClass.h"
#include "scene/SceneManager.h"
#include "scene/SceneManagerLua.h"
#include "script/GameModule.h"
#include "script/MainRoleScriptInterface.h"
#include "script/SystemScriptInterface.h"
#include "ui/HUDInfo.h"
#include "ui/SystemNotificationMgr.h"
#include "ui/UIFormManager.h"
#include "ui/UILuaBinding.h"
#include "ui/UIScriptInterface.h"

namespace {

using lua::LuaValue;

// The game system as scripts hold it: its client's presence and the form manager.
void DescribeGameSystem() {
  // Both properties are read-only. Scripts learn only whether a client exists, not the client
  // itself. The form manager goes out as a raw pointer, and the game system remains its owner.
  lua::Class<GameSystem>("GameSystem")
      .ReadOnly("HasClient", [](GameSystem& g) { return g.mClient != nullptr; })
      .ReadOnly("FormMgr", [](GameSystem& g) { return LuaValue::Object(g.mUIFormManager.get()); });
}

// Can be null. The hooks call it each time they run and keep no result, so they follow whichever
// client is current.
Client* FacadeClient() { return Client::Cur(); }

// The items of a container reach Lua as the container class Lua knows.
LuaValue FacadeContainer(ItemContainer* c) { return LuaValue::Object(c); }

// Sets the hooks through which scripts reach the main role and what belongs to it. Each looks its
// object up when called and captures nothing, so this can run before a client or main role exists.
// The lists and managers taken with get() are lent as raw pointers and still belong to the role or
// the client.
void WireMainRoleObjects() {
  // This hands out the main role's component, while the equipment and skill hooks below start from
  // the MainRole object.
  ScriptInterface::MainRoleScriptInterface::fnGetSelf = [] { return UILuaBinding::Obj(PlayerManager::CurMainRoleComponent()); };
  ScriptInterface::MainRoleScriptInterface::fnGetQuestMgr = [] { return LuaValue::Object(FacadeClient() ? FacadeClient()->mQuestMgr.get() : nullptr); };
  ScriptInterface::MainRoleScriptInterface::fnItemPackage = [] { return FacadeContainer(ItemPackage::Cur()); };
  ScriptInterface::MainRoleScriptInterface::fnEquipList = [] {
    MainRole* me = PlayerManager::CurMainRole();
    return FacadeContainer(me ? me->mEquipList.get() : nullptr);
  };
  ScriptInterface::MainRoleScriptInterface::fnSkillList = [] {
    MainRole* me = PlayerManager::CurMainRole();
    return LuaValue::Object(me ? me->mSkills.get() : nullptr);
  };
  // The history is a singleton, so unlike the managers taken from the client it can be handed out
  // when there is no client.
  ScriptInterface::MainRoleScriptInterface::fnPVEHistory = [] { return LuaValue::Object(&PlayerPVEHistory::Instance()); };
  ScriptInterface::MainRoleScriptInterface::fnFriendMgr = [] { return LuaValue::Object(FacadeClient() ? FacadeClient()->mFriendManager.get() : nullptr); };
  ScriptInterface::MainRoleScriptInterface::fnMailMgr = [] { return LuaValue::Object(FacadeClient() ? FacadeClient()->mMailManager.get() : nullptr); };
  ScriptInterface::MainRoleScriptInterface::fnGuildMgr = [] { return LuaValue::Object(FacadeClient() ? FacadeClient()->mGuildManager.get() : nullptr); };
  // The field an item is worn in is its configured subclass.
  ScriptInterface::MainRoleScriptInterface::fnGetEquipedEquip = [](const LuaValue& v) -> LuaValue {
    // Finds what is worn in the place where the given item would go. An item of subclass 4 asks
    // for field 4, and the answer may be the given item itself if it is the one worn. The result
    // is empty if the role, its equipment list, the item or the item's configuration row is
    // absent.
    MainRole* me = PlayerManager::CurMainRole();
    const Item* it = v.ToObject<Item>();
    if (!me || !me->mEquipList || !it || !it->pro) return {};
    ItemPtr worn = me->mEquipList->GetEquipByField(it->pro->subclass());
    return worn ? LuaValue::Object(worn) : LuaValue();
  };
  ScriptInterface::MainRoleScriptInterface::fnCreateTempItemOfSubclass = [](int32_t idx, int32_t count, int32_t subclass) -> LuaValue {
    // The item is made first and its subclass compared afterwards, since the subclass comes from
    // the configuration row the new item carries. If subclass 2 is wanted and the row says 3, the
    // item is discarded and Lua gets an empty value.
    ItemPtr it = Item::CreateTempItem(idx, count);
    return it && it->pro && it->pro->subclass() == subclass ? LuaValue::Object(it) : LuaValue();
  };
  // Gives the quest for the first high-rank skill of the role's class that the role has not
  // learned, or an empty value when there is none.
  ScriptInterface::MainRoleScriptInterface::fnGetRoleQuestOfHighRankSkill = []() -> LuaValue {
    MainRole* me = PlayerManager::CurMainRole();
    const RoleQuestMgr* quests = FacadeClient() ? FacadeClient()->mQuestMgr.get() : nullptr;
    if (!me || !quests) return {};
    for (const SkillConfMgr::SkillHighRankConf& e : SkillConfMgr::Instance().lstSkHighRank) {
      // Rows of another class and skills already owned are passed over. With no skill list,
      // nothing counts as owned.
      if (e.cls != me->mRoleInfo.cls() || (me->mSkills && me->mSkills->FindByIndex(e.idx))) continue;
      // The first row that gets here decides, even if its quest isn't found. For a class 2 role, a
      // class 1 row and an owned class 2 row are skipped; if the next row is unowned with quest
      // 70, the result is quest 70 or empty, and later rows are not tried.
      const RoleQuest* q = quests->FindByIndex(e.quest);
      return q ? q->ToLua() : LuaValue();
    }
    return {};
  };
  ScriptInterface::MainRoleScriptInterface::fnGetMiniScene = [](const std::string& kind) -> LuaValue {
    // Without a current mini scene root no scene is made and the result is empty.
    UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur();
    return root ? UILuaBinding::Obj(root->CreateMiniScene(kind)) : LuaValue();
  };
  ScriptInterface::MainRoleScriptInterface::fnClearMiniScene = [] {
    if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) root->ClearMiniScene();
  };
  ScriptInterface::MainRoleScriptInterface::fnCheckAtlasGroup = [](int32_t atlas, int32_t group) {
    // The three numbers are the unlock flag as 1 or 0, the slots that name a card, and how many of
    // those cards are held. With slots 11, 0 and 12 and only card 12 in the bag, an unlocked group
    // gives 1, 2, 1.
    std::array<int32_t, 3> v{PlayerItemUtils::GetAtlasGroupUnlockStatus(atlas, group) ? 1 : 0, 0, 0};
    const DungeonConf::GroupRow* row = DungeonConf::Instance().GetAtlasGropItemByIdx(atlas, group);
    const ItemPackage* bag = ItemPackage::Cur();
    // A group without a row still returns its unlock flag, with both counts at 0.
    if (!row) return v;
    for (const DungeonConf::CardSlot& slot : DungeonConf::Slots(*row)) {
      // A card of 0 marks an empty slot, which adds to neither count.
      if (slot.card == 0) continue;
      ++v[1];
      // A card counts as held once per slot, however many copies the bag has. Without a bag the
      // held count stays 0, while the slots are still counted.
      if (bag && bag->GetItemNum(slot.card) > 0) ++v[2];
    }
    return v;
  };
  // The result says only that the lobby form was there to take the request, not that a name was
  // changed.
  ScriptInterface::MainRoleScriptInterface::fnInvokeChangeNameUI = [](int32_t nEventType) {
    UILobby* hub = Lobby::UI();
    if (hub) hub->InvokeUIChangeName(nEventType);
    return hub != nullptr;
  };
  // The text goes to the HUD's message display. An index that is not in the bag shows nothing.
  ScriptInterface::MainRoleScriptInterface::fnPrintItem = [](int32_t idx) {
    if (const ItemPackage* bag = ItemPackage::Cur())
      if (ItemPtr it = bag->FindByIndex(idx)) HUDInfo::ShowErrorMsg(it->ToString());
  };
}

// Sets the hooks that give scripts the game's managers. Instance() is called inside the lambdas,
// so setting the hooks doesn't itself touch the managers.
void WireModuleManagers() {
  ScriptInterface::GameModule::fnTowerMgr = [] { return LuaValue::Object(&TowerMgr::Instance()); };
  ScriptInterface::GameModule::fnTowerLordMgr = [] { return LuaValue::Object(&TowerLordMgr::Instance()); };
  ScriptInterface::GameModule::fnCrusadeMgr = [] { return LuaValue::Object(&CrusadeMgr::Instance()); };
  ScriptInterface::GameModule::fnChargeMgr = [] { return LuaValue::Object(&ChargeMgr::Instance()); };
  ScriptInterface::GameModule::fnSystemNotificationMgr = [] { return UILuaBinding::Obj(&SystemNotificationMgr::Instance()); };
  ScriptInterface::GameModule::fnTeamMgr = [] { return LuaValue::Object(&TeamMgr::Instance()); };
  ScriptInterface::GameModule::fnChatMgr = [] { return LuaValue::Object(&ChatMgr::Instance()); };
  ScriptInterface::GameModule::fnSceneMgr = [] { return LuaValue::Object(&SceneManager::Instance()); };
  // This one comes from Cur() instead of Instance(), so it is looked up again on each call and may
  // differ between calls.
  ScriptInterface::GameModule::fnPlayerResMgr = [] { return LuaValue::Object(PlayerResMgr::Cur()); };
  ScriptInterface::GameModule::fnRoleTipRequestMgr = [] { return LuaValue::Object(&RoleTipRequestMgr::Instance()); };
}

}  // namespace

// Entry point of the facades' wiring. The class descriptions run before the hooks are set, so none
// of these hooks can hand Lua an object before the descriptions are in place. A new manager hook
// needs its class described in this first part as well.
void WireScriptFacades() {
  DescribeGameSystem();
  ActorManagersLua::DescribeClasses();
  TowerManagersLua::DescribeClasses();
  QuestMgrLua::DescribeClasses();
  SocialManagersLua::DescribeClasses();
  PVEHistoryLua::DescribeClasses();
  LoginManagersLua::DescribeClasses();
  SceneManagerLua::DescribeClasses();
  MiniSceneLua::DescribeClasses();
  // This is how scripts get the object whose properties DescribeGameSystem sets out.
  ScriptInterface::SystemScriptInterface::fnCur = [] { return LuaValue::Object(&GameSystem::Instance()); };
  ScriptInterface::SystemScriptInterface::fnGameServerMgr = [] { return LuaValue::Object(&GameServerMgr::Instance()); };
  ScriptInterface::UIScriptInterface::fnShowItemGainIcon = [](const ScriptInterface::UIScriptInterface::GainList& gains) {
    // The script layer has its own pair type, so the gains are rebuilt as the item layer's pairs.
    // Order is kept and repeated indices are not merged: 5 twice stays two entries.
    std::vector<ItemIdxNumPair> list;
    for (auto [idx, num] : gains) list.emplace_back(idx, num);
    HUDInfo::Instance().ShowItemGainIcon(list);
  };
  // The two calls only assign hooks and don't depend on each other's order.
  WireMainRoleObjects();
  WireModuleManagers();
}
