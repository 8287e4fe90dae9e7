#pragma once
// The pet that follows a character.
// Stand-in until character visuals land.
#include "item/Item.h"
#include "platform/engine/Component.h"

class PlayerMain;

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
