#pragma once
// The unattended run's rank step: in its turn on the road, it asks for the world-boss top
// list and the role's own ranks as the damage board does, logs the list and the own rank when
// they arrive, then opens the first other player of the list as a tap on its entry would (its
// role record asked for) and logs the record. An answer that does not come within
// kRoadAnswerSeconds gives the step up. Kept across scene loads; main thread only.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "actor/RoleRequestMgr.h"
#include "features/quest/RankListMgr.h"
#include "platform/engine/Component.h"

class AutoRank : public engine::Component, public RankListMgr::Listener, public RoleRequestMgr::Listener {
 public:
  static constexpr int32_t kListType = RankListMgr::RANK_TOP + 8;  // top of the world-boss damage
  static constexpr int32_t kOwnType = 8;

  void OnSelfRankUpdate() override;
  void OnRankUpdate(int32_t type) override;
  void OnRecvRole(const Def::Role& role) override;
  // At once: the board's requests need no town form.
  bool Ready() const { return true; }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Asks for the record of the list's first other player; whether it did.
  bool _OpenEntry();

  // The listeners tell the answers only while they are awaited.
  enum class Awaiting { none, lists, role };
  Awaiting mAwait = Awaiting::none;
  bool bList = false;
  bool bOwn = false;
  bool bRole = false;
  int64_t nRoleAsked = 0;  // the player whose record was asked for
};
