/*
 * Moves and lays out parts of a form by writing their local transforms. UISmoothMove steps toward
 * vDest on each Update until it is within its margin, then snaps there, disables itself and sends
 * its finish message. UIDotPath works once at Start, where RefreshSpline has to run before GenPath
 * samples the spline. ParallaxMove has no Update: Start hangs a callback on the scroll view's
 * panel, and each clip move repositions the layers.
 */
#include "ui/UIMotionWidgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Panel.h"

// ---- smooth move

void UISmoothMove::Update() {
  engine::Transform* tr = transform();
  engine::Vector3 pos = tr->localPosition();
  float d = engine::Vector3::Distance(pos, vDest);
  fDistToDest = d;
  // Tested before the frame time, so an object already within fMargin arrives even in a frame
  // where no time has passed.
  if (d < fMargin) {
    TeleportToArrive();
    return;
  }
  float dt = engine().time().deltaTime;
  // The speed below is a division by dt.
  if (dt <= 0) return;
  // The remaining distance shrinks by (1 - 0.05 f) every 0.05 s, whatever the frame rate.
  float k = std::pow(1 - 0.05f * fEaseOutFactor, dt / 0.05f);
  // With fEaseOutFactor 10, d 100 and dt 0.05, k is 0.5, the speed 1000 and the step 50, unless
  // fMaxSpeed is lower. The default factor 0 gives k = 1 and therefore no movement.
  float speed = std::min((d - d * k) / dt, fMaxSpeed);
  float step = speed * dt;
  if (step >= d + fMargin) {
    TeleportToArrive();
    return;
  }
  tr->SetLocalPosition(pos + (vDest - pos).Normalized() * step);
}

void UISmoothMove::TeleportToArrive() {
  transform()->SetLocalPosition(vDest);
  fDistToDest = 0;
  // Disabled before the message goes out, so a receiver may set a new destination and enable the
  // component again without that being undone here.
  SetEnabled(false);
  if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, sFinishMoveFunc, gameObject());
}

void UISmoothMove::RegisterFields(engine::ComponentTypeBuilder<UISmoothMove>& b) {
  b.Field("vDest", &UISmoothMove::vDest)
      .Field("fMaxSpeed", &UISmoothMove::fMaxSpeed)
      .Field("fEaseOutFactor", &UISmoothMove::fEaseOutFactor)
      .Field("fMargin", &UISmoothMove::fMargin)
      .Field("goEvent", &UISmoothMove::goEvent)
      .Field("sFinishMoveFunc", &UISmoothMove::sFinishMoveFunc);
}

// ---- dot path

void UIDotPath::RefreshSpline() {
  mSpl.SetSplinePoints(std::make_shared<std::vector<engine::Vector3>>(std::vector<engine::Vector3>{vStart, vMiddle, vEnd}));
}

void UIDotPath::GenPath() {
  UIList* list = lstDot.Get();
  if (!list) return;
  list->Duplicate(0);
  int n = nCount;
  // A single dot has no neighbour to take a direction from; the list then stays at the zero rows
  // set above.
  if (n < 2) return;
  int np = mSpl.PointNum();
  std::vector<engine::Vector3> pts;
  pts.reserve(static_cast<size_t>(n));
  // With n = 3 and np = 3 the sampled parameters are 0.5, 1 and 1.5 out of 0 to 2.
  for (int i = 1; i <= n; ++i)
    pts.push_back(mSpl.GetPoint(static_cast<float>(i) / static_cast<float>(n + 1) * static_cast<float>(np - 1)));
  list->Duplicate(n);
  for (int k = 0; k < n; ++k) {
    UIListItem* row = list->GetByIndex(k);
    if (!row) continue;
    const size_t i = static_cast<size_t>(k);
    // The first and last dots have one neighbour and use the segment to it; inner dots use the
    // chord between both neighbours, which follows the bend.
    engine::Vector3 dir = k == 0 ? pts[i + 1] - pts[i] : k == n - 1 ? pts[i] - pts[i - 1] : pts[i + 1] - pts[i - 1];
    dir = dir.Normalized();
    // The dot's long y axis along the path, up or down alike.
    float a = dir.x == 0 && dir.y == 0 ? 0 : std::atan(dir.x / dir.y);
    engine::Transform* tr = row->transform();
    tr->SetLocalPosition(pts[i]);
    tr->SetLocalScale({fWidthRatio, fLenRatio, 1});
    // The direction (1, 1) gives a = 45 degrees and a turn of -45, which tips the y axis toward
    // positive x. On a level path x / y is infinite and atan yields 90 degrees.
    tr->SetLocalRotation(engine::Quaternion::AngleAxis(-a * 57.29578f, {0, 0, 1}));
  }
}

void UIDotPath::RegisterFields(engine::ComponentTypeBuilder<UIDotPath>& b) {
  b.Field("lstDot", &UIDotPath::lstDot)
      .Field("vStart", &UIDotPath::vStart)
      .Field("vMiddle", &UIDotPath::vMiddle)
      .Field("vEnd", &UIDotPath::vEnd)
      .Field("nCount", &UIDotPath::nCount)
      .Field("fWidthRatio", &UIDotPath::fWidthRatio)
      .Field("fLenRatio", &UIDotPath::fLenRatio);
}

// ---- parallax

void ParallaxMove::Start() {
  nCount = static_cast<int>(layers.size());
  // Keeps the division in _OnClipMove defined when no range was set.
  if (fMaxPanelOffset == 0) fMaxPanelOffset = 1;
  mSV = gameObject()->GetComponent<widgets::ScrollView>();
  widgets::ScrollView* sv = mSV.Get();
  if (!sv || !sv->panel()) return;
  // The callback stays with the panel, so it captures a handle that is checked on each call and
  // not a raw pointer.
  engine::Handle<ParallaxMove> self(this);
  sv->panel()->onClipMove = [self](widgets::Panel* p) {
    if (ParallaxMove* m = self.Get()) m->_OnClipMove(p);
  };
}

void ParallaxMove::_OnClipMove(const widgets::Panel* p) {
  // With fMaxPanelOffset 200, a clip offset of 50 gives 0.25, and a layer whose offset is 80 moves
  // to y = -20. The clamp stops the layers at either end of the range; a layer without an offset
  // stays at 0.
  location = std::clamp(p->clipOffset().y / fMaxPanelOffset, 0.0f, 1.0f);
  for (int i = 0; i < nCount && i < static_cast<int>(layers.size()); ++i) {
    engine::GameObject* go = layers[static_cast<size_t>(i)].Get();
    float off = i < static_cast<int>(offsets.size()) ? offsets[static_cast<size_t>(i)] : 0;
    if (go) go->transform()->SetLocalPosition({0, -off * location, 0});
  }
}

void ParallaxMove::RegisterFields(engine::ComponentTypeBuilder<ParallaxMove>& b) {
  b.Field("fMaxPanelOffset", &ParallaxMove::fMaxPanelOffset)
      .Field("layers", &ParallaxMove::layers)
      .Field("offsets", &ParallaxMove::offsets);
}
