#pragma once
// A group of hub widgets that slides between its folded and unfolded places on each click of
// its button, in moveDuration seconds of game time with a smoothstep ease. A click during a
// slide stops it and starts the reverse slide from the far end. Template type
// "UILobbyExpandTop"; owned by its object; main thread.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"

class UILobbyExpandTop : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> groupToMove;
  bool isExpanded = false;
  engine::Vector3 originalPosition, newPosition;
  engine::RoutineHandle moveCoroutine;
  float moveDuration = 0.5f;

  void OnBtnExpandClick();
  engine::Routine MoveToTargetPosition(engine::Vector3 targetPosition);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbyExpandTop>& b);
};
