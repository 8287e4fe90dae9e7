/*
 * Runs a gift form aimed at one role, where type 1 gives flowers and type 2 eggs, each through
 * three choices. _OnShow takes the target and type from its parameters, and ShowInfo then fills
 * the labels, gathers the gift log and has each choice work out its price and availability. A send
 * passes from the choice to the form, which checks the limits and posts a request; the display
 * changes only when an event or role tip comes back. FlowerUtils::GetFlowerInfo leaves its results
 * in static members, so it must run just before they are read.
 */
#include "features/social/UIFlowerEgg.h"

#include <algorithm>

#include "Msg/GetRoleTips.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/social/FlowerUtils.h"
#include "features/social/FriendManager.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Panel.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"

namespace {
constexpr int32_t kItemGold = 501001;

// The row, kept alive with its table so that a redelivery leaves it whole.
std::shared_ptr<const Config::RoleEvent::Item> SharedRow(int64_t id) {
  const RoleInfoMgr& m = RoleInfoMgr::Instance();
  const auto* row = m.FindRoleEventInfo(id);
  if (!row) return nullptr;
  // The aliasing constructor: the pointer is to the row, while the ownership shared is that of
  // mRoleEventConf.
  return std::shared_ptr<const Config::RoleEvent::Item>(m.mRoleEventConf, row);
}
int64_t MyId() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.id() : 0;
}
// GetFlowerInfo takes an event, so a throwaway one carries the type. The call overwrites whatever
// an earlier one left in the static strings.
std::string GiftName(int32_t counterType) {
  Def::Event e;
  e.set_type(counterType);
  FlowerUtils::GetFlowerInfo(e);
  return FlowerUtils::mStrMyJournal;
}
}  // namespace

// ---- one gift choice ----

void UIFlowerEggItem::RegisterFields(engine::ComponentTypeBuilder<UIFlowerEggItem>& b) {
  b.Field("btnSend", &UIFlowerEggItem::btnSend)
      .Field("txtTips", &UIFlowerEggItem::txtTips)
      .Field("txtCost", &UIFlowerEggItem::txtCost)
      .Field("mFlowerEgg", &UIFlowerEggItem::mFlowerEgg);
}

// strVipTips is a format string that receives a VIP level; the other four are shown as they are.
void UIFlowerEggItem::Awake() {
  strFlowerSendTips = GameLang::GetText(429);
  strEggSendTips = GameLang::GetText(430);
  strSendDisableTips = GameLang::GetText(431);
  strVipTips = GameLang::GetText(432);
  strCostNotEnough = GameLang::GetText(433);
}

// Needs the owner's mType to be set already, since it decides between the flower and egg event.
// The row and the owned amount are stored for OnSend.
void UIFlowerEggItem::ShowForm(int64_t id, int32_t counterType) {
  UIFlowerEgg* owner = mFlowerEgg.Get();
  if (!owner) return;
  evCost = SharedRow(id);
  const ItemPackage* bag = ItemPackage::Cur();
  playerHaveNum = evCost && bag ? bag->GetItemNum(evCost->cost_idx()) : 0;
  const int32_t cost = evCost ? evCost->cost_num() : 0;
  if (widgets::Label* l = txtCost.Get()) {
    // With no row both numbers are 0, so the label shows a white 0.
    l->SetColor(playerHaveNum < cost ? UIUtils::COLOR_CANT_DO : engine::Color{1, 1, 1, 1});
    l->SetText(std::to_string(cost));
  }
  const int32_t oper = owner->mType == 1 ? FlowerUtils::EVENT_OPER_FLOWER : FlowerUtils::EVENT_OPER_EGG;
  _SendInfoVisible(_UIVisisble(id, oper, counterType), id);
  const int choice = owner->ChoiceOf(this);
  // Runs after _SendInfoVisible to override it: once no rewarded gifts are left, the first two
  // flower choices lose their button even if they were sendable. The third choice and the eggs are
  // exempt.
  if (owner->mType == 1 && (choice == 1 || choice == 2) && FlowerUtils::GetFlowerTimes() <= 0) {
    FormKit::Show(btnSend, false);
    if (widgets::Label* t = txtTips.Get()) {
      FormKit::Show(t, true);
      t->SetText(strSendDisableTips);
    }
  }
}

// Returns the state used by _SendInfoVisible: 1 can be sent, 2 is used up for this target, 3 is
// locked by level or VIP. For a row asking for level 30 and VIP 2, a player of level 35 and VIP 1
// gets 3.
int UIFlowerEggItem::_UIVisisble(int64_t id, int32_t operID, int32_t counterType) const {
  const auto* row = RoleInfoMgr::Instance().FindRoleEventInfo(id);
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t lvl = me ? me->mRoleInfo.lvl() : 0, vip = me ? me->mRoleInfo.vip() : 0;
  // A missing row locks the choice: nothing says what it costs or needs.
  if (!row || lvl < row->lvl() || vip < row->vip()) return 3;
  const UIFlowerEgg* owner = mFlowerEgg.Get();
  // Only limited gifts look at the earlier event between this player and the target. No event, or
  // one with status 1, leaves the choice open; any other status closes it.
  if (FlowerUtils::IsLimited(counterType) && owner) {
    if (const Def::Event* e = EventMgr::Instance().GetEvent(operID, MyId(), owner->TargetId()))
      return e->status() == 1 ? 1 : 2;
  }
  return 1;
}

// The button and the tip exclude each other: state 1 shows the button, any other state the tip.
void UIFlowerEggItem::_SendInfoVisible(int sendId, int64_t id) {
  widgets::Label* tips = txtTips.Get();
  const UIFlowerEgg* owner = mFlowerEgg.Get();
  FormKit::Show(btnSend, sendId == 1);
  FormKit::Show(tips, sendId != 1);
  if (!tips) return;
  if (sendId == 2) tips->SetText(owner && owner->mType == 2 ? strEggSendTips : strFlowerSendTips);
  if (sendId == 3) {
    const auto* row = RoleInfoMgr::Instance().FindRoleEventInfo(id);
    tips->SetText(TextFormat::FormatData(strVipTips, row ? row->vip() : 0));
  }
}

// Picks the gift by the position of this item in the form, so the second item sends type2. An item
// that is none of the three gets 0, and nothing is sent.
void UIFlowerEggItem::_SendInfo(int32_t type1, int32_t type2, int32_t type3, int32_t evtType) {
  UIFlowerEgg* owner = mFlowerEgg.Get();
  if (!owner) return;
  const int choice = owner->ChoiceOf(this);
  const int32_t constant = choice == 1 ? type1 : choice == 2 ? type2 : choice == 3 ? type3 : 0;
  if (constant != 0) owner->SendFlowerEggMsg(constant, evtType, this);
}

// Checks the price against the amount stored by ShowForm. Having 80 of a cost of 100 stops here: a
// price in gold opens the purchase view, any other item gives a message. A missing row also counts
// as not affordable.
void UIFlowerEggItem::OnSend() {
  if (!mFlowerEgg) return;
  const int32_t cost = evCost ? evCost->cost_num() : 0;
  if (!evCost || playerHaveNum < cost) {
    if (evCost && evCost->cost_idx() == kItemGold) {
      if (UILobby* hub = Lobby::UI()) hub->InvokeBuyGold();
    } else {
      HUDInfo::ShowErrorMsg(strCostNotEnough);
    }
    return;
  }
  if (mFlowerEgg->mType == 1)
    _SendInfo(FlowerUtils::CONST_EVENT_FLOWER_1, FlowerUtils::CONST_EVENT_FLOWER_2, FlowerUtils::CONST_EVENT_FLOWER_3,
              FlowerUtils::EVENT_OPER_FLOWER);
  else if (mFlowerEgg->mType == 2)
    _SendInfo(FlowerUtils::CONST_EVENT_EGG_1, FlowerUtils::CONST_EVENT_EGG_2, FlowerUtils::CONST_EVENT_EGG_3,
              FlowerUtils::EVENT_OPER_EGG);
}

bool UIFlowerEggItem::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnSend") return false;
  OnSend();
  return true;
}

// ---- the log panel ----

void UIFlowerEggJournalItem::showItem(const Def::Event& evt) {
  // Has to come first, as it sets the mStrJournal and mColor read below.
  FlowerUtils::GetFlowerInfo(evt);
  const bool gift = evt.event() == FlowerUtils::EVENT_OPER_FLOWER || evt.event() == FlowerUtils::EVENT_OPER_EGG;
  if (widgets::Label* l = txtTips.Get()) {
    l->SetText(gift ? TextFormat::FormatData(GameLang::GetText(434), evt.role_tip_a().name(), evt.role_tip_b().name(),
                                             FlowerUtils::mStrJournal)
                    : std::string());
    l->SetColor(FlowerUtils::mColor);
  }
  if (widgets::Label* t = txtTime.Get()) t->SetText(FlowerUtils::GetEventTimeOfString(evt.stamp()));
}

void UIFlowerEggJournal::RegisterFields(engine::ComponentTypeBuilder<UIFlowerEggJournal>& b) {
  b.Field("grJournal", &UIFlowerEggJournal::grJournal)
      .Field("uilstJournal", &UIFlowerEggJournal::uilstJournal)
      .Field("fmFE", &UIFlowerEggJournal::fmFE)
      .Field("svFEJournal", &UIFlowerEggJournal::svFEJournal)
      .Field("plFEJournal", &UIFlowerEggJournal::plFEJournal)
      .Field("animJournal", &UIFlowerEggJournal::animJournal);
}

void UIFlowerEggJournal::RefreshJournalList() {
  if (fmFE) StartCoroutine(crRefresh());
}

// Fills the log while the opening animation plays. All four widgets are needed for that; if one is
// missing, the old rows stay.
engine::Routine UIFlowerEggJournal::crRefresh() {
  if (widgets::Animator* a = animJournal.Get()) a->Play("open", 0, 0);
  UIFlowerEgg* owner = fmFE.Get();
  UIList* list = uilstJournal.Get();
  UIGrid* grid = grJournal.Get();
  widgets::ScrollView* sv = svFEJournal.Get();
  if (owner && list && grid && sv) {
    // Sorts a copy, so the form's own list keeps its order. The stable sort leaves entries that
    // compare equal in the order they were gathered.
    std::vector<Def::Event> logs = owner->listEventsLog;
    std::stable_sort(logs.begin(), logs.end(),
                     [](const Def::Event& a, const Def::Event& b) { return EventMgr::CompareStamp(&a, &b) < 0; });
    sv->ResetPosition();
    list->Duplicate(int(logs.size()));
    for (size_t i = 0; i < logs.size(); ++i)
      if (auto* row = dynamic_cast<UIFlowerEggJournalItem*>(list->At(int(i)))) row->showItem(logs[i]);
    grid->Reposition();
  }
  // The panel is marked dirty only after a short wait, when the rows have been created and the
  // grid laid out.
  co_await engine::WaitForSeconds(0.02f);
  if (engine::GameObject* pl = plFEJournal.Get())
    if (auto* p = pl->GetComponent<widgets::Panel>()) p->SetDirty();
}

void UIFlowerEggJournal::OnClose() { StartCoroutine(crClose()); }

engine::Routine UIFlowerEggJournal::crClose() {
  if (widgets::Animator* a = animJournal.Get()) a->Play("close");
  // Deactivating the object at once would cut the closing animation off.
  co_await engine::WaitForSeconds(0.05f);
  gameObject()->SetActive(false);
}

bool UIFlowerEggJournal::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}

// ---- the form ----

void UIFlowerEgg::RegisterFields(engine::ComponentTypeBuilder<UIFlowerEgg>& b) {
  using T = UIFlowerEgg;
  // lstTag belongs to the base form and is registered together with this form's own fields.
  b.Field("lstTag", &UIForm::lstTag)
      .Field("txtPlayerName", &T::txtPlayerName)
      .Field("txtCombat", &T::txtCombat)
      .Field("txtLevel", &T::txtLevel)
      .Field("txtFlowerNum", &T::txtFlowerNum)
      .Field("txtRewardNum", &T::txtRewardNum)
      .Field("txtDiamond", &T::txtDiamond)
      .Field("txtGold", &T::txtGold)
      .Field("txtEnergy", &T::txtEnergy)
      .Field("txtFragrance", &T::txtFragrance)
      .Field("txtNotGain", &T::txtNotGain)
      .Field("picHead", &T::picHead)
      .Field("mItem1", &T::mItem1)
      .Field("mItem2", &T::mItem2)
      .Field("mItem3", &T::mItem3)
      .Field("frmFlowerJournal", &T::frmFlowerJournal);
}

// Gives the position 1 to 3, or 0 for a stranger. The null check comes first because null would
// otherwise match an item handle that yields nothing.
int UIFlowerEgg::ChoiceOf(const UIFlowerEggItem* item) const {
  if (!item) return 0;
  if (item == mItem1.Get()) return 1;
  if (item == mItem2.Get()) return 2;
  if (item == mItem3.Get()) return 3;
  return 0;
}

void UIFlowerEgg::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  strAwardTimesNE = GameLang::GetText(424);
  strFlowerNotEnough = GameLang::GetText(425);
  strSendSuccess = GameLang::GetText(426);
  strNoneLogs = GameLang::GetText(428);
  // These three joins are undone together by LeaveAll in _OnHide, so a hidden form does not react
  // to events or tips.
  mShown.JoinInstance<EventMgr>(this);
  mShown.JoinInstance<EventLogMgr>(this);
  mShown.JoinInstance<RoleTipRequestMgr>(this);
  if (fps) {
    std::shared_ptr<const Def::RoleTip> tip;
    const FunctionParam::Value v = fps->Get("RoleTip");
    // The tip may arrive as a shared_ptr, which is shared as it is, or as a raw pointer, which is
    // copied because the form cannot control its lifetime. Anything else leaves tip null.
    if (const auto* ref = std::get_if<FunctionParam::ObjectRef>(&v)) {
      if (const auto* s = std::any_cast<std::shared_ptr<const Def::RoleTip>>(&ref->obj))
        tip = *s;
      else if (const auto* raw = std::any_cast<const Def::RoleTip*>(&ref->obj); raw && *raw)
        tip = std::make_shared<Def::RoleTip>(**raw);
    }
    // Without a "Type" parameter the type is 0, for which _ItemUpdate fills no choice.
    ShowInfo(tip, fps->GetI("Type", 0));
  }
  StartCoroutine(crShow());
}

engine::Routine UIFlowerEgg::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(true);
}

void UIFlowerEgg::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
}

// The target and type are stored first because the calls below read them. With a null tip only
// these two are set and the labels stay as they were.
void UIFlowerEgg::ShowInfo(std::shared_ptr<const Def::RoleTip> roleTip, int32_t type) {
  mRoleTip = std::move(roleTip);
  mType = type;
  if (!mRoleTip) return;
  if (widgets::Sprite* s = picHead.Get())
    if (const RoleInfo* info = RoleInfoMgr::Instance().Find(mRoleTip->cls())) s->SetSpriteName(info->facepic);
  FormKit::SetText(txtLevel, std::to_string(mRoleTip->lvl()));
  FormKit::SetText(txtPlayerName, mRoleTip->name());
  FormKit::SetText(txtCombat, std::to_string(mRoleTip->combat()));
  _OnValueUpdate();
  GetEventLogs();
  SetFlowerNum();
  _ItemUpdate();
  LogMgr::Log(LogMgr::LOG_SYSTEM, std::string(mType == 2 ? "egg" : "flower") + " form for " + mRoleTip->name() + ": " +
                                      std::to_string(FlowerUtils::GetFlowerTimes()) + " rewarded gift(s) left today");
}

// The first argument is the row id in the role event table: 1 to 3 for flowers, 4 to 6 for eggs.
void UIFlowerEgg::_ItemUpdate() {
  if (mType == 2) {
    FormKit::Show(txtNotGain, false);
    if (UIFlowerEggItem* i = mItem1.Get()) i->ShowForm(4, FlowerUtils::CONST_EVENT_EGG_1);
    if (UIFlowerEggItem* i = mItem2.Get()) i->ShowForm(5, FlowerUtils::CONST_EVENT_EGG_2);
    if (UIFlowerEggItem* i = mItem3.Get()) i->ShowForm(6, FlowerUtils::CONST_EVENT_EGG_3);
  } else if (mType == 1) {
    if (UIFlowerEggItem* i = mItem1.Get()) i->ShowForm(1, FlowerUtils::CONST_EVENT_FLOWER_1);
    if (UIFlowerEggItem* i = mItem2.Get()) i->ShowForm(2, FlowerUtils::CONST_EVENT_FLOWER_2);
    if (UIFlowerEggItem* i = mItem3.Get()) i->ShowForm(3, FlowerUtils::CONST_EVENT_FLOWER_3);
  }
}

void UIFlowerEgg::_OnValueUpdate() {
  const int32_t left = FlowerUtils::GetFlowerTimes();
  FormKit::SetText(txtRewardNum, "奖励余香：1、9朵二选一，每日单人限领1次奖励，限领5人，99朵不受限制");
  // An existing flower event to this target decides alone, and the remaining count matters only
  // without one. With status 1 and 0 left the notice stays hidden; with no event and -1 left it
  // shows.
  const Def::Event* given = EventMgr::Instance().GetEvent(FlowerUtils::EVENT_OPER_FLOWER, MyId(), TargetId());
  // A limit lowered below the gifts already made leaves a negative count: none is left then too.
  FormKit::Show(txtNotGain, given ? given->status() == 0 : left <= 0);
  if (mType == 2) FormKit::Show(txtNotGain, false);
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag) return;
  const int32_t gold = bag->GetGoldNum();
  // Exactly 1000000 is still written in full; the short form starts at 1000001.
  FormKit::SetText(txtGold, gold > 1000000 ? ItemPackage::GetNumDisplayShort(gold) : std::to_string(gold));
  FormKit::SetText(txtDiamond, std::to_string(bag->GetYBNum()));
  FormKit::SetText(txtEnergy, std::to_string(bag->GetEnergyNum()) + "/200");
  FormKit::SetText(txtFragrance, std::to_string(bag->GetAromaNum()));
}

// Rebuilt from the log manager. Takes both flowers and eggs received by the target, whatever the
// form's type, and leaves out gifts the target made.
void UIFlowerEgg::GetEventLogs() {
  listEventsLog.clear();
  const int64_t target = TargetId();
  for (const Def::Event& e : EventLogMgr::Instance().lstRoleEvents())
    if ((e.event() == FlowerUtils::EVENT_OPER_FLOWER || e.event() == FlowerUtils::EVENT_OPER_EGG) &&
        e.role_b() == target)
      listEventsLog.push_back(e);
}

void UIFlowerEgg::SetFlowerNum() {
  // A negative count is shown as 0, and so is a missing tip.
  FormKit::SetText(txtFlowerNum, std::to_string(mRoleTip ? std::max(0, mRoleTip->flower()) : 0));
}

// The answer comes back through OnRecvRoleTip.
void UIFlowerEgg::SendGetRoleTipMsg() {
  if (!mRoleTip) return;
  Msg::GetRoleTips::Req req;
  req.add_rid(mRoleTip->id());
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetRoleTips.Req", req);
}

// Last check before sending. The first two flower choices need a rewarded gift left, the third
// goes straight through, and an egg needs a target with at least 1 flower. A null obj falls back
// on the item used last.
void UIFlowerEgg::SendFlowerEggMsg(int32_t counterType, int32_t eventType, UIFlowerEggItem* obj) {
  if (!mRoleTip) return;
  if (obj) mCurItem = obj;
  const int choice = ChoiceOf(mCurItem.Get());
  if (mType == 1 && (choice == 1 || choice == 2)) {
    if (FlowerUtils::GetFlowerTimes() > 0)
      SendMsg(counterType, eventType);
    else
      HUDInfo::ShowErrorMsg(strAwardTimesNE);
    return;
  }
  if (mType == 2 && mRoleTip->flower() < 1) {
    HUDInfo::ShowErrorMsg(strFlowerNotEnough);
    return;
  }
  SendMsg(counterType, eventType);
}

// The event says flower or egg, arg_a which of the gifts, and role who receives it.
void UIFlowerEgg::SendMsg(int32_t counterType, int32_t eventType) {
  Msg::SetEvent::Req req;
  req.set_evt(eventType);
  req.set_arg_a(counterType);
  req.set_role(TargetId());
  LogMgr::Log(LogMgr::LOG_SYSTEM,
              "gift form: sending " + GiftName(counterType) + " to " + (mRoleTip ? mRoleTip->name() : std::string()));
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetEvent.Req", req);
}

// Any event asks for a fresh tip and updates the values; only a gift also refreshes the choices
// and the flower count.
void UIFlowerEgg::OnEventUpdate(const Def::Event& evt) {
  SendGetRoleTipMsg();
  const bool gift = evt.event() == FlowerUtils::EVENT_OPER_FLOWER || evt.event() == FlowerUtils::EVENT_OPER_EGG;
  if (gift) {
    _ItemUpdate();
    // The tip is replaced before SetFlowerNum, which reads the count from it.
    if (mRoleTip) mRoleTip = RoleTipRequestMgr::Instance().UpdateRoleTip(*mRoleTip);
    SetFlowerNum();
  }
  _OnValueUpdate();
  FlowerUtils::GetFlowerInfo(evt);
  if (evt.event() == FlowerUtils::EVENT_OPER_EGG)
    HUDInfo::ShowErrorMsg(
        TextFormat::FormatData(strSendSuccess, mRoleTip ? mRoleTip->name() : std::string(), FlowerUtils::mStrJournal));
}

void UIFlowerEgg::OnRecvRoleTip(const Def::RoleTip& roleTip) {
  if (mRoleTip && roleTip.id() == mRoleTip->id()) {
    // Replaced by a new object instead of being edited, because the old tip is const and may be
    // shared with whoever opened the form. Tips for other roles skip this.
    mRoleTip = std::make_shared<Def::RoleTip>(roleTip);
    SetFlowerNum();
  }
  // A friend's entry is overwritten in place, so holders of the same BuddyPtr see the new data,
  // whether or not the role is this form's target.
  if (FriendManager* fm = FriendManager::Cur())
    if (BuddyPtr rel = fm->GetFriend(roleTip.id())) *rel->mutable_buddy() = roleTip;
}

// Depends on the list gathered by ShowInfo; an empty list gives a message instead of an empty
// panel.
void UIFlowerEgg::OnFlowerJournal() {
  UIFlowerEggJournal* panel = frmFlowerJournal.Get();
  if (!panel || listEventsLog.empty()) {
    HUDInfo::ShowErrorMsg(strNoneLogs);
    return;
  }
  // Shown first, since RefreshJournalList starts a coroutine on the panel and plays its animation.
  FormKit::Show(panel, true);
  panel->RefreshJournalList();
}

void UIFlowerEgg::OnShowTitle() {
  OnClose();
  if (UILobby* hub = Lobby::UI()) hub->InvokeYuxiangTitleView();
}

void UIFlowerEgg::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

bool UIFlowerEgg::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnFlowerJournal")
    OnFlowerJournal();
  else if (name == "OnShowTitle")
    OnShowTitle();
  else if (name == "OnClose")
    OnClose();
  else
    return false;
  return true;
}
