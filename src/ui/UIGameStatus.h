#pragma once
// The debug status overlay: once a second of real time (slow motion does not slow it) it
// shows the current game mode's debug line. One per scene, made on request under
// "Anchor_Center_Up" from "Prefab/GUI/UIStatus"; nothing happens without that anchor. The
// game mode is reached through fnDebugOut, assigned by the process wiring. Owned by its
// object; main thread.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"

class UIGameStatus : public engine::Component {
 public:
  static inline engine::Handle<UIGameStatus> _inst;
  // The current game mode's debug text; "" when no mode is current or nothing is wired.
  static inline std::function<std::string()> fnDebugOut;

  engine::Handle<widgets::Label> txtFPS;
  float updateInterval = 1;
  float lastInterval = 0;
  float frames = 0;
  std::string sNetworkBrief;

  static UIGameStatus* Cur() { return _inst.Get(); }
  static void MakeSureUIExist();
  static void RegisterFields(engine::ComponentTypeBuilder<UIGameStatus>& b) {
    b.Field("txtFPS", &UIGameStatus::txtFPS).Field("updateInterval", &UIGameStatus::updateInterval);
  }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
