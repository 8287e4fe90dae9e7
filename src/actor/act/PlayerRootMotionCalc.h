#pragma once
// Root motion of acts: per-clip curves authored on an animation set (PlayerRootMotionConf),
// the per-group map built from them, the calculator on a character that turns the clip's
// root displacement into moves through the state machine, and a converter that does the same
// for a child node named "motion". A step allocates nothing. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"

class PlayerBody;
namespace engine {
class Transform;
}

// One clip's curves by time in seconds; m* the root displacement, s* the skeleton position.
struct PlayerRootMotionCurveClust {
  std::string name;
  engine::AnimationCurve cvMX, cvMY, cvMZ;
  engine::AnimationCurve cvSX, cvSY, cvSZ;
  float fMaxTime = 0;
  bool bLoop = false;
  // Template form: {"name", "cvMX".."cvSZ": [[time, value, inTangent, outTangent], ...],
  // "fMaxTime", "bLoop"}; a malformed key or curve is left empty.
  static PlayerRootMotionCurveClust FromJson(const nlohmann::json& j);
  // The curve time of an animation frame; a looping cluster wraps into 0..fMaxTime.
  float TimeOfFrame(float fFrame) const;
};

namespace engine::fields {
template <>
inline std::vector<PlayerRootMotionCurveClust> Read<std::vector<PlayerRootMotionCurveClust>>(const nlohmann::json& j,
                                                                                            const ObjectLookup&) {
  std::vector<PlayerRootMotionCurveClust> out;
  if (j.is_array())
    for (const auto& e : j) out.push_back(PlayerRootMotionCurveClust::FromJson(e));
  return out;
}
}  // namespace engine::fields

// On an animation set asset: the curves of the act group's clips.
class PlayerRootMotionConf : public engine::Component {
 public:
  int nGroupIdx = 0;
  std::vector<PlayerRootMotionCurveClust> arMotionCurves;
  static void RegisterFields(engine::ComponentTypeBuilder<PlayerRootMotionConf>& b) {
    b.Field("nGroupIdx", &PlayerRootMotionConf::nGroupIdx).Field("arMotionCurves", &PlayerRootMotionConf::arMotionCurves);
  }
};

// Curves by clip name of one act group.
class PlayerRootMotionCurveMapForAct {
 public:
  PlayerRootMotionCurveMapForAct() = default;
  explicit PlayerRootMotionCurveMapForAct(const PlayerRootMotionConf* conf) { Load(conf); }
  // Nothing without a conf; of two clusters with one name the first is kept.
  void Load(const PlayerRootMotionConf* conf);
  const PlayerRootMotionCurveClust* Find(const std::string& name) const;

  int nGroupIdx = 0;
  std::map<std::string, PlayerRootMotionCurveClust, std::less<>> mapCurve;
};

class PlayerRootMotionConfMgr {
 public:
  PlayerRootMotionConfMgr() = default;
};

class PlayerRootMotionCalc : public engine::Component {
 public:
  void Init(PlayerBody* playermain, engine::Transform* trSkel_, std::shared_ptr<PlayerRootMotionCurveMapForAct> motionconf);
  // One step with the animation the act timeline shows now.
  void UpdateFrame(const std::string& name, float frame);
  // The next step treats the animation as new, so it re-anchors without moving.
  void OnAnmReset();

  std::shared_ptr<PlayerRootMotionCurveMapForAct> mConfForAct;
  PlayerBody* mPlayer = nullptr;
  engine::Transform* trSkel = nullptr;
  bool bApplyMotion = true;
  std::string sAnmName;
  float fAnmFrame = 0;
  engine::Vector3 vOldMotionPos;
  const PlayerRootMotionCurveClust* mCurCurveClust = nullptr;
};

// Moves its character by the frame-to-frame displacement of a child named "motion".
class PlayerRootMotionConv : public engine::Component {
 public:
  void Init(PlayerBody* playermain);
  void OnStartAnimation();
  void OnUpdate();
  // After each frame: re-centres the source, moving the model node by what it took.
  void OnAfterFrame();

  engine::Transform* m_trMotionSrc = nullptr;
  PlayerBody* m_Player = nullptr;
  engine::Transform* m_trModel = nullptr;
  bool m_bApplyMotion = true;
  bool m_bNeedResetOldPos = false;
  engine::Vector3 m_vOldLocalPos;
  engine::Vector3 m_vDeltaLocalPos;
};
