/*
 * Lays panels out along keyframe curves and scrolls them by drag or by index. One value,
 * smPos.fCur, is the curve time of the first panel, and each further panel stands fSpace later;
 * _UpdateSubPanelPos turns those times into position, scale, activity and drawing depth. Drags set
 * the value at once, ScrollToItem gives it a target that Update approaches, and Update reports the
 * start and finish of movement. UICurveScroll is an open strip, UILoopScroll wraps times into 0 to
 * 1. UIDragZone turns a widget's drag messages into named events that can drive such a strip.
 */
#include "ui/UICurveScroll.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "script/ScriptObject.h"
#include "ui/UILuaBinding.h"

namespace {

// Curve time per unit of drag: a drag of 100 moves the strip by 0.03.
constexpr float kDragFactor = 0.0003f;

// Calls a member of a node's Lua object; nothing without a node, an object or a name.
void CallNode(UILuaNode* node, const std::string& member, const lua::LuaValues& args) {
  if (!node || member.empty() || !node->mScrObj) return;
  std::shared_ptr<ScriptRun> run = node->mScrObj;  // the call may destroy the node
  run->CallMember(member, args);
}

// The smallest and largest key time of a curve; 0 and 0 without keys.
void WidenBy(const KeyframeCurve& c, float& lo, float& hi) {
  float a = c.keys.empty() ? 0 : c.keys.front().time;
  float b = c.keys.empty() ? 0 : c.keys.back().time;
  lo = std::min(lo, a);
  hi = std::max(hi, b);
}

}  // namespace

// ---- sub panel

void UICurveScrollSubPanel::Awake() {
  if (!pl) pl = gameObject()->GetComponent<widgets::Panel>();
}

void UICurveScrollSubPanel::SetShowParams(int nRenderOrder, float fVisibility) {
  if (widgets::Panel* p = pl.Get()) p->SetDepth(nRenderOrder + nPanelStartDepth);
  CallNode(nodeBtn.Get(), "SetShowParams", {lua::LuaValue(fVisibility)});
}

void UICurveScrollSubPanel::RegisterFields(engine::ComponentTypeBuilder<UICurveScrollSubPanel>& b) {
  b.Field("nodeBtn", &UICurveScrollSubPanel::nodeBtn)
      .Field("nPanelStartDepth", &UICurveScrollSubPanel::nPanelStartDepth)
      .Field("pl", &UICurveScrollSubPanel::pl);
}

// ---- base

void UICurveScrollBase::Duplicate(int n) {
  lstPanelCached.clear();
  if (UIList* list = mList.Get()) {
    list->Duplicate(n);
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* sp = dynamic_cast<UICurveScrollSubPanel*>(list->GetByIndex(i))) lstPanelCached.emplace_back(sp);
  }
  // Has to be filled before _SetPos, which lays out at once and sorts this list. lstPanelCached
  // keeps the item order that indices refer to; only this copy is reordered.
  lstOrdered = lstPanelCached;
  _SetPos(0, true);
}

UICurveScrollSubPanel* UICurveScrollBase::GetByIndex(int i) const {
  if (i < 0 || i >= ActiveCount()) return nullptr;
  return lstPanelCached[static_cast<size_t>(i)].Get();
}

void UICurveScrollBase::_SetPos(float pos, bool bImmediate) {
  if (bImmediate) {
    smPos.StartFresh(pos);
    _UpdateSubPanelPos();
  } else {
    smPos.Start(pos);
  }
}

// Panel n stands at fCur + n * fSpace, so this puts it at time 0: with fSpace 0.2, item 3 gives
// -0.6, and -0.6 + 3 * 0.2 = 0.
void UICurveScrollBase::ScrollToItem(int nIndex) { _SetPos(-fSpace * static_cast<float>(nIndex), false); }

void UICurveScrollBase::OnDraging(engine::Vector2 vDrag) { _SetPos(smPos.fCur + vDrag.x * kDragFactor, true); }

void UICurveScrollBase::OnDragEnd() {
  int n = _GetNearestItemByPos(_FocusPos());
  if (n >= 0) ScrollToItem(n);
}

void UICurveScrollBase::Update() {
  smPos.DoUpdateFrame();
  float p = smPos.fCur;
  // Compared with last frame's value, so drags that set the position directly count as movement
  // too. Positions 0, 0.1, 0.2, 0.2 in successive frames raise the start in the second and the
  // finish in the fourth.
  bool changed = p != fOldPos;
  if (changed) {
    _UpdateSubPanelPos();
    if (!bChangedLastFrame) _OnMoveStart();
  } else if (bChangedLastFrame) {
    _OnMoveFinish();
  }
  bChangedLastFrame = changed;
  fOldPos = p;
}

void UICurveScrollBase::_UpdateSubPanelPos() {
  float t = smPos.fCur;
  for (auto& h : lstPanelCached) {
    UICurveScrollSubPanel* sp = h.Get();
    if (sp) {
      sp->gameObject()->SetActive(fVisibleRangeMin <= t && t <= fVisibleRangeMax);
      sp->fPos = t;
      float s = cvScale.Evaluate(t);
      sp->transform()->SetLocalPosition({cvX.Evaluate(t), cvY.Evaluate(t), cvZ.Evaluate(t)});
      sp->transform()->SetLocalScale({s, s, s});
    }
    // Advances for a destroyed panel too, so the others keep their places.
    t += fSpace;
  }
  // The comparison below dereferences its handles, so dead ones must go first. Larger z comes
  // first and gets the lower depth.
  std::erase_if(lstOrdered, [](const auto& h) { return !h; });
  std::sort(lstOrdered.begin(), lstOrdered.end(), [](const auto& a, const auto& b) {
    return a->transform()->localPosition().z > b->transform()->localPosition().z;
  });
  int k = 0;
  for (auto& h : lstOrdered) {
    if (h->gameObject()->activeInHierarchy()) h->SetShowParams(k, cvVisibility.Evaluate(h->fPos));
    ++k;
  }
}

void UICurveScrollBase::_CallListener(const char* member) {
  CallNode(mLuaListener.Get(), member, {UILuaBinding::Obj(this)});
}

void UICurveScrollBase::_OnMoveStart() {
  _CallListener("OnScrollStart");
  if (cbOnStart) cbOnStart(this);
}

void UICurveScrollBase::_OnMoveFinish() {
  _CallListener("OnScrollFinish");
  if (cbOnFinish) cbOnFinish(this);
}

int UICurveScrollBase::_GetNearestItemByPos(float pos) const {
  int best = -1;
  float dist = 999;
  for (size_t i = 0; i < lstPanelCached.size(); ++i) {
    const UICurveScrollSubPanel* sp = lstPanelCached[i].Get();
    if (!sp) continue;
    float d = std::fabs(sp->fPos - pos);
    // Strict comparison: on a tie the lower index wins. With no live panel closer than 999 the
    // result stays -1, and OnDragEnd then leaves the strip where it is.
    if (d < dist) {
      dist = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

bool UICurveScrollBase::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnDragStart") {
    OnDragStart();
  } else if (name == "OnDraging") {
    OnDraging(widgets::ArgOr(arg, engine::Vector2()));
  } else if (name == "OnDragEnd") {
    OnDragEnd();
  } else {
    return false;
  }
  return true;
}

// ---- open strip

void UICurveScroll::Awake() {
  _SetPos(0, true);
  // Starting from 0 keeps 0 inside the range: curves with keys from 0.2 to 0.8 give 0 to 0.8.
  fVisibleRangeMin = fVisibleRangeMax = 0;
  for (const KeyframeCurve* c : {&cvX, &cvY, &cvZ, &cvScale, &cvVisibility}) WidenBy(*c, fVisibleRangeMin, fVisibleRangeMax);
}

// ---- loop

float UILoopScroll::Wrap01(float v) {
  float r = v - std::floor(v);
  // A tiny negative v, such as -1e-9, gives a difference that rounds to 1 in float; this keeps the
  // result below 1. Otherwise -0.25 becomes 0.75 and 1.25 becomes 0.25.
  return r >= 1 ? 0 : r;
}

void UILoopScroll::Awake() {
  _SetPos(fStartPos, true);
  fVisibleRangeMin = 0;
  fVisibleRangeMax = 1;
}

void UILoopScroll::OnDraging(engine::Vector2 vDrag) { _SetPos(Wrap01(smPos.fCur + vDrag.x * kDragFactor), true); }

void UILoopScroll::ScrollToItem(int nIndex) {
  // From c = 0.9 to target 0.1 the way back is 0.8; jumping first to -0.1, the same place one turn
  // earlier, leaves 0.2.
  float target = Wrap01(fStartPos - fSpace * static_cast<float>(nIndex));
  float c = smPos.fCur;
  // Across the seam when that is the shorter way.
  if (std::fabs(target - c) > 0.5f) _SetPos(target > c ? c + 1 : c - 1, true);
  _SetPos(target, false);
}

void UILoopScroll::_UpdateSubPanelPos() {
  float t = smPos.fCur;
  for (auto& h : lstPanelCached) {
    if (UICurveScrollSubPanel* sp = h.Get()) {
      sp->gameObject()->SetActive(0 <= t && t <= 1);
      sp->fPos = t;
      float s = cvScale.Evaluate(t);
      sp->transform()->SetLocalPosition({cvX.Evaluate(t), cvY.Evaluate(t), cvZ.Evaluate(t)});
      sp->transform()->SetLocalScale({s, s, s});
    }
    // With fSpace 0.25 and a start of 0.5, four panels stand at 0.5, 0.75, 0 and 0.25.
    t = Wrap01(t + fSpace);
  }
  std::erase_if(lstOrdered, [](const auto& h) { return !h; });
  std::sort(lstOrdered.begin(), lstOrdered.end(), [](const auto& a, const auto& b) {
    return a->transform()->localPosition().z > b->transform()->localPosition().z;
  });
  int k = 0;
  for (auto& h : lstOrdered) h->SetShowParams(k++, cvVisibility.Evaluate(h->fPos));
}

void UILoopScroll::_OnMoveFinish() {
  // Wrapped before the listeners are called, so they find the position in 0 to 1.
  _SetPos(Wrap01(smPos.fCur), true);
  UICurveScrollBase::_OnMoveFinish();
}

int UILoopScroll::_GetNearestItemByPos(float pos) const {
  float p = Wrap01(pos);
  int best = -1;
  float dist = 999;
  for (size_t i = 0; i < lstPanelCached.size(); ++i) {
    const UICurveScrollSubPanel* sp = lstPanelCached[i].Get();
    if (!sp) continue;
    float d = std::fabs(Wrap01(sp->fPos) - p);
    if (d < dist) {
      dist = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// ---- drag zone

bool UIDragZone::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == widgets::kOnDragStart) {
    _Raise(sEventStart, {});
  } else if (name == widgets::kOnDrag) {
    engine::Vector2 d = widgets::ArgOr(arg, engine::Vector2());
    _Raise(sEventDrag, engine::Vector2(d.x * vScale.x, d.y * vScale.y));
  } else if (name == widgets::kOnDragEnd) {
    _Raise(sEventEnd, {});
  } else {
    return false;
  }
  return true;
}

void UIDragZone::_Raise(const std::string& ev, const widgets::MessageArg& arg) {
  // A disabled zone or an empty event name is silent, yet ReceiveMessage still reports the message
  // as handled.
  if (!enabled() || ev.empty()) return;
  if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, ev, arg);
  UILuaBinding::DescribeClasses();
  lua::LuaValues args;
  // Lua gets its own shared copy, which may outlive this call; start and end events carry no
  // vector and call the member without arguments.
  if (auto* v = std::get_if<engine::Vector2>(&arg)) args.push_back(lua::LuaValue::Object(std::make_shared<engine::Vector2>(*v)));
  CallNode(nodeEvent.Get(), ev, args);
}

void UIDragZone::RegisterFields(engine::ComponentTypeBuilder<UIDragZone>& b) {
  Widget::AddFields(b);
  b.Field("vScale", &UIDragZone::vScale)
      .Field("goEvent", &UIDragZone::goEvent)
      .Field("nodeEvent", &UIDragZone::nodeEvent)
      .Field("sEventStart", &UIDragZone::sEventStart)
      .Field("sEventDrag", &UIDragZone::sEventDrag)
      .Field("sEventEnd", &UIDragZone::sEventEnd);
}
