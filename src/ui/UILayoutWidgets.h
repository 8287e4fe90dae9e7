#pragma once
// Layout components on the parent of a form's variable content, answering "Reposition":
// UISizer stacks children one after another by their drawn size, UIAlignChildren shifts
// all children so that their common box is anchored at the origin, UISetChildListPosition
// moves children onto marker objects. Sizes are the toolkit's widget bounds in the
// component's own space. Owned by their object; main thread.
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "ui/UIWidgetRepositioner.h"

class UISizer : public UIWidgetRepositioner {
 public:
  enum class eDirection { left = 0, right = 1, up = 2, bottom = 3 };
  int dir = static_cast<int>(eDirection::up);  // an eDirection
  float padding = 0;
  bool sorted = false;
  bool repositionNow = false;
  std::function<void()> onReposition;
  float fVerticalUp = 0, fVerticalDown = 0, fHorizLeft = 0, fHorizRight = 0;
  std::vector<engine::Handle<engine::GameObject>> mChildrenAssign;
  std::vector<engine::Transform*> mChildren;
  bool mStarted = false;

  void Reposition() override;
  const std::vector<engine::Transform*>& children();
  void RefitCollider();
  static void RegisterFields(engine::ComponentTypeBuilder<UISizer>& b);

 protected:
  void Awake() override { mStarted = true; }
  void Start() override { Reposition(); }
  void LateUpdate() override;

 private:
  void _Stack();
};

class UIAlignChildren : public UIWidgetRepositioner {
 public:
  enum class AlignType { TopLeft = 0, Center = 1, BottomRight = 2, Dont = 3 };
  int mHorAlign = 0, mVertAlign = 0;  // AlignType values
  bool repositionNow = false;

  void Reposition() override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIAlignChildren>& b);

 protected:
  void LateUpdate() override;
};

class UISetChildListPosition : public UIWidgetRepositioner {
 public:
  enum class Sorting { None = 0, Alphabetic = 1 };
  bool hideInactive = true;
  int sorting = 0;  // a Sorting
  engine::Handle<engine::GameObject> trPosListParent;
  bool bApplyScale = false;
  float fWarpLocalX = 0;
  bool mInitDone = false;
  bool mReposition = false;

  void Reposition() override;
  void Init() { mInitDone = true; }
  void ResetPosition();
  void SetRepositionNow(bool on);
  static void RegisterFields(engine::ComponentTypeBuilder<UISetChildListPosition>& b);

 protected:
  void Start() override;
};
