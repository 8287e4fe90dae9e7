#pragma once
// The award popup: batches of gained items (plain items, a costume, a wing or a title) wait
// in order, the head on screen until the player closes it; closing shows the next batch or
// hides the popup, and a closed costume or wing batch opens its form in the town's hub. The
// popup ("UIGainAwards" from the bundle file "UIGainAwards.bytes") is made on first use under
// "Anchor_Center_Up" and lives with its scene; without the anchor or the bundle a request does
// nothing (the loader logs why). Headless, each batch shown is an "award:" info line. Main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "item/Item.h"
#include "item/ItemDef.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UIItemButton;
class UIList;
class UIWidgetRepositioner;
namespace widgets {
class Label;
class ScrollView;
}  // namespace widgets

class UIGainAwards : public engine::Component, public widgets::MessageReceiver {
 public:
  struct ShowBatch {
    std::string sType;  // "", "dress", "wing" or "title"
    int32_t oper = 0;
    std::vector<ItemPtr> lstItem;
  };

  // The hub, above this layer: after a closed "dress" or "wing" batch, when the town's hub
  // exists, it hides its forms and opens the costume or wing form. Assigned by the wiring.
  static inline std::function<void(const std::string& sType)> fnInvokeEquipForm;

  engine::Handle<UIList> lstItems;
  engine::Handle<UIWidgetRepositioner> grItems;
  engine::Handle<UIItemButton> btnTitle;
  engine::Handle<widgets::Label> txtMsg;
  engine::Handle<widgets::ScrollView> svItems;
  std::string sNormalTip;
  std::string sDressTip;
  std::deque<ShowBatch> lstShowBatch;

  // The popup of the current scene, or none.
  static UIGainAwards* Cur() { return _instance.Get(); }

  static void ShowItems(const std::vector<ItemIdxNumPair>& lstAwards, int32_t oper);
  static void ShowHighDress(const ItemPtr& it, int32_t oper);
  static void ShowWing(const ItemPtr& wing, int32_t oper);
  // Activates the popup even when the index has no item row; then no batch is added.
  static void ShowTitle(int32_t idx);
  // Shows the wings and costumes the item notices tell new in a slot; the process wiring adds
  // it to ItemOPNotifier once.
  static ItemOPNotifier::Listener& SlotListener();

  // The close action.
  void OnHideUI();
  void OnPressItem(UIItemButton* btn);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGainAwards>& b);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Ensures and activates the popup; none when it cannot be made.
  static UIGainAwards* _MakeSure();
  void _Add(ShowBatch b);
  void _ShowItemBatch();
  void _SetTouchTip();
  static inline engine::Handle<UIGainAwards> _instance;
};
