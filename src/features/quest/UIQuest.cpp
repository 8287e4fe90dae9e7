/*
 * Lists the quests by tab, sends claims for finished ones and shows the activity boxes that go
 * with the bounty and weekly tabs. OnSelTab sets m_QuestType and m_CounterType, which the bounty
 * list and the box methods read. Rows are rebuilt from RoleQuestMgr on every refresh, and
 * OnQuestChanged redraws the open tab. Claims from rows (InvokeQuestOP) and from boxes
 * (OnSendGetAwardsMsg) both end in SendClaim, which sends a request and leaves the lists alone.
 * The subscriptions in mShown last from _OnShow to _OnHide.
 */
#include "features/quest/UIQuest.h"

#include <algorithm>
#include <set>
#include <string>

#include "Def/Common.pb.h"
#include "Msg/SetQuest.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/quest/GuideActionMgr.h"
#include "item/Item.h"
#include "item/ItemGroupConfMgr.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Panel.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIWaitBlock.h"

namespace {
bool ByIdx(const RoleQuest& a, const RoleQuest& b) { return a.src.idx() < b.src.idx(); }
// Lower ranks come first in the bounty list: claimable, then running, then every other status.
int32_t StatusRank(int32_t status) {
  return status == Def::QUEST_STATUS_SUCCESS ? 0 : status == Def::QUEST_STATUS_ACCEPTED ? 1 : 2;
}
}  // namespace

void UIQuest::RegisterFields(engine::ComponentTypeBuilder<UIQuest>& b) {
  // lstTag is a member of the base class, hence the pointer through UIForm.
  b.Field("lstTag", &UIForm::lstTag)
      .Field("cbQuest", &UIQuest::cbQuest)
      .Field("cbBounty", &UIQuest::cbBounty)
      .Field("cbWeekly", &UIQuest::cbWeekly)
      .Field("goBountyLock", &UIQuest::goBountyLock)
      .Field("txtBountyLock", &UIQuest::txtBountyLock)
      .Field("uilstQuest", &UIQuest::uilstQuest)
      .Field("grQuest", &UIQuest::grQuest)
      .Field("svQuest", &UIQuest::svQuest)
      .Field("btnClose", &UIQuest::btnClose)
      .Field("picNotifyQuest", &UIQuest::picNotifyQuest)
      .Field("picNotifyBountyQuest", &UIQuest::picNotifyBountyQuest)
      .Field("picNotifyWeeklyQuest", &UIQuest::picNotifyWeeklyQuest)
      .Field("plActivity", &UIQuest::plActivity)
      .Field("proBar", &UIQuest::proBar)
      .Field("txtActivity", &UIQuest::txtActivity)
      .Field("btnBox1", &UIQuest::btnBox1)
      .Field("btnBox2", &UIQuest::btnBox2)
      .Field("btnBox3", &UIQuest::btnBox3)
      .Field("btnBox4", &UIQuest::btnBox4)
      .Field("plAwardsView", &UIQuest::plAwardsView)
      .Field("txtGetType", &UIQuest::txtGetType)
      .Field("uilstAwards", &UIQuest::uilstAwards)
      .Field("grAwards", &UIQuest::grAwards);
}

// ---------------------------------------------------------------- the lists

std::vector<RoleQuest> UIQuest::QuestTabList(const RoleQuestMgr& mgr) {
  // Builds the order of the quest tab: claimable quests of types 1, 2 and 3, then type 1 running
  // and inactive, type 2 the same way, and last the achievements of type 3 still open. Only the
  // running parts and the achievements are sorted by idx; the other parts keep the manager's
  // order.
  std::vector<RoleQuest> out;
  auto append = [&out](std::vector<RoleQuest> part, bool sorted) {
    if (sorted) std::stable_sort(part.begin(), part.end(), ByIdx);
    out.insert(out.end(), part.begin(), part.end());
  };
  for (int32_t t : {1, 2, 3}) append(mgr.GetQuestByTypeStatus(t, Def::QUEST_STATUS_SUCCESS), false);
  append(mgr.GetQuestByTypeStatus(1, Def::QUEST_STATUS_ACCEPTED), true);
  append(mgr.GetQuestByTypeStatus(1, Def::QUEST_STATUS_INACTIVE), false);
  append(mgr.GetQuestByTypeStatus(2, Def::QUEST_STATUS_ACCEPTED), true);
  append(mgr.GetQuestByTypeStatus(2, Def::QUEST_STATUS_INACTIVE), false);

  // Achievements in progress, less those another one of the group names as its follower.
  std::vector<RoleQuest> ach;
  for (const RoleQuest& q : mgr.GetAllQuests())
    if (q.src.type() == 3 &&
        (q.src.status() == Def::QUEST_STATUS_ACCEPTED || q.src.status() == Def::QUEST_STATUS_INACTIVE))
      ach.push_back(q);
  // All followers are collected before any is removed, since a follower may stand ahead of the one
  // that names it. With 10 naming 11 and 11 naming 12, the set is {11, 12} and only 10 stays. A
  // finished achievement is not in ach, so it does not hide its follower.
  std::set<int32_t> named;
  // A row that names itself is left out of the set, or it would remove itself from the list.
  for (const RoleQuest& q : ach)
    if (q.detail && q.detail->arg_b1() > 0 && q.detail->arg_b1() != q.src.idx()) named.insert(q.detail->arg_b1());
  std::erase_if(ach, [&named](const RoleQuest& q) { return named.contains(q.src.idx()); });
  append(std::move(ach), true);

  // Done last so that it covers all parts. The detail test comes first because a quest may lack
  // its table row.
  std::erase_if(out, [](const RoleQuest& q) { return !q.detail || !q.HasReward(); });
  return out;
}

std::vector<RoleQuest> UIQuest::BountyTabList(const RoleQuestMgr& mgr, int32_t nQuestType, int32_t nRoleLvl) {
  std::vector<RoleQuest> out;
  // Rows with arg_a1 1 are the activity boxes, which GetListQuestDetail picks out, so they are
  // kept off the list. Quests above the role's level are left out as well.
  for (const RoleQuest& q : mgr.GetAllQuests())
    if (q.src.type() == nQuestType && q.detail && q.detail->level() <= nRoleLvl && q.detail->arg_a1() != 1 &&
        q.src.idx() != kHiddenBountyIdx)
      out.push_back(q);
  // Within one rank the lower id comes first: a running quest 3, a claimable 9 and a finished 1
  // end up as 9, 3, 1.
  std::stable_sort(out.begin(), out.end(), [](const RoleQuest& a, const RoleQuest& b) {
    const int32_t ra = StatusRank(a.src.status()), rb = StatusRank(b.src.status());
    return ra != rb ? ra < rb : a.src.id() < b.src.id();
  });
  return out;
}

// ---------------------------------------------------------------- show and hide

void UIQuest::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  AddTag("FullScreen");
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("FadeIn");
  mShown.Join(&RoleQuestMgr::Cur, this);
  mShown.JoinInstance<MainRoleNotifier>(this);

  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  // Without the function manager the bounty tab counts as locked, and the lock text then shows
  // level 0.
  const bool bountyOpen = fo && fo->IsFunctionOpen(kFuncDailyQuest);
  FormKit::Show(goBountyLock, !bountyOpen);
  if (widgets::Toggle* t = cbBounty.Get()) t->gameObject()->SetActive(bountyOpen);
  if (!bountyOpen)
    if (widgets::Label* l = txtBountyLock.Get())
      l->SetText(TextFormat::FormatData(GameLang::GetText(877), fo ? fo->GetFunctionLimitLevel(kFuncDailyQuest) : 0));

  const int32_t tab = fps ? fps->GetI("tab", 0) : 0;
  const RoleQuestMgr* mgr = RoleQuestMgr::Cur();
  const bool storyWaits = mgr && mgr->GetAQuestByTypeStatus(1, Def::QUEST_STATUS_SUCCESS);
  const bool bountyWaits = mgr && mgr->GetAQuestByTypeStatus(QUEST_BOUNTY, Def::QUEST_STATUS_SUCCESS);
  // A request for the bounty tab is met only if it is unlocked. With no request (tab 0) it opens
  // by itself when a bounty reward waits and no type 1 quest is claimable; all other cases open
  // the quest tab.
  const bool bounty = bountyOpen && (tab == QUEST_BOUNTY || (tab == 0 && !storyWaits && bountyWaits));
  if (bounty) {
    FormKit::Show(plActivity, true);
    ShowActivityView();
    // The toggles are set without notice because the list is filled directly below; a notice
    // through OnSelTab would build it a second time.
    widgets::Toggle::SetSilently({cbQuest.Get(), cbBounty.Get(), cbWeekly.Get()}, cbBounty.Get());
    RefreshBountyQuestList(true);
  } else {
    FormKit::Show(plActivity, false);
    widgets::Toggle::SetSilently({cbQuest.Get(), cbBounty.Get(), cbWeekly.Get()}, cbQuest.Get());
    RefreshQuestList(true);
  }
  _RefreshNotifPic();
  // Must come after the refresh above: a refresh with slide-in calls StopAllCoroutines, which
  // would end this routine if it were already started.
  StartCoroutine(_crShow());
}

engine::Routine UIQuest::_crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(true);
}

void UIQuest::_OnHide() {
  // Left before the base class hides the form, so quest and role notices no longer redraw it.
  mShown.LeaveAll();
  UIForm::_OnHide();
}

engine::Routine UIQuest::crHide() {
  // Without an animator there is no fade to wait for, and the form is hidden at once.
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIQuest::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

// ---------------------------------------------------------------- tabs and changes

widgets::Toggle* UIQuest::_CurrentTab() const {
  // Returns the first toggle that is on; missing toggles are skipped, and none on gives null.
  for (widgets::Toggle* t : {cbQuest.Get(), cbBounty.Get(), cbWeekly.Get()})
    if (t && t->value()) return t;
  return nullptr;
}

void UIQuest::SwitchToBountyQuest() {
  if (widgets::Toggle* t = cbBounty.Get()) t->Set(true, true);
}

void UIQuest::OnSelTab(widgets::Toggle* cbSel) {
  if (!cbSel) return;
  if (cbSel == cbQuest.Get()) {
    FormKit::Show(plActivity, false);
    RefreshQuestList(true);
    return;
  }
  // Quest type and counter change as a pair. If only one changed, the boxes of one tab would be
  // measured against the points of the other.
  if (cbSel == cbBounty.Get()) {
    m_QuestType = QUEST_BOUNTY;
    m_CounterType = COUNTER_ACTIVE_ROLE;
  } else if (cbSel == cbWeekly.Get()) {
    m_QuestType = QUEST_WEEKLY;
    m_CounterType = COUNTER_ACTIVE_ROLE_WEEKLY;
  } else {
    return;
  }
  FormKit::Show(plActivity, true);
  ShowActivityView();
  RefreshBountyQuestList(true);
}

void UIQuest::OnQuestChanged() {
  widgets::Toggle* cur = _CurrentTab();
  if (cur && cur == cbQuest.Get()) {
    // No slide-in here: the change may come while the player is reading the list, and the rows
    // should not fly in again each time.
    RefreshQuestList(false);
  } else if (cur && (cur == cbBounty.Get() || cur == cbWeekly.Get())) {
    RefreshBountyQuestList(false);
    ShowActivityView();
  }
  // Refreshed whichever tab is open, since the change may concern a quest on another one.
  _RefreshNotifPic();
}

void UIQuest::RefreshQuestList(bool bSlideIn) {
  if (!uilstQuest || !grQuest) return;
  const RoleQuestMgr* mgr = RoleQuestMgr::Cur();
  // Without a quest manager an empty list is shown, which clears old rows. The bounty list below
  // differs: without a role or a manager it returns and leaves the rows as they are.
  _ShowQuestList(mgr ? QuestTabList(*mgr) : std::vector<RoleQuest>{}, bSlideIn);
}

void UIQuest::RefreshBountyQuestList(bool bSlideIn) {
  MainRole* me = PlayerManager::CurMainRole();
  const RoleQuestMgr* mgr = RoleQuestMgr::Cur();
  if (!me || !mgr) return;
  _ShowQuestList(BountyTabList(*mgr, m_QuestType, me->mRoleInfo.lvl()), bSlideIn);
}

void UIQuest::_ShowQuestList(const std::vector<RoleQuest>& quests, bool bSlideIn) {
  UIList* list = uilstQuest.Get();
  if (!list) return;
  // Emptied first, so that the appended rows are exactly the given quests in their order.
  list->Duplicate(0);
  for (const RoleQuest& q : quests) {
    auto* item = dynamic_cast<UIQuestBtn*>(list->DuplicateAppendOne());
    if (!item) break;
    item->mParent = this;
    item->ShowContent(q);
  }
  // The grid lays out the rows before the scroll view is reset, so that the reset works from the
  // new layout.
  if (UIGrid* g = grQuest.Get()) g->Reposition();
  if (widgets::ScrollView* sv = svQuest.Get()) sv->ResetPosition();
  LogMgr::Log(LogMgr::LOG_UI, "quest form: " + std::to_string(list->ActiveCount()) + " rows");
  if (bSlideIn) {
    // Ends a slide-in still running from the previous list, so that two routines do not animate
    // the same rows.
    StopAllCoroutines();
    StartCoroutine(_crSlideIn());
  }
}

engine::Routine UIQuest::_crSlideIn() {
  const std::vector<UIQuestBtn*> items = ShownItems();
  // The animators are kept as handles because rows may go away during the waits. The plain
  // pointers in items are used only before the first wait.
  std::vector<engine::Handle<widgets::Animator>> anims;
  for (UIQuestBtn* i : items) {
    anims.push_back(i->antMove);
    if (widgets::Animator* a = i->antMove.Get()) a->Play("UIQuestBtnWaitMove");
  }
  co_await engine::WaitForSeconds(0.01f);
  if (widgets::ScrollView* sv = svQuest.Get())
    if (auto* p = sv->gameObject()->GetComponent<widgets::Panel>()) p->SetDirty();
  for (auto& h : anims) {
    if (widgets::Animator* a = h.Get()) a->Play("UIQuestBtnMove");
    // Staggers the rows: each starts about 0.05 s after the one before, so the tenth starts about
    // 0.45 s after the first.
    co_await engine::WaitForSeconds(0.05f);
  }
}

std::vector<UIQuestBtn*> UIQuest::ShownItems() const {
  std::vector<UIQuestBtn*> out;
  if (UIList* list = uilstQuest.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* b = dynamic_cast<UIQuestBtn*>(list->At(i))) out.push_back(b);
  return out;
}

void UIQuest::_RefreshNotifPic() {
  const RoleQuestMgr* mgr = RoleQuestMgr::Cur();
  // Asks the manager rather than the shown rows, so the marks are also right for tabs that are not
  // open.
  auto waits = [mgr](int32_t type) { return mgr && mgr->GetAQuestByTypeStatus(type, Def::QUEST_STATUS_SUCCESS); };
  FormKit::Show(picNotifyQuest, waits(1) || waits(3));
  FormKit::Show(picNotifyBountyQuest, waits(QUEST_BOUNTY));
  FormKit::Show(picNotifyWeeklyQuest, waits(QUEST_WEEKLY));
}

// ---------------------------------------------------------------- activity boxes

bool UIQuest::SortByIdx(const QuestConfMgr::DetailRow& a, const QuestConfMgr::DetailRow& b) {
  return a->idx() < b->idx();
}

std::vector<QuestConfMgr::DetailRow> UIQuest::GetListQuestDetail() const {
  std::vector<QuestConfMgr::DetailRow> out;
  // With incomplete tables the result is empty, and ShowActivityView then leaves the boxes as they
  // were.
  if (!QuestConfMgr::Instance().data_complete()) {
    LogMgr::Log(LogMgr::LOG_DEBUG, GameLang::GetText(265));
    LogMgr::Log(LogMgr::LOG_UI, GameLang::GetText(270));
    return out;
  }
  for (auto& r : QuestConfMgr::Instance().GetQuestList(m_QuestType))
    if (r && r->arg_a1() == 1) out.push_back(r);
  // The order by idx decides which row belongs to which box: box n is row n - 1, both when the
  // boxes are drawn and when one is opened.
  std::stable_sort(out.begin(), out.end(), SortByIdx);
  return out;
}

engine::GameObject* UIQuest::_GetObject(int32_t idx) const {
  switch (idx) {
    case 1: return btnBox1.Get();
    case 2: return btnBox2.Get();
    case 3: return btnBox3.Get();
    case 4: return btnBox4.Get();
    default: return nullptr;
  }
}

void UIQuest::ShowActivityView() {
  const std::vector<QuestConfMgr::DetailRow> rows = GetListQuestDetail();
  if (rows.empty()) return;
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t points = me ? me->GetCounterNum(m_CounterType, 0) : 0;
  if (widgets::Label* l = txtActivity.Get()) l->SetText(std::to_string(points));
  const RoleQuestMgr* mgr = RoleQuestMgr::Cur();
  // There are four boxes, so further rows get none; with fewer rows the remaining boxes are not
  // touched.
  for (size_t i = 0; i < rows.size() && i < 4; ++i) {
    engine::GameObject* box = _GetObject(int32_t(i) + 1);
    if (!box) continue;
    const RoleQuest* q = mgr ? mgr->FindByIndex(rows[i]->idx()) : nullptr;
    const bool ready = q && q->src.status() == Def::QUEST_STATUS_SUCCESS;
    if (auto* a = box->GetComponentInChildren<widgets::Animator>()) {
      // Only a claimable box is animated. The animator is switched on before Play and is off for
      // all other states.
      a->SetEnabled(ready);
      if (ready) a->Play("PVEStarBox");
    }
    // The callback is optional, and the quest passed to it may be null when the role has no quest
    // for that row.
    if (fnShowBoxInfo) fnShowBoxInfo(box, q, rows[i]->end_arg_b(), int32_t(i) + 1, points);
  }
  // The last row's threshold stands for the full bar: 50 points of 100 give 0.5. A threshold of 0
  // gives an empty bar instead of a division by zero.
  const int32_t need = rows.back()->end_arg_b();
  if (widgets::ProgressBar* bar = proBar.Get()) bar->SetValue(need > 0 ? float(points) / float(need) : 0.0f);
}

// Opens the award view for box n, which counts from 1; 0 would index outside the rows. The quest
// found is kept for OnSendGetAwardsMsg.
void UIQuest::_ShowActivityAwardsInfo(int32_t n) {
  FormKit::Show(plAwardsView, true);
  const std::vector<QuestConfMgr::DetailRow> rows = GetListQuestDetail();
  if (int32_t(rows.size()) < n) return;
  const QuestConfMgr::DetailRow& row = rows[size_t(n) - 1];
  const RoleQuestMgr* mgr = RoleQuestMgr::Cur();
  const RoleQuest* q = mgr ? mgr->FindByIndex(row->idx()) : nullptr;
  // A copy is kept, not the pointer, so the claim does not depend on the manager's storage staying
  // put. Its status is the one at the time the box was opened.
  if (q) _mRoleQuest = *q;
  else _mRoleQuest.reset();
  if (q)
    if (widgets::Label* l = txtGetType.Get()) {
      const int32_t st = q->src.status();
      // Three texts: claimable, already claimed (done or ended), and not reached yet for every
      // other status.
      const int32_t text = st == Def::QUEST_STATUS_SUCCESS ? 273
                           : (st == Def::QUEST_STATUS_DONE || st == Def::QUEST_STATUS_END) ? 274
                                                                                              : 275;
      l->SetText(GameLang::GetText(text));
      LogMgr::Log(LogMgr::LOG_UI, "quest form: box " + std::to_string(n) + " " + l->text());
    }
  if (UIList* list = uilstAwards.Get()) {
    const auto items = ItemGroupConfMgr::Instance().GetGroupConfList(row->group_a());
    list->Duplicate(int(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
      if (auto* btn = dynamic_cast<UIItemButton*>(list->At(int(i))))
        btn->ShowItemContent(Item::CreateTempItem(items[i]->fix_a(), items[i]->num_max_a()));
    if (UIGrid* g = grAwards.Get()) g->Reposition();
  }
}

void UIQuest::OnSendGetAwardsMsg() {
  // The view opens for unfinished boxes too, so the status is tested again here. The view closes
  // whether or not a claim was sent.
  if (_mRoleQuest && _mRoleQuest->src.status() == Def::QUEST_STATUS_SUCCESS) SendClaim(_mRoleQuest->src.idx(), 276);
  OnCloseStarView();
}

void UIQuest::OnCloseStarView() { FormKit::Show(plAwardsView, false); }

void UIQuest::OnPressItem(UIItemButton* btn) {
  if (!btn || !btn->mItem) return;
  // The same message serves press and release: the item's small view is up only while the button
  // is held.
  if (btn->bPressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(btn->mItem), btn->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

// ---------------------------------------------------------------- operations

void UIQuest::SendClaim(int32_t idx, int32_t nWaitText) {
  NetworkManager* net = NetworkManager::Cur();
  // Returns before the wait block is raised, so without a network the player is not left waiting
  // for an answer to a request never sent.
  if (!net) return;
  Msg::SetQuest::Req req;
  req.set_idx(idx);
  // A claim is a request to set the quest to done; nothing is changed locally here.
  req.set_status(Def::QUEST_STATUS_DONE);
  net->SendPack("Msg.SetQuest.Req", req);
  LogMgr::Log(LogMgr::LOG_UI, "quest form: claim " + std::to_string(idx));
  UIWaitBlock::ShowUI(GameLang::GetText(nWaitText));
}

void UIQuest::InvokeQuestOP(const RoleQuest& qst) {
  // The row's button depends on the status: a claimable quest is claimed, a running one starts the
  // guide towards its goal, and any other status does nothing.
  if (qst.src.status() == Def::QUEST_STATUS_SUCCESS) SendClaim(qst.src.idx(), 878);
  else if (qst.src.status() == Def::QUEST_STATUS_ACCEPTED) GuideActionMgr::Instance().InvokeQuestGuide(&qst, false);
}

bool UIQuest::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnClose") OnClose();
  else if (name == "OnSelTab") {
    // Changing tabs can switch one toggle off and another on. Only the one that is on counts, so
    // the list is not rebuilt for the tab being left.
    widgets::Toggle* t = widgets::Toggle::current();
    if (t && t->value()) OnSelTab(t);
  } else if (name == "OnGainActivityAwards1") OnGainActivityAwards1();
  else if (name == "OnGainActivityAwards2") OnGainActivityAwards2();
  else if (name == "OnGainActivityAwards3") OnGainActivityAwards3();
  else if (name == "OnGainActivityAwards4") OnGainActivityAwards4();
  else if (name == "OnSendGetAwardsMsg") OnSendGetAwardsMsg();
  else if (name == "OnCloseStarView") OnCloseStarView();
  else if (name == "OnPressItem") {
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    // A missing argument or another kind of component becomes null here, which OnPressItem
    // ignores.
    OnPressItem(dynamic_cast<UIItemButton*>(c));
  } else {
    return false;
  }
  return true;
}
