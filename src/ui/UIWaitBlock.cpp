/*
 * Loads one shared wait overlay on first use, then reuses it by switching its object on and off.
 * Showing sets the text and restarts the elapsed time; hiding goes through a delayed coroutine.
 * Update also switches the object off by itself once kSelfHideSeconds have passed.
 */
#include "ui/UIWaitBlock.h"

#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Label.h"
#include "ui/UIFormRes.h"

void UIWaitBlock::RegisterFields(engine::ComponentTypeBuilder<UIWaitBlock>& b) {
  b.Field("txtMsg", &UIWaitBlock::txtMsg)
      .Field("fRot1Speed", &UIWaitBlock::fRot1Speed)
      .Field("fRot2Speed", &UIWaitBlock::fRot2Speed)
      .Field("goEffect", &UIWaitBlock::goEffect)
      .Field("nRenderQueue", &UIWaitBlock::nRenderQueue);
}

void UIWaitBlock::ShowUI(std::string_view msg) {
  // Without an engine or the anchor nothing is loaded, and the next call tries again.
  if (!goUI) {
    engine::Engine* e = engine::Engine::Current();
    engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
    if (anchor) goUI = UIFormRes::LoadUIObject("UIWaitBlock", "Prefab/GUI/UIWaitBlock", anchor->transform());
  }
  engine::GameObject* go = goUI.Get();
  if (!go) return;
  go->SetActive(true);
  // Headless, the log is the screen.
  LogMgr::Log(LogMgr::LOG_UI, "wait: " + std::string(msg));
  if (auto* wb = go->GetComponent<UIWaitBlock>()) {
    if (widgets::Label* l = wb->txtMsg.Get()) l->SetText(std::string(msg));
    wb->fShowEllaps = 0;
  }
}

void UIWaitBlock::HideUI() {
  engine::GameObject* go = goUI.Get();
  if (!go || !go->activeInHierarchy()) return;
  auto* wb = go->GetComponent<UIWaitBlock>();
  if (!wb) {
    go->SetActive(false);
    return;
  }
  // A repeated hide drops the pending one, so the delay counts from the last call.
  wb->StopAllCoroutines();
  wb->StartCoroutine(wb->crHide());
}

engine::Routine UIWaitBlock::crHide() {
  co_await engine::WaitForSeconds(ClientSettings::fWaitBlockDelay);
  gameObject()->SetActive(false);
}

void UIWaitBlock::Update() {
  fShowEllaps += engine().time().deltaTime;
  if (fShowEllaps >= kSelfHideSeconds) gameObject()->SetActive(false);
}

void UIWaitBlock::OnDestroy() {
  // An overlay other than the shared one leaves the handle alone.
  if (goUI.Get() == gameObject()) goUI.Reset();
}
