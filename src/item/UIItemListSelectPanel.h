#pragma once
// The material picker: an upper list of candidate cells (toggle cells) and a lower row of
// slots; a tap on a candidate puts its item into the first empty slot or takes it back out,
// a tap on a slot empties it, and every change is told to goEvent by the message
// sEventChanged with the panel. The candidates are the list the form gave (shared, not
// copied) until the next Init; slots hold the item objects they show, and "in a slot" means
// the same item object. The cells' click messages and receiver are set on the templates.
// Owned by its object; main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "item/Item.h"
#include "item/UIItemSlot.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIItemListSelectPanel : public engine::Component,
                              public ItemSlotPositionProvider,
                              public widgets::MessageReceiver {
 public:
  engine::Handle<UIList> uilstMtrls;
  engine::Handle<UIGrid> grMtrls;
  engine::Handle<UIList> uilstSelMtrls;
  engine::Handle<UIGrid> grSelMtrls;
  int nMaxSelectCount = 1;
  int nMinEmptySlotCount = 0;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEventChanged;
  std::shared_ptr<std::vector<ItemPtr>> lstItemCache = std::make_shared<std::vector<ItemPtr>>();

  void Init(int nMaxSel, std::shared_ptr<std::vector<ItemPtr>> lstItems);
  void OnSelectFromMtrl(UIItemButton* btn);
  void OnSelectCurMtrl(UIItemButton* btn);
  const std::vector<ItemPtr>& GetAllForSel() const { return *lstItemCache; }
  // One entry per shown slot: its item or none.
  std::vector<ItemPtr> GetCurSel() const;
  void SetCurSel(const std::vector<ItemPtr>& arSel);
  // The zero vector when no candidate shows the item.
  engine::Vector3 GetItemIconPosGlobal(int64_t id) override;
  std::vector<UIItemSlot*> GetActiveSelSlotList() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIItemListSelectPanel>& b);

 private:
  void _RefreshMtrls();
  void _SetToggles();
  void _Changed();
  UIItemSlot* _SlotHolding(const Item* it) const;
};
