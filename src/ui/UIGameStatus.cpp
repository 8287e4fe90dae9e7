/*
 * Creates the overlay on request, refreshes its text on a real-time clock and collects a bounded
 * tail of network notes. The pieces meet in _inst: MakeSureUIExist fills it, AppendNetworkBrief
 * writes through it and OnDestroy releases it.
 */
#include "ui/UIGameStatus.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/UIFormRes.h"

void UIGameStatus::MakeSureUIExist() {
  if (_inst) return;
  engine::Engine* e = engine::Engine::Current();
  engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
  if (!anchor) return;
  if (engine::GameObject* go = UIFormRes::LoadUIObject("UIStatus", "Prefab/GUI/UIStatus", anchor->transform()))
    _inst = go->GetComponent<UIGameStatus>();
}

void UIGameStatus::Awake() { lastInterval = static_cast<float>(engine().time().realtimeSinceStartup); }

void UIGameStatus::Update() {
  frames += 1;
  float now = static_cast<float>(engine().time().realtimeSinceStartup);
  if (now <= lastInterval + updateInterval) return;
  if (widgets::Label* l = txtFPS.Get()) l->SetText(fnDebugOut ? fnDebugOut() : std::string());
  frames = 0;
  lastInterval = now;
}

void UIGameStatus::OnDestroy() {
  // Only the registered overlay clears _inst, so destroying another copy leaves the current one
  // reachable.
  if (_inst.Get() == this) _inst.Reset();
}

void UIGameStatus::AppendNetworkBrief(std::string_view s) {
  UIGameStatus* st = Cur();
  if (!st) return;
  st->sNetworkBrief += s;
  // Cutting from the front keeps the newest text: at 520 characters the first 8 go.
  if (st->sNetworkBrief.size() > kNetworkBriefMax)
    st->sNetworkBrief.erase(0, st->sNetworkBrief.size() - kNetworkBriefMax);
}
