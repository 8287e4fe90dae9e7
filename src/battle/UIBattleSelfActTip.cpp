/*
 * Plays one of six animated tips at the player's head and drops requests that come too soon. Awake
 * hides the tips, Update feeds frame time to the interval counter, and ShowTip checks that
 * counter, resets it, moves the object and starts the chosen tip.
 */
#include "battle/UIBattleSelfActTip.h"

#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Camera.h"

void UIBattleSelfActTip::RegisterFields(engine::ComponentTypeBuilder<UIBattleSelfActTip>& b) {
  b.Field("antTipDodge", &UIBattleSelfActTip::antTipDodge)
      .Field("antTipDodgePerf", &UIBattleSelfActTip::antTipDodgePerf)
      .Field("antTipCounter", &UIBattleSelfActTip::antTipCounter)
      .Field("antTipHitFly", &UIBattleSelfActTip::antTipHitFly)
      .Field("antTipBkBati", &UIBattleSelfActTip::antTipBkBati)
      .Field("antTipStun", &UIBattleSelfActTip::antTipStun)
      .Field("fShowIntervalMin", &UIBattleSelfActTip::fShowIntervalMin);
}

widgets::Animator* UIBattleSelfActTip::_Tip(int32_t nType) const {
  switch (nType) {
    case TIP_TYPE_DODGE: return antTipDodge.Get();
    case TIP_TYPE_DODGEP: return antTipDodgePerf.Get();
    case TIP_TYPE_COUNTER: return antTipCounter.Get();
    case TIP_TYPE_HITFLY: return antTipHitFly.Get();
    case TIP_TYPE_BKBATI: return antTipBkBati.Get();
    case TIP_TYPE_STUN: return antTipStun.Get();
    default: return nullptr;
  }
}

void UIBattleSelfActTip::Awake() {
  for (int32_t t = TIP_TYPE_DODGE; t <= TIP_TYPE_STUN; ++t)
    if (widgets::Animator* a = _Tip(t)) a->gameObject()->SetActive(false);
}

void UIBattleSelfActTip::Update() { Step(engine().time().deltaTime); }

void UIBattleSelfActTip::ShowTip(int32_t nType) {
  Battle* b = Battle::Cur();
  PlayerMain* me = b ? b->GetSelfPlayer() : nullptr;
  // A request inside the interval is dropped, not queued: with 0.2 s set, one arriving 0.15 s
  // after the last is lost. The counter starts at 999, so the first one passes.
  if (!me || fLastTipEllaps < fShowIntervalMin) return;
  for (int32_t t = TIP_TYPE_DODGE; t <= TIP_TYPE_STUN; ++t)
    if (widgets::Animator* a = _Tip(t)) a->gameObject()->SetActive(false);
  // Reset before the tip is looked up, so a type without an animator still uses up the interval.
  fLastTipEllaps = 0;
  if (!mCam.Get()) mCam = widgets::Camera::FindCameraForLayer(engine(), gameObject()->layer());
  engine::Vector3 at;
  // When the projection fails, the object stays where it was.
  if (ScenePointToUI(me->GetPos() + engine::Vector3{0, me->RoleHeight(), 0}, mCam.Get(), 0.1f, at))
    transform()->SetPosition(at);
  widgets::Animator* tip = _Tip(nType);
  if (!tip) return;
  tip->gameObject()->SetActive(true);
  tip->Play("Start", 0, 0);
  // _Tip gave an animator, so nType is 1 to 6 here and fits the seven slots.
  ++nShown[nType];
}
