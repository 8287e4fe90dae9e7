#pragma once
// How a town hub shows the items just gained, item by item: in the award popup, as gain icons
// on the notice layer, as a gained title, or not at all, by the item's class and subclass, the
// operation that gave it and the tags of the forms open at that moment. Only a gift form on
// top is touched (it closes). No state survives a call. Main thread; never re-entered.
#include <cstdint>
#include <functional>
#include <vector>

#include "item/ItemDef.h"

class UIForm;
class UILobby;

class UILobbyGainItemProc {
 public:
  // The main town's hub: its active form (modal stack first) and the top of its normal stack.
  static void OnGainItems(UILobby* uilbb, const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper);
  // The escort lobby's hub, which has no active form of its own: only the top of its normal
  // stack, which its view gives through the hook once that view exists.
  static void OnGainItemsTransport(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper);
  static inline std::function<UIForm*()> fnTransportActiveNonModalForm;

  static inline std::vector<ItemIdxNumPair> lstItemGainForm;
  static inline std::vector<ItemIdxNumPair> lstItemGainIcon;
  static inline std::vector<ItemIdxNumPair> lstItemGainTitle;

 private:
  // A: the active form, or none; its gift form (none when it has none) closes when on top.
  static void _OnGainItems(UIForm* frActive, UIForm* frNonModal, const std::vector<UIForm*>& arGiftForms,
                           const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper);
  static void _Clear();
};
