#pragma once
// A panel draws the widgets below it (down to the next panel) in draw calls, clips them to
// its region, and offsets that region for scrolling. Namespace `widgets`; main thread; an
// engine component (template type "widgets.Panel").
//
// What a caller may rely on:
// - Members are the widgets whose nearest panel this is, drawn in depth order (ties in
//   creation order); consecutive members of one material share a draw call. Members with
//   no geometry are in no draw call.
// - Render queues: panels are taken in depth order (ties in creation order); "automatic"
//   panels number their draw calls on from 3000, one queue each, continuing from panel to
//   panel; "start at" panels number theirs from startingRenderQueue; "explicit" panels give
//   all their draw calls startingRenderQueue. LowestRenderQueue and HighestRenderQueue are
//   -1 while the panel has no draw call.
// - Draw calls are rebuilt once per frame when a member changed (Toolkit.h), or at once by
//   RebuildAllDrawCalls.
// - Clipping: the clip region is centred on clipCenter + clipOffset with clipSize, in the
//   panel's local space. A widget is visible when its rectangle meets that region. Without
//   clipping the panel's area is the whole screen and width/height are the screen's size
//   in pixels.
// - Moving the clip offset calls onClipMove.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Geometry.h"

namespace widgets {

class Widget;

enum class Clipping { None = 0, Clip = 1 };
enum class RenderQueueMode { Automatic = 0, StartAt = 1, Explicit = 2 };

struct DrawCall {
  std::string material;
  int renderQueue = 0;
  int depthStart = 0;
  int depthEnd = 0;
  std::vector<engine::Handle<Widget>> widgets;
  int vertexCount = 0;
  bool clipped = false;
  engine::Rect clipRegion;  // panel-local, when clipped
};

class Panel final : public engine::Component {
 public:
  Panel() { ++sChanges; }
  ~Panel() override { ++sChanges; }
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  int depth() const { return mDepth; }
  void SetDepth(int d);
  float alpha() const { return mAlpha; }
  void SetAlpha(float a);
  // Alpha times the final alpha of the next panel up the parents.
  float finalAlpha() const;

  Clipping clipping() const { return static_cast<Clipping>(mClipping); }
  void SetClipping(Clipping c);
  engine::Vector2 clipCenter() const { return mClipCenter; }
  engine::Vector2 clipSize() const { return mClipSize; }
  void SetClipRegion(engine::Vector2 center, engine::Vector2 size);
  engine::Vector2 clipSoftness() const { return mClipSoftness; }
  engine::Vector2 clipOffset() const { return mClipOffset; }
  void SetClipOffset(engine::Vector2 o);
  // The clip region in local space (x = left, y = bottom), offset included; without
  // clipping, the screen's area in the panel's local space.
  engine::Rect finalClipRegion() const;
  float width() const;
  float height() const;
  Corners worldCorners() const;

  RenderQueueMode renderQueue() const { return static_cast<RenderQueueMode>(mRenderQueue); }
  void SetRenderQueue(RenderQueueMode m, int startingQueue);
  int startingRenderQueue() const { return mStartingRenderQueue; }

  void SetDirty();
  bool isDirty() const { return mDirty; }
  // Fills every member again and rebuilds the draw calls now.
  void RebuildAllDrawCalls();
  const std::vector<DrawCall>& drawCalls() const { return mDrawCalls; }
  int LowestRenderQueue() const;
  int HighestRenderQueue() const;
  // Members, in draw order, as of the last rebuild.
  std::vector<Widget*> widgets() const;

  bool IsVisible(const Widget& w) const;
  bool IsVisible(engine::Vector3 worldPos) const;

  // The move (in local space) that brings a box given in local space inside the area: a
  // box smaller than the area on an axis is moved only as far as needed to lie inside it; a
  // larger one so that it covers the area.
  engine::Vector3 CalculateConstrainOffset(engine::Vector2 min, engine::Vector2 max) const;
  // Moves `target` so that `targetBounds` (in this panel's local space) lie inside the area,
  // at once or with a spring. False when no move was needed.
  bool ConstrainTargetToBounds(engine::Transform* target, const Bounds& targetBounds, bool immediate);

  std::function<void(Panel*)> onClipMove;

  // The nearest panel among `t` and its parents.
  static Panel* Find(const engine::Transform* t);
  // Changes whenever a panel is made, destroyed or freed anywhere: with the hierarchy's
  // counter, it tells when an answer of Find may have changed.
  static uint64_t Changes() { return sChanges; }
  // Moves whenever any panel is marked dirty: while it stands, no live panel needs a rebuild and
  // no depth or queue setting changed since the last pass.
  static uint64_t DirtyMarks() { return sDirtyMarks; }
  static void RegisterFields(engine::ComponentTypeBuilder<Panel>& b);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  friend class Toolkit;
  void BuildDrawCalls(const std::vector<Widget*>& members);
  void MarkDirty() {
    mDirty = true;
    ++sDirtyMarks;
  }

  int mDepth = 0;
  float mAlpha = 1;
  int mClipping = static_cast<int>(Clipping::None);
  engine::Vector2 mClipCenter;
  engine::Vector2 mClipSize{300, 200};
  engine::Vector2 mClipSoftness;
  engine::Vector2 mClipOffset;
  int mRenderQueue = static_cast<int>(RenderQueueMode::Automatic);
  int mStartingRenderQueue = 3000;
  bool mDirty = true;
  std::vector<DrawCall> mDrawCalls;
  long mOrder = 0;
  static inline uint64_t sChanges = 0;
  static inline uint64_t sDirtyMarks = 0;
};

}  // namespace widgets
