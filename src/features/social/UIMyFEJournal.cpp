/*
 * Turns the role's event log into two row lists, a tabbed gift journal and a diary. GetEventLogs
 * splits the kinds a form takes into given and received; the virtual _RefreshJournalList then
 * picks a subset and hands it to _Show, which sorts it, sizes the list and lets each row fill
 * itself. The forms listen to EventLogMgr while shown, so a log update reruns the whole path. A
 * row keeps its own copy of its event, and its buttons work from that copy. Gift texts pass
 * through shared strings in FlowerUtils, so a row reads them right after GetFlowerInfo.
 */
#include "features/social/UIMyFEJournal.h"

#include <algorithm>
#include <memory>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/RoleTipRequestMgr.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/EventMgr.h"
#include "data/GameLang.h"
#include "features/social/FlowerUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UIPlayerInfo.h"
#include "ui/FormKit.h"
#include "ui/UIFormManager.h"
#include "ui/UILuaNode.h"

namespace {
// Gives 0 when there is no main role, so callers need no null check of their own.
int64_t JnMyId() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.id() : 0;
}
// Tests the event's kind, event(), while TypeIn below tests the finer type() that tells the gift
// sizes apart.
bool IsGift(int32_t kind) { return kind == FlowerUtils::EVENT_OPER_FLOWER || kind == FlowerUtils::EVENT_OPER_EGG; }
bool TypeIn(const Def::Event& e, std::initializer_list<int32_t> types) {
  return std::find(types.begin(), types.end(), e.type()) != types.end();
}
// Picks the card of the other party: if the role is role_a the card is role_tip_b, and the other
// way round. It therefore works for given and received events alike.
void ShowPlayerCard(const Def::Event& evt) {
  const int64_t me = JnMyId();
  const Def::RoleTip* card = evt.role_a() == me ? &evt.role_tip_b() : evt.role_b() == me ? &evt.role_tip_a() : nullptr;
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  auto* form = dynamic_cast<UIPlayerInfo*>(hub->InvokePlayerInfo());
  if (form && card) form->ShowRoleBrief(*card);
}
// The gift form at the sender of `evt`: flowers (1) or eggs (2); `cached` takes the card
// from the role-card cache when it holds one.
void OpenGiftForm(const Def::Event& evt, int32_t type, bool cached) {
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  // Both branches end in the same shared_ptr to const RoleTip. std::any gives its content back
  // only under the exact stored type, so a change here must be matched by whoever reads "RoleTip".
  std::shared_ptr<const Def::RoleTip> tip = cached ? RoleTipRequestMgr::Instance().UpdateRoleTip(evt.role_tip_a())
                                                   : std::make_shared<Def::RoleTip>(evt.role_tip_a());
  // The parameter set is a local handed over by pointer, so that pointer is good only until the
  // hub's call returns.
  FunctionParamSet fps;
  fps.Set("RoleTip", FunctionParam::ObjectRef{std::any(tip)});
  fps.Set("Type", type);
  if (type == 1)
    hub->InvokeFlower(&fps);
  else
    hub->InvokeEgg(&fps);
}
void RowPlayerInfo(const engine::Handle<widgets::Label>& lvl, const engine::Handle<widgets::Label>& name,
                   const engine::Handle<widgets::Sprite>& face, const Def::RoleTip* card) {
  // Without a card the row's widgets keep what they showed before.
  if (!card) return;
  FormKit::SetText(lvl, std::to_string(card->lvl()));
  FormKit::SetText(name, card->name());
  // The sprite is named by the plain number, so a cls of 3 asks for the sprite "3".
  if (widgets::Sprite* s = face.Get()) s->SetSpriteName(std::to_string(card->cls()));
}
}  // namespace

// ---- the shared base ----

void UIMyFEBase::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  GetEventLogs();
  mShown.JoinInstance<EventLogMgr>(this);
}

void UIMyFEBase::_OnHide() {
  // Leaving comes first, so no log update refills the list once the base hide step runs.
  mShown.LeaveAll();
  UIForm::_OnHide();
}

// GetEventLogs asks this for each event. The journal keeps this answer, and the diary widens it.
bool UIMyFEBase::_Takes(int32_t kind) const { return IsGift(kind); }

void UIMyFEBase::GetEventLogs() {
  // This runs again on each log update and refills from the full log, so without the clearing the
  // earlier events would appear twice.
  listLogFromU.clear();
  listLogForU.clear();
  const int64_t me = JnMyId();
  for (const Def::Event& e : EventLogMgr::Instance().lstRoleEvents()) {
    if (!_Takes(e.event())) continue;
    // An event with the role on both sides counts as given only, because the received test is
    // reached just when role_a is someone else.
    if (e.role_a() == me)
      listLogFromU.push_back(e);
    else if (e.role_b() == me)
      listLogForU.push_back(e);
  }
  const MainRole* role = PlayerManager::CurMainRole();
  FormKit::SetText(txtMyFlowerNum, std::to_string(role ? role->GetCounterNum(COUNTER_ITEM_FLOWER, 0) : 0));
  FormKit::SetText(txtRewardNum, _RewardText());
  // Must stay after the split above, as the override reads the two lists.
  _RefreshJournalList();
}

// Defined in this source file, so it can be instantiated only here; the two _RefreshJournalList
// overrides do so. The logs come by value because the sort reorders them, and they are gone when
// the call returns, which is why a row must copy its event.
template <class Row, class Fill>
void UIMyFEBase::_Show(std::vector<Def::Event> logs, Fill fill) {
  UIList* list = uilstJournal.Get();
  UIGrid* grid = grJournal.Get();
  widgets::ScrollView* sv = svMyJournal.Get();
  // All three widgets are needed; if one is missing, the rows and the no-data note stay as they
  // were.
  if (!list || !grid || !sv) return;
  // The stable sort keeps the incoming order for events with equal stamps, so the diary's group
  // order decides such ties.
  std::stable_sort(logs.begin(), logs.end(),
                   [](const Def::Event& a, const Def::Event& b) { return EventMgr::CompareStamp(&a, &b) < 0; });
  sv->ResetPosition();
  // The list is sized before At is used, so that index i has a row for each log. Zero logs leave
  // no active row, which turns the no-data note on.
  list->Duplicate(int(logs.size()));
  FormKit::Show(txtNoData, list->ActiveCount() == 0);
  for (size_t i = 0; i < logs.size(); ++i)
    if (auto* row = dynamic_cast<Row*>(list->At(int(i)))) fill(*row, logs[i]);
  // Placed last, once the number of rows is settled.
  grid->Reposition();
}

void UIMyFEBase::OnFlowerRank() {
  // The Lua member is found by its name, so this string has to match the Lua side.
  if (UILobby* hub = Lobby::UI()) hub->CallLuaMember("InvokeUIRank", {lua::LuaValue(16388)});
}

void UIMyFEBase::OnFriendRank() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIFriend();
}

void UIMyFEBase::OnPlayDesc() { FormKit::Show(Playdesc, true); }
void UIMyFEBase::OnHidePlayDesc() { FormKit::Show(Playdesc, false); }

void UIMyFEBase::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

// Maps a message name to its handler by exact match and returns false for a name it does not know.
// OnSelTab gets null because it ignores its argument; the refresh asks the tab group for the
// selection itself.
bool UIMyFEBase::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnSelTab")
    OnSelTab(nullptr);
  else if (name == "OnFlowerRank")
    OnFlowerRank();
  else if (name == "OnFriendRank")
    OnFriendRank();
  else if (name == "OnPlayDesc")
    OnPlayDesc();
  else if (name == "OnHidePlayDesc")
    OnHidePlayDesc();
  else if (name == "OnClose")
    OnClose();
  else if (name == "OnBack")
    OnBack();
  else
    return false;
  return true;
}

// ---- the journal ----

void UIMyFEJournal::RegisterFields(engine::ComponentTypeBuilder<UIMyFEJournal>& b) {
  RegisterBase(b);
  b.Field("tggTabs", &UIMyFEJournal::tggTabs)
      .Field("tgOneNine", &UIMyFEJournal::tgOneNine)
      .Field("tgNN", &UIMyFEJournal::tgNN)
      .Field("tgEgg", &UIMyFEJournal::tgEgg)
      .Field("tgSent", &UIMyFEJournal::tgSent);
}

void UIMyFEJournal::_OnShow(const FunctionParamSet* fps) {
  // Calls UIForm's step and not UIMyFEBase's, because the first tab has to be selected before
  // GetEventLogs fills the list. Going through the base would fill it for the earlier selection.
  // The base's other work, the fill and the join, is therefore repeated here and must be kept in
  // step with it.
  UIForm::_OnShow(fps);
  if (UIToggleGroup* tabs = tggTabs.Get())
    if (widgets::Toggle* t = tgOneNine.Get()) tabs->SetSelection(t, false);
  GetEventLogs();
  mShown.JoinInstance<EventLogMgr>(this);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "flower journal: " + std::to_string(listLogForU.size()) + " gift(s) received, " +
                                      std::to_string(listLogFromU.size()) + " given");
}

std::string UIMyFEJournal::_RewardText() const {
  // Text 443 is a format string that takes the count; the diary's counterpart is a fixed text.
  return TextFormat::FormatData(GameLang::GetText(443), FlowerUtils::GetFlowerTimes());
}

// May be null. Callers test that before comparing, since an unresolved toggle handle is null too
// and would otherwise count as the current tab.
widgets::Toggle* UIMyFEJournal::CurTab() const {
  const UIToggleGroup* tabs = tggTabs.Get();
  return tabs ? tabs->GetSelection() : nullptr;
}

// The sent tab reads the given list and keeps flowers, so an egg the role threw appears in no tab.
// The other tabs sift the received list by type: a CONST_EVENT_FLOWER_3 gift shows under tgNN
// alone, and CONST_EVENT_FLOWER_1 or CONST_EVENT_FLOWER_2 falls to the last branch, which also
// serves when no tab is selected.
std::vector<Def::Event> UIMyFEJournal::TabLogs() const {
  const widgets::Toggle* tab = CurTab();
  std::vector<Def::Event> out;
  if (tab && tab == tgSent.Get()) {
    for (const Def::Event& e : listLogFromU)
      if (e.event() == FlowerUtils::EVENT_OPER_FLOWER) out.push_back(e);
    return out;
  }
  for (const Def::Event& e : listLogForU) {
    bool take;
    if (tab && tab == tgNN.Get())
      take = TypeIn(e, {FlowerUtils::CONST_EVENT_FLOWER_3});
    else if (tab && tab == tgEgg.Get())
      take =
          TypeIn(e, {FlowerUtils::CONST_EVENT_EGG_1, FlowerUtils::CONST_EVENT_EGG_2, FlowerUtils::CONST_EVENT_EGG_3});
    else
      take = TypeIn(e, {FlowerUtils::CONST_EVENT_FLOWER_1, FlowerUtils::CONST_EVENT_FLOWER_2});
    if (take) out.push_back(e);
  }
  return out;
}

void UIMyFEJournal::_RefreshJournalList() {
  _Show<UIMyFEJournalItem>(TabLogs(), [this](UIMyFEJournalItem& row, const Def::Event& e) {
    // Set before ShowItem, which returns at once without an owner and reads the current tab
    // through it.
    row.myFE = this;
    row.ShowItem(e);
  });
}

void UIMyFEJournal::OnShowTitle() {
  OnClose();
  if (UILobby* hub = Lobby::UI()) hub->InvokeYuxiangTitleView();
}

std::vector<UIMyFEJournalItem*> UIMyFEJournal::ShownItems() const {
  std::vector<UIMyFEJournalItem*> out;
  if (UIList* list = uilstJournal.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* r = dynamic_cast<UIMyFEJournalItem*>(list->At(i))) out.push_back(r);
  return out;
}

bool UIMyFEJournal::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // The journal's own name is tried first and the rest go to the base, whose result says whether
  // the message was known.
  if (name == "OnShowTitle") {
    OnShowTitle();
    return true;
  }
  return UIMyFEBase::ReceiveMessage(name, arg);
}

// ---- a journal row ----

void UIMyFEJournalItem::RegisterFields(engine::ComponentTypeBuilder<UIMyFEJournalItem>& b) {
  using T = UIMyFEJournalItem;
  b.Field("txtLvl", &T::txtLvl)
      .Field("txtName", &T::txtName)
      .Field("txtOutTime", &T::txtOutTime)
      .Field("txtSendType", &T::txtSendType)
      .Field("txtSendInfo", &T::txtSendInfo)
      .Field("txtFlowerNum", &T::txtFlowerNum)
      .Field("txtAlreadySend", &T::txtAlreadySend)
      .Field("picFace", &T::picFace)
      .Field("btnRebate", &T::btnRebate)
      .Field("btnRetaliate", &T::btnRetaliate)
      .Field("txtChange", &T::txtChange);
}

// Loads the captions once; ShowItem copies them into the labels, so it relies on this having run.
void UIMyFEJournalItem::Awake() {
  strSendToU = GameLang::GetText(444);
  strThrowToU = GameLang::GetText(445);
  strSendFromU = GameLang::GetText(446);
  strRetaliate = GameLang::GetText(447);
  strRebate = GameLang::GetText(448);
}

void UIMyFEJournalItem::_InitPlayerInfo(const Def::RoleTip* roletip) {
  RowPlayerInfo(txtLvl, txtName, picFace, roletip);
}

void UIMyFEJournalItem::_ShowSendTime(const Def::Event& evt) {
  FormKit::SetText(txtOutTime, FlowerUtils::GetEventTimeOfString(evt.stamp()));
}

void UIMyFEJournalItem::_ShowButton(const Def::Event& evt, engine::GameObject* firstBtn, engine::GameObject* secBtn) {
  // Looks up the same kind of event in the opposite direction: for a gift from 7 to 9 it asks for
  // one from 9 to 7. The row can be answered if there is none or if its status is 1; otherwise the
  // already-sent label takes the button's place.
  const Def::Event* back = EventMgr::Instance().GetEvent(evt.event(), evt.role_b(), evt.role_a());
  const bool canAnswer = !back || back->status() == 1;
  if (widgets::Label* l = txtAlreadySend.Get()) FormKit::Show(l->gameObject(), !canAnswer);
  // The caller's order decides which button may appear: firstBtn follows canAnswer, and secBtn is
  // hidden in either case.
  FormKit::Show(firstBtn, canAnswer);
  FormKit::Show(secBtn, false);
  _ShowSendTime(evt);
}

// Fills the row according to the owner's current tab, not the event's kind, so it has to run while
// the tab that chose the logs is still selected.
void UIMyFEJournalItem::ShowItem(const Def::Event& evt) {
  UIMyFEJournal* owner = myFE.Get();
  if (!owner) return;
  mEvent = evt;
  // Leaves its result in mStrMyJournal and mFlowerInfo, which the next row's call replaces, so
  // both are read within this call.
  FlowerUtils::GetFlowerInfo(evt);
  FormKit::SetText(txtSendInfo, FlowerUtils::mStrMyJournal);
  const widgets::Toggle* tab = owner->CurTab();
  engine::GameObject* already = txtAlreadySend ? txtAlreadySend->gameObject() : nullptr;
  if (tab && tab == owner->tgEgg.Get()) {
    _InitPlayerInfo(&evt.role_tip_a());
    FormKit::SetText(txtSendType, strThrowToU);
    FormKit::SetText(txtFlowerNum, FlowerUtils::mFlowerInfo);
    FormKit::Show(btnRetaliate, false);
    FormKit::Show(txtChange, true);
    // Eggs are answered with eggs, so btnRetaliate goes first here; the flower tabs below pass the
    // two buttons the other way round.
    _ShowButton(evt, btnRetaliate.Get(), btnRebate.Get());
    FormKit::SetText(txtAlreadySend, strRetaliate);
    return;
  }
  // A sent flower shows the receiver's card, role_tip_b, and offers no answer. The four objects
  // are hidden explicitly, since a row last filled under a received tab would keep them visible.
  if (tab && tab == owner->tgSent.Get()) {
    _InitPlayerInfo(&evt.role_tip_b());
    FormKit::SetText(txtSendType, strSendFromU);
    for (engine::GameObject* go : {already, txtChange.Get(), btnRebate.Get(), btnRetaliate.Get()})
      FormKit::Show(go, false);
    _ShowSendTime(evt);
    return;
  }
  const bool nn = tab && tab == owner->tgNN.Get();
  if (!nn && !(tab && tab == owner->tgOneNine.Get())) return;
  _InitPlayerInfo(&evt.role_tip_a());
  FormKit::SetText(txtSendType, strSendToU);
  FormKit::SetText(txtFlowerNum, FlowerUtils::mFlowerInfo);
  if (nn) FormKit::Show(btnRetaliate, false);
  FormKit::Show(txtChange, true);
  _ShowButton(evt, btnRebate.Get(), btnRetaliate.Get());
  FormKit::SetText(txtAlreadySend, strRebate);
}

void UIMyFEJournalItem::OnPlayerInfo() { ShowPlayerCard(mEvent); }
// Answers use the card stored in the event, with type 1 for flowers and 2 for eggs. The diary row
// passes true instead and goes through the role-card cache.
void UIMyFEJournalItem::OnRebate() { OpenGiftForm(mEvent, 1, false); }
void UIMyFEJournalItem::OnRetaliate() { OpenGiftForm(mEvent, 2, false); }

bool UIMyFEJournalItem::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnPlayerInfo")
    OnPlayerInfo();
  else if (name == "OnRebate")
    OnRebate();
  else if (name == "OnRetaliate")
    OnRetaliate();
  else
    return false;
  return true;
}

// ---- the diary ----

bool UIMyFEDiary::_Takes(int32_t kind) const {
  // This widens both lists in GetEventLogs, though the diary shows just the received one.
  return IsGift(kind) || kind == EVENT_BUDDY_ACCEPT || kind == EVENT_OPER_ARENA;
}

std::string UIMyFEDiary::_RewardText() const { return GameLang::GetText(435); }

// Makes one pass over the received list per group, so the result is grouped before _Show sorts it
// by stamp. The grouping then survives only between equal stamps: a flower and an egg with the
// same stamp keep the flower first.
std::vector<Def::Event> UIMyFEDiary::DiaryLogs() const {
  std::vector<Def::Event> out;
  auto add = [&](auto pick) {
    for (const Def::Event& e : listLogForU)
      if (pick(e)) out.push_back(e);
  };
  add([](const Def::Event& e) {
    return TypeIn(e, {FlowerUtils::CONST_EVENT_FLOWER_1, FlowerUtils::CONST_EVENT_FLOWER_2});
  });
  add([](const Def::Event& e) { return TypeIn(e, {FlowerUtils::CONST_EVENT_FLOWER_3}); });
  add([](const Def::Event& e) {
    return TypeIn(e, {FlowerUtils::CONST_EVENT_EGG_1, FlowerUtils::CONST_EVENT_EGG_2, FlowerUtils::CONST_EVENT_EGG_3});
  });
  add([](const Def::Event& e) { return e.event() == EVENT_BUDDY_ACCEPT; });
  add([](const Def::Event& e) { return e.event() == EVENT_OPER_ARENA; });
  return out;
}

void UIMyFEDiary::_RefreshJournalList() {
  _Show<UIMyFEDiaryItem>(DiaryLogs(), [this](UIMyFEDiaryItem& row, const Def::Event& e) {
    row.myFE = this;
    row.ShowItem(e);
  });
}

std::vector<UIMyFEDiaryItem*> UIMyFEDiary::ShownItems() const {
  std::vector<UIMyFEDiaryItem*> out;
  if (UIList* list = uilstJournal.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* r = dynamic_cast<UIMyFEDiaryItem*>(list->At(i))) out.push_back(r);
  return out;
}

void UIMyFEDiaryItem::RegisterFields(engine::ComponentTypeBuilder<UIMyFEDiaryItem>& b) {
  using T = UIMyFEDiaryItem;
  b.Field("txtLvl", &T::txtLvl)
      .Field("txtName", &T::txtName)
      .Field("txtOutTime", &T::txtOutTime)
      .Field("txtSendType", &T::txtSendType)
      .Field("txtSendInfo", &T::txtSendInfo)
      .Field("picFace", &T::picFace);
}

void UIMyFEDiaryItem::Awake() {
  strSendToU = GameLang::GetText(436);
  strThrowToU = GameLang::GetText(437);
  strSendFromU = GameLang::GetText(438);
  strRetaliate = GameLang::GetText(439);
  strRebate = GameLang::GetText(440);
  strBuddyed = GameLang::GetText(441);
  strChangele = GameLang::GetText(442);
}

void UIMyFEDiaryItem::ShowItem(const Def::Event& evt) {
  // The owner is only tested for presence here; unlike the journal row, this one chooses its texts
  // by the event's kind.
  if (!myFE) return;
  mEvent = evt;
  switch (evt.event()) {
    case UIMyFEBase::EVENT_BUDDY_ACCEPT:
      FlowerUtils::GetFlowerInfo(evt);
      FormKit::SetText(txtSendType, strBuddyed);
      FormKit::SetText(txtSendInfo, "");
      break;
    case FlowerUtils::EVENT_OPER_FLOWER:
    case FlowerUtils::EVENT_OPER_EGG:
      FlowerUtils::GetFlowerInfo(evt);
      FormKit::SetText(txtSendType, evt.event() == FlowerUtils::EVENT_OPER_FLOWER ? strSendToU : strThrowToU);
      FormKit::SetText(txtSendInfo, FlowerUtils::mStrMyJournal);
      break;
    // Does not call GetFlowerInfo, so the shared journal string may still belong to another row
    // and is not used. Status 1 selects text 1244, other values 1245.
    case UIMyFEBase::EVENT_OPER_ARENA:
      FormKit::SetText(txtSendType, strChangele);
      FormKit::SetText(txtSendInfo, "   " + GameLang::GetText(evt.status() == 1 ? 1244 : 1245));
      break;
    default:
      break;
  }
  // The diary lists received events only, so the other party is role_a for each kind.
  RowPlayerInfo(txtLvl, txtName, picFace, &evt.role_tip_a());
  FormKit::SetText(txtOutTime, FlowerUtils::GetEventTimeOfString(evt.stamp()));
}

void UIMyFEDiaryItem::OnPlayerInfo() { ShowPlayerCard(mEvent); }
void UIMyFEDiaryItem::OnRebate() { OpenGiftForm(mEvent, 1, true); }
void UIMyFEDiaryItem::OnRetaliate() { OpenGiftForm(mEvent, 2, true); }

// Gifts lead to the flower journal and arena events to a Lua event raised by name; an accepted
// friend request opens nothing.
void UIMyFEDiaryItem::OnClickView() {
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  if (IsGift(mEvent.event()))
    hub->InvokeMyFlower();
  else if (mEvent.event() == UIMyFEBase::EVENT_OPER_ARENA)
    if (UILuaNode* node = hub->mLuaUILobby.Get()) node->OnEvent("InvokeUIArenaHistory");
}

bool UIMyFEDiaryItem::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnPlayerInfo")
    OnPlayerInfo();
  else if (name == "OnRebate")
    OnRebate();
  else if (name == "OnRetaliate")
    OnRetaliate();
  else if (name == "OnClickView")
    OnClickView();
  else
    return false;
  return true;
}
