#pragma once
// What hangs on a character: its shadow, weapon, wing, pet and mount.
// Seams until character visuals land (steps 32 and 33): each initialises for its owner and
// succeeds, releases by forgetting, and draws nothing. The components live on their scene
// objects. Main thread only.
#include "actor/PlayerMaterialControl.h"
#include "item/Item.h"
#include "platform/engine/Component.h"

class PlayerMain;

// Sits on the character template's child "shadow".
class PlayerShadow : public engine::Component {};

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

class PetMain : public engine::Component {
 public:
  void Init(const ItemPtr& item, PlayerMain* owner) {
    mItem = item;
    mOwner = owner;
  }
  void DoUpdate(float /*t*/) {}
  ItemPtr mItem;
  PlayerMain* mOwner = nullptr;
};

class RideMain : public engine::Component {
 public:
  void Init(const ItemPtr& item, PlayerMain* owner) {
    mItem = item;
    mOwner = owner;
  }
  void SetFace(int face) { nFace = face; }
  ItemPtr mItem;
  PlayerMain* mOwner = nullptr;
  int nFace = 0;
};
