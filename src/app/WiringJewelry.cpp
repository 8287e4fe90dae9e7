#include "app/Wiring.h"

#include "features/equip/UIGrail.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"

// The jewelry forms: an item cell's grail widget shows the role the cell names.
void WireJewelry() {
  UIItemButton::fnShowGrail = [](engine::GameObject* goGrail, Player* role) {
    if (!goGrail) return;
    goGrail->SetActive(true);
    if (auto* grail = goGrail->GetComponent<UIGrail>()) grail->ShowGrail(role);
  };
}
