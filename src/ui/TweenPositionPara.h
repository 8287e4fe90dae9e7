#pragma once
// Flies its object from where it is to a target along a bent path: the toolkit's tweener
// hands it a factor f and the position becomes from·(1−f) + to·f + midoffset·(1 − (2f−1)²),
// so the push is nothing at both ends and whole at the middle. Owned by the moved object,
// reused by each Begin; main thread.
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Tween.h"

namespace widgets {
class Widget;
}

class TweenPositionPara : public widgets::Tweener {
 public:
  engine::Vector3 from, to, midoffset;
  bool worldSpace = false;

  static TweenPositionPara* Begin(engine::GameObject* go, float duration, engine::Vector3 pos, engine::Vector3 midoffset_,
                                  bool bWorldSpace = false);
  void MoveStart(float duration_, engine::Vector3 pos_, engine::Vector3 midoffset_, bool bWorldSpace);
  engine::Transform* cachedTransform() { return transform(); }
  engine::Vector3 value() const;
  void SetValue(engine::Vector3 v);
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }
  void SetCurrentValueToStart() { SetValue(from); }
  void SetCurrentValueToEnd() { SetValue(to); }
  // The position at factor f.
  engine::Vector3 At(float f) const;

  static void RegisterFields(engine::ComponentTypeBuilder<TweenPositionPara>& b) {
    widgets::Tweener::AddFields(b);
    b.Field("from", &TweenPositionPara::from)
        .Field("to", &TweenPositionPara::to)
        .Field("midoffset", &TweenPositionPara::midoffset)
        .Field("worldSpace", &TweenPositionPara::worldSpace);
  }

 protected:
  void OnUpdate(float f, bool isFinished) override;
};
