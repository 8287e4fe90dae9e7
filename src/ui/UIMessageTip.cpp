/*
 * A show fills and activates the shared tip object; closing it by the "OnClose" message saves the
 * toggle's state and only deactivates the object, so the next show can use it again.
 */
#include "ui/UIMessageTip.h"

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIFormRes.h"

void UIMessageTip::RegisterFields(engine::ComponentTypeBuilder<UIMessageTip>& b) {
  b.Field("tgNotify", &UIMessageTip::tgNotify).Field("txtContent", &UIMessageTip::txtContent).Field("txtTitle", &UIMessageTip::txtTitle);
}

void UIMessageTip::ShowMessageTip(std::string_view tip, std::string_view prefs) {
  // The handle is empty before the first show and again after the object's destruction; both cases
  // look up the anchor and load the object anew.
  if (!mInstance) {
    engine::Engine* e = engine::Engine::Current();
    engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
    engine::GameObject* go = anchor ? UIFormRes::LoadUIObjectFromBundle("", "UIMessageTip", anchor->transform()) : nullptr;
    if (go) mInstance = go->GetComponent<UIMessageTip>();
  }
  UIMessageTip* t = mInstance.Get();
  if (!t) return;
  t->gameObject()->SetActive(true);
  if (widgets::Toggle* tg = t->tgNotify.Get()) tg->Set(false, true);
  if (widgets::Label* l = t->txtContent.Get()) l->SetText(std::string(tip));
  // Kept until the close, because OnClose is given no key of its own.
  t->mPrefsTip = std::string(prefs);
  // Headless, the log is the screen.
  LogMgr::Log(LogMgr::LOG_UI, "tip: " + std::string(tip));
}

void UIMessageTip::OnClose() {
  if (widgets::Toggle* tg = tgNotify.Get()) engine().prefs().SetInt(mPrefsTip, tg->value() ? 1 : 0);
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void UIMessageTip::OnDestroy() {
  // Only the instance the handle points to clears it, so the end of another one leaves the current
  // tip reachable.
  if (mInstance.Get() == this) mInstance.Reset();
}

bool UIMessageTip::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}
