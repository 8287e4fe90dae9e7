#pragma once
// The unattended run's escort lobby step: in its turn on the road, once the role stands in
// the town with no form up, it enters the escort lobby from the hub (the section counter and
// scene 991004), watches a cart walk on with the server time, reads the lobby hub's status and
// band, opens the robbery form from a tapped cart and the escort choice, and goes back to the
// town. Each step is logged; a step not answered within kStepSeconds is given up and the player
// still ends. Kept across scene loads; main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoEscortLobby : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;
  // A cart counts as seen crossing once it has walked this far.
  static constexpr float kCrossed = 1.5f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, entering, watching, hub, leaving, done };
  void _Next(Stage s);
  void _Done(const std::string& why);
  bool _Watch();
  void _UseHub();

  Stage mStage = Stage::wait;
  float mTime = 0;
  std::map<int64_t, float> mapFirstX;  // each cart's x when first seen
};
