#pragma once
// The unattended run's answer to the award popup: in the town, a popup that has been up for
// a moment is closed by its close action, batch by batch, as a player would touch it away,
// logging "Close UIGainAwards" and how many it closed so far. Kept across scene loads; main
// thread only.
#include "platform/engine/Component.h"

class AutoGains : public engine::Component {
 public:
  // How long a batch stays up before the run closes it.
  static constexpr float kShownSeconds = 0.5f;
  int Closed() const { return nClosed; }

 protected:
  void Update() override;

 private:
  float fShown = 0;
  int nClosed = 0;
};
