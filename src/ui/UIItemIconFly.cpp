/*
 * Animates a queue of cloned icons from this widget to a destination. SpawnPic, called directly or
 * through the message of that name, appends a clone to qNodes; Update ages every node, places and
 * fades it by the curves, then reports and removes the front one when its time is up. All nodes
 * share one duration and stay in spawn order, so the front is the furthest along.
 */
#include "ui/UIItemIconFly.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Sprite.h"
#include "ui/UICloneUtils.h"

void UIItemIconFly::RegisterFields(engine::ComponentTypeBuilder<UIItemIconFly>& b) {
  b.Field("picDup", &UIItemIconFly::picDup)
      .Field("trFlyDest", &UIItemIconFly::trFlyDest)
      .Field("fDuration", &UIItemIconFly::fDuration)
      .Field("goEvent", &UIItemIconFly::goEvent)
      .Field("sEvent", &UIItemIconFly::sEvent)
      .Field("cvPos", &UIItemIconFly::cvPos)
      .Field("cvScale", &UIItemIconFly::cvScale)
      .Field("cvAlpha", &UIItemIconFly::cvAlpha);
}

void UIItemIconFly::Awake() {
  if (widgets::Sprite* s = picDup.Get()) s->gameObject()->SetActive(false);
}

void UIItemIconFly::SpawnPic() {
  widgets::Sprite* src = picDup.Get();
  if (!src) return;
  engine::GameObject* go = UICloneUtils::Clone(src->gameObject(), transform());
  if (!go) return;
  go->transform()->SetLocalPosition({});
  go->transform()->SetLocalScale({1, 1, 1});
  go->SetActive(true);
  qNodes.push_back({go->GetComponent<widgets::Sprite>(), 0});
}

void UIItemIconFly::Update() {
  if (qNodes.empty()) return;
  const float dt = engine().time().deltaTime;
  const engine::Vector3 from = transform()->position();
  engine::GameObject* dest = trFlyDest.Get();
  // Both ends are read every frame, so icons follow a moving widget or target; without a target
  // they stay at the start.
  const engine::Vector3 to = dest ? dest->transform()->position() : from;
  for (FlyNode& n : qNodes) {
    // Capping the time holds f at 1 for icons that have arrived but still wait for their turn to
    // leave. Ageing comes before the null check, so a node whose icon is gone also reaches the
    // front and is removed.
    n.time = std::min(n.time + dt, fDuration);
    const float f = fDuration > 0 ? n.time / fDuration : 1;
    widgets::Sprite* icon = n.icon.Get();
    if (!icon) continue;
    // Clamped so that a curve that overshoots cannot carry the icon past either end.
    const float k = std::clamp(cvPos.Evaluate(f), 0.0f, 1.0f);
    icon->transform()->SetPosition(from + (to - from) * k);
    icon->SetAlpha(cvAlpha.Evaluate(f));
    const float s = cvScale.Evaluate(f);
    icon->transform()->SetLocalScale({s, s, s});
  }
  if (qNodes.front().time >= fDuration) {
    if (engine::GameObject* target = goEvent.Get(); target && !sEvent.empty())
      widgets::SendMessage(target, sEvent, static_cast<engine::Component*>(this));
    if (widgets::Sprite* icon = qNodes.front().icon.Get()) engine().Destroy(icon->gameObject());
    qNodes.pop_front();
  }
}

bool UIItemIconFly::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "SpawnPic") return false;
  SpawnPic();
  return true;
}
