#pragma once
// The equipment forms' subscriptions to the bag, the item notices and the main role's worn
// list (with the form's slot panel), dropped on hide only from lists still in use: a bag or worn
// list of a role left behind is gone with it.
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "features/equip/UIRoleEquipPl.h"
#include "item/EquipmentList.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"

// Joins the current bag and the main role's worn list, keeping them to leave on hide.
template <class Form>
void JoinBagAndWorn(Form* form, MainRole& me, ItemPackage*& bag, EquipmentList*& worn, bool& listening) {
  worn = me.mEquipList.get();
  if (worn) worn->AddListener(form);
  bag = ItemPackage::Cur();
  if (bag) bag->AddListener(form);
  listening = true;
}

template <class Form>
void LeaveBagAndWorn(Form* form, ItemPackage*& bag, EquipmentList*& worn, bool& listening,
                     UIRoleEquipPl* panel = nullptr) {
  if (listening) {
    if (bag && bag == ItemPackage::Cur()) bag->RemoveListener(form);
    MainRole* me = PlayerManager::CurMainRole();
    if (worn && me && me->mEquipList.get() == worn) {
      worn->RemoveListener(form);
      if (panel) worn->RemoveListener(panel);
    }
  }
  bag = nullptr;
  worn = nullptr;
  listening = false;
}

template <class Form>
void StopEquipFormListening(Form* form, ItemPackage*& bag, EquipmentList*& worn, bool& listening,
                            UIRoleEquipPl* panel) {
  if (listening) ItemOPNotifier::Instance().RemoveListener(form);
  LeaveBagAndWorn(form, bag, worn, listening, panel);
}
