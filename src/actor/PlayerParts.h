#pragma once
// The fight parts of a character component: targets, battle skills, attack boxes, grab and
// the skill cool-down shake. Seams until the state machine, battle skills and hits land
// (steps 17 and 22): each keeps what the character component hands it and does nothing
// more. Owned by their PlayerMain; main thread only.
#include <memory>

#include "item/Item.h"
#include "item/SkillItem.h"

class PlayerMain;

class PlayerAttackBoxMgr {
 public:
  void DoUpdate(float /*t*/) {}
  void OnFaceChange(int /*face*/) {}
  PlayerMain* mOwner = nullptr;
};

class PlayerGrab {
 public:
  explicit PlayerGrab(PlayerMain* owner) : mOwner(owner) {}
  void DoUpdate(float /*t*/) {}
  PlayerMain* mOwner;
};
