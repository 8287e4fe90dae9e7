/*
 * Draws the tower form's floor buttons, next-floor detail and sweep reward panel from data passed
 * in, and sends taps back to the form. A button or detail panel takes a row through ShowPve and
 * keeps a copy; tower status arrives by reference and is used only during the call. Widget
 * messages enter through ReceiveMessage by name, so those strings must match the ones the senders
 * use. The wait panel's countdown leads back into the form when it reaches zero, while the reward
 * panel works on the mail it was last given.
 */
#include "features/stages/UISelectBattleTowerParts.h"

#include <string>

#include "actor/tables/RoleInfoMgr.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "features/pve/UISelectBattleFriend.h"
#include "features/social/MailManager.h"
#include "features/stages/UISelectBattleTower.h"
#include "item/Item.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "platform/widgets/BoxCollider.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

// ---------------------------------------------------------------- floor button

void UISelectBattleTowerBtn::OnEnable() { mWhileEnabled.JoinInstance<RankListMgr>(this); }
// Pairs with the join in OnEnable, so a disabled button is no longer a rank listener.
void UISelectBattleTowerBtn::OnDisable() { mWhileEnabled.LeaveAll(); }

void UISelectBattleTowerBtn::_HideFriends() {
  for (auto& s : back) FormKit::Show(s, false);
  for (auto& s : head) FormKit::Show(s, false);
  FormKit::Show(nametxt, false);
}

// Without a sweep (negative nCurSweepLevelNum) and with nCurLevelNum 4, index 4 is marked open, 5
// and up are locked, and 0 to 3 show neither mark. During a sweep at 4, 5 and up are locked and no
// floor is marked open.
void UISelectBattleTowerBtn::_ShowLook(int32_t index, const TowerStatus& st) {
  if (!goOpened || !picLock) return;
  bool opened = false, locked = false;
  if (st.nCurSweepLevelNum < 0) {
    opened = index == st.nCurLevelNum;
    locked = index > st.nCurLevelNum;
  } else {
    locked = index > st.nCurSweepLevelNum;
  }
  FormKit::Show(goOpened, opened);
  FormKit::Show(picLock, locked);
}

void UISelectBattleTowerBtn::ShowPve(const Config::SceneBase::Item* row, int32_t index, const TowerStatus& st) {
  if (row) mPveConf = *row;
  else mPveConf.reset();
  // A slot without a row is blanked rather than removed, and with mPveConf empty OnPress ignores
  // it.
  if (!row) {
    FormKit::Show(picLock, false);
    FormKit::Show(goOpened, false);
    FormKit::Show(txtName, false);
    _HideFriends();
    return;
  }
  if (widgets::Label* t = txtName.Get()) {
    t->SetText(TextFormat::FormatData(FormKit::Text(326), index + 1));
    t->gameObject()->SetActive(true);
  }
  _ShowLook(index, st);
  // The index counts from 0 and the level from 1: index 4 is floor 5, both in the name and in the
  // friend lookup.
  level = index + 1;
  // Must come before showBuddy, which only switches widgets on; otherwise a reused button would
  // keep heads from its previous floor.
  _HideFriends();
  showBuddy(level);
}

void UISelectBattleTowerBtn::showBuddy(int32_t lvl) {
  if (!Lobby::Cur()) return;
  const auto list = RankListMgr::Instance().GetBuddyRankByTowerLevel(UISelectBattleTower::RANK_TOWER_BUDDIES, lvl);
  if (!list) return;
  if (widgets::Label* n = nametxt.Get()) n->SetText("");
  // Five friends on a floor still give three heads. The size checks below allow for a button with
  // fewer frames or heads wired.
  const size_t shown = std::min<size_t>(list->size(), 3);
  for (size_t p = 0; p < shown; ++p) {
    const Def::Rank& e = (*list)[p];
    widgets::Sprite* frame = p < back.size() ? back[p].Get() : nullptr;
    if (frame) frame->gameObject()->SetActive(true);
    if (widgets::Sprite* face = p < head.size() ? head[p].Get() : nullptr) {
      UIUtils::SetAtlasAndSprite(face, "Head/" + RoleInfoMgr::Instance().GetRoleFacePic(e.role().cls()));
      face->gameObject()->SetActive(true);
    }
    if (e.has_role())
      if (widgets::Label* n = nametxt.Get()) {
        n->SetText(e.role().name());
        n->gameObject()->SetActive(true);
      }
    // The frames take taps once they show a friend.
    if (frame && !frame->GetComponent<widgets::BoxCollider>()) {
      // Added once per frame widget, since the same button is filled again on later refreshes. The
      // collider has to exist before it is fitted.
      frame->gameObject()->AddComponent<widgets::BoxCollider>();
      widgets::FitWidgetCollider(*frame);
    }
  }
}

void UISelectBattleTowerBtn::OnPress(bool pressed) {
  if (mPveConf && mForm) mForm->OnPressPveBtn(this, pressed);
}

void UISelectBattleTowerBtn::OnClickBuddy() {
  if (!Lobby::Cur()) return;
  const auto list = RankListMgr::Instance().GetBuddyRankByTowerLevel(UISelectBattleTower::RANK_TOWER_BUDDIES, level);
  UISelectBattleFriend::OnFriendDetail(list ? &*list : nullptr);
}

bool UISelectBattleTowerBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // A press message without a bool argument counts as a release.
  if (name == widgets::kOnPress) OnPress(widgets::ArgOr(arg, false));
  else if (name == "OnClickBuddy") OnClickBuddy();
  else return false;
  return true;
}

// ---------------------------------------------------------------- detail panel

void UISelectBattleTowerLevelDetail::ShowPve(const Config::SceneBase::Item* row) {
  if (row) mPveConf = *row;
  else mPveConf.reset();
  if (widgets::Label* t = txtPveName.Get()) t->SetText(row ? row->name() : std::string());
  if (UIPveNPCAndRewards* p = mplNPCRewards.Get()) p->ShowPve(row);
}

void UISelectBattleTowerLevelDetail::RefreshStatus(const TowerStatus& st) {
  if (st.nSweepDoneTime != 0) {
    FormKit::Show(plSweepWait, true);
    FormKit::Show(plOP, false);
    if (UICountDown* cd = cdSweepWait.Get()) {
      // A done time of 1000 at server time 940 leaves 60 seconds; from 1000 on the countdown is
      // set straight to 0.
      const int64_t remaining = int64_t(st.nSweepDoneTime) - GameTime::CurServerTime();
      if (remaining < 1) {
        cd->SetCountDownSecond(0);
      } else {
        // Set once: the status refresh it leads to must not replace it while it runs.
        if (!cd->cbTimeZero)
          cd->cbTimeZero = [h = engine::Handle<UISelectBattleTowerLevelDetail>(this)](UICountDown* c) {
            // The callback holds a handle, not a bare pointer, so it does nothing if the panel is
            // gone when the countdown ends.
            if (h) h->OnSweepCDZero(c);
          };
        cd->SetCountDownSecond(int(remaining));
      }
    }
    _UpdateCost(st);
    return;
  }
  FormKit::Show(plSweepWait, false);
  FormKit::Show(plOP, true);
  widgets::Label* label = txtBtnSweep.Get();
  if (!btnSweep || !label) return;
  // With a sweep limit of 10, current level 7 offers the sweep and names 10, while level 10 gets
  // text 331. A limit below 1 gets text 330.
  if (st.nCanSweepToLevelNum < 1) {
    label->SetText(FormKit::Text(330));
  } else if (st.nCurLevelNum < st.nCanSweepToLevelNum) {
    btnSweep->SetIsEnabled(true);
    label->SetText(TextFormat::FormatData(FormKit::Text(332), st.nCanSweepToLevelNum));
  } else {
    label->SetText(FormKit::Text(331));
  }
}

// Price per floor times the floors left, both ends included: price 5, limit 10 and current sweep
// floor 4 give 5 * 7 = 35.
void UISelectBattleTowerLevelDetail::_UpdateCost(const TowerStatus& st) {
  if (widgets::Label* t = txtSweepFastCost.Get())
    t->SetText(TextFormat::FormatData("{0}", st.nSweepFastCostYB * (st.nCanSweepToLevelNum - st.nCurSweepLevelNum + 1)));
}

void UISelectBattleTowerLevelDetail::OnSweepCDZero(UICountDown* /*cd*/) {
  if (UISelectBattleTower* f = mParent.Get()) {
    f->RefreshTowerStatus();
    f->RecheckCDOK();
  }
}

// Refreshes the cost a little over twice a second at most, not each frame. The status comes from
// the virtual _FreshStatus, so a derived panel can price its own tower.
void UISelectBattleTowerLevelDetail::Update() {
  fLastUpdateEllaps += engine().time().deltaTime;
  if (fLastUpdateEllaps <= 0.5f) return;
  fLastUpdateEllaps = 0;
  _UpdateCost(_FreshStatus());
}

bool UISelectBattleTowerLevelDetail::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  // Without a parent form the message is reported as unhandled.
  UISelectBattleTower* f = mParent.Get();
  if (!f) return false;
  if (name == "OnStartBattle") f->OnStartBattle();
  else if (name == "OnSweepBattle") f->OnSweepBattle();
  else if (name == "OnSweepBattleFast") f->OnSweepBattleFast();
  else return false;
  return true;
}

// ---------------------------------------------------------------- sweep reward panel

void UISelectBattleTowerRewards::RegisterFields(engine::ComponentTypeBuilder<UISelectBattleTowerRewards>& b) {
  b.Field("grItems", &UISelectBattleTowerRewards::grItems).Field("uilstItems", &UISelectBattleTowerRewards::uilstItems);
}

void UISelectBattleTowerRewards::ShowRewards(const MailPtr& mail) {
  mMail = mail;
  UIList* list = uilstItems.Get();
  if (!grItems || !list || !mail) return;
  const auto& items = mail->detail().item();
  // The cells must exist before the grid is laid out and before At(p) fetches them.
  list->Duplicate(items.size());
  grItems->Reposition();
  std::string line;
  for (int p = 0; p < items.size(); ++p) {
    if (auto* cell = dynamic_cast<UIItemButton*>(list->At(p))) {
      cell->ShowItemContent(Item::CreateTempItem(items[p].idx(), items[p].num()));
      // Points the cell's press event at this object, where ReceiveMessage picks it up under the
      // same name.
      cell->goEvent = gameObject();
      cell->sPressEvent = "OnPressItem";
    }
    line += (p ? ", " : "") + std::to_string(items[p].idx()) + " x" + std::to_string(items[p].num());
  }
  LogMgr::Log(LogMgr::LOG_UI, "tower sweep reward mail " + std::to_string(mail->id()) + ": " + line);
}

void UISelectBattleTowerRewards::OnBtnGetRew() {
  if (!mMail) return;
  // The status is a set of bits, so this tests one flag. A mail already extracted closes the panel
  // and sends no request.
  if (mMail->status() & MailManager::MAIL_STATUS_EXTRACTED) {
    HUDInfo::ShowErrorMsg(FormKit::Text(333));
    OnClose();
    return;
  }
  if (MailManager* mm = MailManager::Cur()) mm->SendGetMailItem(mMail.get());
  UIWaitBlock::ShowUI(FormKit::Text(334));
}

void UISelectBattleTowerRewards::OnClose() {
  gameObject()->SetActive(false);
  // The item popup is hidden as well, in case the panel closes while a cell is still held.
  HUDInfo::Instance().HideUIMiniItem();
}

// A press needs a cell with an item, but a release hides the popup whatever the sender.
void UISelectBattleTowerRewards::OnPressItem(engine::Component* btn, bool pressed) {
  auto* cell = dynamic_cast<UIItemButton*>(btn);
  if (pressed && cell && cell->mItem) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(cell->mItem), cell->transform());
  else if (!pressed) HUDInfo::Instance().HideUIMiniItem();
}

bool UISelectBattleTowerRewards::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnBtnGetRew") OnBtnGetRew();
  else if (name == "OnClose") OnClose();
  else if (name == "OnPressItem") {
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    auto* cell = dynamic_cast<UIItemButton*>(c);
    // The message carries only the cell, so press or release is read from its bPressed; a sender
    // that is no item cell counts as a release.
    OnPressItem(c, cell && cell->bPressed);
  } else return false;
  return true;
}
