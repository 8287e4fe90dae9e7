#pragma once
// The mount a character rides.
// Stand-in until character visuals land.
#include "item/Item.h"
#include "platform/engine/Component.h"

class PlayerMain;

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
