#pragma once
// The unattended run's team and guild step: in its turn on the road, once the role stands in
// the town, it tells the role's guild as the model holds it, then accepts the team invitation
// the hub's notice keeps, as the notice's accept button does, and logs the team the answer
// brought. Without an invitation, or without an answer, it gives up after kWaitSeconds. Kept
// across scene loads; main thread only.
#include <cstdint>
#include <vector>

#include "AutoRoad.h"
#include "features/social/TeamMgr.h"
#include "platform/engine/Component.h"

class AutoGuild : public engine::Component, public RoadTurn, public TeamMgr::Listener {
 public:
  static constexpr float kWaitSeconds = 5.0f;

  void OnTeamUpdate(const std::vector<Def::Team>* tm, int32_t oper) override;
  void OnRoleDataOK() override {}
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, invitation, joining, done };
  void _TellGuild();

  Stage mStage = Stage::wait;
  float mTime = 0;
};
