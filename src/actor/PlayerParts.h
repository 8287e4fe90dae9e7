#pragma once
// The fight parts of a character component: targets, battle skills, attack boxes, grab and
// the skill cool-down shake. Seams until the state machine, battle skills and hits land
// (steps 17 and 22): each keeps what the character component hands it and does nothing
// more. Owned by their PlayerMain; main thread only.
#include <memory>

#include "actor/PlayerActConf.h"
#include "item/Item.h"
#include "item/SkillItem.h"

class PlayerMain;

class PlayerAttackBoxMgr {
 public:
  void DoUpdate(float /*t*/) {}
  void OnFaceChange(int /*face*/) {}
  // The act's box of this step, or none; kept only.
  void SetCurAttackBox(const PlayerActAttackBoxConf* conf) { m_Conf = conf; }
  PlayerMain* mOwner = nullptr;
  const PlayerActAttackBoxConf* m_Conf = nullptr;
};
