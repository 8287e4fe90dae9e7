#pragma once
// The unattended run's rank step: in its turn on the road, it asks for the world-boss top
// list and the role's own ranks as the damage board does, logs the list and the own rank when
// they arrive, then opens the first other player of the list as a tap on its entry would (its
// role record asked for) and logs the record. An answer that never comes is given up after
// kRoadAnswerSeconds. Kept across scene loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "actor/RoleRequestMgr.h"
#include "features/quest/RankListMgr.h"
#include "platform/engine/Component.h"

class AutoRank : public engine::Component, public RoadTurn, public RankListMgr::Listener, public RoleRequestMgr::Listener {
 public:
  static constexpr int32_t kListType = RankListMgr::RANK_TOP + 8;  // top of the world-boss damage
  static constexpr int32_t kOwnType = 8;

  void OnSelfRankUpdate() override;
  void OnRankUpdate(int32_t type) override;
  void OnRecvRole(const Def::Role& role) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, asked, role, done };
  void _ListsShown();

  Stage mStage = Stage::wait;
  float mTime = 0;
  bool bList = false;
  bool bOwn = false;
  int64_t nRoleAsked = 0;  // the player whose record was asked for
};
