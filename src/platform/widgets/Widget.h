#pragma once
// The base of everything the toolkit draws: a rectangle of a size around a pivot, with a
// depth, a colour and an alpha, drawn by the nearest panel up its parents. Namespace
// `widgets`; main thread; an engine component (template type "widgets.Widget").
//
// What a caller may rely on:
// - Size is whole units (width, height >= 0) in the widget's local space; the rectangle
//   lies around the transform as the pivot says (PivotOffset).
// - A change of size, colour, depth or content marks the widget changed; once per frame
//   (Toolkit.h) changed widgets fill their geometry again and their panel rebuilds its draw
//   calls. A widget outside any panel is not drawn.
// - finalAlpha is the widget's alpha times the panel's final alpha.
// - drawRegion is the part of the rectangle that is drawn, as fractions (0, 0, 1, 1 by
//   default); a progress bar narrows it on its foreground.
// - A plain widget fills no geometry: it is an invisible rectangle (a touch area, a frame
//   for layout). Subclasses fill quads in OnFill.
// - Widgets have no anchors to other rectangles: placement is by transforms and layouts.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Geometry.h"

namespace widgets {

class Panel;
struct DrawCall;

class Widget : public engine::Component {
 public:
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  virtual void SetWidth(int w) { SetDimensions(w, mHeight); }
  virtual void SetHeight(int h) { SetDimensions(mWidth, h); }
  void SetDimensions(int w, int h);

  Pivot pivot() const { return static_cast<Pivot>(mPivot); }
  void SetPivot(Pivot p);
  int depth() const { return mDepth; }
  void SetDepth(int d);

  engine::Color color() const { return mColor; }
  void SetColor(engine::Color c);
  float alpha() const { return mColor.a; }
  void SetAlpha(float a);
  float finalAlpha() const;
  // The colour the geometry is filled with: colour with the final alpha, premultiplied when
  // the material uses premultiplied alpha.
  engine::Color drawingColor() const;

  engine::Rect drawRegion() const { return mDrawRegion; }
  void SetDrawRegion(engine::Rect r);
  // The drawn rectangle in local space: x = left, y = bottom.
  engine::Rect drawingDimensions() const;
  // The whole rectangle in local space, and its corners in local and world space.
  engine::Rect localRect() const;
  Corners localCorners() const;
  Corners worldCorners() const;

  // When set, a size change refits the box collider on the widget's object.
  bool autoResizeBoxCollider() const { return mAutoResizeBoxCollider; }
  void SetAutoResizeBoxCollider(bool on) { mAutoResizeBoxCollider = on; }

  // The nearest panel among the object and its parents, or null.
  Panel* panel() const;
  void MarkAsChanged();
  bool hasChanged() const { return mChanged; }
  // Changes whenever any widget is marked as changed.
  static uint64_t Changes() { return sChanges; }
  // Geometry of the last fill, its draw call, and whether the widget shows on screen now:
  // filled, in a draw call of an active panel, not faded out, and inside the panel's clip.
  const Geometry& geometry() const { return mGeometry; }
  const DrawCall* drawCall() const;
  bool isVisible() const;

  // Texture, atlas or font name the geometry samples; widgets of one material next to each
  // other in depth share a draw call.
  virtual std::string materialName() const { return {}; }
  virtual bool premultipliedAlpha() const { return false; }

  static void RegisterFields(engine::ComponentTypeBuilder<Widget>& b) { AddFields(b); }
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("width", &Widget::mWidth)
        .Field("height", &Widget::mHeight)
        .Field("pivot", &Widget::mPivot)
        .Field("depth", &Widget::mDepth)
        .Field("color", &Widget::mColor)
        .Field("autoResizeBoxCollider", &Widget::mAutoResizeBoxCollider);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Fills the geometry; called by the frame pass for changed widgets.
  virtual void OnFill(Geometry& g) { (void)g; }
  virtual void OnDimensionsChanged() {}

 private:
  friend class Toolkit;
  friend class Panel;
  void Fill();

  int mWidth = 100;
  int mHeight = 100;
  int mPivot = static_cast<int>(Pivot::Center);
  int mDepth = 0;
  engine::Color mColor;
  engine::Rect mDrawRegion{0, 0, 1, 1};
  bool mAutoResizeBoxCollider = false;
  bool mChanged = true;
  bool mListed = false;  // in the toolkit's list, from Awake on
  bool mQueued = false;  // in the toolkit's list of widgets marked since the last pass
  static inline uint64_t sChanges = 0;
  Geometry mGeometry;
  // Draw state of the last pass.
  engine::Handle<Panel> mDrawnPanel;
  // The frame pass's last answer of Panel::Find and the counters it was taken at.
  engine::Handle<Panel> mFoundPanel;
  bool mFoundAny = false;
  uint64_t mFoundAtHierarchy = 0, mFoundAtPanels = 0;
  int mDrawCallIndex = -1;
  long mOrder = 0;
};

}  // namespace widgets
