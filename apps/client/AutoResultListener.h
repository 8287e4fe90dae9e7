#pragma once
// The base of the unattended players that hear fight results: they listen from Start to
// OnDestroy. Main thread only.
#include "lobby/PassLevelNotifier.h"
#include "platform/engine/Component.h"

class AutoResultListener : public engine::Component, public PassLevelNotifier::Listener {
 protected:
  void Start() override;
  void OnDestroy() override;
};
