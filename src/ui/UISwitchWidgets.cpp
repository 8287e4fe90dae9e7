/*
 * Applies a state number, a selection index or a panel order to linked widgets. The switcher looks
 * its children up by path and keeps the handles for later calls. The selector holds its index
 * within its choices and sends its event only when a button step changes that index. The panel
 * swap just starts an animation; the depths change when messages call the turning points.
 */
#include "ui/UISwitchWidgets.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Widget.h"
#include "ui/UIUtils.h"

// ---- children switcher

void UIChildrenSwitcher::SetChildState(int nSt) {
  // nMaxStates comes from the template and may exceed MAX_STATE, the size of the colour and frame
  // arrays, so both limits are checked before s is used as an index.
  if (nSt < 0 || nSt >= nMaxStates || nSt >= MAX_STATE) return;
  const size_t s = static_cast<size_t>(nSt);
  for (ChildState& c : lstSt) {
    if (!c.trChildCache) {
      engine::Transform* t = transform()->Find(c.path);
      // A child that is not found is skipped for this call and looked up again on the next one.
      if (!t) continue;
      c.trChildCache = t->gameObject();
    }
    engine::GameObject* go = c.trChildCache.Get();
    switch (c.attrtype) {
      case 0:
        // Bit nSt decides visibility: state_bits 5 shows the child in states 0 and 2 and hides it
        // in 1 and 3. The default has the bits of all four states set.
        go->SetActive(((c.state_bits >> nSt) & 1) != 0);
        break;
      case 1:
        if (auto* w = go->GetComponent<widgets::Widget>()) w->SetColor(c.arCol[s]);
        break;
      case 2:
        if (auto* f = go->GetComponent<UIImageFrame>()) f->SetSprite(c.arFrame[s]);
        break;
      default:
        break;
    }
  }
}

namespace engine::fields {
// Builds one switcher entry from JSON. Absent keys keep the defaults of the struct, and a value
// that is not an object throws.
template <>
UIChildrenSwitcher::ChildState Read<UIChildrenSwitcher::ChildState>(const nlohmann::json& j, const ObjectLookup& find) {
  if (!j.is_object()) throw TemplateError("expected {\"path\": text, \"attrtype\": 0..2, ...}");
  UIChildrenSwitcher::ChildState c;
  if (j.contains("path")) c.path = Read<std::string>(j["path"], find);
  if (j.contains("attrtype")) c.attrtype = Read<int>(j["attrtype"], find);
  if (j.contains("state_bits")) c.state_bits = Read<int>(j["state_bits"], find);
  if (j.contains("arCol")) {
    auto v = Read<std::vector<Color>>(j["arCol"], find);
    // A short list leaves the later states at their default and a long one is cut off at
    // MAX_STATE; two colours set states 0 and 1.
    std::copy_n(v.begin(), std::min(v.size(), c.arCol.size()), c.arCol.begin());
  }
  if (j.contains("arFrame")) {
    auto v = Read<std::vector<int>>(j["arFrame"], find);
    std::copy_n(v.begin(), std::min(v.size(), c.arFrame.size()), c.arFrame.begin());
  }
  return c;
}
}  // namespace engine::fields

// ---- left / right selector

int UISwitchLR::_Clamp(int n) const { return std::clamp(n, 0, std::max(0, static_cast<int>(arSels.size()) - 1)); }

void UISwitchLR::_Show(int n) {
  // The label changes only when there is exactly one text per choice; otherwise it keeps what it
  // shows.
  if (widgets::Label* l = txtCur.Get(); l && arText.size() == arSels.size() && n < static_cast<int>(arText.size()))
    l->SetText(arText[static_cast<size_t>(n)]);
  for (size_t i = 0; i < arSels.size(); ++i) {
    widgets::Sprite* sp = arSels[i].Get();
    // The colour is taken at the sprite's own position in the chosen list. A list too short for
    // that position leaves the sprite's colour alone.
    const auto& cols = static_cast<int>(i) == n ? arColSel : arColUnSel;
    if (sp && i < cols.size()) sp->SetColor(cols[i]);
  }
}

void UISwitchLR::SetSel(int nSel) {
  // With no choices the clamp gives 0, which matches no sprite.
  nCurSel = _Clamp(nSel);
  _Show(nCurSel);
}

void UISwitchLR::_Step(int d) {
  int n = _Clamp(nCurSel + d);
  // At either end the clamp gives the same index back: a left step from 0 stays at 0 and neither
  // repaints nor reports.
  if (n == nCurSel) return;
  nCurSel = n;
  _Show(n);
  // Sent after the index and the display have changed, so the receiver finds the new selection in
  // place.
  if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, sEvent, static_cast<engine::Component*>(this));
}

bool UISwitchLR::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnL") OnBtnL();
  else if (name == "OnBtnR") OnBtnR();
  else return false;
  return true;
}

void UISwitchLR::RegisterFields(engine::ComponentTypeBuilder<UISwitchLR>& b) {
  b.Field("arSels", &UISwitchLR::arSels)
      .Field("txtCur", &UISwitchLR::txtCur)
      .Field("arColSel", &UISwitchLR::arColSel)
      .Field("arColUnSel", &UISwitchLR::arColUnSel)
      .Field("arText", &UISwitchLR::arText)
      .Field("nCurSel", &UISwitchLR::nCurSel)
      .Field("goEvent", &UISwitchLR::goEvent)
      .Field("sEvent", &UISwitchLR::sEvent);
}

// ---- panel swap

void UISwapPl::Awake() {
  // The starting depths are kept because the turning points set depths from these values and not
  // from the current ones; a repeated message therefore changes nothing further.
  if (widgets::Panel* p = pl1.Get()) nPanel1Depth = p->depth();
  if (widgets::Panel* p = pl2.Get()) nPanel2Depth = p->depth();
}

void UISwapPl::SwapToState(int state) {
  // Asking for the current state again does not restart the animation.
  if (state == nCurState) return;
  nCurState = state;
  if (widgets::Animator* a = anmSwap.Get()) a->Play(state == 1 ? sAnm2 : sAnm1);
}

void UISwapPl::_Depths(int d1, int d2) {
  widgets::Panel* p1 = pl1.Get();
  widgets::Panel* p2 = pl2.Get();
  // The depths are exchanged as a pair, so with one panel missing the other is not touched.
  if (!p1 || !p2) return;
  p1->SetDepth(d1);
  p2->SetDepth(d2);
  p1->SetDirty();
  p2->SetDirty();
}

// With starting depths 3 and 5, point 1 gives pl1 depth 5 and pl2 depth 3, and point 2 puts 3 and
// 5 back.
void UISwapPl::OnTurningPoint1() { _Depths(nPanel2Depth, nPanel1Depth); }
void UISwapPl::OnTurningPoint2() { _Depths(nPanel1Depth, nPanel2Depth); }

bool UISwapPl::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnTurningPoint1") OnTurningPoint1();
  else if (name == "OnTurningPoint2") OnTurningPoint2();
  else return false;
  return true;
}

void UISwapPl::RegisterFields(engine::ComponentTypeBuilder<UISwapPl>& b) {
  b.Field("anmSwap", &UISwapPl::anmSwap)
      .Field("sAnm1", &UISwapPl::sAnm1)
      .Field("sAnm2", &UISwapPl::sAnm2)
      .Field("pl1", &UISwapPl::pl1)
      .Field("pl2", &UISwapPl::pl2)
      .Field("nCurState", &UISwapPl::nCurState);
}
