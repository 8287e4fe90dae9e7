#pragma once
// A scripted account: once the role stands in the town, runs a Lua file once in the script
// sandbox (what it can reach is what the client publishes to its scripts), and logs whether it
// ran. Kept across scene loads; main thread only.
#include <string>

#include "platform/engine/Component.h"

class AutoScript : public engine::Component {
 public:
  static constexpr float kTownSeconds = 1.0f;  // town time before the script runs
  std::string sPath;
  bool IsDone() const { return bDone; }

 protected:
  void Update() override;

 private:
  float mTime = 0;
  bool bDone = false;
};
