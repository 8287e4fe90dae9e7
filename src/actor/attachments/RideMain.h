#pragma once
// The mount a character rides: builds the mount model of the worn mount item (with the
// suffix of its star row, else from the unsuffixed model's bundle), cross-fades the mount's
// animation for the rider's configured states, mirrors it with the rider's facing and gives
// the point the rider sits on. The rider is held by handle; the configuration record is
// shared, so a reload of "Ride" leaves a built mount as it was. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actor/PlayerBody.h"
#include "actor/attachments/RideConfMgr.h"
#include "actor/attachments/RideModelInfo.h"
#include "item/Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class PlayerBody;
class ModelTagPoint;

class RideMain : public engine::Component {
 public:
  void Init(const ItemPtr& pit, PlayerBody* pl);
  // False without a configuration or model info; a state without a row keeps the animation.
  bool SetState(int nState);
  void SetFace(int f);
  // The rider's seat: the model info's binder, else the mount object itself.
  engine::Transform* GetBackPoint();
  void DoUpdate(float /*time*/) {}
  void TurnToFaceOwner();
  void TriggerSkillStart();
  void PlayTeleportEffect();
  // From the mount's own frame (z forward, x depth) to the world.
  engine::Vector3 TransformPoint(engine::Vector3 vRelativePos);
  engine::Vector3 TransformDir(engine::Vector3 vRelDir) const;
  // The first tag point of that name; the mount object without one.
  engine::Transform* GetTagBone(const std::string& tag);

  // Spawns a public effect at a position and rotation in the current mode; none without a mode.
  static inline std::function<engine::GameObject*(const std::string& sRes, engine::Vector3 pos, engine::Quaternion rot)>
      fnSpawnPubEffectRot;

  // The rider; the mount may outlive it.
  BodyHandle mOwner;
  engine::Handle<engine::GameObject> goModel;
  ItemPtr mItem;
  engine::Handle<RideModelInfo> mModelInfo;
  std::vector<engine::Handle<ModelTagPoint>> arTagBones;
  std::shared_ptr<const RideConf> mConf;
  int mFace = 0;
  engine::Vector3 vOriScale{1, 1, 1};

 private:
  const PlayerBody* _Rider() const;
  void _BuildModel();
  engine::GameObject* _LoadModel(const std::string& sGroup, const std::string& sName);
};
