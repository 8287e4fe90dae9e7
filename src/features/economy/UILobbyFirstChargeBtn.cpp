/*
 * Decides at start whether the button stays, and passes its click on to the hub.
 */
#include "features/economy/UILobbyFirstChargeBtn.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "features/economy/UIFirstCharge.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"

void UILobbyFirstChargeBtn::Refresh() {
  if (MainRole* me = PlayerManager::CurMainRole()) {
    ItemPackage* bag = ItemPackage::Cur();
    const bool holdsGift = bag && bag->FindByIndex(UIFirstCharge::kGiftItem);
    // This early return is the one path that keeps the button. Total 0 keeps it with or without
    // the gift; total 5 keeps it only while the gift is held.
    if (me->GetCounterNum(COUNTER_CHARGE_TOTAL, 0) < 1 || holdsGift) return;
  }
  gameObject()->SetActive(false);
}

void UILobbyFirstChargeBtn::OnClick() {
  if (Lobby::Cur())
    if (UILobby* hub = Lobby::UI()) hub->InvokeUIFirstCharge();
}

bool UILobbyFirstChargeBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClick") return false;
  OnClick();
  return true;
}
