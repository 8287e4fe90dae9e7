#pragma once
// The pet that follows a character: a component on the pet's own scene object holding the
// pet's model, its state machine built from the pet's configuration, its effects and its
// follow behaviour. The owner builds it (Init), steps it each logic frame (DoUpdate) and
// destroys it. The owner is held by handle; a gone owner leaves the pet standing. A pet
// without model (missing bundle, a model name too short to name its group) still follows.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actor/PlayerBody.h"
#include "actor/attachments/pet/PetConf.h"
#include "item/Item.h"
#include "item/SkillItem.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class ModelTagPoint;
class PetAI;
class PetEffectMgr;
class PetState;

class PetMain : public engine::Component {
 public:
  static constexpr int PET_STATE_IDLE = 100;
  static constexpr int PET_STATE_POSE = 120;
  static constexpr int PET_STATE_MOVE = 110;

  PetMain();
  ~PetMain() override;

  void Init(const ItemPtr& pit, PlayerBody* pl);
  void DoUpdate(float time);
  // False when no state has that id; the current state goes on.
  bool SetState(int nState);
  void SetFace(int f);
  void TurnToFaceOwner();
  void TriggerSkillStart();
  void PlayTeleportEffect();
  // From the pet's own frame (z forward, x depth) to the world.
  engine::Vector3 TransformPoint(engine::Vector3 vRelativePos) const;
  engine::Vector3 TransformDir(engine::Vector3 vRelDir) const;
  // The first tag point of that name on the model, else the pet object's own transform.
  engine::Transform* GetTagBone(const std::string& tag) const;
  engine::GameObject* SpawnEffect(const std::string& res, const std::string& bone);

  PlayerBody* Owner() const { return mOwner.Get(); }
  engine::Vector3 GetPos() const { return transform()->position(); }
  PetState* CurState() const { return mCurState; }

  // The model's bundle group: the model name from its fourth character on; empty for a name
  // too short to have one.
  static std::string ModelGroup(const std::string& sModel);

  BodyHandle mOwner;
  engine::Handle<engine::GameObject> goModel;
  engine::Handle<engine::Animation> mAnim;
  std::unique_ptr<PetAI> mAI;
  std::shared_ptr<PetItem> mItem;
  std::vector<engine::Handle<ModelTagPoint>> arTagBones;
  std::shared_ptr<const PetConf> mConf;
  int mFace = 0;
  std::unique_ptr<PetEffectMgr> mEffMgr;
  engine::Vector3 vOriScale{1, 1, 1};
  std::vector<std::unique_ptr<PetState>> lstState;

  // The current game mode's public effect at a place and turn (mode layer); unassigned or
  // without a current mode nothing is spawned. Assigned by the process wiring.
  static inline std::function<void(const std::string& sFile, engine::Vector3 pos, engine::Quaternion rot)>
      fnSpawnPubEffectRot;

 private:
  void _BuildModel();
  std::string _Name() const;
  PetState* mCurState = nullptr;
};
