#pragma once
// A dragged view over content: a clipping panel on the same object whose children are the
// content. Dragging moves the panel (its clip offset follows, so the content scrolls under
// a fixed window); after release the view glides on with momentum and springs back inside
// the content's bounds. Namespace `widgets`; template type "widgets.ScrollView" with
// "movement", "dragEffect", "restrictWithinPanel", "disableDragIfFits", "momentumAmount",
// "dampenStrength".
//
// What a caller may rely on (all motion on unscaled frame time):
// - Drag deltas are screen pixels, turned into world units through the UI camera of the
//   view's layer (one pixel is one unit of the parent's space without a camera), and kept
//   only on the movement axes.
// - While pressed, each drag moves the view at once; with MomentumAndSpring a drag that
//   pushes the content further out of the area moves it half as far on that axis. The
//   momentum is the drag velocity in world units per second, times momentumAmount / 35,
//   averaged: momentum = momentum / 2 + velocity / 2.
// - Release: when a drag had started, onDragFinished runs. Then, with restrictWithinPanel
//   and content out of the area, momentum is dropped and the view springs back (strength
//   13; MomentumAndSpring) or is clamped at once (the other effects); otherwise the
//   momentum carries on.
// - Each later frame the momentum moves the view and decays by exp(-dampenStrength * dt);
//   below 1 unit per second it stops and onStoppedMoving runs. Content pushed out of the
//   area by momentum stops it and springs back (MomentumAndSpring) or is clamped at once
//   (Momentum). With dragEffect None there is no momentum and drags are clamped at once.
// - The content's bounds are the widget bounds of the children in the panel's space; the
//   area is the panel's clip region less its softness (Panel::CalculateConstrainOffset).
// - ResetPosition shows the content's top-left corner (top for vertical, left for
//   horizontal views) at the area's top-left corner, without momentum.
// - Scroll bars ("horizontalScrollBar", "verticalScrollBar", references): after each frame
//   the view sets their values to where it stands (0 at the left / top edge) and their bar
//   sizes to the share of the content it shows; from its first frame on, moving a bar
//   moves the view there (SetDragAmount), as it does at once for bars set by code.
// The view reacts to "OnPress" and "OnDrag" on its own object; DragScrollView forwards
// them from the content's controls.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollBar.h"

namespace widgets {

class Panel;

enum class Movement { Horizontal = 0, Vertical = 1, Unrestricted = 2 };
enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };

class ScrollView : public engine::Component, public MessageReceiver {
 public:
  Movement movement() const { return static_cast<Movement>(mMovement); }
  void SetMovement(Movement m) { mMovement = static_cast<int>(m); }
  DragEffect dragEffect() const { return static_cast<DragEffect>(mDragEffect); }
  void SetDragEffect(DragEffect e) { mDragEffect = static_cast<int>(e); }
  bool restrictWithinPanel() const { return mRestrictWithinPanel; }
  void SetRestrictWithinPanel(bool on) { mRestrictWithinPanel = on; }
  float momentumAmount() const { return mMomentumAmount; }
  void SetMomentumAmount(float m) { mMomentumAmount = m; }
  bool canMoveHorizontally() const { return movement() != Movement::Vertical; }
  bool canMoveVertically() const { return movement() != Movement::Horizontal; }

  Panel* panel() const;
  // The content's widget bounds in the panel's local space.
  Bounds bounds() const;
  // False when disableDragIfFits is set and the content fits the area on the movement axes.
  bool shouldMove() const;
  bool isDragging() const { return mDragStarted; }
  bool isPressed() const { return mPressed; }
  engine::Vector3 currentMomentum() const { return mMomentum; }
  void SetCurrentMomentum(engine::Vector3 m) { mMomentum = m; }

  void Press(bool down);
  void Drag(engine::Vector2 screenDelta);
  // Moves the view by a delta in the panel's parent space; the clip offset follows.
  void MoveRelative(engine::Vector3 delta);
  // Moves the content back inside the area (at once or with a spring); false when inside.
  bool RestrictWithinBounds(bool instant);
  // 0..1 on each axis: 0 shows the content's left / top edge, 1 its right / bottom edge.
  void SetDragAmount(float x, float y);
  void ResetPosition();
  ScrollBar* horizontalScrollBar() const;
  ScrollBar* verticalScrollBar() const;
  void SetScrollBars(ScrollBar* horizontal, ScrollBar* vertical);
  // Sets the bars to the view's position and shown share.
  void UpdateScrollbars();

  std::function<void()> onDragStarted;
  std::function<void()> onDragFinished;
  std::function<void()> onStoppedMoving;
  // After each frame's glide step that moved the view (the panel's clip offset followed).
  std::function<void()> onMomentumMove;

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<ScrollView>& b) {
    b.Field("movement", &ScrollView::mMovement)
        .Field("dragEffect", &ScrollView::mDragEffect)
        .Field("restrictWithinPanel", &ScrollView::mRestrictWithinPanel)
        .Field("disableDragIfFits", &ScrollView::mDisableDragIfFits)
        .Field("momentumAmount", &ScrollView::mMomentumAmount)
        .Field("dampenStrength", &ScrollView::mDampenStrength)
        .Field("horizontalScrollBar", &ScrollView::mHorizontalScrollBar)
        .Field("verticalScrollBar", &ScrollView::mVerticalScrollBar);
  }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void _OnScrollBar();
  void _Glide();
  engine::Vector3 ConstrainOffset() const;
  engine::Vector3 ScreenDeltaToWorld(engine::Vector2 d) const;
  engine::Vector3 WorldToParentDelta(engine::Vector3 d) const;
  engine::Vector3 Axes(engine::Vector3 v) const;
  void StopSpring();

  int mMovement = static_cast<int>(Movement::Horizontal);
  int mDragEffect = static_cast<int>(DragEffect::MomentumAndSpring);
  bool mRestrictWithinPanel = true;
  bool mDisableDragIfFits = false;
  float mMomentumAmount = 35;
  float mDampenStrength = 9;
  bool mPressed = false;
  bool mDragStarted = false;
  engine::Vector3 mMomentum;
  engine::Handle<ScrollBar> mHorizontalScrollBar;
  engine::Handle<ScrollBar> mVerticalScrollBar;
  bool mUpdatingBars = false;
};

// Forwards presses and drags of a control inside a scroll view to the view (the given
// one, else the nearest in the parents). Template type "widgets.DragScrollView" with
// "scrollView" (reference).
class DragScrollView : public engine::Component, public MessageReceiver {
 public:
  ScrollView* scrollView() const;
  void SetScrollView(ScrollView* sv) { mScrollView = sv; }

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<DragScrollView>& b) {
    b.Field("scrollView", &DragScrollView::mScrollView);
  }

 private:
  engine::Handle<ScrollView> mScrollView;
};

}  // namespace widgets
