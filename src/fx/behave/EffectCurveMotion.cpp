/*
 * Animates a transform's local position, rotation or scale from curves read out of the template.
 * In each component Start stores the starting pose in vOri, and Update advances fCurTime and
 * writes the pose anew from vOri and the curves. Since the current pose is never read back,
 * offsets do not pile up from frame to frame.
 */
#include "fx/behave/EffectCurveMotion.h"

#include "fx/EfCurveField.h"
#include "platform/engine/Engine.h"

namespace {
template <class T>
void EffectCurveFieldOf(engine::ComponentTypeBuilder<T>& b, const char* name, engine::AnimationCurve T::*m) {
  b.FieldWith(name, [m](T& c, const nlohmann::json& j) { c.*m = efcurve::Read(j); });
}
}  // namespace

void EffectMove::RegisterFields(engine::ComponentTypeBuilder<EffectMove>& b) {
  EffectCurveFieldOf(b, "cvX", &EffectMove::cvX);
  EffectCurveFieldOf(b, "cvY", &EffectMove::cvY);
  EffectCurveFieldOf(b, "cvZ", &EffectMove::cvZ);
}

void EffectMove::Update() {
  fCurTime += engine().time().deltaTime;
  // The offset is added to the start position: a start x of 2 with cvX at 0.5 gives 2.5.
  transform()->SetLocalPosition(vOri + engine::Vector3(cvX.Evaluate(fCurTime), cvY.Evaluate(fCurTime),
                                                       cvZ.Evaluate(fCurTime)));
}

void EffectRotate::RegisterFields(engine::ComponentTypeBuilder<EffectRotate>& b) {
  b.Field("bAxisX", &EffectRotate::bAxisX).Field("bAxisY", &EffectRotate::bAxisY).Field("bAxisZ", &EffectRotate::bAxisZ);
  EffectCurveFieldOf(b, "cvRotAngle", &EffectRotate::cvRotAngle);
}

void EffectRotate::Update() {
  // Without keys the clock stands still and the rotation is left untouched.
  if (cvRotAngle.length() == 0) return;
  fCurTime += engine().time().deltaTime;
  const float a = cvRotAngle.Evaluate(fCurTime);
  engine::Vector3 e = vOri;
  if (bAxisX) e.x += a;
  if (bAxisY) e.y += a;
  if (bAxisZ) e.z += a;
  transform()->SetLocalEulerAngles(e);
}

void EffectScale::RegisterFields(engine::ComponentTypeBuilder<EffectScale>& b) {
  EffectCurveFieldOf(b, "cvScaleX", &EffectScale::cvScaleX);
  EffectCurveFieldOf(b, "cvScaleY", &EffectScale::cvScaleY);
  EffectCurveFieldOf(b, "cvScaleZ", &EffectScale::cvScaleZ);
}

void EffectScale::Update() {
  fCurTime += engine().time().deltaTime;
  // A curve value replaces the start scale and does not multiply it: start 2 with curve value 0.5
  // gives 0.5.
  auto axis = [this](const engine::AnimationCurve& c, float ori) { return c.length() > 0 ? c.Evaluate(fCurTime) : ori; };
  transform()->SetLocalScale(engine::Vector3(axis(cvScaleX, vOri.x), axis(cvScaleY, vOri.y), axis(cvScaleZ, vOri.z)));
}
