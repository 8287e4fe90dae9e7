/*
 * Turns the touches of one finger into a direction and draws the stick from the resulting state
 * once a frame. OnPress claims the finger, OnDrag feeds _Drag, which updates direction and centre,
 * and Update only reads what they left behind. Incoming points count y from the bottom while the
 * stored centres count it from the top, so OnPress and _Drag flip it. Reset returns to vOriCenter,
 * which Start must therefore set first.
 */
#include "core/Joystick5.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Root.h"
#include "platform/widgets/Sprite.h"

void JoystickInterface::SetJoystickEnable(bool on) {
  bJoystickEnable = on;
  if (!on) Reset();
}

void JoystickInterface::Reset() {
  vCurPos = {};
  bIsPressed = false;
}

void Joystick5::RegisterFields(engine::ComponentTypeBuilder<Joystick5>& b) {
  b.Field("fBeginPosRX", &Joystick5::fBeginPosRX)
      .Field("fBeginPosRY", &Joystick5::fBeginPosRY)
      .Field("fTouchBeginMaxRX", &Joystick5::fTouchBeginMaxRX)
      .Field("fTouchBeginMaxRY", &Joystick5::fTouchBeginMaxRY)
      .Field("fMinOffset", &Joystick5::fMinOffset)
      .Field("fCenterFollowTouchDistance", &Joystick5::fCenterFollowTouchDistance)
      .Field("fCenter2ScreenBoarderDist", &Joystick5::fCenter2ScreenBoarderDist)
      .Field("fTouchClampBoarderDist", &Joystick5::fTouchClampBoarderDist)
      .Field("fRightBoarderRatioForClamp", &Joystick5::fRightBoarderRatioForClamp)
      .Field("fRightBoarderRatioForActivate", &Joystick5::fRightBoarderRatioForActivate)
      .Field("fHandOffset", &Joystick5::fHandOffset)
      .Field("trRotatorHand", &Joystick5::trRotatorHand)
      .Field("picBG", &Joystick5::picBG)
      .Field("picBGActive", &Joystick5::picBGActive)
      .Field("bHide", &Joystick5::bHide);
}

engine::Vector2 Joystick5::Screen() const {
  const auto& app = engine().app();
  return {float(std::max(1, app.screenWidth)), float(std::max(1, app.screenHeight))};
}

engine::Vector2 Joystick5::Clamp(engine::Vector2 p, float margin) const {
  const engine::Vector2 s = Screen();
  // The outer max keeps the upper bound from falling below margin, which std::clamp requires. With
  // a width of 1000, a ratio of 0.5 and a margin of 40, x stays within 40 to 460.
  const float right = std::max(margin, s.x * fRightBoarderRatioForClamp - margin);
  const float top = std::max(margin, s.y - margin);
  return {std::clamp(p.x, margin, right), std::clamp(p.y, margin, top)};
}

bool Joystick5::Live() const { return gameObject() && gameObject()->activeInHierarchy(); }

void Joystick5::Start() {
  const engine::Vector2 s = Screen();
  vOriCenter = {fBeginPosRX * s.x, fBeginPosRY * s.y};
  mRoot = gameObject()->GetComponentInParent<widgets::Root>();
  mPanel = GetComponent<widgets::Panel>();
  eMode = StoredMode(engine().prefs());
  Reset();
}

Joystick5::Mode Joystick5::StoredMode(const engine::Preferences& prefs) {
  return static_cast<Mode>(std::clamp(prefs.GetInt("FixJoystick", kDefaultFixJoystick), 0, 2));
}

// Without this a stick switched off in mid-drag would keep its last direction and finger.
void Joystick5::OnDisable() { Reset(); }

void Joystick5::OnDestroy() {
  // The dispatcher keeps plain pointers: it must not outlive us with them.
  SceneInput& input = SceneInput::Instance();
  input.RemoveListener(this);
  if (input.mCurJoystick == this) input.mCurJoystick = nullptr;
}

void Joystick5::Reset() {
  JoystickInterface::Reset();
  vCurPosUnNormalized = {};
  vCurCenter = vOriCenter;
  nCurFingerID = -1;
}

void Joystick5::OnPress(int nTouchID, engine::Vector2 pt, bool bDown, bool& /*bPassThrough*/) {
  if (!Live()) return;
  const engine::Vector2 s = Screen();
  if (bDown) {
    if (bIsPressed) return;
    const engine::Vector2 top{pt.x, s.y - pt.y};
    // The second test equals pt.y / s.y, the height from the bottom: with 0.7, a touch 800 of 1000
    // pixels up is refused.
    if (pt.x / s.x > fTouchBeginMaxRX || 1 - top.y / s.y > fTouchBeginMaxRY) return;
    nCurFingerID = nTouchID;
    if (eMode == Mode::fix_pos) {
      vCurCenter = vBeginTouch = vOriCenter;
      _Drag(pt);
      bIsPressed = true;
    } else {
      // Only remembered here: bIsPressed stays false until the first drag, so a mere tap gives no
      // direction.
      vBeginTouch = top;
      vCurCenter = Clamp(top, fCenter2ScreenBoarderDist);
    }
    return;
  }
  if (eMode == Mode::fix_pos && bIsPressed && nTouchID == nCurFingerID) Reset();
}

void Joystick5::OnClick(int, engine::Vector2, bool&) {}

void Joystick5::OnDrag(int nTouchID, engine::Vector2 cur, engine::Vector2 /*delta*/, bool& /*bPassThrough*/) {
  if (!Live() || nTouchID != nCurFingerID) return;
  _Drag(cur);
}

void Joystick5::_Drag(engine::Vector2 pt) {
  const engine::Vector2 s = Screen();
  // Past this line the finger is given up, and with nCurFingerID at -1 its further drags are
  // ignored until a new press.
  if (pt.x > fRightBoarderRatioForActivate * s.x) {
    Reset();
    return;
  }
  const engine::Vector2 p = Clamp({pt.x, s.y - pt.y}, fTouchClampBoarderDist);
  bIsPressed = true;
  const engine::Vector2 d = p - vCurCenter;
  const float m = d.Magnitude();
  // The centre is pulled towards the finger until it trails by the follow distance: at 80 pixels
  // with a limit of 50 it moves 30, before clamping. d still measures from the old centre, so
  // vCurPosUnNormalized can exceed the limit.
  if (eMode != Mode::fix_pos && m > fCenterFollowTouchDistance)
    vCurCenter = Clamp(p - d * (fCenterFollowTouchDistance / m), fCenter2ScreenBoarderDist);
  // Dead zone: a tiny offset still counts as pressed but gives no direction.
  if (m < fMinOffset) {
    vCurPos = vCurPosUnNormalized = {};
  } else {
    vCurPosUnNormalized = d;
    vCurPos = d / m;
  }
}

void Joystick5::OnDragEnd(int nTouchID) {
  if (nTouchID == nCurFingerID) Reset();
}

void Joystick5::Update() {
  engine::GameObject* hand = trRotatorHand.Get();
  widgets::Sprite* bg = picBG.Get();
  widgets::Sprite* bgActive = picBGActive.Get();
  if (!hand || !bg || !bgActive) return;
  widgets::Panel* panel = mPanel.Get();
  if (bHide) {
    if (panel) panel->SetAlpha(0.1f);
    return;
  }
  const engine::Vector2 base = !bIsPressed ? vOriCenter : eMode == Mode::drag ? vCurCenter : vBeginTouch;
  const engine::Vector2 s = Screen();
  const float height = mRoot ? float(mRoot->activeHeight()) : s.y;
  const float aspect = s.x / s.y;
  // From pixels to the root's units, with y turned to count upwards: on a 2000 by 1000 screen with
  // a root height of 500, (340, 760) becomes (170, 120).
  transform()->SetLocalPosition({base.x / s.x * height * aspect, (1 - base.y / s.y) * height, 0});
  if (!bIsPressed || vCurPos.SqrMagnitude() < 0.0001f) {
    hand->transform()->SetLocalPosition({});
    if (panel) panel->SetAlpha(0.5f);
  } else {
    // Set once a frame: a change of alpha refills every widget of the panel.
    if (panel) panel->SetAlpha(1);
    // y is negated because vCurPos counts it downwards and local positions upwards: (0, -1) gives
    // 90 degrees and puts the hand straight above.
    const float a = std::atan2(-vCurPos.y, vCurPos.x);
    hand->transform()->SetLocalPosition({std::cos(a) * fHandOffset, std::sin(a) * fHandOffset, 0});
  }
  bg->gameObject()->SetActive(!bIsPressed);
  bgActive->gameObject()->SetActive(bIsPressed);
}
