#pragma once
// The story camera: moves its camera place sideways to a look point, follows an object, or
// settles distance and height, damped and speed-limited per frame. Stepped by the story
// player after the scene's own camera controller; an enabled story camera's place outranks
// the scene's place. Template type "StoryCamDirector". Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "scene/CamPlace.h"

class StoryCamDirector : public engine::Component {
 public:
  enum class eStatus : int { stop = 0, move_approach = 1, follow = 2 };

  CamPlace* mCamPlace = nullptr;
  eStatus mStatus = eStatus::stop;
  float fLookXDest = 0;
  float fLookYDeltaDest = 0;
  float fLookDistDest = 0;
  engine::Transform* trFollow = nullptr;
  float fFollowOffsetX = 0;
  float fMoveDamping = 1;
  float fMoveMaxSpeed = 5;
  float fDistMaxSpeed = 4;
  engine::Vector3 vOriCamLookLocalPos;
  engine::Vector3 vOriCamDeltaPosNormalized;
  float fOriLookDist = 0;
  float fCurLookDist = 0;
  float fCurLookYDelta = 0;

  void MoveToPoint(float x, float y);
  void StartFollow(engine::Transform* tr, float fOffX, float fOffY);
  void Stop();
  void SetDistance(float d);
  void MoveImmediate();
  // One camera step with the frame time; only while enabled.
  void OnLateUpdate();
  // The step with an explicit frame time (OnLateUpdate passes the engine's).
  void _Step(float dt, bool bArrive = true);

  static void RegisterFields(engine::ComponentTypeBuilder<StoryCamDirector>& b) {
    b.Field("mCamPlace", &StoryCamDirector::mCamPlace)
        .Field("fMoveDamping", &StoryCamDirector::fMoveDamping)
        .Field("fMoveMaxSpeed", &StoryCamDirector::fMoveMaxSpeed)
        .Field("fDistMaxSpeed", &StoryCamDirector::fDistMaxSpeed);
  }

 protected:
  void Awake() override;

 private:
  engine::Vector3 _TargetLookPoint(float X) const;
  float _TargetX() const;
};
