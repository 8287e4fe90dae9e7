/*
 * Keeps one shared tip object and runs its timed show and hide as a coroutine. Awake and OnDestroy
 * keep the static handle in step with the live object; ShowTip loads one under the anchor when the
 * handle is empty and does nothing if that fails.
 */
#include "ui/UISideTip.h"

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Animator.h"
#include "ui/UIFormRes.h"
#include "ui/UIObjRenderQueueAssign.h"
#include "ui/UISmallWidgets.h"

void UISideTip::RegisterFields(engine::ComponentTypeBuilder<UISideTip>& b) {
  b.Field("txtwMsg", &UISideTip::txtwMsg).Field("rqaRole", &UISideTip::rqaRole).Field("antPanel", &UISideTip::antPanel);
}

void UISideTip::Awake() { sInst = this; }

void UISideTip::OnDestroy() {
  // Another instance may have registered since, so only the registered one clears the handle.
  if (sInst.Get() == this) sInst.Reset();
}

void UISideTip::ShowTip(std::string_view msg) {
  if (!sInst) {
    engine::Engine* e = engine::Engine::Current();
    engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
    engine::GameObject* go = anchor ? UIFormRes::LoadUIObject("UISideTip", "Prefab/GUI/UISideTip", anchor->transform()) : nullptr;
    // Awake may already have registered the new object during loading; this lookup covers the case
    // where it has not.
    if (go && !sInst) sInst = go->GetComponent<UISideTip>();
  }
  UISideTip* t = sInst.Get();
  if (!t) return;
  t->gameObject()->SetActive(true);
  // A run still waiting from the previous tip would otherwise hide the object in the middle of the
  // new one.
  t->StopAllCoroutines();
  t->StartCoroutine(t->crShowTip(std::string(msg)));
}

void UISideTip::HideUI() {
  if (UISideTip* t = sInst.Get()) t->gameObject()->SetActive(false);
}

engine::Routine UISideTip::crShowTip(std::string msg) {
  if (widgets::Animator* a = antPanel.Get()) a->Play("Show", 0, 0);
  if (UILabelTypeWriter* tw = txtwMsg.Get()) tw->ShowText(msg);
  // Headless, the log is the screen.
  LogMgr::Log(LogMgr::LOG_UI, "tip: " + msg);
  co_await engine::WaitForSeconds(3);
  if (widgets::Animator* a = antPanel.Get()) a->Play("Hide", 0, 0);
  co_await engine::WaitForSeconds(0.3f);
  gameObject()->SetActive(false);
}
