/*
 * Turns press and drag input into motion of a panel and its clip offset, which move in opposite
 * directions so the content slides under a still window. Input arrives through ReceiveMessage, on
 * the view or forwarded by DragScrollView, and goes to Press and Drag. Drag builds up the
 * world-space momentum that _Glide spends in LateUpdate after the release. ConstrainOffset
 * measures how far the content has strayed, and RestrictWithinBounds corrects that at once or
 * hands over to Spring. Scroll bars and view drive each other, with mUpdatingBars breaking the
 * loop.
 */
#include "platform/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/Spring.h"
#include "platform/widgets/WidgetBounds.h"

namespace widgets {

namespace {

float SafeDiv(float a, float b) { return b != 0 ? a / b : 0.0f; }

}  // namespace

Panel* ScrollView::panel() const { return GetComponent<Panel>(); }

Bounds ScrollView::bounds() const {
  const engine::Transform* tr = transform();
  // The first child that counts seeds the box; growing it from zero would pull in the panel's
  // origin, so content at 50..80 would measure 0..80.
  bool any = false;
  engine::Vector3 mn, mx;
  for (engine::Transform* child : tr->Children()) {
    if (!child->gameObject()->activeInHierarchy()) continue;
    Bounds b = RelativeWidgetBounds(tr, child);
    // A child with neither width nor height must not stretch the box to where it happens to stand.
    if (b.size.x == 0 && b.size.y == 0) continue;
    engine::Vector3 bmin = b.min(), bmax = b.max();
    mn = any ? engine::Vector3{std::min(mn.x, bmin.x), std::min(mn.y, bmin.y), std::min(mn.z, bmin.z)} : bmin;
    mx = any ? engine::Vector3{std::max(mx.x, bmax.x), std::max(mx.y, bmax.y), std::max(mx.z, bmax.z)} : bmax;
    any = true;
  }
  return any ? Bounds::FromMinMax(mn, mx) : Bounds{};
}

engine::Vector3 ScrollView::Axes(engine::Vector3 v) const {
  if (!canMoveHorizontally()) v.x = 0;
  if (!canMoveVertically()) v.y = 0;
  v.z = 0;
  return v;
}

bool ScrollView::shouldMove() const {
  if (!mDisableDragIfFits) return true;
  Panel* p = panel();
  if (!p) return false;
  Bounds b = bounds();
  engine::Rect v = p->finalClipRegion();
  engine::Vector2 s = p->clipSoftness();
  // The small tolerance keeps rounding from making content that exactly fits draggable. Softness
  // is taken off both sides, hence twice.
  bool fitsX = b.size.x <= v.width - 2 * s.x + 1e-3f, fitsY = b.size.y <= v.height - 2 * s.y + 1e-3f;
  return (canMoveHorizontally() && !fitsX) || (canMoveVertically() && !fitsY);
}

engine::Vector3 ScrollView::ConstrainOffset() const {
  Panel* p = panel();
  if (!p) return {};
  Bounds b = bounds();
  return Axes(p->CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y}));
}

// Converts two points and subtracts them, which cancels the camera's or parent's position and
// leaves a pure displacement.
engine::Vector3 ScrollView::ScreenDeltaToWorld(engine::Vector2 d) const {
  if (Camera* cam = Camera::FindCameraForLayer(engine(), gameObject()->layer()))
    return cam->ScreenToWorldPoint(d) - cam->ScreenToWorldPoint({0, 0});
  const engine::Transform* parent = transform()->parent();
  engine::Vector3 v{d.x, d.y, 0};
  return parent ? parent->TransformPoint(v) - parent->TransformPoint({}) : v;
}

engine::Vector3 ScrollView::WorldToParentDelta(engine::Vector3 d) const {
  const engine::Transform* parent = transform()->parent();
  if (!parent) return d;
  engine::Vector3 o = transform()->position();
  return parent->InverseTransformPoint(o + d) - parent->InverseTransformPoint(o);
}

void ScrollView::MoveRelative(engine::Vector3 delta) {
  engine::Transform* tr = transform();
  tr->SetLocalPosition(tr->localPosition() + delta);
  if (Panel* p = panel()) {
    // The same move in the panel's own space, where the clip offset lives.
    engine::Vector3 s = tr->localScale();
    // Undoes the object's rotation and scale, because the delta is in parent space and the clip
    // offset in panel space: at scale 2 a move of 10 shifts the offset by -5. An axis of scale 0
    // leaves the offset alone.
    engine::Vector3 local = tr->localRotation().Inverse() * delta;
    engine::Vector2 o = p->clipOffset();
    p->SetClipOffset({o.x - SafeDiv(local.x, s.x), o.y - SafeDiv(local.y, s.y)});
  }
}

bool ScrollView::RestrictWithinBounds(bool instant) {
  engine::Vector3 off = ConstrainOffset();
  if (off.SqrMagnitude() < 1e-6f) return false;
  engine::Transform* tr = transform();
  // The correction comes in panel space, so it is scaled and then rotated into parent space, the
  // reverse of what MoveRelative does for the clip offset.
  engine::Vector3 delta = tr->localRotation() * engine::Vector3::Scale(off, tr->localScale());
  if (instant) {
    StopSpring();
    MoveRelative(delta);
  } else {
    Spring::Begin(gameObject(), tr->localPosition() + delta, 13.0f);
  }
  return true;
}

void ScrollView::SetDragAmount(float x, float y) {
  Panel* p = panel();
  if (!p) return;
  Bounds b = bounds();
  engine::Rect v = p->finalClipRegion();
  engine::Vector2 soft = p->clipSoftness();
  v = {v.x + soft.x, v.y + soft.y, v.width - 2 * soft.x, v.height - 2 * soft.y};
  engine::Vector3 shift;
  if (canMoveHorizontally()) {
    // The panel-space x that the area's left edge should land on. Content 0..300 in an area 100
    // wide gives 100 for x = 0.5; content that fits stays aligned to its left edge.
    float left = b.size.x <= v.width ? b.min().x : b.min().x + (b.size.x - v.width) * x;
    shift.x = v.x - left;
  }
  if (canMoveVertically()) {
    // Measured downwards from the top, as y grows upwards: content from -500 to 0 in an area 200
    // high gives -150 for y = 0.5.
    float top = b.size.y <= v.height ? b.max().y : b.max().y - (b.size.y - v.height) * y;
    shift.y = v.yMax() - top;
  }
  engine::Transform* tr = transform();
  MoveRelative(tr->localRotation() * engine::Vector3::Scale(shift, tr->localScale()));
}

void ScrollView::ResetPosition() {
  mMomentum = {};
  // A spring left running would pull the view back to its old target on the next frame.
  StopSpring();
  SetDragAmount(0, 0);
}

ScrollBar* ScrollView::horizontalScrollBar() const { return mHorizontalScrollBar.Get(); }
ScrollBar* ScrollView::verticalScrollBar() const { return mVerticalScrollBar.Get(); }

void ScrollView::SetScrollBars(ScrollBar* horizontal, ScrollBar* vertical) {
  mHorizontalScrollBar = horizontal;
  mVerticalScrollBar = vertical;
  Start();
}

void ScrollView::Start() {
  // The callback finds the view through a handle at each call and does nothing if that yields
  // null. Assigning onChange replaces a handler the bar already had.
  engine::Handle<ScrollView> self(this);
  for (ScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
    if (bar) bar->onChange = [self] {
      if (ScrollView* v = self.Get()) v->_OnScrollBar();
    };
}

void ScrollView::_OnScrollBar() {
  // The change came from UpdateScrollbars itself; acting on it would wipe the momentum during
  // every glide.
  if (mUpdatingBars) return;
  ScrollBar* h = horizontalScrollBar();
  ScrollBar* v = verticalScrollBar();
  mMomentum = {};
  StopSpring();
  SetDragAmount(h ? h->value() : 0, v ? v->value() : 0);
}

void ScrollView::UpdateScrollbars() {
  ScrollBar* h = horizontalScrollBar();
  ScrollBar* vb = verticalScrollBar();
  if (!h && !vb) return;  // before the panel's find, which walks up the parents
  Panel* p = panel();
  if (!p) return;
  Bounds b = bounds();
  engine::Rect v = p->finalClipRegion();
  engine::Vector2 soft = p->clipSoftness();
  v = {v.x + soft.x, v.y + soft.y, v.width - 2 * soft.x, v.height - 2 * soft.y};
  mUpdatingBars = true;
  if (h) {
    float free = b.size.x - v.width;
    h->SetBarSize(b.size.x > 0 ? v.width / b.size.x : 1);
    // The inverse of SetDragAmount: content 0..300, area 100 wide with its left edge at 50 gives
    // 50 / 200 = 0.25. SetValue clamps the result while the content is pulled past an edge.
    h->SetValue(free > 0 ? (v.x - b.min().x) / free : 0);
  }
  if (vb) {
    float free = b.size.y - v.height;
    vb->SetBarSize(b.size.y > 0 ? v.height / b.size.y : 1);
    vb->SetValue(free > 0 ? (b.max().y - v.yMax()) / free : 0);
  }
  mUpdatingBars = false;
}

void ScrollView::StopSpring() {
  // Disabled rather than removed, so that Spring::Begin can find and reuse it.
  if (auto* s = GetComponent<Spring>()) s->SetEnabled(false);
}

void ScrollView::Press(bool down) {
  if (down) {
    if (!enabled()) return;
    mPressed = true;
    mDragStarted = false;
    mMomentum = {};
    StopSpring();
    return;
  }
  // A release counts only after an accepted press, but is handled even if the view was disabled in
  // between.
  if (!mPressed) return;
  mPressed = false;
  bool dragged = mDragStarted;
  // Cleared before the callback, so a listener already sees isDragging as false.
  mDragStarted = false;
  if (dragged && onDragFinished) {
    auto cb = onDragFinished;
    cb();
  }
  // Runs without a drag too: the press stopped any spring, and a mere tap would otherwise leave
  // the content outside the area.
  if (mRestrictWithinPanel && RestrictWithinBounds(dragEffect() != DragEffect::MomentumAndSpring)) mMomentum = {};
}

void ScrollView::Drag(engine::Vector2 screenDelta) {
  if (!mPressed || !enabled() || !shouldMove()) return;
  if (!mDragStarted) {
    mDragStarted = true;
    if (onDragStarted) {
      auto cb = onDragStarted;
      cb();
    }
  }
  engine::Vector3 local = Axes(WorldToParentDelta(ScreenDeltaToWorld(screenDelta)));
  if (dragEffect() == DragEffect::MomentumAndSpring && mRestrictWithinPanel) {
    engine::Vector3 off = ConstrainOffset();
    // The offset points back inside, so opposite signs mean pushing further out: with an offset of
    // -20, a drag of 8 moves only 4.
    if (off.x * local.x < 0) local.x *= 0.5f;
    if (off.y * local.y < 0) local.y *= 0.5f;
  }
  engine::Vector3 before = transform()->position();
  MoveRelative(local);
  float dt = engine().time().unscaledDeltaTime;
  if (dragEffect() != DragEffect::None && dt > 0) {
    // Taken from the distance really moved, so a halved drag also gives half the velocity. With
    // the default amount, 10 units in 0.02 s is 500 per second, which lifts momentum from 0 to
    // 250.
    engine::Vector3 velocity = (transform()->position() - before) / dt * (mMomentumAmount / 35.0f);
    mMomentum = mMomentum * 0.5f + velocity * 0.5f;
  }
  if (mRestrictWithinPanel && dragEffect() != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
}

void ScrollView::LateUpdate() {
  // Glides first, so the bars show this frame's final position.
  _Glide();
  UpdateScrollbars();
}

void ScrollView::_Glide() {
  // Momentum of exactly zero means at rest; since stopping sets it to zero, onStoppedMoving does
  // not repeat each frame.
  if (mPressed || mMomentum.SqrMagnitude() == 0) return;
  auto stop = [this] {
    // Zeroed before the callback, so momentum set by the listener survives.
    mMomentum = {};
    if (onStoppedMoving) {
      auto cb = onStoppedMoving;
      cb();
    }
  };
  if (mMomentum.Magnitude() < 1.0f) {
    stop();
    return;
  }
  float dt = engine().time().unscaledDeltaTime;
  MoveRelative(Axes(WorldToParentDelta(mMomentum * dt)));
  // Exponential decay does not depend on the frame rate: at strength 9, one step of 0.02 s or two
  // of 0.01 s both keep about 84%.
  mMomentum *= std::exp(-mDampenStrength * dt);
  if (onMomentumMove) {
    auto cb = onMomentumMove;  // a listener may replace itself
    cb();
  }
  if (mRestrictWithinPanel && ConstrainOffset().SqrMagnitude() > 1e-6f) {
    RestrictWithinBounds(dragEffect() != DragEffect::MomentumAndSpring);
    // Reports the stop as soon as the correction is under way; a spring may still be moving the
    // view.
    stop();
    return;
  }
  if (mMomentum.Magnitude() < 1.0f) stop();
}

bool ScrollView::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  if (name == kOnPress) {
    Press(ArgOr(arg, false));
    return true;
  }
  if (name == kOnDrag) {
    Drag(ArgOr(arg, engine::Vector2{}));
    return true;
  }
  return false;
}

ScrollView* DragScrollView::scrollView() const {
  if (ScrollView* sv = mScrollView.Get()) return sv;
  // Looked up on each call, so a control moved to another parent finds its new view.
  return gameObject()->GetComponentInParent<ScrollView>();
}

bool DragScrollView::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  ScrollView* sv = scrollView();
  if (!sv || !enabled()) return false;
  if (name == kOnPress) {
    sv->Press(ArgOr(arg, false));
    return true;
  }
  if (name == kOnDrag) {
    sv->Drag(ArgOr(arg, engine::Vector2{}));
    return true;
  }
  return false;
}

}  // namespace widgets
