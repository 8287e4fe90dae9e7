/*
 * Turns a wished direction and wished button states into injected touches on the battle HUD. The
 * class remembers which fingers are down and where, so a repeated wish sends nothing new and a
 * finger is lifted where it was last put. The stick has finger 0 and the button of chain n finger
 * 1 + n, which keeps them apart. AutoSteerLead is separate and keeps the last positions, from
 * which it reckons the way to a target.
 */
#include "AutoHUDTouch.h"

#include <cmath>
#include <optional>

#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "battle/BattleUISkill.h"
#include "battle/BattleUISkillBtn.h"
#include "battle/UIBattle.h"
#include "core/Joystick5.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"

namespace {
// Where the UI camera shows a widget object on the screen.
std::optional<engine::Vector2> HUDScreenPoint(engine::GameObject* go) {
  engine::Engine* eng = engine::Engine::Current();
  // No point comes back for a hidden widget or a layer without a camera; callers then put no
  // finger down and can try again on a later call.
  if (!eng || !go || !go->activeInHierarchy()) return std::nullopt;
  const widgets::Camera* cam = widgets::Camera::FindCameraForLayer(*eng, go->layer());
  if (!cam) return std::nullopt;
  return cam->WorldToScreenPoint(go->transform()->position());
}

void HUDTouch(int finger, engine::Vector2 at, engine::TouchPhase phase) {
  if (engine::Engine* eng = engine::Engine::Current()) eng->input().InjectTouch(finger, at, phase);
}
}  // namespace

void AutoHUDTouch::Stick(float x, float z) {
  const float len = std::sqrt(x * x + z * z);
  // Written as a negation so that a NaN length also lifts the finger.
  if (!(len > 1e-3f)) {
    if (mStickDown) HUDTouch(kStickFinger, mStickLast, engine::TouchPhase::Ended);
    mStickDown = mStickMoved = false;
    return;
  }
  if (!mStickDown) {
    UIBattle* ui = Battle::UI();
    Joystick5* js = ui ? ui->mJs5.Get() : nullptr;
    const std::optional<engine::Vector2> rest = HUDScreenPoint(js ? js->gameObject() : nullptr);
    if (!rest) return;
    // Down on the stick first; the drag comes next frame.
    mStickPress = mStickLast = *rest;
    HUDTouch(kStickFinger, mStickPress, engine::TouchPhase::Began);
    mStickDown = true;
    return;
  }
  // Measured from where the finger came down, so turns do not add up. For (3, 4) the length is 5
  // and the finger goes 24 pixels across and 32 up.
  const engine::Vector2 at = mStickPress + engine::Vector2(x / len, z / len) * kStickPixels;
  // The first drag is sent in any case; after that, shifts of up to one pixel are left out.
  if (!mStickMoved || (at - mStickLast).SqrMagnitude() > 1) {
    HUDTouch(kStickFinger, at, engine::TouchPhase::Moved);
    mStickLast = at;
    mStickMoved = true;
  }
}

bool AutoHUDTouch::Hold(int nChainIndex, bool bDown) {
  auto it = mButtonsDown.find(nChainIndex);
  if (!bDown) {
    if (it == mButtonsDown.end()) return true;
    // Lifted at the stored point, without asking the HUD, so it works when the button is already
    // gone.
    HUDTouch(_FingerOf(nChainIndex), it->second, engine::TouchPhase::Ended);
    mButtonsDown.erase(it);
    return true;
  }
  if (it != mButtonsDown.end()) return true;
  UIBattle* ui = Battle::UI();
  BattleUISkill* panel = ui ? ui->mUISkill.Get() : nullptr;
  BattleUISkillBtn* btn = panel ? panel->GetSkillBtnByIndex(nChainIndex) : nullptr;
  const std::optional<engine::Vector2> at = HUDScreenPoint(btn ? btn->gameObject() : nullptr);
  if (!at) return false;
  HUDTouch(_FingerOf(nChainIndex), *at, engine::TouchPhase::Began);
  mButtonsDown[nChainIndex] = *at;
  return true;
}

// A zero push takes Stick's lifting path. Hold erases each button it lifts, which is what ends the
// loop.
void AutoHUDTouch::ReleaseAll() {
  Stick(0, 0);
  while (!mButtonsDown.empty()) Hold(mButtonsDown.begin()->first, false);
}

// Adds to each position its change since the last call, so it is meant to be called once a frame.
// If the role went from 0 to 1 and the target from 10 to 9, the result is 8 - 2 = 6, not the
// present 8. A new target, or a role with no earlier position, is taken as standing still.
engine::Vector3 AutoSteerLead::Gap(PlayerMain* self, PlayerMain* target) {
  const engine::Vector3 selfPos = self->GetPos(), targetPos = target->GetPos();
  const bool sameTarget = target->GetID() == mLastTargetID;
  const engine::Vector3 d = (targetPos + (sameTarget ? targetPos - mLastTargetPos : engine::Vector3{})) -
                            (selfPos + (mHasLastSelf ? selfPos - mLastSelfPos : engine::Vector3{}));
  mLastSelfPos = selfPos;
  mHasLastSelf = true;
  mLastTargetPos = targetPos;
  mLastTargetID = target->GetID();
  return d;
}
