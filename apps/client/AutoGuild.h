#pragma once
// The unattended run's team and guild step: in its turn on the road, once the role stands in
// the town, it tells the role's guild as the model holds it, then accepts the team invitation
// the hub's notice keeps, as the notice's accept button does, and logs the team the answer
// brought. Without an invitation or an answer within kRoadAnswerSeconds it logs so and goes
// on. Kept across scene loads; main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "AutoRoad.h"
#include "features/social/TeamMgr.h"
#include "platform/engine/Component.h"

class AutoGuild : public engine::Component, public TeamMgr::Listener {
 public:
  void OnTeamUpdate(const std::vector<Def::Team>* tm, int32_t oper) override;
  void OnRoleDataOK() override {}
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void _TellGuild();

  // The listener tells the join's answer only while it is awaited.
  bool bJoining = false, bJoined = false;
};
