#pragma once
// Tweens: a tweener advances a factor from 0 to 1 over its duration and hands the shaped
// factor to its subclass, which sets a value (position, alpha, transform). Namespace
// `widgets`; template types "widgets.PositionTween", "widgets.AlphaTween",
// "widgets.TransformTween" with "duration", "delay", "style", "method",
// "ignoreTimeScale", "onFinishedTarget" (reference), "onFinishedMethod" and their own
// "from"/"to" fields.
//
// Timing: an enabled tweener starts on its first update, then waits `delay`; each later
// update adds dt / duration to the factor (dt unscaled with ignoreTimeScale, the default,
// else scaled; the first step after the delay counts only the time past it). Once: at 1
// (or 0 when playing in reverse) it samples the end, disables itself and runs onFinished
// (code callbacks, then the binding, Tweener::current() set). Loop wraps to 0; PingPong
// turns round at each end. A duration of 0 or less ends on the first update.
// Shaping (method): Linear f; EaseIn f^2; EaseOut 1 - (1 - f)^2; EaseInOut f^2 (3 - 2f).
// Begin<T>(go, duration) gets or adds T, sets the duration, no delay, style Once, method
// Linear, factor 0, forward, and enables it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace widgets {

enum class TweenStyle { Once = 0, Loop = 1, PingPong = 2 };
enum class TweenMethod { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };

float ShapeFactor(TweenMethod m, float f);

class Tweener : public engine::Component {
 public:
  float duration() const { return mDuration; }
  void SetDuration(float d) { mDuration = d; }
  float delay() const { return mDelay; }
  void SetDelay(float d) { mDelay = d; }
  TweenStyle style() const { return static_cast<TweenStyle>(mStyle); }
  void SetStyle(TweenStyle s) { mStyle = static_cast<int>(s); }
  TweenMethod method() const { return static_cast<TweenMethod>(mMethod); }
  void SetMethod(TweenMethod m) { mMethod = static_cast<int>(m); }
  bool ignoreTimeScale() const { return mIgnoreTimeScale; }
  void SetIgnoreTimeScale(bool on) { mIgnoreTimeScale = on; }

  float tweenFactor() const { return mFactor; }
  bool playsForward() const { return mDirection > 0; }

  // Plays from the current factor in a direction, restarting the delay.
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Factor back to the start of the current direction, sampled, not playing.
  void ResetToBeginning();
  // Sets the factor and the value at once.
  void Sample(float factor, bool isFinished);

  engine::Event<> onFinished;
  void SetOnFinishedBinding(engine::GameObject* target, std::string method);
  static Tweener* current();

  template <class T>
  static T* Begin(engine::GameObject* go, float duration) {
    T* t = go->GetComponent<T>();
    if (!t) t = go->AddComponent<T>();
    t->Restart(duration);
    return t;
  }

  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("duration", &Tweener::mDuration)
        .Field("delay", &Tweener::mDelay)
        .Field("style", &Tweener::mStyle)
        .Field("method", &Tweener::mMethod)
        .Field("ignoreTimeScale", &Tweener::mIgnoreTimeScale)
        .Field("onFinishedTarget", &Tweener::mOnFinishedTarget)
        .Field("onFinishedMethod", &Tweener::mOnFinishedMethod);
  }

 protected:
  void Update() override;
  void OnEnable() override { mStarted = false; }
  // Sets the value for a shaped factor.
  virtual void OnUpdate(float factor, bool isFinished) = 0;
  void Restart(float duration);
  // Samples the end, disables the tweener and runs onFinished.
  void Finish();

 private:

  float mDuration = 1;
  float mDelay = 0;
  int mStyle = static_cast<int>(TweenStyle::Once);
  int mMethod = static_cast<int>(TweenMethod::Linear);
  bool mIgnoreTimeScale = true;
  engine::Handle<engine::GameObject> mOnFinishedTarget;
  std::string mOnFinishedMethod;
  float mFactor = 0;
  int mDirection = 1;
  bool mStarted = false;
  double mStartTime = 0;
};

// Moves the object from `from` to `to` (local position, or world with worldSpace).
class PositionTween : public Tweener {
 public:
  engine::Vector3 from, to;
  bool worldSpace = false;
  engine::Vector3 value() const;
  void SetValue(engine::Vector3 v);
  static PositionTween* Begin(engine::GameObject* go, float duration, engine::Vector3 pos, bool worldSpace = false);
  static void RegisterFields(engine::ComponentTypeBuilder<PositionTween>& b) {
    Tweener::AddFields(b);
    b.Field("from", &PositionTween::from)
        .Field("to", &PositionTween::to)
        .Field("worldSpace", &PositionTween::worldSpace);
  }

 protected:
  void OnUpdate(float f, bool isFinished) override;
};

// Fades the widget on the object, else the panel on it.
class AlphaTween : public Tweener {
 public:
  float from = 1, to = 1;
  float value() const;
  void SetValue(float a);
  static AlphaTween* Begin(engine::GameObject* go, float duration, float alpha);
  static void RegisterFields(engine::ComponentTypeBuilder<AlphaTween>& b) {
    Tweener::AddFields(b);
    b.Field("from", &AlphaTween::from).Field("to", &AlphaTween::to);
  }

 protected:
  void OnUpdate(float f, bool isFinished) override;
};

// Moves, turns and scales the object from one transform to another: world position and
// rotation (spherical), local scale.
class TransformTween : public Tweener {
 public:
  engine::Handle<engine::GameObject> from, to;
  static TransformTween* Begin(engine::GameObject* go, float duration, engine::Transform* from, engine::Transform* to);
  static void RegisterFields(engine::ComponentTypeBuilder<TransformTween>& b) {
    Tweener::AddFields(b);
    b.Field("from", &TransformTween::from).Field("to", &TransformTween::to);
  }

 protected:
  void OnUpdate(float f, bool isFinished) override;
};

}  // namespace widgets
