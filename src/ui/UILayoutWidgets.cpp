/*
 * Places child objects by three rules: stacking, common alignment and markers. ActiveChildren and
 * SortByName supply the ordered child lists. UISizer and UIAlignChildren can put a pass off
 * through repositionNow, which LateUpdate clears before running it, while UISetChildListPosition
 * lays out in Start and then disables itself. UISizer caches its child list, and Reposition drops
 * that cache so that children added or hidden since are taken into account.
 */
#include "ui/UILayoutWidgets.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/WidgetBounds.h"

namespace {
std::vector<engine::Transform*> ActiveChildren(engine::Transform* t, bool onlyActive) {
  std::vector<engine::Transform*> out;
  for (engine::Transform* c : t->Children())
    if (c && (!onlyActive || c->gameObject()->activeInHierarchy())) out.push_back(c);
  return out;
}
// The sort is stable, so children with equal names keep their order. Names compare as text: "10"
// comes before "9".
void SortByName(std::vector<engine::Transform*>& v) {
  std::stable_sort(v.begin(), v.end(), [](engine::Transform* a, engine::Transform* b) {
    return a->gameObject()->name() < b->gameObject()->name();
  });
}
}  // namespace

// Returns the cached list, or builds it when empty. Assigned children replace the scan of the
// transform and keep their assigned order: sorted applies to scanned children only.
const std::vector<engine::Transform*>& UISizer::children() {
  if (!mChildren.empty()) return mChildren;
  if (mChildrenAssign.empty()) {
    mChildren = ActiveChildren(transform(), true);
    if (sorted) SortByName(mChildren);
  } else {
    for (auto& h : mChildrenAssign)
      if (engine::GameObject* go = h.Get(); go && go->activeInHierarchy()) mChildren.push_back(go->transform());
  }
  return mChildren;
}

void UISizer::Reposition() {
  // Before Awake the request is only noted; LateUpdate carries it out later.
  if (!mStarted) {
    repositionNow = true;
    return;
  }
  mChildren.clear();
  children();
  if (!mChildren.empty()) _Stack();
  if (onReposition) onReposition();
}

void UISizer::_Stack() {
  if (mChildren.empty()) {
    fVerticalUp = fVerticalDown = fHorizLeft = fHorizRight = 0;
    return;
  }
  // s is the edge where the next child begins. With dir up, padding 10 and boxes 40 and 60 high,
  // the first child's top goes to 0, s becomes -50 and the second child spans -50 to -110. Moving
  // each child by s minus its box edge, instead of setting its position to s, allows for an origin
  // anywhere in the box.
  float s = 0;
  auto d = static_cast<eDirection>(dir);
  for (engine::Transform* c : mChildren) {
    widgets::Bounds b = widgets::RelativeWidgetBounds(transform(), c);
    engine::Vector3 p = c->localPosition();
    switch (d) {
      case eDirection::left: p.x += s - b.min().x; s += b.size.x + padding; break;
      case eDirection::right: p.x += s - b.max().x; s -= b.size.x + padding; break;
      case eDirection::up: {
        engine::Vector3 e = b.extents();
        // A child with next to no drawn size takes neither room nor padding in this direction. The
        // continue moves on to the next child, skipping the position write after the switch.
        if (e.x * e.x + e.y * e.y + e.z * e.z < 0.1f) continue;
        p.y += s - b.max().y;
        s -= b.size.y + padding;
        break;
      }
      case eDirection::bottom: p.y += s - b.min().y; s += b.size.y + padding; break;
    }
    c->SetLocalPosition(p);
  }
  // Measured again because the boxes taken in the loop date from before the moves. Only the two
  // fields of the stacking axis are updated.
  widgets::Bounds F = widgets::RelativeWidgetBounds(transform(), mChildren.front());
  widgets::Bounds L = widgets::RelativeWidgetBounds(transform(), mChildren.back());
  switch (d) {
    case eDirection::left: fHorizLeft = F.min().x; fHorizRight = L.max().x; break;
    case eDirection::right: fHorizLeft = L.min().x; fHorizRight = F.max().x; break;
    case eDirection::up: fVerticalUp = F.max().y; fVerticalDown = L.min().y; break;
    case eDirection::bottom: fVerticalUp = L.max().y; fVerticalDown = F.min().y; break;
  }
}

void UISizer::RefitCollider() {
  if (gameObject()->GetComponent<widgets::BoxCollider>()) widgets::UpdateWidgetCollider(gameObject(), false);
}

void UISizer::LateUpdate() {
  if (!repositionNow) return;
  // Cleared before the call, since Reposition sets it again when it has to put the pass off.
  repositionNow = false;
  Reposition();
}

void UISizer::RegisterFields(engine::ComponentTypeBuilder<UISizer>& b) {
  b.Field("dir", &UISizer::dir).Field("padding", &UISizer::padding).Field("sorted", &UISizer::sorted);
}

void UIAlignChildren::Reposition() {
  std::vector<engine::Transform*> kids = ActiveChildren(transform(), true);
  if (kids.empty()) return;
  // Seeded with the first child's box and not an empty one, which would pull the origin into the
  // union.
  widgets::Bounds B = widgets::RelativeWidgetBounds(transform(), kids.front());
  engine::Vector3 mn = B.min(), mx = B.max();
  for (engine::Transform* c : kids) {
    widgets::Bounds b = widgets::RelativeWidgetBounds(transform(), c);
    mn = {std::min(mn.x, b.min().x), std::min(mn.y, b.min().y), std::min(mn.z, b.min().z)};
    mx = {std::max(mx.x, b.max().x), std::max(mx.y, b.max().y), std::max(mx.z, b.max().z)};
  }
  B = widgets::Bounds::FromMinMax(mn, mx);
  // Picks the shift for one axis; Dont and unknown values give 0 and leave that axis alone.
  auto pick = [](int a, float lo, float mid, float hi) {
    switch (static_cast<AlignType>(a)) {
      case AlignType::TopLeft: return lo;
      case AlignType::Center: return mid;
      case AlignType::BottomRight: return hi;
      default: return 0.0f;
    }
  };
  // A box from x 20 to 100 moves by -20, -60 or -100 for TopLeft, Center and BottomRight. The
  // vertical call swaps the edges because y grows upwards: the top is max y.
  float dx = pick(mHorAlign, -B.min().x, -B.center.x, -B.max().x);
  float dy = pick(mVertAlign, -B.max().y, -B.center.y, -B.min().y);
  // Hidden children were not measured but move as well, so they keep their place relative to the
  // visible ones.
  for (engine::Transform* c : ActiveChildren(transform(), false)) c->SetLocalPosition(c->localPosition() + engine::Vector3{dx, dy, 0});
  repositionNow = false;
}

void UIAlignChildren::LateUpdate() {
  if (!repositionNow) return;
  repositionNow = false;
  Reposition();
}

void UIAlignChildren::RegisterFields(engine::ComponentTypeBuilder<UIAlignChildren>& b) {
  b.Field("mHorAlign", &UIAlignChildren::mHorAlign).Field("mVertAlign", &UIAlignChildren::mVertAlign);
}

void UISetChildListPosition::Reposition() {
  if (!mInitDone && gameObject()->activeInHierarchy()) Init();
  ResetPosition();
}

void UISetChildListPosition::ResetPosition() {
  mReposition = false;
  std::vector<engine::Transform*> kids = ActiveChildren(transform(), hideInactive);
  if (static_cast<Sorting>(sorting) == Sorting::Alphabetic) SortByName(kids);
  if (kids.empty()) return;
  engine::GameObject* markerParent = trPosListParent.Get();
  if (!markerParent) return;
  std::vector<engine::Transform*> marks = ActiveChildren(markerParent->transform(), hideInactive);
  if (marks.empty()) return;
  // Turns fWarpLocalX from a local distance into the world distance that SetPosition needs.
  float sx = transform()->lossyScale().x;
  for (size_t i = 0; i < kids.size(); ++i) {
    // With more children than markers, the markers are used again, each round shifted further
    // along x. With 3 markers, child 7 takes marker 1 in round 2, shifted by twice the warp.
    engine::Transform* m = marks[i % marks.size()];
    float pass = static_cast<float>(i / marks.size());
    kids[i]->SetPosition(m->position() + engine::Vector3{fWarpLocalX * sx * pass, 0, 0});
    if (bApplyScale) kids[i]->SetLocalScale(m->localScale());
  }
}

void UISetChildListPosition::SetRepositionNow(bool on) {
  if (!on) return;
  mReposition = true;
  SetEnabled(true);
}

void UISetChildListPosition::Start() {
  Reposition();
  SetEnabled(false);
}

void UISetChildListPosition::RegisterFields(engine::ComponentTypeBuilder<UISetChildListPosition>& b) {
  b.Field("hideInactive", &UISetChildListPosition::hideInactive)
      .Field("sorting", &UISetChildListPosition::sorting)
      .Field("trPosListParent", &UISetChildListPosition::trPosListParent)
      .Field("bApplyScale", &UISetChildListPosition::bApplyScale)
      .Field("fWarpLocalX", &UISetChildListPosition::fWarpLocalX);
}
