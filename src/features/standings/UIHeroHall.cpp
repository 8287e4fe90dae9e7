/*
 * Drives the hall form, its hero slots and the buff panel from rank and role answers that arrive
 * later. Showing the form subscribes it to both managers and asks for the boss ranks if none are
 * held; a filled list makes it request each hero's role, and each role that arrives is matched
 * back to its place in that list to fill the slot there. The list must therefore be present before
 * a role can be shown. From a slot, a challenge passes the hero's role to the one shared buff
 * panel, which works out the scene from the hero's current place and the chosen toggle, then
 * requests the scene change.
 */
#include "features/standings/UIHeroHall.h"

#include <algorithm>
#include <limits>
#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "combat/UstateConfig.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "features/quest/WorldBossMgr.h"
#include "item/ItemGroupConfMgr.h"
#include "lobby/UILobby.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kTxtNoTimes = 101, kTxtEntering = 105, kTxtIsHero = 1338;

void HallLog(const std::string& s) { LogMgr::Log(LogMgr::LOG_UI, "hero hall: " + s); }

}  // namespace

// ---------------------------------------------------------------- a hero slot

void UIHeroHallRole::RegisterFields(engine::ComponentTypeBuilder<UIHeroHallRole>& b) {
  // mHeroHall, mRole and nCounter are left out here because they are set at run time, by
  // UIHeroHall::OnRecvRole and Init.
  b.Field("svRoles", &UIHeroHallRole::svRoles)
      .Field("uilstRoles", &UIHeroHallRole::uilstRoles)
      .Field("grRoles", &UIHeroHallRole::grRoles)
      .Field("txtHighLanderName", &UIHeroHallRole::txtHighLanderName)
      .Field("pbHp", &UIHeroHallRole::pbHp)
      .Field("txtHp", &UIHeroHallRole::txtHp)
      .Field("txtBeChallengerName", &UIHeroHallRole::txtBeChallengerName)
      .Field("txtBeChallengerTip", &UIHeroHallRole::txtBeChallengerTip)
      .Field("goViewSuccess", &UIHeroHallRole::goViewSuccess)
      .Field("goExpendRank", &UIHeroHallRole::goExpendRank);
}

int64_t UIHeroHallRole::HeroHp(int64_t nCurVal, int64_t nDivisor) {
  // Damage values reach the billions: the product is taken in 64 bits.
  int32_t d = static_cast<int32_t>(nDivisor);
  // The test comes after the narrowing, since a non-zero 64-bit value such as 4294967296 narrows
  // to 0 and would divide by zero below.
  if (d == 0) d = 120;
  // The division truncates before the multiplication, so the result is a multiple of 120. With
  // nCurVal 5 and d 120: 50000 / 120 = 416, times 120 = 49920. The first product fits in 64 bits
  // up to an nCurVal of about 9.2e14.
  const int64_t hp = nCurVal * 10000 / d * 120;
  // Covers a zero quotient as well as a negative one: nCurVal 1 with d 30000 gives 10000 / 30000 =
  // 0, so 10000 is shown.
  return hp <= 0 ? 10000 : hp;
}

// Needs all three arguments; if one is null the slot keeps its former content. The rank is only
// read during the call, while the role is copied, so the caller may drop both afterwards.
void UIHeroHallRole::Init(const Def::Rank* rank, const Def::Role* role, UIPlayer3D* player3D) {
  if (!rank || !role || !player3D) return;
  FormKit::Show(goExpendRank, false);
  mRole = *role;
  // Adds in 64 bits so the sum cannot overflow before it is clamped. Place 1 gives 26, from which
  // OnOpenChallengerPanel makes rank type 16410. The initial 0 marks a slot that was never filled.
  nCounter = GameUtils::ClampToInt32(int64_t{rank->cur_rank()} + 25);
  if (txtHighLanderName) txtHighLanderName->SetText(rank->role().name());
  const int64_t hp = HeroHp(rank->cur_val(), ServerVariableMgr::Instance().GetLongVal(WorldBossMgr::VARIABLE_WORLD_BOSS_DIETIME, 0));
  if (txtHp) txtHp->SetText(std::to_string(hp));
  // Passes the slot's own copy, which stays in place until the next Init, rather than the caller's
  // pointer.
  player3D->ShowPlayer(&*mRole);
  player3D->SetRotation(90);
  HallLog("place " + std::to_string(rank->cur_rank()) + ": " + rank->role().name() + ", HP " + std::to_string(hp));
}

// Refuses in a fixed order: first a player whose own place is below 6, then one with no tries
// left. Only then does the stored role go to the buff panel, which makes its own copy.
void UIHeroHallRole::OnStartChallenge() {
  if (std::optional<Def::Rank> mine = WorldBossMgr::getMyRank(); mine && mine->cur_rank() < 6) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTxtIsHero), UIUtils::COLOR_CANT_DO);
    return;
  }
  // The hall handle is set by OnRecvRole just before Init; the count is read anew on each click,
  // so it follows the counters.
  if (UIHeroHall* hall = mHeroHall.Get(); hall && hall->GetRemainTimes() < 1) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTxtNoTimes), UIUtils::COLOR_CANT_DO);
    return;
  }
  if (mRole) {
    UIHeroHallSelectBuff::ShowUI(&*mRole);
    return;
  }
  LogMgr::LogError(LogMgr::LOG_FUNCTION, "Start Chanllenge error, Role data is null");
}

void UIHeroHallRole::OnOpenChallengerPanel() {
  if (nCounter == 0) return;
  const int32_t type = GameUtils::ClampToInt32(int64_t{nCounter} + 16384);
  RankListMgr::SendGetRanks(type);
  // Ends a wait left from an earlier click, so that repeated clicks do not leave several loops
  // polling and filling the same rows.
  StopAllCoroutines();
  StartCoroutine(_crWaitChallengers(type));
}

// Polls every 0.05 seconds until the rank manager holds a non-empty list of this type. A list
// already held ends the loop at once, without waiting for the answer to the new request.
engine::Routine UIHeroHallRole::_crWaitChallengers(int32_t type) {
  RankListMgr::RankListPtr list;
  while (!(list = RankListMgr::Instance().GetRankListByType(type)) || list->lstRank.empty())
    co_await engine::WaitForSeconds(0.05f);
  // Checked after the loop because the handles can become empty while the coroutine is suspended.
  if (!uilstRoles || !goExpendRank) co_return;
  FormKit::Show(goViewSuccess, false);
  FormKit::Show(goExpendRank, true);
  if (auto* a = goExpendRank->GetComponent<widgets::Animator>()) a->Play("Up");
  // Caps the rows at five; a list of three gives three rows.
  const int n = std::min<int>(5, int(list->lstRank.size()));
  uilstRoles->Duplicate(n);
  if (grRoles) grRoles->Reposition();
  for (int i = 0; i < n; ++i) {
    const Def::Rank& r = list->lstRank[size_t(i)];
    UIListItem* row = uilstRoles->At(i);
    if (!row || !r.has_role()) continue;
    // The labels are told apart by position alone: the first takes the name, the second the value.
    // Changing their order in the row template would swap the two.
    auto labels = row->gameObject()->GetComponentsInChildren<widgets::Label>(true);
    if (labels.size() > 0) labels[0]->SetText(r.role().name());
    if (labels.size() > 1) labels[1]->SetText(std::to_string(r.cur_val()));
    HallLog("challenger " + std::to_string(i + 1) + ": " + r.role().name() + " " + std::to_string(r.cur_val()));
  }
}

void UIHeroHallRole::OnCloseChallengerPanel() {
  if (engine::GameObject* g = goExpendRank.Get())
    if (auto* a = g->GetComponent<widgets::Animator>()) a->Play("Down");
  FormKit::Show(goViewSuccess, true);
}

bool UIHeroHallRole::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnStartChallenge") OnStartChallenge();
  else if (name == "OnOpenChallengerPanel") OnOpenChallengerPanel();
  else if (name == "OnCloseChallengerPanel") OnCloseChallengerPanel();
  else return false;
  return true;
}

// ---------------------------------------------------------------- the buff panel

void UIHeroHallSelectBuff::RegisterFields(engine::ComponentTypeBuilder<UIHeroHallSelectBuff>& b) {
  b.Field("tggAll", &UIHeroHallSelectBuff::tggAll)
      .Field("tgAttack1", &UIHeroHallSelectBuff::tgAttack1)
      .Field("tgAttack2", &UIHeroHallSelectBuff::tgAttack2)
      .Field("tgAttack3", &UIHeroHallSelectBuff::tgAttack3)
      .Field("txtValue1", &UIHeroHallSelectBuff::txtValue1)
      .Field("txtValue2", &UIHeroHallSelectBuff::txtValue2)
      .Field("txtValue3", &UIHeroHallSelectBuff::txtValue3)
      .Field("txtAward", &UIHeroHallSelectBuff::txtAward)
      .Field("txtTime", &UIHeroHallSelectBuff::txtTime);
}

// Creates the panel on first use and reuses it afterwards. Each step of the lookup passes null on,
// so a missing engine, anchor or component ends in the warning below, and the next call tries
// again.
void UIHeroHallSelectBuff::ShowUI(const Def::Role* role) {
  if (!_instance) {
    engine::Engine* e = engine::Engine::Current();
    engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
    engine::GameObject* go = anchor ? UIFormRes::LoadUIObjectFromBundle("", "UIHeroHallSelectBuff", anchor->transform()) : nullptr;
    _instance = go ? go->GetComponent<UIHeroHallSelectBuff>() : nullptr;
  }
  UIHeroHallSelectBuff* self = _instance.Get();
  if (!self) {
    LogMgr::LogWarning(LogMgr::LOG_UI, "hero hall: no buff panel");
    return;
  }
  self->gameObject()->SetActive(true);
  self->_SetValues(role);
}

void UIHeroHallSelectBuff::OnDestroy() {
  // Clears the handle only for the panel it refers to, so destroying another instance does not
  // drop the current one.
  if (_instance.Get() == this) _instance = nullptr;
}

void UIHeroHallSelectBuff::_SetValues(const Def::Role* role) {
  // Must come before _ShowAward, which finds the scene through the rank of mRole. A null role
  // keeps the previous one.
  if (role) mRole = *role;
  if (txtTime) txtTime->SetText("120");
  _ShowAward();
  widgets::Label* labels[] = {txtValue1.Get(), txtValue2.Get(), txtValue3.Get()};
  std::string line;
  for (int i = 0; i < 3; ++i) {
    int32_t v = 0;
    // The first logic entry holds the buff strength as a fraction: 0.25 is shown as 25%. A buff
    // without configuration or logic shows 0%.
    if (UstateConfigPtr u = UstateConfigMgr::Instance().Find(kBuffs[i]); u && !u->arLogic.empty())
      v = static_cast<int32_t>(u->arLogic[0].fValueConst * 100);
    if (labels[i]) labels[i]->SetText(std::to_string(v) + "%");
    line += (i ? ", " : "") + std::to_string(v) + "%";
  }
  HallLog("buffs " + line + (mRole ? " against " + mRole->name() : std::string()));
}

// Tests the toggles in the same order as OnNextStep, so the offset and the buff handed over belong
// to the same choice: -2 goes with kBuffs[0], -1 with kBuffs[1] and 0 with kBuffs[2].
int32_t UIHeroHallSelectBuff::CurOffset() const {
  if (tgAttack1 && tgAttack1->value()) return -2;
  if (tgAttack2 && tgAttack2->value()) return -1;
  if (tgAttack3 && tgAttack3->value()) return 0;
  return -3;
}

int32_t UIHeroHallSelectBuff::FightScene(int32_t place, int32_t offset) {
  std::vector<const Config::SceneBase::Item*> scenes = SceneConfMgr::Instance().GetSceneConfByCate(SCENE_PVP_DRAGON_SLAYER);
  // The formula below counts positions, so the scenes must be in index order whatever order the
  // configuration returns.
  std::sort(scenes.begin(), scenes.end(), [](auto* a, auto* b) { return a->idx() < b->idx(); });
  // Each place owns three consecutive scenes. Place 1 has positions 1 to 3 and place 5 has 13 to
  // 15; place 2 with offset -1 gives 3 * 2 - 1 = 5, which is scenes[4].
  const int64_t a = 3 * int64_t{place} + offset;
  if (a < 1 || a > int64_t(scenes.size())) return 0;
  return scenes[size_t(a - 1)]->idx();
}

// Looks the rank up on each call instead of storing the place, so the scene follows the current
// list. Returns 0 when the role has no rank, which callers treat as no scene.
int32_t UIHeroHallSelectBuff::CurScene() const {
  const std::optional<Def::Rank> r = WorldBossMgr::getSelfRankByRole(mRole ? &*mRole : nullptr);
  return r ? FightScene(r->cur_rank(), CurOffset()) : 0;
}

void UIHeroHallSelectBuff::_ShowAward() {
  // Stays as the shown text when the scene or its item group cannot be found.
  std::string award = "100";
  if (const auto* scene = SceneConfMgr::Instance().GetSceneConf(CurScene()))
    if (const auto* g = ItemGroupConfMgr::Instance().GetAGroupConf(scene->group_b())) award = std::to_string(g->num_max_a());
  if (txtAward) txtAward->SetText(award);
}

// The award belongs to the scene, and the scene depends on the toggle, so each selection
// recomputes it. The state is read from the toggles themselves, which is why a null argument does
// no harm.
void UIHeroHallSelectBuff::OnToggleSelect(widgets::Toggle* /*toggle*/) { _ShowAward(); }

void UIHeroHallSelectBuff::OnNextStep() {
  if (!tgAttack1 || !tgAttack2 || !tgAttack3 || !GameMode::Cur()) return;
  if (tgAttack1->value()) {
    // An unassigned hook is skipped, because calling an empty std::function throws.
    if (fnSetDragonUstate) fnSetDragonUstate(kBuffs[0]);
  } else if (tgAttack2->value()) {
    if (fnSetDragonUstate) fnSetDragonUstate(kBuffs[1]);
  } else if (tgAttack3->value()) {
    if (fnSetDragonUstate) fnSetDragonUstate(kBuffs[2]);
  }
  if (!mRole) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Start Chanllenge error, Role data is null");
    return;
  }
  const int32_t scene = CurScene();
  // CurScene gives 0 for an unranked hero or a position outside the scene list; stopping here
  // keeps that value out of the scene request.
  if (scene < 1) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Start Chanllenge error, scene idx is error ");
    return;
  }
  // The rival is handed over before the scene change is requested, so it is already set when the
  // change begins.
  if (fnSetArenaRival) fnSetArenaRival(*mRole);
  UIWaitBlock::ShowUI(GameLang::GetText(kTxtEntering));
  HallLog("challenging " + mRole->name() + " in scene " + std::to_string(scene));
  SceneManager::Instance().ReqChangeScene(scene);
}

void UIHeroHallSelectBuff::OnBack() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

bool UIHeroHallSelectBuff::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnToggleSelect")
    OnToggleSelect(dynamic_cast<widgets::Toggle*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else if (name == "OnNextStep") OnNextStep();
  else if (name == "OnBack") OnBack();
  else return false;
  return true;
}

// ---------------------------------------------------------------- the hall

void UIHeroHall::RegisterFields(engine::ComponentTypeBuilder<UIHeroHall>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("goNotOpenTip", &UIHeroHall::goNotOpenTip)
      .Field("goDesc", &UIHeroHall::goDesc)
      .Field("transStatus", &UIHeroHall::transStatus)
      .Field("txtLastTimes", &UIHeroHall::txtLastTimes)
      .Field("txtOpenTime", &UIHeroHall::txtOpenTime)
      .Field("goRole1", &UIHeroHall::goRole1)
      .Field("goRole2", &UIHeroHall::goRole2)
      .Field("goRole3", &UIHeroHall::goRole3)
      .Field("goRole4", &UIHeroHall::goRole4)
      .Field("goRole5", &UIHeroHall::goRole5)
      .Field("player1", &UIHeroHall::player1)
      .Field("player2", &UIHeroHall::player2)
      .Field("player3", &UIHeroHall::player3)
      .Field("player4", &UIHeroHall::player4)
      .Field("player5", &UIHeroHall::player5);
}

// Limit minus used count: a limit of 3 with 1 used leaves 2. Without a main role it returns 0, so
// the slots refuse a challenge.
int32_t UIHeroHall::GetRemainTimes() const {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return 0;
  return CounterConf::Instance().GetCounterValue(COUNTER_DRAGON_CHALLENGE, 0) - me->GetCounterNum(COUNTER_DRAGON_CHALLENGE, 0);
}

// Index 0 is place 1, and _GetCurPlayer3DObject uses the same numbering, so a slot and its figure
// share an index. An index outside 0 to 4 gives null, as does an empty handle.
UIHeroHallRole* UIHeroHall::_GetCurHeroHallObject(int idx) const {
  const engine::Handle<UIHeroHallRole>* slots[] = {&goRole1, &goRole2, &goRole3, &goRole4, &goRole5};
  return idx >= 0 && idx < 5 ? slots[idx]->Get() : nullptr;
}

UIPlayer3D* UIHeroHall::_GetCurPlayer3DObject(int idx) const {
  const engine::Handle<UIPlayer3D>* views[] = {&player1, &player2, &player3, &player4, &player5};
  return idx >= 0 && idx < 5 ? views[idx]->Get() : nullptr;
}

void UIHeroHall::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  AddTag("FullScreen");
  // Both subscriptions must precede _ShowHall, which may send the requests whose answers arrive
  // through them.
  mShown.JoinInstance<RankListMgr>(this);
  mShown.JoinInstance<RoleRequestMgr>(this);
  _ShowHall();
  const int32_t left = GetRemainTimes();
  if (txtLastTimes) txtLastTimes->SetText(std::to_string(left));
  HallLog(std::to_string(left) + " challenges left");
  StartCoroutine(_crShow());
}

engine::Routine UIHeroHall::_crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UIHeroHall::_CloseHall() {
  FormKit::Show(goNotOpenTip, true);
  FormKit::Show(transStatus, true);
  for (int i = 0; i < 5; ++i)
    if (UIHeroHallRole* s = _GetCurHeroHallObject(i)) s->gameObject()->SetActive(false);
  HallLog("closed");
}

// Ends in one of three ways: the closed view if the boss is not down, the slots if ranks are
// already held, or else two requests after which OnRankUpdate carries on.
void UIHeroHall::_ShowHall() {
  if (!WorldBossMgr::IsDragonDie()) return _CloseHall();
  FormKit::Show(goNotOpenTip, false);
  RankListMgr::RankListPtr top = WorldBossMgr::getRank();
  if (top && !top->lstRank.empty()) return _FillSlots();
  HallLog("asking for the world boss ranks");
  RankListMgr::SendGetRanks(WorldBossMgr::RANK_TOP_DAM_BOSS);
  // OnRankUpdate ignores this type; only the answer to the request above fills the hall.
  RankListMgr::SendGetRanks(RANK_SELF);
}

void UIHeroHall::_FillSlots() {
  RankListMgr::RankListPtr top = WorldBossMgr::getRank();
  for (int i = 0; i < 5; ++i) {
    UIHeroHallRole* slot = _GetCurHeroHallObject(i);
    if (top && size_t(i) < top->lstRank.size()) {
      const Def::Rank& r = top->lstRank[size_t(i)];
      // Takes the id from the role record if it has a non-zero one, otherwise the rank entry's own
      // rid. The slot is not touched yet: OnRecvRole activates it when the role arrives.
      RoleRequestMgr::SendReqRole(r.has_role() && r.role().id() != 0 ? r.role().id() : r.rid());
    } else if (slot) {
      // Hides a slot with no hero, for example the last two when the list has three entries.
      slot->gameObject()->SetActive(false);
    }
  }
}

void UIHeroHall::OnRankUpdate(int32_t type) {
  // Other types reach this listener too, such as the challenger lists, which the slots poll for
  // themselves.
  if (type != WorldBossMgr::RANK_TOP_DAM_BOSS) return;
  RankListMgr::RankListPtr top = WorldBossMgr::getRank();
  if (top && !top->lstRank.empty()) _FillSlots();
  else _CloseHall();
}

// Finds the slot by searching the rank list for the role's id, since answers may come in a
// different order from the requests. A role that is not in the list changes nothing.
void UIHeroHall::OnRecvRole(const Def::Role& role) {
  RankListMgr::RankListPtr top = WorldBossMgr::getRank();
  if (!top) return;
  for (size_t i = 0; i < top->lstRank.size(); ++i) {
    const Def::Rank& r = top->lstRank[i];
    if (!r.has_role() || r.role().id() != role.id()) continue;
    // The list can be longer than the five slots.
    if (i >= 5) return;
    UIHeroHallRole* slot = _GetCurHeroHallObject(int(i));
    UIPlayer3D* view = _GetCurPlayer3DObject(int(i));
    if (!slot || !view) return;
    slot->gameObject()->SetActive(true);
    slot->mHeroHall = this;
    slot->Init(&r, &role, view);
    return;
  }
}

void UIHeroHall::OnDescPanel() {
  if (engine::GameObject* d = goDesc.Get()) d->SetActive(!d->activeSelf());
}

void UIHeroHall::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UIHeroHall::_OnHide() {
  UIForm::_OnHide();
  // Ends the subscriptions made in _OnShow, so rank and role answers no longer reach a hidden
  // form.
  mShown.LeaveAll();
}

// Keeps the form active for the fade time before switching it off, and reports the hidden status
// last.
engine::Routine UIHeroHall::crHide() {
  co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

bool UIHeroHall::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnDescPanel") OnDescPanel();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
