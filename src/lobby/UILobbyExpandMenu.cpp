/*
 * Folds and unfolds a row of buttons, with mExpanded deciding what the end of a slide means. Awake
 * and OnDisable put the buttons at the local origin and deactivate them, _Expand activates and
 * places them, and DoShrink sends them back. A mover reports its arrival with an OnBtnFinishMove
 * message, which ReceiveMessage turns into the call that deactivates a button if the row is closed
 * by then. For that reason mExpanded is set before a mover is started.
 */
#include "lobby/UILobbyExpandMenu.h"

#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobbySysEntrance.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIMotionWidgets.h"

namespace {
bool HiddenFeature(int32_t func) {
  // Without the unlock manager nothing has been unlocked yet (a button of no feature shows).
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  return fo ? fo->IsFuctionHided(func) : func > 0;
}
}  // namespace

void UILobbyExpandMenu::Awake() {
  if (auto* tg = gameObject()->GetComponent<widgets::Toggle>()) {
    tg->SetStartsActive(false);
    tg->Set(false, false);
  }
  for (const auto& h : lstBtns) {
    UILobbySysBtn* b = h.Get();
    if (!b) continue;
    // The button's own position is saved before the button goes to the origin; in the other order
    // vOriPos would hold zero.
    b->vOriPos = b->transform()->localPosition();
    b->gameObject()->SetActive(false);
    b->transform()->SetLocalPosition({0, 0, 0});
  }
  _SetExpanded(false);
  if (widgets::Sprite* s = picNotify.Get()) s->gameObject()->SetActive(false);
}

void UILobbyExpandMenu::OnDisable() {
  // The reset is done without movers, so a button caught in mid-slide does not stay between two
  // slots while the object is disabled.
  mExpanded = false;
  for (const auto& h : lstBtns) {
    UILobbySysBtn* b = h.Get();
    if (!b) continue;
    b->transform()->SetLocalPosition({0, 0, 0});
    b->gameObject()->SetActive(false);
  }
}

void UILobbyExpandMenu::_SetExpanded(bool on) {
  mExpanded = on;
  if (widgets::Sprite* s = picExpandCheck.Get()) s->gameObject()->SetActive(on);
}

void UILobbyExpandMenu::_InitButtonForMotion(UILobbySysBtn* btn) {
  // A button that already has a mover keeps its settings, so a later change of fMoveMaxSpeed or
  // fEaseOutFactor does not reach it.
  if (!btn || btn->gameObject()->GetComponent<UISmoothMove>()) return;
  auto* mv = btn->gameObject()->AddComponent<UISmoothMove>();
  mv->fMaxSpeed = fMoveMaxSpeed;
  mv->fMargin = 10;
  mv->fEaseOutFactor = fEaseOutFactor;
  mv->goEvent = gameObject();
  mv->sFinishMoveFunc = "OnBtnFinishMove";
  // The mover stays off until a caller has a target for it; _Expand and DoShrink enable it just
  // before BeginMove.
  mv->SetEnabled(false);
}

void UILobbyExpandMenu::_Expand(bool bImmediate) {
  mExpanded = true;
  int k = 0;
  for (const auto& h : lstBtns) {
    UILobbySysBtn* b = h.Get();
    // Skipping comes before k is raised, which closes the gap: with an offset of -60 and the
    // second of three buttons hidden, the first goes to x = -60 and the third to x = -120.
    if (!b || HiddenFeature(b->nFuncSys)) continue;
    b->gameObject()->SetActive(true);
    ++k;
    const engine::Vector3 slot{fLeftBtnOffset * static_cast<float>(k), 0, 0};
    if (bImmediate) {
      b->transform()->SetLocalPosition(slot);
      // A mover still under way from a shrink would drag the button home in the open row.
      if (auto* mv = b->gameObject()->GetComponent<UISmoothMove>(); mv && mv->enabled()) mv->BeginMove(slot);
      continue;
    }
    _InitButtonForMotion(b);
    if (auto* mv = b->gameObject()->GetComponent<UISmoothMove>()) {
      mv->SetEnabled(true);
      mv->BeginMove(slot);
    }
  }
  _SetExpanded(true);
  if (widgets::Animator* a = antBG.Get()) a->Play("Open");
}

void UILobbyExpandMenu::DoShrink() {
  // The old state is read before the flag is cleared, so shrinking a closed row does not play
  // "Close" again, though buttons still active are sent home once more.
  const bool wasOpen = mExpanded;
  mExpanded = false;
  for (const auto& h : lstBtns) {
    UILobbySysBtn* b = h.Get();
    if (!b || !b->gameObject()->activeInHierarchy()) continue;
    _InitButtonForMotion(b);
    if (auto* mv = b->gameObject()->GetComponent<UISmoothMove>()) {
      mv->SetEnabled(true);
      mv->BeginMove({0, 0, 0});
    }
  }
  _SetExpanded(false);
  if (wasOpen)
    if (widgets::Animator* a = antBG.Get()) a->Play("Close");
}

void UILobbyExpandMenu::RefreshSelf() {
  // Without the manager no button counts as open and the expand button is hidden. The test here is
  // for an open feature, while _Expand tests for a hidden one.
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  bool any = false;
  for (const auto& h : lstBtns)
    if (UILobbySysBtn* b = h.Get(); b && fo && fo->IsFunctionOpen(b->nFuncSys)) {
      any = true;
      break;
    }
  if (widgets::Button* btn = btnExpand.Get()) btn->gameObject()->SetActive(any);
}

// Returns the first match in list order, whether or not that button is active, or null when there
// is none.
UILobbySysBtn* UILobbyExpandMenu::GetSysBtn(int32_t func_type) const {
  for (const auto& h : lstBtns)
    if (UILobbySysBtn* b = h.Get(); b && b->nFuncSys == func_type) return b;
  return nullptr;
}

UILobbySysBtn* UILobbyExpandMenu::GetSysBtnByTag(const std::string& tag) const {
  for (const auto& h : lstBtns)
    if (UILobbySysBtn* b = h.Get(); b && b->sTag == tag) return b;
  return nullptr;
}

bool UILobbyExpandMenu::Holds(const UILobbySysBtn* btn) const {
  for (const auto& h : lstBtns)
    if (h.Get() == btn) return true;
  return false;
}

void UILobbyExpandMenu::OnBtnFinishMove(engine::GameObject* goBtn) {
  // The state is checked on arrival, not when the slide began: a button sent home by DoShrink
  // stays active if the row was opened again in the meantime.
  if (!mExpanded && goBtn) goBtn->SetActive(false);
}

bool UILobbyExpandMenu::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnBtnFinishMove") return false;
  OnBtnFinishMove(widgets::ArgOr<engine::GameObject*>(arg, nullptr));
  return true;
}

void UILobbyExpandMenu::RegisterFields(engine::ComponentTypeBuilder<UILobbyExpandMenu>& b) {
  b.Field("fLeftBtnOffset", &UILobbyExpandMenu::fLeftBtnOffset)
      .Field("fMoveMaxSpeed", &UILobbyExpandMenu::fMoveMaxSpeed)
      .Field("fEaseOutFactor", &UILobbyExpandMenu::fEaseOutFactor)
      .Field("picExpandCheck", &UILobbyExpandMenu::picExpandCheck)
      .Field("lstBtns", &UILobbyExpandMenu::lstBtns)
      .Field("picNotify", &UILobbyExpandMenu::picNotify)
      .Field("btnExpand", &UILobbyExpandMenu::btnExpand)
      .Field("antBG", &UILobbyExpandMenu::antBG)
      .Field("btnMail", &UILobbyExpandMenu::btnMail)
      .Field("btnPack", &UILobbyExpandMenu::btnPack)
      .Field("btnRank", &UILobbyExpandMenu::btnRank)
      .Field("btnGuild", &UILobbyExpandMenu::btnGuild)
      .Field("btnFriend", &UILobbyExpandMenu::btnFriend);
}
