#pragma once
// The visible model of a character component: instantiates the model template of the
// class or NPC under the character object, fills its legacy animation component from the
// character's animation sets, hands root motion its curves, sizes the character controller
// from the model information and finds tag points and bones. Owned by its PlayerMain (one
// per component); the model object is owned here and destroyed by Destroy. A missing
// resource leaves the character without model or clips; nothing is logged here (the
// resource manager logs). Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class PlayerMain;
class Player;
class PlayerRootMotionCalc;

// On a model's root: sizes and key transforms of the model.
class PlayerModelInfo : public engine::Component {
 public:
  engine::Transform* trMotionRoot = nullptr;
  engine::Transform* trSkeletonRoot = nullptr;
  engine::Transform* trHitEffect = nullptr;
  engine::Animation* anmMain = nullptr;
  float fRoleHeight = 2.0f;
  float fRoleRadius = 0.3f;

  static void RegisterFields(engine::ComponentTypeBuilder<PlayerModelInfo>& b) {
    b.Field("trMotionRoot", &PlayerModelInfo::trMotionRoot)
        .Field("trSkeletonRoot", &PlayerModelInfo::trSkeletonRoot)
        .Field("trHitEffect", &PlayerModelInfo::trHitEffect)
        .Field("anmMain", &PlayerModelInfo::anmMain)
        .Field("fRoleHeight", &PlayerModelInfo::fRoleHeight)
        .Field("fRoleRadius", &PlayerModelInfo::fRoleRadius);
  }

 protected:
  // Defaults: motion root "motion", hit-effect point "Bip01 Spine1", else "Bip01".
  void OnEnable() override;
};

// A named attachment point; an unnamed point under "Bip01 <name>" answers to <name>.
class ModelTagPoint : public engine::Component {
 public:
  std::string sName;
  static void RegisterFields(engine::ComponentTypeBuilder<ModelTagPoint>& b) {
    b.Field("sName", &ModelTagPoint::sName);
  }

 protected:
  void Awake() override;
};

class PlayerModel {
 public:
  explicit PlayerModel(PlayerMain* owner);
  ~PlayerModel();
  PlayerModel(const PlayerModel&) = delete;
  PlayerModel& operator=(const PlayerModel&) = delete;

  // False when the model resource is missing or is not an object template.
  bool BuildPlayerModel(const std::string& sGroup, const std::string& sModelName, bool bIsNPC, Player* player);
  // Adds the clips of the character's animation sets once; with fight clips in battle.
  void BuildPlayerAnimation(bool bIncludeFight);
  void ReInitComponents();
  // The character's build is complete: settles the hit-effect point, re-binds effect parts.
  void OnStart();
  engine::Transform* GetTagPointByName(const std::string& sName) const;
  engine::Transform* FindBone(const std::string& sName) const;
  // 2: loaded scale; 1: mirrored on the model's local z; anything else: nothing.
  void OnFaceChange(int eFace);
  void Hide();
  void Show();
  void Destroy();

  // Helpers for the component's visual step.
  bool HasAnimation() const;
  void PlayAnimation(const std::string& sName);
  void CrossFadeAnimation(const std::string& sName, float fFade);
  // Holds the state still (speed 0) at act frame ÷ the clip's frame rate.
  void SetAnimationFrame(const std::string& sName, float fFrame);

  // Collects the effect parts bound to bones in a model; the effects layer assigns it.
  static inline std::function<std::vector<engine::Component*>(engine::GameObject* model)> fnCollectEfBind;
  // Re-binds one effect part to the owner's effect root; the effects layer assigns it.
  static inline std::function<void(PlayerMain* owner, engine::Component* efBind)> fnRebindEfBind;
  // The animation set of a non-player character; the NPC layer assigns it. Unassigned: an
  // NPC gets no clips.
  static inline std::function<int32_t(Player* npc)> fnNPCAnmIdx;

  PlayerMain* plOwner;
  engine::Handle<engine::GameObject> goModel;
  engine::Animation* m_Animation = nullptr;
  PlayerRootMotionCalc* mRootMotion = nullptr;
  engine::Transform* m_HitEffectBind = nullptr;
  std::vector<ModelTagPoint*> arModelTagPt;
  std::vector<engine::Handle<engine::Component>> arEfBind;  // kept from the build to the start
  float fHeight = 0.0f;
  float fRaduis = 0.0f;
  engine::Vector3 vOriScale{1, 1, 1};

 private:
  bool mTagPtCollected = false;  // arModelTagPt is collected once per model part
  PlayerModelInfo* Info() const;
  void AddClipsFrom(engine::GameObject* anmObj);
  void SetUpRootMotion(engine::GameObject* anmObj, engine::Transform* skeleton);
};
