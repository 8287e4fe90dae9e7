#pragma once
// The small steps the weapon forms and panels share: bag counts, the button caption below a
// button, and one item operation request.
#include <cstdint>
#include <string>

#include "Msg/OperItems.pb.h"
#include "item/ItemPackage.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

namespace weaponform {

inline bool ActiveInHierarchy(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
inline int32_t Held(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}
// The first label below a button: its caption.
inline widgets::Label* Caption(const widgets::Button* btn) {
  if (!btn) return nullptr;
  engine::Transform* tr = btn->gameObject()->transform();
  if (!tr || tr->childCount() == 0) return nullptr;
  return tr->GetChild(0)->gameObject()->GetComponent<widgets::Label>();
}
// Sends the request; false when there is no link to send it on.
inline bool SendOper(const Msg::OperItems::Req& req) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return false;
  net->SendPack("Msg.OperItems.Req", req);
  return true;
}

}  // namespace weaponform
