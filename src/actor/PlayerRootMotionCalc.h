#pragma once
// Root motion of acts: the curve configuration on an animation set (PlayerRootMotionConf),
// the per-act curve map built from it and the calculator on a character. Seam until root
// motion lands: the configuration is carried and the calculator keeps what the model hands
// it; no curve moves anyone. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Component.h"

class PlayerMain;
namespace engine {
class Transform;
}

// On an animation set asset: the acts that carry root-motion curves.
class PlayerRootMotionConf : public engine::Component {
 public:
  std::vector<std::string> arAct;
  static void RegisterFields(engine::ComponentTypeBuilder<PlayerRootMotionConf>& b) {
    b.Field("arAct", &PlayerRootMotionConf::arAct);
  }
};

// Curves by act name, built from an animation set's configuration.
class PlayerRootMotionCurveMapForAct {
 public:
  explicit PlayerRootMotionCurveMapForAct(const PlayerRootMotionConf* conf);
  std::vector<std::string> arAct;
};

class PlayerRootMotionCalc : public engine::Component {
 public:
  void SetCurveCluster(const std::string* cluster) { mCurCluster = cluster; }
  const std::string* mCurCluster = nullptr;
  std::shared_ptr<PlayerRootMotionCurveMapForAct> mCurveMap;
  PlayerMain* mPlayer = nullptr;
  engine::Transform* trSkeleton = nullptr;
  bool bApplyMotion = false;
};
