/*
 * Turns the fTime of each timing part into a transform, a texture cell or a child's visibility.
 * The result is worked out from the current time, not from the size of the step, so TimeForward
 * and a jump by TimeAssign share one path. Values come from templates, so the texture sheet code
 * guards its divisions and conversions against odd input.
 */
#include "fx/EfSubTiming.h"

#include <algorithm>
#include <cmath>

#include "fx/EfCurveField.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

void EfAnim::RegisterFields(engine::ComponentTypeBuilder<EfAnim>& b) {
  auto curve = [&b](const char* name, engine::AnimationCurve EfAnim::*m) {
    // The setter copies the member pointer because it can run after RegisterFields has returned.
    b.FieldWith(name, [m](EfAnim& a, const nlohmann::json& j) { a.*m = efcurve::Read(j); });
  };
  curve("cvX", &EfAnim::cvX);
  curve("cvY", &EfAnim::cvY);
  curve("cvZ", &EfAnim::cvZ);
  curve("cvRX", &EfAnim::cvRX);
  curve("cvRY", &EfAnim::cvRY);
  curve("cvRZ", &EfAnim::cvRZ);
  curve("cvScale", &EfAnim::cvScale);
}

// Writes local position, rotation and scale outright, so changes made to them elsewhere last until
// the next step. One curve scales the three axes alike.
void EfAnim::_Apply() {
  const float t = fTime;
  engine::Transform* tr = transform();
  tr->SetLocalPosition(engine::Vector3(cvX.Evaluate(t), cvY.Evaluate(t), cvZ.Evaluate(t)));
  tr->SetLocalEulerAngles(engine::Vector3(cvRX.Evaluate(t), cvRY.Evaluate(t), cvRZ.Evaluate(t)));
  const float s = cvScale.Evaluate(t);
  tr->SetLocalScale(engine::Vector3(s, s, s));
}

void EfTextureFrameAnimation::RegisterFields(engine::ComponentTypeBuilder<EfTextureFrameAnimation>& b) {
  b.Field("nTextureSplitX", &EfTextureFrameAnimation::nTextureSplitX)
      .Field("nTextureSplitY", &EfTextureFrameAnimation::nTextureSplitY)
      .Field("bManualCtrl", &EfTextureFrameAnimation::bManualCtrl)
      .Field("fSecPerFrame", &EfTextureFrameAnimation::fSecPerFrame)
      .Field("fDelaySec", &EfTextureFrameAnimation::fDelaySec)
      .Field("bLoop", &EfTextureFrameAnimation::bLoop)
      .Field("nFrameManual", &EfTextureFrameAnimation::nFrameManual)
      .FieldWith("cvFrameByTime",
                 [](EfTextureFrameAnimation& a, const nlohmann::json& j) { a.cvFrameByTime = efcurve::Read(j); });
}

void EfTextureFrameAnimation::Awake() {
  mRend = gameObject()->GetComponent<engine::Renderer>();
  fTime = 0;
  _UpdateMtrl();
}

namespace {

// floor(x) as a frame number, kept inside [-1, limit] so that a wild curve or manual frame
// from a template never overflows the conversion.
int FloorFrame(float x, int limit) {
  // Written as negated comparisons so that NaN lands here and gives the limit. With limit 8, 3.7
  // gives 3, 9 gives 8 and -0.5 gives -1.
  if (!(x < static_cast<float>(limit))) return limit;
  if (!(x > -1.0f)) return -1;
  return static_cast<int>(std::floor(x));
}

}  // namespace

void EfTextureFrameAnimation::_UpdateMtrl() {
  engine::Renderer* rend = mRend.Get();
  if (!rend || fUpdateTimeScale <= 0) return;
  // A sheet without cells, or of more cells than a frame number holds, has nothing to show.
  constexpr int kMaxSplit = 4096;
  if (nTextureSplitX <= 0 || nTextureSplitY <= 0 || nTextureSplitX > kMaxSplit || nTextureSplitY > kMaxSplit) return;
  // At most 4096 * 4096 = 16,777,216 cells, which fits an int and is still exact as a float.
  const int X = nTextureSplitX, Y = nTextureSplitY, N = X * Y;
  int frame = 0;
  bool hidden = false;
  if (bManualCtrl) {
    frame = std::max(FloorFrame(nFrameManual, N), 0);
  } else {
    if (fSecPerFrame == 0 || fSecPerFrame * N <= 0) return;
    // Share of the whole run played so far. For 4 by 2 cells at 0.1 s each without delay, time
    // 0.45 gives 0.44 / 0.8 = 0.55; the default straight curve makes that 0.55 * 8 = 4.4, so frame
    // 4.
    float u = (fTime - fDelaySec - 0.01f) / (fSecPerFrame * N);
    if (bLoop) {
      // Wraps into [0, 1), also before the delay: -0.25 becomes 0.75. Rounding can still yield 1
      // for a tiny negative value, and NaN passes through, hence the reset below.
      u -= std::floor(u);
      if (!(u >= 0 && u < 1)) u = 0;
      frame = FloorFrame(cvFrameByTime.Evaluate(u) * N, N);
      hidden = frame >= N;
    } else if (fTime < fDelaySec) {
      hidden = true;
    } else {
      frame = FloorFrame(cvFrameByTime.Evaluate(u) * N, N);
      // A curve value of 1 or more points past the last cell and hides the sheet.
      hidden = frame >= N;
    }
    frame = std::max(frame, 0);
  }
  if (hidden) {
    rend->SetEnabled(false);
    return;
  }
  // Comes before the unchanged-frame test, so a hidden sheet reappears even when its frame is the
  // same as last time.
  rend->SetEnabled(true);
  if (frame == _nFrameLastUpdate) return;
  _nFrameLastUpdate = frame;
  // The client always plays: the renderer's own material instance.
  std::shared_ptr<engine::Material> m = rend->material();
  if (!m) return;
  m->SetTextureScale("_MainTex", engine::Vector2(1.0f / X, 1.0f / Y));
  // Frames run left to right, with row 0 at the highest v offset. In a 4 by 2 sheet frame 5 is
  // column 1, row 1, giving the offset (0.25, 0).
  m->SetTextureOffset("_MainTex", engine::Vector2(static_cast<float>(frame % X) / X, static_cast<float>(Y - 1 - frame / X) / Y));
}

void EffectChildTimeCtrl::_Apply() {
  engine::GameObject* go = goTarget.Get();
  if (!go) return;
  const float t = fTime;
  // Both tests are strict, so at exactly fEnableTime or fDisableTime the child keeps the state it
  // has. Switching just on a difference avoids needless SetActive calls.
  if (go->activeSelf() && (t > fDisableTime || t < fEnableTime)) go->SetActive(false);
  else if (!go->activeSelf() && fEnableTime < t && t < fDisableTime) go->SetActive(true);
}
