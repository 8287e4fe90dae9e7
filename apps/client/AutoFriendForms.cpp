/*
 * Drives the friend and gift forms as a state machine stepped by Update: it reads the friends
 * list, gives the first friend flowers, reads the gift journal and diary, then gives an egg if
 * that friend's card still counts a flower. The reading methods pick the next stage themselves,
 * and mTime holds the seconds since the current stage began. The server's answer to a gift comes
 * in through OnEventUpdate rather than Update. mFriend carries the chosen friend's card from the
 * list to both gifts; without a friend the journal and diary are still read and the gifts are
 * skipped.
 */
#include "AutoFriendForms.h"

#include <vector>

#include "AutoForms.h"
#include "actor/PlayerManager.h"
#include "actor/RoleTipRequestMgr.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "features/social/FlowerUtils.h"
#include "features/social/FriendManager.h"
#include "features/social/UIFlowerEgg.h"
#include "features/social/UIFriend.h"
#include "features/social/UIMyFEJournal.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIFormRes.h"

namespace {
void FormsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoFriendForms: " + text); }

}  // namespace

// The registration hands over this component's own pointer, so OnDestroy has to take it back
// before the object goes.
void AutoFriendForms::Start() { EventMgr::Instance().AddListener(this); }
void AutoFriendForms::OnDestroy() { EventMgr::Instance().RemoveListener(this); }

// Stage changes go through here so that delays and time limits count from the start of the new
// stage.
void AutoFriendForms::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

// Ends the whole step, not just the current stage. Of the four forms, those fully shown are closed
// first; one still fading in is passed over, as its status is not yet show.
void AutoFriendForms::_GiveUp(const std::string& what) {
  FormsLog("giving up: " + what);
  UILobby* hub = Lobby::UI();
  if (hub) {
    for (engine::Handle<UIForm>* h : {&hub->mUIFriend, &hub->mUIFlower, &hub->mUIEgg, &hub->mUIMyFlower})
      if (*h && (*h)->eStatus() == UIForm::show) _Close(h->Get());
  }
  _Next(Stage::done);
}

// Does nothing without a hub or a form, so callers need not test for null.
void AutoFriendForms::_Close(UIForm* f) {
  if (UILobby* hub = Lobby::UI(); hub && f) hub->HideForm(f);
}

void AutoFriendForms::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm()) {
        // Restarting the clock makes the second below an unbroken one: a form that appears after
        // 0.8 s sends the count back to zero.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      FormsLog("the hub opens the friends form");
      hub->InvokeUIFriend();
      _Next(Stage::friends);
      break;
    }
    case Stage::friends:
      if (hub && ShownForm<UIFriend>(hub->mUIFriend)) {
        // Counted from the stage's start, not from the form's showing: a form shown at 0.3 s is
        // read from 0.5 s on, one shown at 0.9 s at once.
        if (mTime < 0.5f) return;
        _ReadFriends();
      } else if (mTime > kStepSeconds) {
        _GiveUp("the friends form did not show");
      }
      break;
    case Stage::flowerOpen:
    case Stage::eggOpen: {
      const bool eggs = mStage == Stage::eggOpen;
      // Flowers also wait for a clear hub, since the friends form was closed just before; the egg
      // waits for the half second alone.
      if (mTime < 0.5f || !hub || (!eggs && hub->GetActiveNonModalForm())) return;
      _OpenGift(eggs ? 2 : 1);
      _Next(eggs ? Stage::egg : Stage::flower);
      break;
    }
    case Stage::flower:
    case Stage::egg: {
      const bool eggs = mStage == Stage::egg;
      // Null covers both a form not yet opened and one still fading in, so the time limit spans
      // the two.
      UIFlowerEgg* form = hub ? ShownForm<UIFlowerEgg>(eggs ? hub->mUIEgg : hub->mUIFlower) : nullptr;
      if (!form) {
        if (mTime > kStepSeconds) _GiveUp(eggs ? "the egg form did not show" : "the flower form did not show");
        return;
      }
      if (mTime < 0.5f) return;
      FormsLog(std::string(eggs ? "egg" : "flower") + " form: " + LabelText(form->txtPlayerName) + " has " +
               LabelText(form->txtFlowerNum) + " flower(s)");
      // With nothing to press, the flower round goes on to the journal, while the egg round is the
      // last and ends the step.
      if (!_Send(form)) {
        FormsLog("no gift can be sent");
        _Close(form);
        _Next(eggs ? Stage::done : Stage::journal);
        if (!eggs && hub) hub->InvokeMyFlower();
        return;
      }
      _Next(eggs ? Stage::eggSent : Stage::flowerSent);
      break;
    }
    case Stage::flowerSent:
    case Stage::eggSent:
      // A missing answer does not give up the step: the journal still follows the flowers. Once
      // the stage has moved on, a late notice is ignored by OnEventUpdate.
      if (mTime > kStepSeconds) {
        FormsLog("no answer to the gift came; going on");
        const bool eggs = mStage == Stage::eggSent;
        if (hub) _Close((eggs ? hub->mUIEgg : hub->mUIFlower).Get());
        _Next(eggs ? Stage::done : Stage::journal);
        if (!eggs && hub) hub->InvokeMyFlower();
      }
      break;
    case Stage::flowerTaken:
    case Stage::eggTaken: {
      if (mTime < 1.0f) return;  // the card's answer
      const bool eggs = mStage == Stage::eggTaken;
      if (hub) _Close((eggs ? hub->mUIEgg : hub->mUIFlower).Get());
      _Next(eggs ? Stage::done : Stage::journal);
      if (!eggs && hub) hub->InvokeMyFlower();
      break;
    }
    case Stage::journal:
      if (hub && ShownForm<UIMyFEJournal>(hub->mUIMyFlower)) {
        if (mTime < 0.5f) return;
        _ReadJournal();
      } else if (mTime > kStepSeconds) {
        _GiveUp("the gift journal did not show");
      }
      break;
    case Stage::diary:
      // The journal's fade-out first: one town form at a time.
      if (mTime < 0.5f || (hub && ShownForm<UIMyFEJournal>(hub->mUIMyFlower))) return;
      _ReadDiary();
      break;
    case Stage::done:
      break;
  }
}

void AutoFriendForms::_ReadFriends() {
  UILobby* hub = Lobby::UI();
  UIFriend* form = hub ? ShownForm<UIFriend>(hub->mUIFriend) : nullptr;
  if (!form) return _GiveUp("the friends form closed");
  // The rows come from the form, so what is needed from them is read before the form is closed
  // below.
  const std::vector<UIFriendListItem*> rows = form->ShownItems();
  FormsLog("friends form: " + std::to_string(rows.size()) + " friend(s), " + LabelText(form->txtFriendsNum) +
           ", fragrance " + LabelText(form->txtFragrance));
  for (UIFriendListItem* r : rows)
    if (r->mFriend)
      FormsLog("  " + r->mFriend->buddy().name() + " level " + LabelText(r->txtLvl) + ", combat " +
               LabelText(r->txtBE) + ", " + LabelText(r->txtOutTime));
  if (!rows.empty() && rows.front()->mFriend)
    mFriend = RoleTipRequestMgr::Instance().UpdateRoleTip(rows.front()->mFriend->buddy());
  _Close(form);
  // An empty list, or a first row without a friend, leaves mFriend unset even if later rows have
  // one; the journal is then opened directly.
  if (!mFriend) {
    FormsLog("no friend to give flowers to");
    _Next(Stage::journal);
    if (hub) hub->InvokeMyFlower();
    return;
  }
  _Next(Stage::flowerOpen);
}

// Type 1 is flowers and 2 is the egg. An early return here opens nothing, so the following stage
// runs into its time limit and gives the step up.
void AutoFriendForms::_OpenGift(int32_t type) {
  UILobby* hub = Lobby::UI();
  if (!hub || !mFriend) return;
  // A local passed by address: the parameters are gone once this method returns.
  FunctionParamSet fps;
  fps.Set("RoleTip", FunctionParam::ObjectRef{std::any(RoleTipRequestMgr::Instance().UpdateRoleTip(*mFriend))});
  fps.Set("Type", type);
  FormsLog(std::string("opening the ") + (type == 1 ? "flower" : "egg") + " form for " + mFriend->name());
  if (type == 1)
    hub->InvokeFlower(&fps);
  else
    hub->InvokeEgg(&fps);
}

// Presses the first choice whose give button is active and logs the tips of those before it. If
// the first is inactive and the second active, the second is pressed and the third is not looked
// at. True means a button was pressed, not that the server took the gift.
bool AutoFriendForms::_Send(UIFlowerEgg* form) {
  for (UIFlowerEggItem* item : {form->mItem1.Get(), form->mItem2.Get(), form->mItem3.Get()}) {
    if (!item) continue;
    engine::GameObject* send = item->btnSend.Get();
    if (send && send->activeSelf()) {
      FormsLog("pressing give on choice " + std::to_string(form->ChoiceOf(item)) + " (costs " +
               LabelText(item->txtCost) + ")");
      widgets::Click(send);
      return true;
    }
    FormsLog("choice " + std::to_string(form->ChoiceOf(item)) + ": " + LabelText(item->txtTips));
  }
  return false;
}

// Stage and event have to match: an egg notice while flowers are awaited, or a gift notice in a
// stage that awaits none, changes nothing.
void AutoFriendForms::OnEventUpdate(const Def::Event& evt) {
  const bool flower = mStage == Stage::flowerSent && evt.event() == FlowerUtils::EVENT_OPER_FLOWER;
  const bool egg = mStage == Stage::eggSent && evt.event() == FlowerUtils::EVENT_OPER_EGG;
  if (!flower && !egg) return;
  FlowerUtils::GetFlowerInfo(evt);
  FormsLog("the server took the gift: " + FlowerUtils::mStrMyJournal + " to " + evt.role_tip_b().name() + " (" +
           FlowerUtils::mFlowerInfo + "); rewarded gifts left today: " + std::to_string(FlowerUtils::GetFlowerTimes()));
  // The form hears the same notice (and asks for the card again): it closes a frame later.
  _Next(egg ? Stage::eggTaken : Stage::flowerTaken);
}

void AutoFriendForms::_ReadJournal() {
  UILobby* hub = Lobby::UI();
  UIMyFEJournal* form = hub ? ShownForm<UIMyFEJournal>(hub->mUIMyFlower) : nullptr;
  if (!form) return _GiveUp("the gift journal closed");
  FormsLog("gift journal: " + LabelText(form->txtMyFlowerNum) + " flower(s), " + LabelText(form->txtRewardNum));
  // Each tab is clicked and its rows are read in the same frame, so this relies on the click
  // refilling the list at once.
  for (widgets::Toggle* tab : {form->tgOneNine.Get(), form->tgNN.Get(), form->tgEgg.Get(), form->tgSent.Get()}) {
    if (!tab) continue;
    widgets::Click(tab->gameObject());
    const std::vector<UIMyFEJournalItem*> rows = form->ShownItems();
    FormsLog("  tab " + tab->gameObject()->name() + ": " + std::to_string(rows.size()) + " row(s)");
    for (UIMyFEJournalItem* r : rows)
      FormsLog("    " + LabelText(r->txtName) + " " + LabelText(r->txtSendType) + " " + LabelText(r->txtSendInfo) +
               " " + (r->txtChange && r->txtChange->activeSelf() ? LabelText(r->txtFlowerNum) : std::string()) + ", " +
               LabelText(r->txtOutTime) + (r->btnRebate && r->btnRebate->activeSelf() ? " (can send back)" : ""));
  }
  _Close(form);
  _Next(Stage::diary);
}

void AutoFriendForms::_ReadDiary() {
  UILobby* hub = Lobby::UI();
  // Unlike the other forms, the diary is not opened by a hub call: it is loaded under the hub's
  // form anchor, and mDiary keeps it so that it is not loaded twice.
  if (!mDiary && hub)
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIFriend", "UIMyFEDiary", hub->trAnchorForm))
      mDiary = go->GetComponent<UIForm>();
  auto* diary = mDiary ? dynamic_cast<UIMyFEDiary*>(mDiary.Get()) : nullptr;
  if (diary && hub) {
    // Shown, read and closed within one call, so the diary needs no stage of its own to wait for
    // it.
    hub->ShowForm(diary, false, nullptr);
    const std::vector<UIMyFEDiaryItem*> rows = diary->ShownItems();
    FormsLog("gift diary: " + std::to_string(rows.size()) + " row(s)");
    for (UIMyFEDiaryItem* r : rows)
      FormsLog("    " + LabelText(r->txtName) + " " + LabelText(r->txtSendType) + " " + LabelText(r->txtSendInfo) +
               ", " + LabelText(r->txtOutTime));
    _Close(diary);
  } else {
    FormsLog("the gift diary did not load");
  }
  // Looked up again by id, because the card taken from the friends list predates the flowers. A
  // count of 1 is enough for the egg round, which then uses this newer card; a count of 0 or no
  // card ends the step. A diary that failed to load does not affect this choice.
  const RoleTipRequestMgr::RoleTipPtr card =
      mFriend ? RoleTipRequestMgr::Instance().GetRoleInfo(mFriend->id()) : nullptr;
  if (mFriend && card && card->flower() >= 1) {
    mFriend = card;
    _Next(Stage::eggOpen);
    return;
  }
  FormsLog("the friend has no flowers to lose; no egg");
  _Next(Stage::done);
}
