#pragma once
// The main role's worn list, found anew on each call (null without a main role): the finder
// the equipment forms join and leave it by.
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "item/EquipmentList.h"

inline EquipmentList* MainWornList() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mEquipList.get() : nullptr;
}
