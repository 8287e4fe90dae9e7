// The hooks of the item rules (item).
#include "app/Wiring.h"

#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/tables/CombatConfMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "app/Client.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "item/DungeonConf.h"
#include "item/EquipDressProMgr.h"
#include "item/DungeonConf.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemLuaBinding.h"
#include "item/ItemProMgr.h"
#include "login/LoginPreload.h"
#include "script/ScriptMgr.h"
#include "item/EquipItem.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/PlayerPVEHistory.h"
#include "lobby/UILobby.h"
#include "platform/lua/LuaClass.h"

// The item rules reach the main role, its worn equipment and skills, and the skill tables.
void WireItems() {
  // Looks the main role up at each call. The hooks below copy this small lambda and not the role,
  // so they follow a change of role and give their empty answer when there is none.
  auto mainRole = []() -> MainRole* {
    return PlayerManager::CurMainRole();
  };
  PlayerItemUtils::fnMainRoleInfo = [mainRole]() -> const Def::Role* {
    MainRole* me = mainRole();
    // Points into the live role, so the record is to be read at once and not kept past the role's
    // life.
    return me ? &me->mRoleInfo : nullptr;
  };
  PlayerItemUtils::fnMainRoleEquipList = [mainRole]() -> EquipmentList* {
    MainRole* me = mainRole();
    return me ? me->mEquipList.get() : nullptr;
  };
  PlayerItemUtils::fnSkillAddUpdate = [mainRole](const ItemPtr& it, bool bNotify) {
    // Without a main role or its skill list the update is dropped; nothing is queued for later.
    if (MainRole* me = mainRole(); me && me->mSkills) me->mSkills->AddUpdate(it, bNotify);
  };
  PlayerItemUtils::fnSkillDel = [mainRole](int64_t id) {
    MainRole* me = mainRole();
    if (!me || !me->mSkills) return;
    // One id can stand for a skill and also for a redundant copy of it. The main entry goes first,
    // then the copy is looked up and removed too; either may be absent without stopping the other.
    if (ItemPtr sk = me->mSkills->FindById(id)) me->mSkills->DelItem(sk);
    if (ItemPtr dup = me->mSkills->GetRedundantSkillByID(id)) me->mSkills->DelItem(dup);
  };
  auto& h = PlayerItemUtils::hooks;
  h.fnMainRoleSkills = [mainRole]() -> const std::vector<PlayerItemUtils::SkillPtr>* {
    MainRole* me = mainRole();
    // Lends the role's own list without copying it, so the pointer is good only while the role and
    // its skills exist. Null means there is no list, which differs from a list that is empty.
    return me && me->mSkills ? &me->mSkills->lstSkills : nullptr;
  };
  h.fnMainRoleId = [mainRole]() -> int64_t {
    MainRole* me = mainRole();
    return me ? me->i64ID() : 0;
  };
  h.fnPlayerId = [](const Player* pl) { return pl ? pl->i64ID() : 0; };
  h.fnPlayerEquipList = [](Player* pl) { return pl ? pl->mEquipList.get() : nullptr; };
  h.fnHubExists = [] { return Lobby::UI() != nullptr; };
  // A function counts as open only when the open-function manager exists, a main role exists and
  // the manager agrees. Before the role is there, each one reads as closed.
  h.fnIsFunctionOpen = [mainRole](int32_t func) {
    LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
    return fo && mainRole() && fo->IsFunctionOpen(func);
  };
  h.fnGetFunctionLimitLevel = [](int32_t func) {
    LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
    // Without the manager the limit reads as 0, so no level is demanded.
    return fo ? fo->GetFunctionLimitLevel(func) : 0;
  };
  h.fnGetCombatForItemAttr = [](int32_t cls, const Config::ItemAttr::Item* attr) {
    return CombatConfMgr::Instance().GetCombatForItemAttr(cls, attr);
  };
  // Here a missing client, quest model or quest gives -1, whereas the hub marks' own quest hook
  // gives 0. Callers of the two must not share one test for a missing quest.
  h.fnQuestStatus = [](int32_t idx) -> int32_t {
    Client* c = Client::Cur();
    if (!c || !c->mQuestMgr) return -1;
    const RoleQuest* q = c->mQuestMgr->FindByIndex(idx);
    return q ? q->src.status() : -1;
  };
  // Rows share their tables, so a status kept past a redelivery stays valid.
  h.fnAbilityUpgTable = [] { return SkillConfMgr::Instance().mAbilityUpg; };
  h.fnGetAbilityUpgrade = [](int32_t idx) -> PlayerItemUtils::UpgradeRow {
    const SkillConfMgr& conf = SkillConfMgr::Instance();
    const auto* row = conf.GetAbilityUpgrade(idx);
    // The row is handed out together with its table, which it keeps alive, so no copy of the row
    // is needed. A row that is not found gives a plain null that holds no table. The cost and star
    // rows below follow the same pattern.
    return row ? PlayerItemUtils::UpgradeRow(conf.mAbilityUpg, row) : nullptr;
  };
  h.fnGetAbilityUpgradeCost = [](int32_t costId, int32_t lvl) -> PlayerItemUtils::CostRow {
    const SkillConfMgr& conf = SkillConfMgr::Instance();
    const auto* row = conf.GetAbilityUpgradeCost(costId, lvl);
    return row ? PlayerItemUtils::CostRow(conf.mAbilityCost, row) : nullptr;
  };
  h.fnGetUpStarConf = [](int32_t star) -> PlayerItemUtils::ChipRow {
    const SkillConfMgr& conf = SkillConfMgr::Instance();
    const auto* row = conf.GetUpStarConf(star);
    return row ? PlayerItemUtils::ChipRow(conf.mUpStarConf, row) : nullptr;
  };
  // Copies three fields of each row into a list of its own, so the result does not depend on the
  // table afterwards.
  h.fnHighRankList = [] {
    std::vector<SkillHighRankEntry> out;
    for (const auto& e : SkillConfMgr::Instance().lstSkHighRank) out.push_back({e.idx, e.cls, e.quest});
    return out;
  };
  // Keeps a missing counter apart from one that stands at zero: a counter of 0 returns 0, while no
  // role or no counter returns nullopt.
  h.fnMainRoleCounter = [mainRole](int32_t type) -> std::optional<int32_t> {
    MainRole* me = mainRole();
    const Def::Counter* c = me ? me->GetCounter(type) : nullptr;
    return c ? std::optional<int32_t>(c->num()) : std::nullopt;
  };
  h.fnGetArtifactQuestConfByOrder = [](int32_t n) { return QuestConfMgr::Instance().GetArtifactQuestConfByOrder(n); };
  h.fnGetQuestDetailConf = [](int32_t idx) { return QuestConfMgr::Instance().GetQuestDetailConf(idx); };
  h.fnRoleQuestArg = [](int32_t idx) -> std::optional<int32_t> {
    Client* c = Client::Cur();
    const RoleQuest* q = c && c->mQuestMgr ? c->mQuestMgr->FindByIndex(idx) : nullptr;
    // An argument of 0 is a real value, so a missing quest is reported as nullopt and not as a
    // number.
    return q ? std::optional<int32_t>(q->src.arg()) : std::nullopt;
  };
  // A scene counts as passed as soon as the history holds a record for it; the record's contents
  // are not examined.
  h.fnScenePassed = [](int32_t scene) { return PlayerPVEHistory::Instance().FindByScene(scene) != nullptr; };
  SkillItem::fnGetSkillAttr = [](int32_t idx, int32_t lvl, int32_t star) {
    return SkillConfMgr::Instance().GetSkillAttr(idx, lvl, star);
  };
  // The detail row shares its table's life, so a redelivery leaves the item's row valid.
  SkillItem::fnGetSkillDetailConf = [](int32_t idx) -> SkillItem::DetailRow {
    const SkillConfMgr& conf = SkillConfMgr::Instance();
    const Config::AbilityDetail::Item* row = conf.GetSkillDetailConf(idx);
    // The missing row is sorted out before the pairing with the table, so that a null result does
    // not hold on to the table.
    return row ? SkillItem::DetailRow(conf.mAbilityDetail, row) : nullptr;
  };
  RegisterItemConfHolders();
  // The login's loading step waits for these holders' own completeness too.
  LoginPreload::RegisterComplete("ItemExpMgr", [] { return ItemExpMgr::Instance().data_complete(); });
  // Only the question is registered here. The holder is asked for its completeness when the login
  // step calls back, not while the hooks are being set.
  LoginPreload::RegisterComplete("ItemGroupConfMgr", [] { return ItemGroupConfMgr::Instance().data_complete(); });
  // A cell's click shows its item through the hub's script.
  UIItemButton::fnInvokeViewItem = [](const ItemPtr& it, UIItemButton* btn, int view_type) {
    // The button may be missing, in which case the item is shown without an anchor. Without a hub
    // form the click has no effect.
    if (UILobby* hub = Lobby::UI()) hub->InvokeViewItem(it, btn ? btn->transform() : nullptr, view_type);
  };
  // Lua names a role by its character component; the cell's grail part takes the role.
  lua::Class<UIItemButton>("UIItemButton").Method("ShowGrail", [](UIItemButton& b, PlayerMain* pm) {
    // Scripts hold a PlayerMain while the item code wants the Player behind it, so the owner is
    // taken here. A nil from Lua arrives as null and is passed on as a null role.
    b.ShowGrail(pm ? pm->mOwner : nullptr);
  });
  // Makes the same step from component to owning role as ShowGrail, so scripts can pass the
  // character they already hold.
  lua::Class<PlayerItemUtils>("PlayerItemUtils").Static("AutoSetEquipSubItem", [](EquipItem* eqit, PlayerMain* pm) {
    PlayerItemUtils::AutoSetEquipSubItem(eqit, pm ? pm->mOwner : nullptr);
  });
  LoginPreload::RegisterComplete("EquipDressProMgr", [] { return EquipDressProMgr::Instance().data_complete(); });
  LoginPreload::RegisterComplete("DungeonConf", [] { return DungeonConf::Instance().data_complete(); });
  // Kept apart from the completeness check above: that one only answers a question, while this one
  // makes the dungeon table do its follow-up work once its data is there.
  LoginPreload::fnDungeonAfterDataComplete = [] { DungeonConf::Instance().AfterDataComplete(); };
  ItemLuaBinding::Publish(ScriptMgr::Instance().env());  // the hub's item openers hand items to Lua
}
