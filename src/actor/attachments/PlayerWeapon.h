#pragma once
// The weapon model a character holds.
// Stand-in until character visuals land.
#include "platform/engine/Component.h"

class PlayerMain;

class PlayerWeapon : public engine::Component {
 public:
  bool Init(PlayerMain* owner) {
    mOwner = owner;
    return owner != nullptr;
  }
  void BindToBone() {}
  void Release() { mOwner = nullptr; }
  PlayerMain* mOwner = nullptr;
};
