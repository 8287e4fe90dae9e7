#pragma once
// The on-screen joystick that moves the main role: a touch listener of SceneInput that owns
// one finger at a time and turns its offset from a centre into a unit direction (screen axes,
// x right, y down), which the local player's input reads from SceneInput's current joystick.
// Three modes: `drag` (centre and drawn stick follow the finger), `fix_ui` (drawn where the
// finger came down, the centre follows) and `fix_pos` (stays at its resting place); the
// preference "FixJoystick" picks one before the first frame. Its owner (the hub, the battle
// form) makes it the current joystick and a touch listener; it always lets touches pass on.
// Template type "Joystick5"; main thread only.
#include "core/SceneInput.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Preferences.h"

namespace widgets {
class Panel;
class Root;
class Sprite;
}  // namespace widgets

// What readers of a joystick see: its direction, whether a finger drives it, whether it is on.
class JoystickInterface : public engine::Component {
 public:
  engine::Vector2 vCurPos;  // unit vector or zero
  bool bIsPressed = false;
  bool bJoystickEnable = true;

  virtual void SetJoystickEnable(bool on);
  virtual void Reset();
};

class Joystick5 : public JoystickInterface, public SceneInput::Listener {
 public:
  enum class Mode { drag = 0, fix_ui = 1, fix_pos = 2 };
  // The one default of the stored "FixJoystick": what a joystick runs and what the settings
  // show when nothing is stored.
  static constexpr int kDefaultFixJoystick = static_cast<int>(Mode::drag);
  // The stored mode, out-of-range values clamped.
  static Mode StoredMode(const engine::Preferences& prefs);

  float fBeginPosRX = 0.17f, fBeginPosRY = 0.76f;
  float fTouchBeginMaxRX = 0.55f, fTouchBeginMaxRY = 0.7f;
  float fMinOffset = 5;
  float fCenterFollowTouchDistance = 50;
  float fCenter2ScreenBoarderDist = 40;
  float fTouchClampBoarderDist = 20;
  float fRightBoarderRatioForClamp = 0.5f;
  float fRightBoarderRatioForActivate = 0.7f;
  float fHandOffset = 50;
  engine::Handle<engine::GameObject> trRotatorHand;
  engine::Handle<widgets::Sprite> picBG, picBGActive;
  bool bHide = false;
  // Screen pixels, x from the left and y from the top.
  engine::Vector2 vOriCenter, vCurCenter, vBeginTouch, vCurPosUnNormalized;
  int nCurFingerID = -1;
  Mode eMode = Mode::drag;

  void SetFixOrigin(Mode mode) { eMode = mode; }
  void Reset() override;

  void OnPress(int nTouchID, engine::Vector2 vScreenPt, bool bDown, bool& bPassThrough) override;
  void OnClick(int nTouchID, engine::Vector2 vScreenPt, bool& bPassThrough) override;
  void OnDrag(int nTouchID, engine::Vector2 vScreenPtCur, engine::Vector2 vScreenPtDelta, bool& bPassThrough) override;
  void OnDragEnd(int nTouchID) override;

  static void RegisterFields(engine::ComponentTypeBuilder<Joystick5>& b);

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Vector2 Screen() const;
  engine::Vector2 Clamp(engine::Vector2 p, float margin) const;
  void _Drag(engine::Vector2 p);
  bool Live() const;
  engine::Handle<widgets::Root> mRoot;
  engine::Handle<widgets::Panel> mPanel;
};
