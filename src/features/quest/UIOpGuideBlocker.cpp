/*
 * Puts up and takes down a wait message through static calls that share one handle to the live
 * blocker. ShowUI loads the blocker if the handle is empty, and HideUI only deactivates it, so the
 * next ShowUI can use it again. A click arrives through ReceiveMessage.
 */
#include "features/quest/UIOpGuideBlocker.h"

#include "core/LogMgr.h"
#include "features/quest/FunctionGuideStatus.h"
#include "features/quest/GuideActionMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "ui/UIFormRes.h"

void UIOpGuideBlocker::_MakeSureUIExist() {
  UILobby* hub = Lobby::UI();
  if (!hub || mUICur) return;
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIOpGuideBlocker", hub->trAnchorFormModal);
  if (go) mUICur = go->GetComponent<UIOpGuideBlocker>();
}

void UIOpGuideBlocker::ShowUI(std::string_view msg) {
  _MakeSureUIExist();
  UIOpGuideBlocker* cur = mUICur.Get();
  if (!cur) return;
  cur->gameObject()->SetActive(true);
  if (widgets::Label* l = cur->txtMsg.Get()) l->SetText(std::string(msg));
  // Headless, the log is the screen.
  LogMgr::Log(LogMgr::LOG_UI, "wait: " + std::string(msg));
}

void UIOpGuideBlocker::HideUI() {
  if (UIOpGuideBlocker* cur = mUICur.Get()) cur->gameObject()->SetActive(false);
}

bool UIOpGuideBlocker::IsShown() {
  UIOpGuideBlocker* cur = mUICur.Get();
  return cur && cur->gameObject()->activeInHierarchy();
}

bool UIOpGuideBlocker::CanInterrupt() const { return !FunctionGuideStatus::Instance().IsBlockingInput(); }

void UIOpGuideBlocker::OnClickBG() {
  // While input is held the click has no effect: the guide runs on and the blocker stays up.
  if (!CanInterrupt()) return;
  GuideActionMgr& mgr = GuideActionMgr::Instance();
  mgr.SetChangeSceneFlag(false);
  mgr.Clear();
  HideUI();
}

void UIOpGuideBlocker::OnDestroy() {
  // Only the blocker in the handle may clear it; another instance being destroyed must not drop
  // the live one.
  if (mUICur.Get() == this) mUICur = nullptr;
}

bool UIOpGuideBlocker::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnClickBG") return false;
  OnClickBG();
  return true;
}
