/*
 * Centres a scroll view on one of its children and keeps a row of page marks; the two components
 * do not call each other. Recenter finds the view, picks the active child nearest to where the
 * content is heading and springs the panel to it, while RecenterToObject springs to a given
 * object. SetPage rebuilds the marks when the total changes and otherwise only recolours them.
 */
#include "ui/UIScrollCentring.h"

#include <algorithm>
#include <limits>

#include "core/LogMgr.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Spring.h"
#include "script/ScriptMgr.h"
#include "ui/UICloneUtils.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIWidgetRepositioner.h"

void UICenterOnChild_Modify::Update() { fEllapsSinceLastRecenter += engine().time().deltaTime; }

// Gives the middle of the visible region in world space: x = -200 with a width of 600 gives a
// local x of 100. On false, c is left unset.
bool UICenterOnChild_Modify::_Centre(engine::Vector3& c) const {
  widgets::ScrollView* sv = mDrag.Get();
  widgets::Panel* panel = sv ? sv->panel() : nullptr;
  if (!panel) return false;
  const engine::Rect r = panel->finalClipRegion();
  c = panel->transform()->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
  return true;
}

void UICenterOnChild_Modify::Recenter() {
  if (fEllapsSinceLastRecenter < recenter_protection_time) return;
  fEllapsSinceLastRecenter = 0;
  // The search and the hooks run only while no view is held; later calls reuse it. The search
  // starts at the parent, so a view on this same object is not found.
  if (!mDrag) {
    for (engine::Transform* t = transform()->parent(); t && !mDrag; t = t->parent())
      mDrag = t->gameObject()->GetComponent<widgets::ScrollView>();
    if (!mDrag) {
      LogMgr::LogWarning(LogMgr::LOG_UI, "UICenterOnChild_Modify requires ScrollView on a parent object in order to work");
      SetEnabled(false);
      return;
    }
    mDrag->onDragFinished = [this] { OnDragFinished(); };
    // Bars may outlive this component.
    engine::Handle<UICenterOnChild_Modify> self(this);
    for (widgets::ScrollBar* bar : {mDrag->horizontalScrollBar(), mDrag->verticalScrollBar()})
      if (bar) bar->onDragFinished = [self] {
        if (UICenterOnChild_Modify* c = self.Get()) c->OnDragFinished();
      };
  }
  engine::Vector3 c;
  if (!_Centre(c)) return;
  widgets::ScrollView* sv = mDrag.Get();
  engine::Vector3 m = sv->currentMomentum() * (sv->momentumAmount() * 0.1f);
  // Shortens the look-ahead but keeps its direction: with a limit of 200, a length of 400 is
  // scaled by 0.5.
  if (m.Magnitude() > max_momentum_offset) m = m * (max_momentum_offset / m.Magnitude());
  // Content moving right brings children from the left, so the offset is subtracted: centre 0 and
  // momentum offset 90 look for a child near -90.
  const engine::Vector3 pick = c - m;
  // Cleared so that leftover momentum does not pull against the spring.
  sv->SetCurrentMomentum({});
  engine::Transform* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  for (int i = 0; i < transform()->childCount(); ++i) {
    engine::Transform* child = transform()->GetChild(i);
    if (!child->gameObject()->activeInHierarchy()) continue;
    const float d = (child->position() - pick).SqrMagnitude();
    // The strict comparison keeps the earlier child when two are equally near.
    if (d < bestDist) {
      bestDist = d;
      best = child;
    }
  }
  if (!best) {
    mCenteredObject.Reset();
    return;
  }
  mCenteredObject = best->gameObject();
  // Springs to the true centre c; pick only serves to choose the child.
  _SpringTo(best->position(), c);
}

// Ignores the protection time, but does nothing until a view is held, which Recenter sets up.
void UICenterOnChild_Modify::RecenterToObject(engine::GameObject* go) {
  engine::Vector3 c;
  if (!go || !_Centre(c)) return;
  mCenteredObject = go;
  ScriptMgr::ScriptOutputMsg("Centered:" + go->name());
  _SpringTo(go->transform()->position(), c);
}

// Needs a live view with a panel; both callers make sure of it through _Centre.
void UICenterOnChild_Modify::_SpringTo(engine::Vector3 childWorld, engine::Vector3 centreWorld) {
  widgets::ScrollView* sv = mDrag.Get();
  engine::Transform* pt = sv->panel()->transform();
  // Measured in panel space: a child at 300 and a centre at 100 give 200, so a panel at -50
  // springs to -250. An axis the view cannot scroll is zeroed below.
  engine::Vector3 offset = pt->InverseTransformPoint(childWorld) - pt->InverseTransformPoint(centreWorld);
  if (!sv->canMoveVertically()) offset.y = 0;
  if (!sv->canMoveHorizontally()) offset.x = 0;
  widgets::Spring* sp =
      widgets::Spring::Begin(pt->gameObject(), pt->localPosition() - engine::Vector3(offset.x, offset.y, 0), springStrength);
  sp->onFinished = onFinished;
}

void UICenterOnChild_Modify::RegisterFields(engine::ComponentTypeBuilder<UICenterOnChild_Modify>& b) {
  b.Field("springStrength", &UICenterOnChild_Modify::springStrength)
      .Field("recenter_protection_time", &UICenterOnChild_Modify::recenter_protection_time)
      .Field("max_momentum_offset", &UICenterOnChild_Modify::max_momentum_offset);
}

void UIDragPageNum::Start() {
  if (engine::GameObject* d = goDuplicate.Get()) d->SetActive(false);
  // An aligner already on the object keeps its own settings.
  if (!gameObject()->GetComponent<UIAlignChildren>()) {
    auto* a = gameObject()->AddComponent<UIAlignChildren>();
    a->mHorAlign = static_cast<int>(UIAlignChildren::AlignType::Center);
    a->mVertAlign = static_cast<int>(UIAlignChildren::AlignType::Dont);
  }
}

void UIDragPageNum::SetPage(int page, int totalpage) {
  const int oldPage = nCurPage, oldTotal = nTotalPage;
  nTotalPage = totalpage;
  // Pages count from 0: page 5 of 3 is stored as 3, while the marks are 0 to 2.
  nCurPage = std::min(page, totalpage);  // beyond the last page: no mark is white
  if (nTotalPage != oldTotal) _Rebuild();
  else if (nCurPage != oldPage) _Recolour();
}

void UIDragPageNum::_Rebuild() {
  engine::GameObject* tmpl = goDuplicate.Get();
  UIGrid* grid = gameObject()->GetComponent<UIGrid>();
  if (!tmpl || !grid) return;
  for (auto& icon : arPageIcon) {
    if (widgets::Sprite* s = icon.Get()) {
      s->gameObject()->SetActive(false);
      engine().Destroy(s->gameObject());
    }
  }
  arPageIcon.clear();
  for (int i = 0; i < nTotalPage; ++i) {
    engine::GameObject* mark = UICloneUtils::Clone(tmpl, transform());
    if (!mark) continue;
    // Start switches the template off, so each clone is switched on explicitly.
    mark->SetActive(true);
    mark->transform()->SetLocalPosition({});
    // A clone without a sprite still adds an empty handle, so later marks keep their page index.
    arPageIcon.emplace_back(mark->GetComponent<widgets::Sprite>());
  }
  // The grid places the marks before the aligner centres the row, so the order matters.
  grid->Reposition();
  if (auto* align = gameObject()->GetComponent<UIAlignChildren>()) align->Reposition();
  _Recolour();
}

void UIDragPageNum::_Recolour() {
  for (size_t i = 0; i < arPageIcon.size(); ++i)
    if (widgets::Sprite* s = arPageIcon[i].Get()) s->SetSpriteName(static_cast<int>(i) == nCurPage ? "Dot_White" : "Dot_Gray");
}

void UIDragPageNum::RegisterFields(engine::ComponentTypeBuilder<UIDragPageNum>& b) {
  b.Field("goDuplicate", &UIDragPageNum::goDuplicate);
}
