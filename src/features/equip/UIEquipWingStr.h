#pragma once
// The wing form's two side panels: the strengthen panel (the wing now and at the next level,
// the costs and materials, the upgrade request) and the spare-copies panel that fuses every
// spare wing at once. Engine components inside the wing form. Main thread.
#include <cstdint>
#include <vector>

#include "item/Item.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIEquipWingStr : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEventItemUpgrade = 200201;

  engine::Handle<UIItemButton> btnOri, btnItLevelUp;
  engine::Handle<UIGrid> grCost, grMtrl;
  engine::Handle<UIList> uilstCost, uilstMtrl;
  engine::Handle<widgets::Button> btnStr;
  engine::Handle<widgets::Label> txtAttOri, txtAttUp;
  engine::Handle<engine::GameObject> plRulesDesc;
  std::vector<int32_t> arMtrlIdx{202007};
  ItemPtr mItem;

  void ShowItem(const ItemPtr& it);
  void _RefreshMtrl();
  void _RefreshCost();
  void OnBtnUpgrade();
  void OnClose();
  void OnShowRules();
  void OnCloseRules();
  void InvokeViewItem(UIItemButton* itbtn);
  void OnPackageUpdate();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWingStr>& b);

 protected:
  void Awake() override { OnCloseRules(); }
};

class UIUnUseWings : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEventItemFuse = 200212;

  std::vector<ItemPtr> _unUselist;
  engine::Handle<UIGrid> grItems;
  engine::Handle<UIList> uilstItems;

  void ShowInfo(const std::vector<ItemPtr>& list);
  void OnPressItem(UIItemButton* btn, bool pressed);
  void OnFuse();
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIUnUseWings>& b);
};
