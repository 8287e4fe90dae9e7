#pragma once
// The wing model on a character's back.
// Stand-in until character visuals land.
#include "platform/engine/Component.h"

class PlayerMain;

class PlayerWing : public engine::Component {
 public:
  bool Init(PlayerMain* owner) {
    mOwner = owner;
    return owner != nullptr;
  }
  void Release() { mOwner = nullptr; }
  void DoUpdate(float /*t*/) {}
  PlayerMain* mOwner = nullptr;
};
