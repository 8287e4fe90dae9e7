/*
 * Keeps a rectangle's size, pivot, depth and colour and tells the drawing side when one of them
 * really changes. Setters return early on an equal value and otherwise go through MarkAsChanged,
 * which queues the widget with Toolkit and dirties the panel that drew it last. Fill later
 * rebuilds the geometry and clears the flag.
 */
#include "platform/widgets/Widget.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Toolkit.h"

namespace widgets {

void Widget::SetDimensions(int w, int h) {
  // Clamped before the comparison, so a negative size on a widget already at zero counts as no
  // change.
  w = std::max(0, w);
  h = std::max(0, h);
  if (w == mWidth && h == mHeight) return;
  mWidth = w;
  mHeight = h;
  MarkAsChanged();
  OnDimensionsChanged();
  if (mAutoResizeBoxCollider) FitWidgetCollider(*this);
}

void Widget::SetPivot(Pivot p) {
  if (static_cast<int>(p) == mPivot) return;
  mPivot = static_cast<int>(p);
  MarkAsChanged();
  if (mAutoResizeBoxCollider) FitWidgetCollider(*this);
}

void Widget::SetDepth(int d) {
  if (d == mDepth) return;
  mDepth = d;
  MarkAsChanged();
}

void Widget::SetColor(engine::Color c) {
  if (c == mColor) return;
  mColor = c;
  MarkAsChanged();
}

void Widget::SetAlpha(float a) {
  engine::Color c = mColor;
  c.a = a;
  SetColor(c);
}

float Widget::finalAlpha() const {
  Panel* p = panel();
  return mColor.a * (p ? p->finalAlpha() : 1.0f);
}

engine::Color Widget::drawingColor() const {
  engine::Color c = mColor;
  c.a = finalAlpha();
  if (premultipliedAlpha()) {
    c.r *= c.a;
    c.g *= c.a;
    c.b *= c.a;
  }
  return c;
}

void Widget::SetDrawRegion(engine::Rect r) {
  if (r == mDrawRegion) return;
  mDrawRegion = r;
  MarkAsChanged();
}

engine::Rect Widget::localRect() const {
  engine::Vector2 off = PivotOffset(pivot());
  float w = static_cast<float>(mWidth), h = static_cast<float>(mHeight);
  // With a pivot offset of (0.5, 0.5), a 100 x 40 widget starts at (-50, -20).
  return {-off.x * w, -off.y * h, w, h};
}

engine::Rect Widget::drawingDimensions() const {
  engine::Rect r = localRect();
  // On that same rectangle a region of (0, 0, 0.25, 1) gives x = -50 and a width of 25.
  return {r.x + r.width * mDrawRegion.x, r.y + r.height * mDrawRegion.y, r.width * mDrawRegion.width,
          r.height * mDrawRegion.height};
}

Corners Widget::localCorners() const {
  engine::Rect r = localRect();
  // The order is bottom left, top left, top right, bottom right.
  return {engine::Vector3{r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
}

Corners Widget::worldCorners() const {
  Corners c = localCorners();
  for (auto& p : c) p = transform()->TransformPoint(p);
  return c;
}

Panel* Widget::panel() const { return Panel::Find(transform()); }

void Widget::MarkAsChanged() {
  mChanged = true;
  ++sChanges;
  Toolkit::Queue(this);
  // The panel of the last pass is the one whose draw calls still hold this widget, even if its
  // parent has changed since.
  if (Panel* p = mDrawnPanel.Get()) p->SetDirty();
}

const DrawCall* Widget::drawCall() const {
  Panel* p = mDrawnPanel.Get();
  // The index is checked against the panel's present list, which may be shorter than when the
  // index was stored.
  if (!p || mDrawCallIndex < 0 || mDrawCallIndex >= static_cast<int>(p->drawCalls().size())) return nullptr;
  return &p->drawCalls()[static_cast<size_t>(mDrawCallIndex)];
}

bool Widget::isVisible() const {
  Panel* p = mDrawnPanel.Get();
  return isActiveAndEnabled() && p && p->isActiveAndEnabled() && drawCall() && finalAlpha() > 0.001f &&
         p->IsVisible(*this);
}

void Widget::Fill() {
  mGeometry.Clear();
  OnFill(mGeometry);
  mChanged = false;
}

void Widget::Awake() {
  mOrder = Toolkit::Add(this);
  mListed = true;
  if (mAutoResizeBoxCollider) FitWidgetCollider(*this);
}

void Widget::OnEnable() { MarkAsChanged(); }

void Widget::OnDisable() { MarkAsChanged(); }

void Widget::OnDestroy() {
  if (Panel* p = mDrawnPanel.Get()) p->SetDirty();
  Toolkit::Remove(this);
}

}  // namespace widgets
