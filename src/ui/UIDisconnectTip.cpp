/*
 * Shows tips on one shared overlay object, loaded on demand. The static ShowMsg filters repeats,
 * finds an anchor, loads or reuses the object and hands the text to the component on it. The
 * object handle and the last text are static, so they belong to no single instance.
 */
#include "ui/UIDisconnectTip.h"

#include "core/LogMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "ui/UIFormRes.h"
#include "ui/UIView.h"

void UIDisconnectTip::RegisterFields(engine::ComponentTypeBuilder<UIDisconnectTip>& b) {
  b.Field("txtMsg", &UIDisconnectTip::txtMsg);
}

void UIDisconnectTip::ShowMsg(const std::string& msg) {
  // sLastMsg starts empty, so an empty text before the first tip returns here and loads nothing.
  if (msg == sLastMsg) return;
  sLastMsg = msg;
  engine::Transform* anchor = nullptr;
  if (fnModalAnchor) {
    anchor = fnModalAnchor();
  } else if (UIView* view = UIView::Cur()) {
    anchor = view->trAnchorFormModal;
  }
  if (!anchor) return;
  if (!_gocur) {
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIDisconnectTip", anchor)) {
      go->SetActive(true);
      _gocur = go;
    }
  }
  engine::GameObject* go = _gocur.Get();
  if (!go) return;
  if (msg.empty()) {
    go->SetActive(false);
    return;
  }
  go->SetActive(true);
  // Headless, the log is the screen.
  LogMgr::Log(LogMgr::LOG_UI, "tip: " + msg);
  if (UIDisconnectTip* tip = go->GetComponent<UIDisconnectTip>()) tip->ShowMsgOnUI(msg);
}

void UIDisconnectTip::ShowMsgOnUI(std::string_view text) {
  if (widgets::Label* label = txtMsg.Get()) label->SetText(std::string(text));
}

void UIDisconnectTip::OnDestroy() {
  if (_gocur.Get() == gameObject()) _gocur.Reset();
  txtMsg.Reset();
}
