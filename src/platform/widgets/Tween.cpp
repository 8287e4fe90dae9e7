/*
 * Advances a factor per frame and turns it into a position, an alpha or a whole transform. Update
 * works out the time to count, steps the factor and applies the style, then hands on to Sample,
 * which clamps and shapes the factor for the subclass's OnUpdate. The Begin functions restart the
 * component before they fill in its endpoints. The tweener being finished is shared through
 * gCurrent, which holds it just while its callbacks run.
 */
#include "platform/widgets/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Widget.h"

namespace widgets {

namespace {

Tweener* gCurrent = nullptr;

// q and -q are the same rotation, so a negative dot product flips b to take the shorter arc. Near
// d = 1 the sine in the divisor goes to zero, hence the linear weights there; normalising corrects
// the length. At d = 0 and t = 0.5 both weights are about 0.707.
engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t) {
  float d = engine::Quaternion::Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa, wb;
  if (d > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float th = std::acos(d), s = std::sin(th);
    wa = std::sin((1 - t) * th) / s;
    wb = std::sin(t * th) / s;
  }
  engine::Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  float n = std::sqrt(engine::Quaternion::Dot(q, q));
  return n > 0 ? engine::Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}

}  // namespace

float ShapeFactor(TweenMethod m, float f) {
  switch (m) {
    case TweenMethod::Linear: return f;
    case TweenMethod::EaseIn: return f * f;
    case TweenMethod::EaseOut: return 1 - (1 - f) * (1 - f);
    case TweenMethod::EaseInOut: return f * f * (3 - 2 * f);
  }
  // Reached when the stored integer names no method; the factor then passes unshaped.
  return f;
}

Tweener* Tweener::current() { return gCurrent; }

void Tweener::SetOnFinishedBinding(engine::GameObject* target, std::string method) {
  mOnFinishedTarget = target;
  mOnFinishedMethod = std::move(method);
}

void Tweener::Restart(float duration) {
  mDuration = duration;
  mDelay = 0;
  mStyle = static_cast<int>(TweenStyle::Once);
  mMethod = static_cast<int>(TweenMethod::Linear);
  mFactor = 0;
  mDirection = 1;
  // Cleared here as well as in OnEnable, so a tweener that is already running takes a new start
  // time too.
  mStarted = false;
  SetEnabled(true);
}

void Tweener::Play(bool forward) {
  mDirection = forward ? 1 : -1;
  mStarted = false;
  SetEnabled(true);
}

void Tweener::ResetToBeginning() {
  mStarted = false;
  Sample(mDirection > 0 ? 0.0f : 1.0f, false);
}

void Tweener::Sample(float factor, bool isFinished) {
  mFactor = std::clamp(factor, 0.0f, 1.0f);
  OnUpdate(ShapeFactor(method(), mFactor), isFinished);
}

void Tweener::Finish() {
  Sample(mDirection > 0 ? 1.0f : 0.0f, true);
  // Disabled before the callbacks run, so a callback that calls Play leaves the tweener enabled.
  SetEnabled(false);
  // A callback may finish another tweener; the saved pointer brings this one's caller back
  // afterwards.
  Tweener* saved = gCurrent;
  gCurrent = this;
  onFinished.Invoke();
  CallBinding(mOnFinishedTarget.Get(), mOnFinishedMethod);
  gCurrent = saved;
}

void Tweener::Update() {
  const engine::Time& t = engine().time();
  double now = mIgnoreTimeScale ? t.unscaledTime : t.time;
  float dt = mIgnoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
  if (!mStarted) {
    mStarted = true;
    // With now = 10, dt = 0.02 and a delay of 0.05 the start is 10.03: the frame at 10.04 then
    // counts 0.01, not 0.02.
    mStartTime = now - dt + mDelay;  // the tween started with this frame
  }
  if (now < mStartTime) return;
  // Tested before the division by mDuration below.
  if (mDuration <= 0) {
    Finish();
    return;
  }
  float step = static_cast<float>(std::min<double>(dt, now - mStartTime));
  mFactor += step / mDuration * static_cast<float>(mDirection);
  switch (style()) {
    case TweenStyle::Once:
      if ((mDirection > 0 && mFactor >= 1) || (mDirection < 0 && mFactor <= 0)) {
        Finish();
        return;
      }
      break;
    case TweenStyle::Loop:
      // floor works both ways: 1.3 becomes 0.3, and -0.25 in reverse becomes 0.75.
      if (mFactor > 1 || mFactor < 0) mFactor -= std::floor(mFactor);
      break;
    case TweenStyle::PingPong:
      if (mFactor > 1) {
        // The overshoot is reflected, not lost: 1.2 becomes 0.8 going backwards.
        mFactor = 2 - mFactor;
        mDirection = -1;
      } else if (mFactor < 0) {
        mFactor = -mFactor;
        mDirection = 1;
      }
      break;
  }
  Sample(mFactor, false);
}

engine::Vector3 PositionTween::value() const {
  return worldSpace ? transform()->position() : transform()->localPosition();
}

void PositionTween::SetValue(engine::Vector3 v) {
  if (worldSpace) transform()->SetPosition(v);
  else transform()->SetLocalPosition(v);
}

void PositionTween::OnUpdate(float f, bool) { SetValue(from + (to - from) * f); }

PositionTween* PositionTween::Begin(engine::GameObject* go, float duration, engine::Vector3 pos, bool worldSpace) {
  auto* t = Tweener::Begin<PositionTween>(go, duration);
  // Must come before value(), which reads worldSpace to choose the start position.
  t->worldSpace = worldSpace;
  t->from = t->value();
  t->to = pos;
  if (duration <= 0) t->Finish();
  return t;
}

float AlphaTween::value() const {
  if (auto* w = GetComponent<Widget>()) return w->alpha();
  if (auto* p = GetComponent<Panel>()) return p->alpha();
  return 1;
}

void AlphaTween::SetValue(float a) {
  if (auto* w = GetComponent<Widget>()) w->SetAlpha(a);
  else if (auto* p = GetComponent<Panel>()) p->SetAlpha(a);
}

void AlphaTween::OnUpdate(float f, bool) { SetValue(from + (to - from) * f); }

AlphaTween* AlphaTween::Begin(engine::GameObject* go, float duration, float alpha) {
  auto* t = Tweener::Begin<AlphaTween>(go, duration);
  t->from = t->value();
  t->to = alpha;
  if (duration <= 0) t->Finish();
  return t;
}

void TransformTween::OnUpdate(float f, bool) {
  // Both ends are looked up at each update, so moving targets are followed; if one is gone the
  // object stays where it is.
  engine::GameObject* a = from.Get();
  engine::GameObject* b = to.Get();
  if (!a || !b) return;
  engine::Transform* ta = a->transform();
  engine::Transform* tb = b->transform();
  engine::Transform* me = transform();
  me->SetPosition(ta->position() + (tb->position() - ta->position()) * f);
  me->SetRotation(Slerp(ta->rotation(), tb->rotation(), f));
  me->SetLocalScale(ta->localScale() + (tb->localScale() - ta->localScale()) * f);
}

TransformTween* TransformTween::Begin(engine::GameObject* go, float duration, engine::Transform* fromT,
                                      engine::Transform* toT) {
  auto* t = Tweener::Begin<TransformTween>(go, duration);
  t->from = fromT ? fromT->gameObject() : nullptr;
  t->to = toT ? toT->gameObject() : nullptr;
  if (duration <= 0) t->Finish();
  return t;
}

}  // namespace widgets
