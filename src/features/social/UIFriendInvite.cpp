/*
 * Lets the player pick a friend to take into a fight, or go alone. _RefreshFriendList fills rows
 * from the filtered friends, and each row's SetInfo works out whether inviting is free, paid or
 * used up. A click stores the row in mFriend, OnBtnSingle acts on its state, and _SetEvent sends
 * the request. The answer arrives in OnRecvRole, which hands the role to fnSetMate and starts the
 * fight chosen by nCate. OnEnable resets nCate, so it has to be set after the panel is enabled.
 */
#include "features/social/UIFriendInvite.h"

#include <algorithm>

#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/EventMgr.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIMessageBox.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kInv_BUDDY_FRIEND = 1;
constexpr int32_t kInv_kDaySeconds = 108000;

// Null before there is a player manager or a main role; callers check for it.
const MainRole* InvMe() {
  PlayerManager* pm = PlayerManager::Cur();
  return pm ? pm->m_MainRole : nullptr;
}
int32_t InvMateCost() { return CounterConf::Instance().GetCounterValue(UIFriendInviteItem::CONST_ADD_MATE_COST, 0); }
}  // namespace

// ---------------------------------------------------------------- row

void UIFriendInviteItem::_FreeLook(bool free) {
  // The free mark and the pair of timer and price exclude each other, so they are switched
  // together here.
  FormKit::Show(picFree, free);
  FormKit::Show(txtCDTime, !free);
  FormKit::Show(txtCostDiamond, !free);
}

void UIFriendInviteItem::SetInfo(const Def::Buddy* pl) {
  sTimesTip = GameLang::GetText(383);
  if (!pl) return;
  // Keeps its own copy, because the record passed in lives in the panel's mLstPlayer, which is
  // replaced on each refresh.
  mPlayer = *pl;
  FormKit::Show(picSelect, false);
  const Def::RoleTip& tip = pl->buddy();
  if (widgets::Sprite* s = picFace.Get()) s->SetSpriteName("face" + std::to_string(tip.cls()));
  if (widgets::Label* l = txtLvl.Get()) l->SetText(TextFormat::Format("Lv{0}", tip.lvl()));
  if (widgets::Label* l = txtName.Get()) l->SetText(tip.name());
  if (widgets::Label* l = txtBE.Get()) l->SetText(std::to_string(tip.combat()));
  const MainRole* me = InvMe();
  const Def::Event* ev = me ? EventMgr::Instance().GetEvent(EVENT_MATE_ADD, me->mRoleInfo.id(), tip.id()) : nullptr;
  const int32_t limit = me ? me->GetCounterConfNumWVIP(CONST_ADD_MATE_TIMES_LIMIT, 2) : 0;
  const int32_t free = CounterConf::Instance().GetCounterValue(CONST_ADD_MATE_TIMES_FREE, 0);
  // No event record for this friend means no invitation counted yet: the row is free and shows the
  // full limit.
  if (!ev) {
    eTimeStatus = eCDTimeStatus::VALID;
    _FreeLook(true);
    if (widgets::Label* l = txtLastTimes.Get()) l->SetText(TextFormat::Format(sTimesTip, limit));
    return;
  }
  if (widgets::Label* l = txtLastTimes.Get()) l->SetText(TextFormat::Format(sTimesTip, std::max(0, limit - ev->arg_a())));
  // The record's arg_a is the number of invitations used. With limit 2, free 1 and status 1, a
  // count of 0 is VALID with 2 left, 1 is INVALID with 1 left and a price, and 2 is NO_TIMES with
  // 0 left.
  if (ev->status() == 1 && ev->arg_a() < free) {
    eTimeStatus = eCDTimeStatus::VALID;
    _FreeLook(true);
    return;
  }
  _FreeLook(false);
  if (ev->arg_a() < limit) {
    // INVALID does not block the invitation; it means that OnBtnSingle checks the player's balance
    // against the price first.
    eTimeStatus = eCDTimeStatus::INVALID;
    if (widgets::Label* l = txtCostDiamond.Get()) l->SetText(TextFormat::Format("X{0}", InvMateCost()));
  } else {
    eTimeStatus = eCDTimeStatus::NO_TIMES;
    // _FreeLook(false) has just shown the price, which makes no sense once the limit is reached.
    FormKit::Show(txtCostDiamond, false);
  }
  const int32_t sec = ServerVariableMgr::Instance().GetStamp(VARIABLE_TIMER_DAILY, 0) + kInv_kDaySeconds - GameTime::CurServerTime();
  if (UICountDown* cd = cdWaitTime.Get(); cd && sec > 0) {
    // The callback can fire after the row is destroyed, so it holds a handle and checks it instead
    // of keeping a bare pointer.
    engine::Handle<UIFriendInviteItem> self(this);
    cd->cbTimeZero = [self](UICountDown*) {
      if (self) self->OnCountDownZero();
    };
    cd->SetCountDownSecond(sec);
  }
}

void UIFriendInviteItem::OnCountDownZero() { _FreeLook(true); }

void UIFriendInviteItem::OnSelectFriend() {
  // mOwner is set by the panel when it fills the row; until then a click has no effect.
  if (UIFriendInvite* o = mOwner.Get()) o->OnSelectItem(this);
}

bool UIFriendInviteItem::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnSelectFriend" && name != widgets::kOnClick) return false;
  OnSelectFriend();
  return true;
}

// ---------------------------------------------------------------- panel

void UIFriendInvite::OnEnable() {
  // The first subscription reports friend changes, the second delivers the role that answers an
  // invitation. Both are left in OnDisable, OnClose and OnDestroy, so leaving twice has to stay
  // harmless.
  mWhileEnabled.Join(&FriendManager::Cur, this);
  mWhileEnabled.JoinInstance<RoleRequestMgr>(this);
  mFriend.Reset();
  nCate = 0;
  // Drops the mate of an earlier pick, so that a fight started alone does not take that friend
  // along.
  if (fnSetMate) fnSetMate(std::nullopt);
  _RefreshFriendList();
}

void UIFriendInvite::OnDisable() {
  mWhileEnabled.LeaveAll();
  mFriend.Reset();
}

void UIFriendInvite::OnDestroy() {
  mWhileEnabled.LeaveAll();
  // Clears the shared pointer if it still refers to this panel; a newer panel that has taken its
  // place stays registered.
  if (sInstance == this) sInstance.Reset();
}

bool UIFriendInvite::CompareLevel(const Def::Buddy& a, const Def::Buddy& b) {
  // Orders by combat, highest first: 900 comes before 500. The comparison must stay strict, as the
  // sort requires false for equal values.
  return a.buddy().combat() > b.buddy().combat();
}

std::vector<Def::Buddy> UIFriendInvite::_FilterFriends() const {
  std::vector<Def::Buddy> out;
  if (FriendManager* fm = FriendManager::Cur())
    for (const BuddyPtr& b : fm->GetFriend())
      if (b && b->status() == kInv_BUDDY_FRIEND && b->buddy().lvl() >= nMinLevel) out.push_back(*b);
  std::stable_sort(out.begin(), out.end(), CompareLevel);
  return out;
}

void UIFriendInvite::_RefreshFriendList() {
  UIList* list = uilstFr.Get();
  if (!list) return;
  mLstPlayer = _FilterFriends();
  FormKit::Show(txtNone, mLstPlayer.empty());
  // Caps the rows at nMax. As the list is sorted, 50 friends with nMax 20 show the 20 strongest.
  const int n = std::min<int>(nMax, int(mLstPlayer.size()));
  list->Duplicate(n);
  for (int i = 0; i < n; ++i)
    if (auto* row = dynamic_cast<UIFriendInviteItem*>(list->At(i))) {
      // The owner goes in with the data, since the row reports its click through it.
      row->mOwner = this;
      row->SetInfo(&mLstPlayer[size_t(i)]);
    }
  LogMgr::Log(LogMgr::LOG_SYSTEM, "mate invitation: " + std::to_string(mLstPlayer.size()) + " friend(s) to take along");
}

void UIFriendInvite::OnSelectItem(UIFriendInviteItem* item) {
  mFriend = item;
  // Clears the mark on the active rows before setting the new one, so at most one row looks
  // chosen. A null item just clears the selection.
  if (UIList* list = uilstFr.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* row = dynamic_cast<UIFriendInviteItem*>(list->At(i))) FormKit::Show(row->picSelect, false);
  if (item) FormKit::Show(item->picSelect, true);
}

void UIFriendInvite::OnBtnSingle() {
  UIFriendInviteItem* sel = mFriend.Get();
  engine::Handle<UIFriendInvite> self(this);
  // With nobody picked, the player is asked first, and a fight without a mate starts on OK alone.
  // The handle covers a panel destroyed while the box is open.
  if (!sel) {
    UIMessageBox::ShowMessage(GameLang::GetText(379), GameLang::GetText(1129), GameLang::GetText(1130),
                              GameLang::GetText(1131),
                              [self](UIMessageBox::Message& m) {
                                if (self && m.result == UIMessageBox::RESULT_OK) self->_RunCallBack();
                              },
                              {});
    return;
  }
  switch (sel->eTimeStatus) {
    case UIFriendInviteItem::eCDTimeStatus::INVALID: {
      const ItemPackage* bag = ItemPackage::Cur();
      // A missing bag counts as too little. A balance equal to the price is enough: 20 against a
      // price of 20 goes through.
      if (!bag || bag->GetYBNum() < InvMateCost()) {
        UIMessageBox::ShowMessage(GameLang::GetText(380), GameLang::GetText(1132),
                                  [](UIMessageBox::Message& m) {
                                    if (m.result == UIMessageBox::RESULT_OK)
                                      if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
                                  },
                                  {});
        return;
      }
      _SetEvent();
      return;
    }
    case UIFriendInviteItem::eCDTimeStatus::NO_TIMES:
      HUDInfo::ShowErrorMsg(GameLang::GetText(381));
      return;
    case UIFriendInviteItem::eCDTimeStatus::VALID:
      _SetEvent();
      return;
    case UIFriendInviteItem::eCDTimeStatus::NONE:
      return;
  }
}

void UIFriendInvite::_SetEvent() {
  const MainRole* me = InvMe();
  UIFriendInviteItem* sel = mFriend.Get();
  if (!me || !sel || !sel->mPlayer) return;
  const int64_t id = sel->mPlayer->buddy().id();
  // Inviting oneself is refused before the wait block appears.
  if (id == me->mRoleInfo.id()) return;
  UIWaitBlock::ShowUI(GameLang::GetText(382));
  Msg::SetEvent::Req req;
  req.set_evt(UIFriendInviteItem::EVENT_MATE_ADD);
  req.set_role(id);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "mate invitation: inviting " + sel->mPlayer->buddy().name());
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetEvent.Req", req);
}

void UIFriendInvite::OnRecvRole(const Def::Role& role) {
  UIFriendInviteItem* sel = mFriend.Get();
  // Roles can arrive for other reasons, so one that is not the picked friend is ignored.
  if (!sel || !sel->mPlayer || sel->mPlayer->buddy().id() != role.id()) return;
  LogMgr::Log(LogMgr::LOG_SYSTEM, "mate invitation: " + role.name() + " comes along");
  // The mate is handed over before _RunCallBack, because that call starts the fight.
  if (fnSetMate) fnSetMate(role);
  _RunCallBack();
}

void UIFriendInvite::_RunCallBack() {
  // One fight per pick: a later record of the same friend (a player card, a second answer)
  // asks for no fight the player did not choose.
  mFriend.Reset();
  // If nCate matches neither scene, or the matching callback is not set, no fight starts and the
  // pick is still cleared.
  if (nCate == SCENE_PVE_ELITE && fnEnterElite) fnEnterElite();
  else if (nCate == SCENE_PVE_HELL && fnEnterAbyssHard) fnEnterAbyssHard();
}

void UIFriendInvite::OnViewDesc() {
  if (engine::GameObject* d = transDesc.Get()) d->SetActive(!d->activeSelf());
}

void UIFriendInvite::OnClose() {
  // Unsubscribes first, so a late answer to an invitation cannot start a fight from a closed
  // panel. The mate is then cleared for whoever set fnSetMate.
  mWhileEnabled.LeaveAll();
  gameObject()->SetActive(false);
  if (fnSetMate) fnSetMate(std::nullopt);
}

bool UIFriendInvite::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnSingle") OnBtnSingle();
  else if (name == "OnViewDesc") OnViewDesc();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
