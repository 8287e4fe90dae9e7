/*
 * Declares a slot cell and the panel around the row of cells, and describes both to the component
 * registry so that their members can be reached by field name. The panel addresses a slot by an
 * int32_t eq_st, both for checking a toggle and for showing a piece, and EqStatus2CtrlClust turns
 * that number into the cell. As a MessageReceiver it is also called by string name.
 */
#pragma once
// A row of five body-equipment slot toggles, each showing the piece of its field; an empty
// slot's toggle is disabled so that it cannot be picked. Cells are held by handle. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "item/EquipItem.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIList.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

// One slot toggle.
class UIEquipSlot : public UIListItem {
 public:
  int field = 0;
  engine::Handle<widgets::Toggle> cb;
  engine::Handle<UIItemButton> btnEquip;
  engine::Handle<widgets::Sprite> picCanDo;
  engine::Handle<widgets::Sprite> picBG;
  // The strings are the names the registry knows, independent of the C++ identifiers: renaming a
  // member does not rename its field.
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipSlot>& b) {
    b.Field("field", &UIEquipSlot::field)
        .Field("cb", &UIEquipSlot::cb)
        .Field("btnEquip", &UIEquipSlot::btnEquip)
        .Field("picCanDo", &UIEquipSlot::picCanDo)
        .Field("picBG", &UIEquipSlot::picBG);
  }
};

class UIEquipSlotListPanel : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UIToggleGroup> cgSlots;
  engine::Handle<UIList> uilstSlots;
  engine::Handle<UIGrid> grSlots;
  engine::Handle<engine::GameObject> goOwner;
  std::vector<std::string> arSlotBG;

  void DoInit();
  void SetCheck(int32_t eq_st);
  void ShowItemOnCtrl(int32_t eq_st, const std::shared_ptr<EquipItem>& it);
  // The result is a plain pointer that keeps nothing alive, unlike the handles above.
  UIEquipSlot* EqStatus2CtrlClust(int32_t eq_st) const;
  void OnSelectSlot(widgets::Toggle* cb);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipSlotListPanel>& b) {
    b.Field("cgSlots", &UIEquipSlotListPanel::cgSlots)
        .Field("uilstSlots", &UIEquipSlotListPanel::uilstSlots)
        .Field("grSlots", &UIEquipSlotListPanel::grSlots)
        .Field("goOwner", &UIEquipSlotListPanel::goOwner)
        .Field("arSlotBG", &UIEquipSlotListPanel::arSlotBG);
  }
};
