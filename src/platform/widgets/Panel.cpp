/*
 * Keeps a panel's clip area, groups its member widgets into draw calls, and answers visibility and
 * constrain queries. Setters that affect the draw calls mark the panel dirty, and BuildDrawCalls
 * clears that mark once it has replaced the list. Clip queries compare in the panel's local space
 * through finalClipRegion, so world positions are converted first.
 */
#include "platform/widgets/Panel.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Spring.h"
#include "platform/widgets/Toolkit.h"
#include "platform/widgets/Widget.h"

namespace widgets {

namespace {

// Smallest upright box around the points. Corners taken through a rotated transform no longer line
// up with the axes, so all four count.
engine::Rect RectAround(const Corners& pts) {
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (auto& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Order: bottom-left, top-left, top-right, bottom-right.
Corners CornersOf(const engine::Rect& r) {
  return {engine::Vector3{r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
}

// Shift along one axis that brings content cmin..cmax to view vmin..vmax. Content that fits is
// pushed inside: 0..50 in a view of 20..100 gives 20. Larger content is moved only to close a gap
// at one end: 10..210 in a view of 0..100 gives -10, so it then covers 0..200.
float AxisOffset(float cmin, float cmax, float vmin, float vmax) {
  if (cmax - cmin <= vmax - vmin) {
    if (cmin < vmin) return vmin - cmin;
    if (cmax > vmax) return vmax - cmax;
    return 0;
  }
  if (cmin > vmin) return vmin - cmin;
  if (cmax < vmax) return vmax - cmax;
  return 0;
}

}  // namespace

void Panel::RegisterFields(engine::ComponentTypeBuilder<Panel>& b) {
  b.Field("depth", &Panel::mDepth)
      .Field("alpha", &Panel::mAlpha)
      .Field("clipping", &Panel::mClipping)
      .Field("clipCenter", &Panel::mClipCenter)
      .Field("clipSize", &Panel::mClipSize)
      .Field("clipSoftness", &Panel::mClipSoftness)
      .Field("clipOffset", &Panel::mClipOffset)
      .Field("renderQueue", &Panel::mRenderQueue)
      .Field("startingRenderQueue", &Panel::mStartingRenderQueue);
}

// The order number settles ties between panels of equal depth.
void Panel::Awake() { mOrder = Toolkit::Add(this); }
void Panel::OnEnable() {
  MarkDirty();
  WakeLateUpdate();  // it may now come before the panel that runs the pass
}

// The draw calls go at once, so the queue getters return -1 while the panel is off.
void Panel::OnDisable() {
  mDrawCalls.clear();
  MarkDirty();
  Toolkit::PanelLeft(this);
}

// Find skips destroyed components, so its answers change here already, before the destructor
// counts again.
void Panel::OnDestroy() {
  ++sChanges;
  Toolkit::Remove(this);
}
// Only the first live panel of a frame runs the pass; the others leave the walk while it stays live.
void Panel::LateUpdate() {
  if (!Toolkit::LateUpdateFromPanel(engine(), this)) SleepLateUpdate();
}

void Panel::SetDepth(int d) {
  if (d == mDepth) return;
  mDepth = d;
  MarkDirty();
}

// Widgets under nested panels are marked too, because finalAlpha multiplies through every panel
// above them.
void Panel::SetAlpha(float a) {
  if (a == mAlpha) return;
  mAlpha = a;
  // Colours in the geometry carry the final alpha of every widget below.
  for (Widget* w : Toolkit::Widgets(engine()))
    if (w->transform()->IsChildOf(transform())) w->MarkAsChanged();
}

float Panel::finalAlpha() const {
  const engine::Transform* up = transform()->parent();
  Panel* parent = up ? Find(up) : nullptr;
  return mAlpha * (parent ? parent->finalAlpha() : 1.0f);
}

void Panel::SetClipping(Clipping c) {
  mClipping = static_cast<int>(c);
  MarkDirty();
}

void Panel::SetClipRegion(engine::Vector2 center, engine::Vector2 size) {
  mClipCenter = center;
  mClipSize = size;
  MarkDirty();
}

// Moving the offset does not mark the panel dirty. The new region is written straight into the
// existing clipped draw calls, so scrolling needs no rebuild.
void Panel::SetClipOffset(engine::Vector2 o) {
  if (o == mClipOffset) return;
  mClipOffset = o;
  engine::Rect r = finalClipRegion();
  for (auto& dc : mDrawCalls)
    if (dc.clipped) dc.clipRegion = r;
  if (onClipMove) {
    // Calling a copy lets the callback replace or clear onClipMove while it runs.
    auto cb = onClipMove;
    cb(this);
  }
}

// With clipping the region comes from the fields alone; without it, from worldCorners. That method
// calls back here only when clipping, so the two never loop.
engine::Rect Panel::finalClipRegion() const {
  if (clipping() == Clipping::Clip)
    return {mClipCenter.x + mClipOffset.x - mClipSize.x * 0.5f, mClipCenter.y + mClipOffset.y - mClipSize.y * 0.5f,
            mClipSize.x, mClipSize.y};
  Corners world = worldCorners();
  for (auto& p : world) p = transform()->InverseTransformPoint(p);
  return RectAround(world);
}

float Panel::width() const {
  return clipping() == Clipping::Clip ? mClipSize.x : static_cast<float>(engine().app().screenWidth);
}

float Panel::height() const {
  return clipping() == Clipping::Clip ? mClipSize.y : static_cast<float>(engine().app().screenHeight);
}

Corners Panel::worldCorners() const {
  if (clipping() == Clipping::Clip) {
    Corners c = CornersOf(finalClipRegion());
    for (auto& p : c) p = transform()->TransformPoint(p);
    return c;
  }
  if (Camera* cam = Camera::FindCameraForLayer(engine(), gameObject()->layer())) return cam->ViewWorldCorners();
  // No camera: one local unit is one pixel, centred on the panel.
  float w = static_cast<float>(engine().app().screenWidth), h = static_cast<float>(engine().app().screenHeight);
  Corners c = CornersOf({-w * 0.5f, -h * 0.5f, w, h});
  for (auto& p : c) p = transform()->TransformPoint(p);
  return c;
}

void Panel::SetRenderQueue(RenderQueueMode m, int startingQueue) {
  mRenderQueue = static_cast<int>(m);
  mStartingRenderQueue = startingQueue;
  MarkDirty();
}

void Panel::SetDirty() { MarkDirty(); }

// Marks and queues every member so its geometry is filled again, then runs the refresh right away
// instead of waiting for the frame's pass.
void Panel::RebuildAllDrawCalls() {
  for (Widget* w : Toolkit::Widgets(engine()))
    if (Find(w->transform()) == this) {
      w->mChanged = true;
      Toolkit::Queue(w);
    }
  ++Widget::sChanges;
  MarkDirty();
  Toolkit::Refresh(engine());
}

// Sorts a copy of the members and walks it once, opening a new draw call whenever the material
// differs from the last one. Materials A, A, B, A therefore give three draw calls: the last A
// cannot join the first without being drawn before B.
void Panel::BuildDrawCalls(const std::vector<Widget*>& unsorted) {
  std::vector<Widget*> members = unsorted;
  std::stable_sort(members.begin(), members.end(), [](const Widget* a, const Widget* b) {
    return a->depth() != b->depth() ? a->depth() < b->depth() : a->mOrder < b->mOrder;
  });
  mDrawCalls.clear();
  bool clip = clipping() == Clipping::Clip;
  engine::Rect region = finalClipRegion();
  for (Widget* w : members) {
    // Reset before the geometry check, so a widget that is skipped does not keep an index into the
    // old list.
    w->mDrawCallIndex = -1;
    if (w->geometry().vertexCount() == 0) continue;
    std::string mat = w->materialName();
    if (mDrawCalls.empty() || mDrawCalls.back().material != mat) {
      DrawCall dc;
      dc.material = mat;
      dc.depthStart = w->depth();
      dc.clipped = clip;
      if (clip) dc.clipRegion = region;
      mDrawCalls.push_back(std::move(dc));
    }
    DrawCall& dc = mDrawCalls.back();
    // Members come in rising depth, so the last one written is the highest.
    dc.depthEnd = w->depth();
    dc.widgets.emplace_back(w);
    dc.vertexCount += w->geometry().vertexCount();
    w->mDrawCallIndex = static_cast<int>(mDrawCalls.size()) - 1;
  }
  mDirty = false;
}

int Panel::LowestRenderQueue() const {
  // -1 means none seen yet; a plain minimum would never leave it.
  int q = -1;
  for (auto& dc : mDrawCalls) q = q < 0 ? dc.renderQueue : std::min(q, dc.renderQueue);
  return q;
}

int Panel::HighestRenderQueue() const {
  int q = -1;
  for (auto& dc : mDrawCalls) q = std::max(q, dc.renderQueue);
  return q;
}

// Widgets gone since the last rebuild are left out.
std::vector<Widget*> Panel::widgets() const {
  std::vector<Widget*> out;
  for (auto& dc : mDrawCalls)
    for (auto& h : dc.widgets)
      if (Widget* w = h.Get()) out.push_back(w);
  return out;
}

// Tests the box around the widget's corners in panel space, so a rotated widget may count as
// visible when only its box meets the region. Touching edges do not count here, unlike in the
// point test below.
bool Panel::IsVisible(const Widget& w) const {
  if (clipping() != Clipping::Clip) return true;
  Corners c = w.worldCorners();
  for (auto& p : c) p = transform()->InverseTransformPoint(p);
  engine::Rect a = RectAround(c), r = finalClipRegion();
  return a.x < r.xMax() && a.xMax() > r.x && a.y < r.yMax() && a.yMax() > r.y;
}

bool Panel::IsVisible(engine::Vector3 worldPos) const {
  if (clipping() != Clipping::Clip) return true;
  engine::Vector3 p = transform()->InverseTransformPoint(worldPos);
  engine::Rect r = finalClipRegion();
  return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

// Softness narrows the area on both sides while clipping: a region of 0..300 with softness 10
// constrains to 10..290.
engine::Vector3 Panel::CalculateConstrainOffset(engine::Vector2 min, engine::Vector2 max) const {
  engine::Rect v = finalClipRegion();
  engine::Vector2 s = clipping() == Clipping::Clip ? mClipSoftness : engine::Vector2{};
  return {AxisOffset(min.x, max.x, v.x + s.x, v.xMax() - s.x), AxisOffset(min.y, max.y, v.y + s.y, v.yMax() - s.y), 0};
}

bool Panel::ConstrainTargetToBounds(engine::Transform* target, const Bounds& b, bool immediate) {
  if (!target) return false;
  engine::Vector3 off = CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y});
  // Moves shorter than 0.001 units count as none, so rounding noise does not start a spring.
  if (off.SqrMagnitude() < 1e-6f) return false;
  // Subtracting the transformed origin removes the panel's position and leaves the offset turned
  // and scaled into world space.
  engine::Vector3 worldDelta = transform()->TransformPoint(off) - transform()->TransformPoint({});
  engine::Vector3 world = target->position() + worldDelta;
  // The target may hang under another parent than the panel, so the goal is converted into that
  // parent's space.
  engine::Vector3 local = target->parent() ? target->parent()->InverseTransformPoint(world) : world;
  if (immediate) target->SetLocalPosition(local);
  else Spring::Begin(target->gameObject(), local, 13.0f);
  return true;
}

Panel* Panel::Find(const engine::Transform* t) {
  // Panel is final: comparing types finds it without a failing cast on every other component.
  for (; t; t = t->parent())
    for (const auto& c : t->gameObject()->Components())
      if (!c->IsDestroyed() && typeid(*c) == typeid(Panel)) return static_cast<Panel*>(c.get());
  return nullptr;
}

}  // namespace widgets
