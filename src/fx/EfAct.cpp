/*
 * Places an act effect on its character and keeps it there. Awake settles whether a left facing is
 * shown by mirroring or by turning, and EffectStart sets the first pose and records the world
 * position. After that _EffectUpdate renews the facing if asked, while LateUpdate holds the effect
 * in place or moves it with trFollow.
 */
#include "fx/EfAct.h"

#include "fx/EffectCounts.h"
#include "platform/engine/GameObject.h"

void EfAct::RegisterFields(engine::ComponentTypeBuilder<EfAct>& b) {
  AddFields(b);
  b.Field("bLockPosition", &EfAct::bLockPosition)
      .Field("bLockHeight", &EfAct::bLockHeight)
      .Field("bInteruptByHit", &EfAct::bInteruptByHit)
      .Field("bFollowPlayerFace", &EfAct::bFollowPlayerFace)
      .FieldWith("eMirrorMode",
                 [](EfAct& e, const nlohmann::json& j) {
                   // Anything but an integer becomes -1 and fails the same range test, so 1.0 is
                   // refused just like 3.
                   const int v = j.is_number_integer() ? j.get<int>() : -1;
                   if (v < 0 || v > 2) throw engine::TemplateError("eMirrorMode is 0, 1 or 2");
                   e.eMirrorMode = static_cast<eEfActMirror>(v);
                 })
      .FieldWith("eBoneBindMode", [](EfAct& e, const nlohmann::json& j) {
        const int v = j.is_number_integer() ? j.get<int>() : -1;
        if (v < 0 || v > 1) throw engine::TemplateError("eBoneBindMode is 0 or 1");
        e.eBoneBindMode = static_cast<eEfBindBoneMode>(v);
      });
}

void EfAct::OnDestroy() { EffectCounts::Instance().nDestroyed++; }

void EfAct::Awake() {
  EfObjOnce::Awake();
  // The legacy mode mirrors only when arPS is empty; the other two modes decide by themselves.
  bUseMirror_NotRotation = eMirrorMode == eEfActMirror::use_mirror || (eMirrorMode == eEfActMirror::legacy && arPS.empty());
}

void EfAct::Start() {
  EfObjOnce::Start();
  EffectStart();
}

void EfAct::EffectStart() {
  engine::Transform* follow = trFollow.Get();
  engine::Transform* t = transform();
  if (follow && eBoneBindMode == eEfBindBoneMode::bind_parent) {
    // Parented without keeping its world pose and then zeroed, the effect takes on the pose of the
    // followed point; vOriLocalPos plays no part here.
    t->SetParent(follow, false);
    t->SetLocalPosition(engine::Vector3());
    t->SetLocalScale(engine::Vector3(1, 1, 1));
    t->SetLocalRotation(engine::Quaternion::Identity());
  } else {
    _RefreshRotation();
    t->SetLocalPosition(vOriLocalPos);
  }
  EfObjOnce::EffectStart();
  // Must be read after the placement above, since LateUpdate uses it for both locks.
  vStartGlobalPos = t->position();
}

// Sets rotation and scale together in each branch, so nothing of the previous facing remains.
// Facing 1 is either a z scale of -1 or a half turn about y.
void EfAct::_RefreshRotation() {
  if (bIsPlayingInEditorScene) return;
  engine::Transform* t = transform();
  if (eFace == 1 && bUseMirror_NotRotation) {
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale(engine::Vector3(1, 1, -1));
  } else if (eFace == 1) {
    t->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
    t->SetLocalScale(engine::Vector3(1, 1, 1));
  } else {
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale(engine::Vector3(1, 1, 1));
  }
}

void EfAct::_EffectUpdate(float fDeltaRealTime, float fTimeScale) {
  EfObjOnce::_EffectUpdate(fDeltaRealTime, fTimeScale);
  if (bFollowPlayerFace) _RefreshRotation();
}

void EfAct::LateUpdate() {
  engine::Transform* t = transform();
  // The position lock takes precedence over following.
  if (bLockPosition) {
    t->SetPosition(vStartGlobalPos);
    return;
  }
  engine::Transform* follow = trFollow.Get();
  if (!follow || eBoneBindMode != eEfBindBoneMode::follow_pos) return;
  const engine::Vector3 p = follow->position();
  // With the height locked only x and z follow: a point at (3, 2, 5) and a start height of 0.5
  // give (3, 0.5, 5).
  t->SetPosition(bLockHeight ? engine::Vector3(p.x, vStartGlobalPos.y, p.z) : p);
}

// Works with world angles and keeps the original scale, where _RefreshRotation uses local angles
// and unit scale.
void EfAct::AutoTurnToFace(int nFace) {
  engine::Transform* t = transform();
  if (nFace == 2) {
    t->SetEulerAngles(engine::Vector3(0, 90, 0));
    t->SetLocalScale(vOriScale);
  } else if (nFace == 1 && bUseMirror_NotRotation) {
    t->SetEulerAngles(engine::Vector3(0, 90, 0));
    t->SetLocalScale(engine::Vector3(vOriScale.x, vOriScale.y, -vOriScale.z));
  } else if (nFace == 1) {
    t->SetEulerAngles(engine::Vector3(0, -90, 0));
    t->SetLocalScale(vOriScale);
  }
}
