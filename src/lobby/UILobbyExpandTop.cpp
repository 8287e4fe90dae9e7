/*
 * Moves a group between two positions with a coroutine. The click message flips isExpanded, stops
 * the slide in progress and starts another. The routine reads isExpanded to choose its starting
 * point, so the flag has to be flipped before the routine starts.
 */
#include "lobby/UILobbyExpandTop.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

void UILobbyExpandTop::OnBtnExpandClick() {
  isExpanded = !isExpanded;
  StopCoroutine(moveCoroutine);
  moveCoroutine = StartCoroutine(MoveToTargetPosition(isExpanded ? newPosition : originalPosition));
}

engine::Routine UILobbyExpandTop::MoveToTargetPosition(engine::Vector3 targetPosition) {
  const double start = engine().time().time;
  // The slide starts at the far end, not where an interrupted slide left the group.
  const engine::Vector3 from = isExpanded ? originalPosition : newPosition;
  float journey = 0;
  while (journey < 1) {
    const float t = std::clamp(static_cast<float>((engine().time().time - start) / moveDuration), 0.0f, 1.0f);
    // Smoothstep: t = 0.25 gives 0.0625 * 2.5 = 0.156 and t = 0.5 gives 0.5. It reaches 1 when t
    // does, which ends the loop.
    journey = t * t * (3 - 2 * t);
    // The handle is read anew after each suspension, since the group may be gone by the next
    // frame.
    if (engine::GameObject* g = groupToMove.Get()) g->transform()->SetLocalPosition(engine::Vector3::Lerp(from, targetPosition, journey));
    co_await engine::NextFrame();
  }
  if (engine::GameObject* g = groupToMove.Get()) g->transform()->SetLocalPosition(targetPosition);
}

bool UILobbyExpandTop::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnBtnExpandClick") return false;
  OnBtnExpandClick();
  return true;
}

void UILobbyExpandTop::RegisterFields(engine::ComponentTypeBuilder<UILobbyExpandTop>& b) {
  b.Field("groupToMove", &UILobbyExpandTop::groupToMove)
      .Field("originalPosition", &UILobbyExpandTop::originalPosition)
      .Field("newPosition", &UILobbyExpandTop::newPosition)
      .Field("moveDuration", &UILobbyExpandTop::moveDuration);
}
