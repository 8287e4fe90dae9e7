#pragma once
// An effect of a pet: a one-shot effect stepped by the engine (component mode), following a
// bone of the pet and turned for its facing. Main thread only.
#include <functional>

#include "fx/EfObjOnce.h"
#include "platform/engine/TransformRef.h"

class EfPet : public EfObjOnce {
 public:
  using CBGetDeltaTime = std::function<float()>;
  bool bFollowPos = true;
  bool bFollowFace = true;
  bool bUseMirror = false;
  engine::TransformRef trFollowPos;
  int eFace = 2;
  CBGetDeltaTime mcbGetDeltaTime;
  engine::Vector3 vStartGlobalPos;

  void EffectStart() override;
  static void RegisterFields(engine::ComponentTypeBuilder<EfPet>& b) {
    AddFields(b);
    b.Field("bFollowPos", &EfPet::bFollowPos).Field("bFollowFace", &EfPet::bFollowFace).Field("bUseMirror", &EfPet::bUseMirror);
  }

 protected:
  void Update() override;
  void LateUpdate() override;
  void _RefreshRotation();
};
