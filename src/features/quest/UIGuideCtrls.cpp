/*
 * Points the player at one widget at a time with a mask, a click marker, a tip line and a speech
 * bubble. Clicks reach UIGuideMask by message name; a click on the hole sets bClicked and is
 * passed on to goEvent, and a caller of UIGuideCtrls can also poll that flag through MaskClicked.
 * Overlay() loads the shared instance when there is none, and the parts are looked up through
 * their handles at each use, so each call tests for a missing one.
 */
#include "features/quest/UIGuideCtrls.h"

#include <cmath>

#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/WidgetBounds.h"
#include "ui/FormKit.h"
#include "ui/UIFormRes.h"

// ---------------------------------------------------------------- mask

void UIGuideMask::Awake() { FormKit::Show(trPics, false); }

bool UIGuideMask::IsPressing() const {
  const widgets::Button* b = btnCenter.Get();
  return b && b->state() == widgets::ButtonState::Pressed;
}

bool UIGuideMask::SetToWidget(engine::Transform* trWidget) {
  if (!trWidget) return false;
  const widgets::Bounds b = widgets::RelativeWidgetBounds(transform(), trWidget);
  // A widget without a real area, say 0 by 40, is refused before the move, so the mask stays where
  // it was.
  if (b.size.x < 1 || b.size.y < 1) return false;
  const engine::Vector3 p = trWidget->position();
  SetRect(p.x, p.y, b.extents().x, b.extents().y);
  return true;
}

// Only the centre is used: the extents are ignored, so the hole keeps its size whatever the
// widget's. The old z is kept, so the mask stays at its depth.
void UIGuideMask::SetRect(float vCenter_x, float vCenter_y, float /*vExtend_x*/, float /*vExtend_y*/) {
  const engine::Vector3 p = transform()->position();
  transform()->SetPosition({vCenter_x, vCenter_y, p.z});
}

void UIGuideMask::OnClickCenter() {
  // The flag is set before the message goes out, so a receiver that asks MaskClicked already finds
  // it true. It is set without a goEvent too.
  bClicked = true;
  if (engine::GameObject* go = goEvent.Get())
    widgets::SendMessage(go, sEventFunc, static_cast<engine::Component*>(this));
}

void UIGuideMask::OnClickSides() {
  widgets::Animator* ant = antTip.Get();
  if (!ant || !trPics) return;
  FormKit::Show(trPics, true);
  ant->Play("Show", 0, 0);
}

bool UIGuideMask::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnClickCenter") OnClickCenter();
  else if (name == "OnClickSides") OnClickSides();
  else return false;
  return true;
}

// ---------------------------------------------------------------- overlay

UIGuideCtrls* UIGuideCtrls::Overlay() {
  // As long as the handle yields an overlay it is reused; otherwise a new one is loaded under the
  // current hub.
  if (UIGuideCtrls* cur = mOverlay.Get()) return cur;
  UILobby* hub = Lobby::UI();
  if (!hub || !hub->trAnchorFormModal) return nullptr;
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIGuide", "UIGuide", hub->trAnchorFormModal);
  mOverlay = go ? go->GetComponent<UIGuideCtrls>() : nullptr;
  return mOverlay.Get();
}

widgets::Button* UIGuideCtrls::ShownHole() const {
  UIGuideMask* mask = mMask.Get();
  // The mask's own flag is not enough: under an inactive parent it counts as hidden too.
  return mask && mask->gameObject()->activeInHierarchy() ? mask->btnCenter.Get() : nullptr;
}

void UIGuideCtrls::HideAll() {
  if (UIGuideMask* m = mMask.Get()) m->gameObject()->SetActive(false);
  FormKit::Show(goTipClick, false);
  FormKit::Show(goTipTxt, false);
  FormKit::Show(trBubble, false);
}

// A click stays recorded until SetMaskClicked(false) or HideMask clears it; HideAll hides the mask
// but leaves the flag as it is.
bool UIGuideCtrls::MaskClicked() const {
  const UIGuideMask* m = mMask.Get();
  return m && m->bClicked;
}

void UIGuideCtrls::SetMaskClicked(bool on) {
  if (UIGuideMask* m = mMask.Get()) m->bClicked = on;
}

bool UIGuideCtrls::MaskPressing() const {
  const UIGuideMask* m = mMask.Get();
  return m && m->IsPressing();
}

void UIGuideCtrls::ShowMask(engine::Transform* tr) {
  UIGuideMask* m = mMask.Get();
  if (!m) return;
  m->gameObject()->SetActive(true);
  // The result is not used: for a missing or tiny widget the mask is shown at its previous place.
  m->SetToWidget(tr);
}

void UIGuideCtrls::HideMask() {
  UIGuideMask* m = mMask.Get();
  if (!m) return;
  m->gameObject()->SetActive(false);
  m->bClicked = false;
}

void UIGuideCtrls::SetMaskAlpha(float alpha) {
  if (UIGuideMask* m = mMask.Get()) m->SetAlpha(alpha);
}

void UIGuideCtrls::SetMaskClickSize(float v) {
  UIGuideMask* m = mMask.Get();
  engine::GameObject* btns = m ? m->trBtns.Get() : nullptr;
  // The scale is absolute, so calls do not add up: 2 and then 1.5 leaves 1.5.
  if (btns) btns->transform()->SetLocalScale({v, v, v});
}

void UIGuideCtrls::ShowTipClick(engine::Transform* tr) {
  engine::GameObject* marker = goTipClick.Get();
  if (!marker || !tr) return;
  marker->SetActive(true);
  // The centre of the bounds is taken rather than the position, so a widget with its pivot in a
  // corner is still marked in its middle.
  marker->transform()->SetPosition(widgets::WorldWidgetBounds(tr).center);
}

void UIGuideCtrls::HideTipClick() { FormKit::Show(goTipClick, false); }

void UIGuideCtrls::ShowTipText(std::string_view s) {
  engine::GameObject* line = goTipTxt.Get();
  widgets::Label* txt = txtTip.Get();
  if (!line || !txt) return;
  if (s.empty()) {
    line->SetActive(false);
    return;
  }
  line->SetActive(true);
  txt->SetText(std::string(s));
  LogMgr::Log(LogMgr::LOG_UI, "tutorial: " + std::string(s));  // headless, the log is the screen
}

void UIGuideCtrls::HideBubble() { FormKit::Show(trBubble, false); }

// Puts the bubble root on the middle of the chosen edge, then shows that side's bubble and fits
// its background to the text. Without a target the root is neither moved nor activated, but the
// text is still set.
void UIGuideCtrls::ShowBubble(Side side, engine::Transform* tr, std::string_view s) {
  engine::GameObject* root = trBubble.Get();
  engine::Transform* space = root ? root->transform()->parent() : nullptr;
  if (root && space && tr) {
    root->SetActive(true);
    // Measured in the parent's space, because the result is set as a local position below. A
    // widget centred on (100, 50) and 40 by 20 in size gives (80, 50) for L and (100, 60) for U.
    const widgets::Bounds b = widgets::RelativeWidgetBounds(space, tr);
    const engine::Vector3 lo = b.min(), hi = b.max(), c = b.center;
    engine::Vector3 at{c.x, c.y, 0};
    switch (side) {
      case Side::L: at.x = lo.x; break;
      case Side::R: at.x = hi.x; break;
      case Side::U: at.y = hi.y; break;
      case Side::D: at.y = lo.y; break;
    }
    root->transform()->SetLocalPosition(at);
  }
  struct Parts {
    engine::Handle<engine::GameObject>* go;
    engine::Handle<widgets::Label>* txt;
    engine::Handle<widgets::Sprite>* pic;
    int marginW, marginH;
  };
  // Indexed by the value of Side, so the rows must keep the order L, R, U, D.
  const Parts parts[] = {{&goBubbleL, &txtBubbleL, &picBubbleL, 100, 90},
                         {&goBubbleR, &txtBubbleR, &picBubbleR, 100, 90},
                         {&goBubbleU, &txtBubbleU, &picBubbleU, 100, 140},
                         {&goBubbleD, &txtBubbleD, &picBubbleD, 100, 100}};
  const int mine = static_cast<int>(side);
  for (int i = 0; i < 4; ++i)
    if (i != mine) FormKit::Show(*parts[i].go, false);
  const Parts& p = parts[mine];
  FormKit::Show(*p.go, true);
  widgets::Label* txt = p.txt->Get();
  if (txt) txt->SetText(std::string(s));
  LogMgr::Log(LogMgr::LOG_UI, "tutorial: " + std::string(s));
  if (widgets::Sprite* pic = p.pic->Get(); pic && txt) {
    // Measured after SetText, so the background follows the new text: 200.4 by 30 printed on side
    // U gives 300 by 170.
    const engine::Vector2 printed = txt->printedSize();
    pic->SetDimensions(static_cast<int>(std::lround(printed.x)) + p.marginW,
                       static_cast<int>(std::lround(printed.y)) + p.marginH);
  }
}

void UIGuideCtrls::RegisterFields(engine::ComponentTypeBuilder<UIGuideCtrls>& b) {
  b.Field("mMask", &UIGuideCtrls::mMask)
      .Field("goTipClick", &UIGuideCtrls::goTipClick)
      .Field("goTipTxt", &UIGuideCtrls::goTipTxt)
      .Field("txtTip", &UIGuideCtrls::txtTip)
      .Field("trBubble", &UIGuideCtrls::trBubble)
      .Field("goBubbleL", &UIGuideCtrls::goBubbleL)
      .Field("txtBubbleL", &UIGuideCtrls::txtBubbleL)
      .Field("picBubbleL", &UIGuideCtrls::picBubbleL)
      .Field("goBubbleR", &UIGuideCtrls::goBubbleR)
      .Field("txtBubbleR", &UIGuideCtrls::txtBubbleR)
      .Field("picBubbleR", &UIGuideCtrls::picBubbleR)
      .Field("goBubbleU", &UIGuideCtrls::goBubbleU)
      .Field("txtBubbleU", &UIGuideCtrls::txtBubbleU)
      .Field("picBubbleU", &UIGuideCtrls::picBubbleU)
      .Field("goBubbleD", &UIGuideCtrls::goBubbleD)
      .Field("txtBubbleD", &UIGuideCtrls::txtBubbleD)
      .Field("picBubbleD", &UIGuideCtrls::picBubbleD);
}
