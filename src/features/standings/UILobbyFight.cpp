/*
 * Runs the lobby panel of fight features: it gathers the feature buttons on awake, borrows their
 * notification marks, and on each show recomputes which marks are lit and which buttons are
 * locked. Each mark has its own Notif method, which reads counters, tickets, quests, mails or
 * timers afresh; RefreshNotifPic calls them all and applies the results. While the panel is shown,
 * two server variables trigger the same refresh. A click on a feature button is passed with its
 * required level to the panel's Lua object, which takes it from there.
 */
#include "features/standings/UILobbyFight.h"

#include <algorithm>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "battle/AbyssBoxConfMgr.h"
#include "battle/CrusadeMgr.h"
#include "battle/TowerMgr.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/SysTimerConf.h"
#include "features/quest/TransportUtil.h"
#include "features/quest/WorldBossMgr.h"
#include "features/social/MailManager.h"
#include "item/DungeonConf.h"
#include "item/ItemDef.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/ScrollView.h"
#include "scene/SceneManager.h"
#include "script/ScriptMgr.h"
#include "script/ScriptObject.h"
#include "ui/FormKit.h"
#include "ui/UILuaNode.h"
#include "ui/UIUtils.h"

namespace fightpanel {
constexpr int32_t kArenaScene = 210001, kDungeonCate = 16, kMailBabelSweep = 9001, kAbyssTicketsEnough = 5;
constexpr int32_t kCounterWorldBoss = 17024, kCounterTeamPVE = 17050, kConfTeamPVE = 501950;
constexpr int32_t kConstDomanationDuration = 520216;
constexpr int32_t kCounterAbyssBox = 10000010, kCounterAbyssBoxTime = 10000011;

// Answers false while there is no function manager, so marks that depend on it stay dark.
bool Open(eLobbyFuncSys id) {
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  return fo && fo->IsFunctionOpen(static_cast<int32_t>(id));
}

const MainRole* Me() { return PlayerManager::CurMainRole(); }

// The default stands in for both a missing main role and a counter the role does not have, so
// callers pick the value that means untouched, such as 0 uses or box 1.
int32_t CounterNum(int32_t type, int32_t nDefault) {
  const MainRole* me = Me();
  const Def::Counter* c = me ? me->GetCounter(type) : nullptr;
  return c ? c->num() : nDefault;
}

// A counter the role does not have counts as 0 used, which leaves the full limit.
int32_t TriesLeft(int32_t counter) { return CounterConf::Instance().GetCounterValue(counter, 0) - CounterNum(counter, 0); }

int32_t BagNum(int32_t item) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(item) : 0;
}

// Returns -1 when the quest manager or the quest is missing.
int32_t QuestStatus(int32_t idx) {
  const RoleQuestMgr* quests = RoleQuestMgr::Cur();
  const RoleQuest* q = quests ? quests->FindByIndex(idx) : nullptr;
  return q ? q->src.status() : -1;
}

bool Ended(int32_t st) { return st == Def::QUEST_STATUS_REMOVED || st == Def::QUEST_STATUS_END; }

}  // namespace fightpanel

using namespace fightpanel;

bool UILobbyFight::HasFuncSys(int32_t sys) {
  return std::find(arIncludeFunc.begin(), arIncludeFunc.end(), sys) != arIncludeFunc.end();
}

void UILobbyFight::_OnAwake() {
  UIForm::_OnAwake();
  for (UILobbyFightSysBtn* b : gameObject()->GetComponentsInChildren<UILobbyFightSysBtn>(false)) lstBtns.emplace_back(b);
  // Must follow the loop above, because it looks the buttons up in lstBtns.
  _InitNotifPic();
}

void UILobbyFight::_InitNotifPic() {
  // Copies the button's mark handle into the panel's own field. A feature without a button leaves
  // its field as it was, so the panel works with a template that carries only some of the
  // features.
  auto pick = [this](engine::Handle<engine::GameObject>& mark, eLobbyFuncSys id) {
    if (UILobbyFightSysBtn* b = GetSysBtn(static_cast<int32_t>(id))) mark = b->picNotif;
  };
  pick(goNotifArena, eLobbyFuncSys::arena);
  pick(goNotifDungeon, eLobbyFuncSys::battle_dungeon);
  pick(goNotifBountyPVE, eLobbyFuncSys::battle_vashmere);
  pick(goNotifTower, eLobbyFuncSys::battle_tower);
  pick(goNotifWeaponPVE, eLobbyFuncSys::battle_abyss);
  pick(goNotifCrusade, eLobbyFuncSys::battle_crusade);
  pick(goNotifTeamPVE, eLobbyFuncSys::battle_teampve);
  pick(goNotifWorldBoss, eLobbyFuncSys::world_boss);
  pick(goNotifDomanation, eLobbyFuncSys::domanation);
  pick(goNotifPet, eLobbyFuncSys::pet);
  pick(goNotifLoard, eLobbyFuncSys::suzerain_tower);
  pick(goNotifTransport, eLobbyFuncSys::transport);
}

void UILobbyFight::_OnShow(const FunctionParamSet* fps) {
  // The check keeps a second show without a hide between from subscribing twice; _OnHide empties
  // the set again.
  if (mShown.Empty()) mShown.JoinInstance<ServerVariableMgr>(this);
  UIForm::_OnShow(fps);
  RefreshNotifPic();
  _RefreshLocks();
}

void UILobbyFight::_OnHide() {
  mShown.LeaveAll();
  UIForm::_OnHide();
}

// With an animator the form plays its fade and stays active for the fade time; without one it is
// switched off at once.
engine::Routine UILobbyFight::crHide() {
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UILobbyFight::OnVariableUpdate(const Def::Variable& sv) {
  // Of the server variables, these two bear on the domination and world boss marks; others would
  // only cost a needless recount of all the marks.
  if (sv.idx() == VARIABLE_DOMANATION_ACTIVE || sv.idx() == VARIABLE_WORLD_BOSS_ENDTIME) RefreshNotifPic();
}

void UILobbyFight::_RefreshLocks() {
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  const MainRole* me = Me();
  // Without a main role the level counts as 0, so each button with a positive requirement is
  // locked.
  const int32_t lvl = me ? me->mRoleInfo.lvl() : 0;
  for (const auto& h : lstBtns) {
    UILobbyFightSysBtn* b = h.Get();
    if (!b) continue;
    // A button with function 0, or a missing manager, gives requirement 0 and so no lock. With
    // requirement 20, level 19 is locked and level 20 is open.
    const int32_t req = b->nFuncSys != 0 && fo ? fo->GetFunctionLimitLevel(b->nFuncSys) : 0;
    b->SetLock(lvl < req, req);
  }
}

bool UILobbyFight::NotifArena() {
  return Open(eLobbyFuncSys::arena) && SceneConfUtils::GetSceneTicketStatus(kArenaScene).nRemainTicket > 0;
}

bool UILobbyFight::NotifBountyPVE() {
  if (!Open(eLobbyFuncSys::battle_vashmere)) return false;
  lua::LuaValues ret;
  // The mark needs a successful call and a first result of 1. The empty test must come before
  // ret[0], as a script may return nothing.
  return ScriptMgr::Instance().ScriptStaticCall("DailyTaskMgr.CheckNotify", {}, ret) && !ret.empty() &&
         ret[0].ToInt64() == 1;
}

bool UILobbyFight::NotifTower() {
  if (!Open(eLobbyFuncSys::battle_tower)) return false;
  // A sweep mail with something to extract lights the mark even when the resets are used up, so it
  // is checked before them.
  if (MailManager* mails = MailManager::Cur())
    if (mails->GetSpecialMailList().GetByType(kMailBabelSweep, kMailBabelSweep).GetAExtractableMail()) return true;
  const TowerMgr::TowerStatus st = TowerMgr::Instance().GetTowerStatus();
  return st.nResetDoneCount < st.nResetMaxCount;
}

bool UILobbyFight::NotifDungeon() {
  if (!Open(eLobbyFuncSys::battle_dungeon)) return false;
  const DungeonConf& dc = DungeonConf::Instance();
  // Needs one unlocked atlas and a remaining ticket. The tickets belong to the whole category, so
  // they do not depend on the atlas and are looked up only once an unlocked one is found.
  for (int32_t i = 0; i < dc.GetAltasBaseCount(); ++i)
    if (PlayerItemUtils::GetAtlasUnlockStatus(dc.mAtlasBase->item(i).idx()) &&
        SceneConfUtils::GetSceneTicketStatusByCate(kDungeonCate).nRemainTicket > 0)
      return true;
  return false;
}

bool UILobbyFight::NotifWeaponPVE() {
  if (!Open(eLobbyFuncSys::battle_abyss)) return false;
  // Enough tickets light the mark at once; otherwise it depends on the box below.
  if (BagNum(ItemDef::ABYSS_TICKET) >= kAbyssTicketsEnough) return true;
  // A role without this counter is on box 1, and without the time counter its last opening counts
  // as time 0.
  const int32_t nCurBox = CounterNum(kCounterAbyssBox, 1);
  const int32_t nLastTime = CounterNum(kCounterAbyssBoxTime, 0);
  const AbyssBoxConfMgr::Row* box = AbyssBoxConfMgr::Instance().GetAbyssBoxConf(nCurBox);
  // Needs both the cooldown over and the materials in the bag. A last opening at 1000 with a
  // cooldown of 600 is ready from 1600 on. The sum is taken in 64 bits so a large time cannot
  // overflow.
  return box && static_cast<int64_t>(nLastTime) + box->box_cd() <= GameTime::CurServerTime() &&
         BagNum(box->stuff_id()) >= box->stuff_num();
}

bool UILobbyFight::NotifCrusade() {
  if (!Open(eLobbyFuncSys::battle_crusade)) return false;
  const CrusadeMgr::CrusadeStatus st = CrusadeMgr::Instance().GetStatus();
  // Lit in three cases: a reset is left, the last reset is used but levels remain, or an award
  // mail is waiting. With 2 of 2 resets used and 9 of 15 levels passed, the second case applies.
  return st.nResetUsed < st.nResetTotal ||
         (st.nResetUsed == st.nResetTotal && st.nPassedLevelCount < static_cast<int32_t>(st.arSceneIdx.size())) ||
         st.mMailAward.has_value();
}

bool UILobbyFight::NotifTeamPVE() {
  if (!Open(eLobbyFuncSys::battle_teampve)) return false;
  const int32_t limit = CounterConf::Instance().GetCounterValue(kConfTeamPVE, 0);
  const MainRole* me = Me();
  const Def::Counter* c = me ? me->GetCounter(kCounterTeamPVE) : nullptr;
  // No counter means nothing has been used yet, so a non-zero limit is enough.
  if (!c) return limit != 0;
  if (limit - c->num() >= 1) return true;
  // With the tries used up, the mark follows a chain of three quests. The first lights it while
  // accepted; each later one does so while accepted, provided the quest before it has ended.
  const int32_t q17 = QuestStatus(20017), q18 = QuestStatus(20018), q19 = QuestStatus(20019);
  return q17 == Def::QUEST_STATUS_ACCEPTED || (Ended(q17) && q18 == Def::QUEST_STATUS_ACCEPTED) ||
         (Ended(q18) && q19 == Def::QUEST_STATUS_ACCEPTED);
}

bool UILobbyFight::NotifWorldBoss() {
  const SysTimerConf& timers = SysTimerConf::Instance();
  // With tries left in the open time, the answer is settled here: the mark is lit unless the
  // player already holds a place from 1 to 5. The timers below count only when the tries are gone
  // or the time is closed.
  if (TriesLeft(kCounterWorldBoss) >= 1 && timers.IsDragonOpenTime()) {
    const std::optional<Def::Rank> rank = WorldBossMgr::getMyRank();
    return !rank || rank->cur_rank() < 1 || rank->cur_rank() > 5;
  }
  // The end time stays set after the boss is down: only one still ahead means a running boss.
  return ServerVariableMgr::Instance().IsTimeStillAhead(VARIABLE_WORLD_BOSS_ENDTIME) ||
         timers.GetTimeBeforeBreakThroughEnd() > 0;
}

bool UILobbyFight::NotifDomanation() {
  if (!Open(eLobbyFuncSys::domanation)) return false;
  const int64_t d = CounterConf::Instance().GetCounterValue(kConstDomanationDuration, 0);
  const int64_t t = SysTimerConf::Instance().GetTimeBeforeDomanationStart();
  // A positive t is the time until the start, a negative one the time since. Lit from 300 before
  // the start, and afterwards while less than d * 60 + 100 has passed: with d 10 that is 700, so
  // -699 is lit and -700 is not.
  return (t >= 1 && t <= 300) || (t < 0 && -t < d * 60 + 100);
}

bool UILobbyFight::NotifPet() { return Open(eLobbyFuncSys::pet); }

// Follows the same reset rule as NotifTower but asks the lord tower's manager, and has no mail
// case.
bool UILobbyFight::NotifLoard() {
  if (!Open(eLobbyFuncSys::suzerain_tower)) return false;
  const TowerMgr::TowerStatus st = TowerLordMgr::Instance().GetTowerStatus();
  return st.nResetDoneCount < st.nResetMaxCount;
}

bool UILobbyFight::NotifTransport() {
  if (!Open(eLobbyFuncSys::transport)) return false;
  // A finished transport lights the mark whatever the tickets say; otherwise a ticket must be left
  // and no transport under way.
  if (TransportUtil::isTransported()) return true;
  const TransportUtil::TicketStatus st = TransportUtil::GetTicketStatus();
  return !TransportUtil::isTransporting() && st.nUserdTicket < st.nMaxTicket;
}

void UILobbyFight::RefreshNotifPic() {
  // All the conditions are worked out before the first mark changes, and the same values feed the
  // log line below.
  const bool arena = NotifArena(), bounty = NotifBountyPVE(), tower = NotifTower(), dungeon = NotifDungeon(),
             abyss = NotifWeaponPVE(), crusade = NotifCrusade(), team = NotifTeamPVE(), boss = NotifWorldBoss(),
             domanation = NotifDomanation(), pet = NotifPet(), lord = NotifLoard(), escort = NotifTransport();
  FormKit::Show(goNotifArena, arena);
  FormKit::Show(goNotifBountyPVE, bounty);
  FormKit::Show(goNotifTower, tower);
  FormKit::Show(goNotifDungeon, dungeon);
  FormKit::Show(goNotifWeaponPVE, abyss);
  FormKit::Show(goNotifCrusade, crusade);
  FormKit::Show(goNotifTeamPVE, team);
  FormKit::Show(goNotifWorldBoss, boss);
  FormKit::Show(goNotifDomanation, domanation);
  FormKit::Show(goNotifPet, pet);
  FormKit::Show(goNotifLoard, lord);
  FormKit::Show(goNotifTransport, escort);
  std::string lit;
  // The first entry names std::pair because the list's element type is deduced from it; the braced
  // entries then convert to that type. The names decay to const char*, so their different lengths
  // do not matter.
  for (const auto& [on, name] : {std::pair{arena, "arena"}, {bounty, "bounty"}, {tower, "tower"}, {dungeon, "dungeon"},
                                 {abyss, "abyss"}, {crusade, "crusade"}, {team, "team dungeon"}, {boss, "world boss"},
                                 {domanation, "domination"}, {pet, "pet"}, {lord, "lord tower"}, {escort, "escort"}})
    if (on) lit += std::string(lit.empty() ? "" : ", ") + name;
  LogMgr::Log(LogMgr::LOG_UI, "hud: fight panel marks: " + (lit.empty() ? std::string("none") : lit));
}

void UILobbyFight::OnClickSysBtn(UILobbyFightSysBtn* btn) {
  UILuaNode* node = nodeLua.Get();
  // A sender of another type arrives here as null from the cast in ReceiveMessage and is dropped,
  // as is a click with no lobby or Lua object to handle it.
  if (!btn || !Lobby::UI() || !node || !node->mScrObj) return;
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  // The required level is only passed along, not checked here; the Lua handler receives it
  // together with the function id.
  const int32_t req = fo ? fo->GetFunctionLimitLevel(btn->nFuncSys) : 0;
  node->mScrObj->CallMember("OnClickSysBtn", {lua::LuaValue(static_cast<int64_t>(btn->nFuncSys)),
                                              lua::LuaValue(static_cast<int64_t>(req))});
}

// Requests the scene directly, without the Lua handler that the feature buttons go through.
void UILobbyFight::OnBtnBattleF() { SceneManager::Instance().ReqChangeScene(kDomanationLobby); }

void UILobbyFight::OnClose() {
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
}

// Returns the first button with this function and skips handles that no longer hold an object.
// Callers must expect null, since the template need not contain every feature.
UILobbyFightSysBtn* UILobbyFight::GetSysBtn(int32_t func_type) const {
  for (const auto& h : lstBtns)
    if (UILobbyFightSysBtn* b = h.Get(); b && b->nFuncSys == func_type) return b;
  return nullptr;
}

UILobbyFightSysBtn* UILobbyFight::GetSysBtnByTag(const std::string& tag) const {
  for (const auto& h : lstBtns)
    if (UILobbyFightSysBtn* b = h.Get(); b && b->sTag == tag) return b;
  return nullptr;
}

void UILobbyFight::ScrollToButton(UILobbyFightSysBtn* sbtn) {
  if (sbtn && svMain) UIUtils::DraggablePanelShowChild(svMain.Get(), sbtn);
}

bool UILobbyFight::CanUnlockAct(int32_t fs) const {
  const UILobbyFightSysBtn* b = GetSysBtn(fs);
  const MainRole* me = Me();
  if (!b || !me) return false;
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  const int32_t req = b->nFuncSys != 0 && fo ? fo->GetFunctionLimitLevel(b->nFuncSys) : 0;
  return req < me->mRoleInfo.lvl();
}

bool UILobbyFight::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnClickSysBtn")
    OnClickSysBtn(dynamic_cast<UILobbyFightSysBtn*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else if (name == "OnBtnBattleF")
    OnBtnBattleF();
  else if (name == "OnClose")
    OnClose();
  else
    return false;
  return true;
}

void UILobbyFight::RegisterFields(engine::ComponentTypeBuilder<UILobbyFight>& b) {
  // The goNotif marks are not bound here, because _InitNotifPic takes them from the buttons on
  // awake.
  b.Field("lstTag", &UILobbyFight::lstTag)
      .Field("svMain", &UILobbyFight::svMain)
      .Field("lstBtns", &UILobbyFight::lstBtns)
      .Field("nodeLua", &UILobbyFight::nodeLua);
}
