#pragma once
// The debug status overlay: once a second of real time (slow motion does not slow it) it
// shows the current game mode's debug line. One per scene, made on request under
// "Anchor_Center_Up" from "Prefab/GUI/UIStatus"; nothing happens without that anchor. The
// game mode is reached through fnDebugOut, assigned by the process wiring. Owned by its
// object; main thread.
#include <functional>
#include <string>
#include <string_view>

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
  // What the battle synchronisation did lately ("-Sinput" per input sent, "-PRinput" per
  // queued input applied). Nothing shows or clears it, so only its last kNetworkBriefMax
  // characters are kept: a long fight must not grow it without end.
  std::string sNetworkBrief;
  static constexpr size_t kNetworkBriefMax = 512;
  // Appends to the current overlay's brief; nothing without an overlay.
  static void AppendNetworkBrief(std::string_view s);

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
