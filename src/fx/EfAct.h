#pragma once
// An act effect of a character: a one-shot effect stepped only by its owner
// (PlayerEffectMgr) on the character's act time, following a tag point of the model or
// parented to it, optionally locked in place or in height, and mirrored for the facing.
// Main thread only.
#include "fx/EfObjOnce.h"
#include "platform/engine/TransformRef.h"

enum class eEfActMirror { legacy = 0, use_mirror = 1, use_rotation = 2 };
enum class eEfBindBoneMode { follow_pos = 0, bind_parent = 1 };

class EfAct : public EfObjOnce {
 public:
  bool bLockPosition = false;
  bool bLockHeight = false;
  bool bInteruptByHit = false;
  bool bFollowPlayerFace = false;
  eEfActMirror eMirrorMode = eEfActMirror::legacy;
  eEfBindBoneMode eBoneBindMode = eEfBindBoneMode::follow_pos;
  engine::TransformRef trFollow;
  int eFace = 2;
  engine::Vector3 vOriLocalPos;
  engine::Vector3 vStartGlobalPos;
  bool bUseMirror_NotRotation = false;

  void EffectStart() override;
  // Turns the effect in the world for a facing (right 2, left 1); other values change nothing.
  void AutoTurnToFace(int nFace);

  static void RegisterFields(engine::ComponentTypeBuilder<EfAct>& b);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override {}
  void LateUpdate() override;
  void OnDestroy() override;
  void _EffectUpdate(float fDeltaRealTime, float fTimeScale) override;
  void _RefreshRotation();
};
