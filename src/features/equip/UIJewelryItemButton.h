#pragma once
// The jewelry bag cells: UIJewelryItemButton shows a jewelry item with its hint, level and,
// for a part, its count against the combine need and a combine button; UIJewelryStrongItemButton
// is a plain item cell with a selection sprite. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "item/JewelryItem.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

class UIJewelryItemButton : public UIItemButton {
 public:
  static constexpr int32_t kTextStuffLevel = 707, kTextLessOfStuff = 708, kTextLessOfGold = 709, kTextCombining = 710;

  engine::Handle<widgets::Label> txtType, txtStuffLvl, txtStuffNum;
  engine::Handle<widgets::Button> btnCombine;
  ItemPtr mJew;
  std::string sStuffLevel, sLessOfStuff, sLessOfGold, sCombing;

  using UIItemButton::ShowItemContent;
  void ShowItemContent(const std::shared_ptr<JewelryItem>& jit);
  // The same display for any item (the weapon form's add-ons).
  void ShowItemContentFightSoul(const ItemPtr& jit);
  void ShowNullItem() override;
  void OnCombine();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIJewelryItemButton>& b);

 protected:
  void Awake() override;

 private:
  void _ShowLevelAndTip(const ItemPtr& it, const std::string& tip);
};

class UIJewelryStrongItemButton : public UIItemButton {
 public:
  engine::Handle<widgets::Sprite> selectIcon;
  bool selectStatus = false;

  void ShowStatus(bool /*bHave*/, bool /*bActivated*/) {}
  static void RegisterFields(engine::ComponentTypeBuilder<UIJewelryStrongItemButton>& b) {
    AddFields(b);
    b.Field("selectIcon", &UIJewelryStrongItemButton::selectIcon)
        .Field("selectStatus", &UIJewelryStrongItemButton::selectStatus);
  }
};
