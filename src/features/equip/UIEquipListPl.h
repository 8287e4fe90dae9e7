#pragma once
// The equipment browsing panel: a row of body-equipment type buttons over the main role's
// pieces of one subclass (the worn one first, then the bag's in bag order), reporting each
// choice to a callback; and its type button cell. Cells are held by handle. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "item/EquipItem.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIList.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

// One type button: the subclass it lists.
class UIEquipTypeBtn : public UIListItem {
 public:
  int subcls = 0;
  engine::Handle<widgets::Toggle> cb;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Sprite> picCanDo;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipTypeBtn>& b) {
    b.Field("subcls", &UIEquipTypeBtn::subcls)
        .Field("cb", &UIEquipTypeBtn::cb)
        .Field("txtName", &UIEquipTypeBtn::txtName)
        .Field("picCanDo", &UIEquipTypeBtn::picCanDo);
  }
};

class UIEquipListPl : public engine::Component, public widgets::MessageReceiver {
 public:
  using Delegate_SelectItem = std::function<void(const std::shared_ptr<EquipItem>&)>;

  engine::Handle<UIList> uilstSubCls;
  engine::Handle<UIGrid> grSubCls;
  engine::Handle<UIToggleGroup> tggSubCls;
  engine::Handle<UIList> uilstItems;
  engine::Handle<UIGrid> grItems;
  engine::Handle<widgets::Sprite> picSelect;
  engine::Handle<UIItemButton> btnCurSel;
  Delegate_SelectItem cbSelectItem;
  int nMinItemSlotCount = 12;

  int nCurSubCls() const { return mSubCls; }
  std::shared_ptr<EquipItem> CurItem() const;

  // The main role's pieces of a subclass: the first worn one, then the bag's.
  static std::vector<std::shared_ptr<EquipItem>> EquipOfSubclass(int32_t subcls);

  void DoShow();
  void RefreshItemList();
  void SetSelection(const std::shared_ptr<EquipItem>& eqit);
  void OnSelectSubCls(widgets::Toggle* cb);
  void OnSelItem(UIItemButton* btn);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipListPl>& b);

 private:
  void _MarkType();
  void _SelectFirst();
  UIEquipTypeBtn* _TypeBtn(int i) const;

  int mSubCls = 1;
};
