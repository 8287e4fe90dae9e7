#pragma once
// The pet-food purchase dialog: shows a food with its unit price from the main shop, lets the
// player choose a count (1 to 10000, whether typed or stepped) and buys it from mall 111 at the
// food slot's shop position. Closes on buying, on closing and, while registered with the bag,
// when the bought food arrives. Owned by its object; main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Cfg/ItemMall.pb.h"
#include "item/ItemPackage.h"
#include "item/UIItemButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"

class UIPetFoodBuy : public engine::Component, public ItemPackage::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kMaxCount = 10000;
  static constexpr int32_t kEventMallBuy = 103102;
  static constexpr int32_t kFoodMall = 111;
  static constexpr int32_t kFoodShopBase = 9;  // slot 0's position in the food mall

  // The mall rows of the main shop's goods. Set by the process wiring.
  static inline std::function<std::vector<Config::ItemMall::Item>()> fnMainShopItems;

  engine::Handle<UIItemButton> m_ItemButton;
  engine::Handle<widgets::InputField> m_Input;
  engine::Handle<widgets::Label> m_TotalLabel;
  ItemPtr sendItem;
  int32_t sendNumber = 0;
  int32_t price = 0;
  int32_t localIndex = 0;

  void OnShowPetFoodBuy(const ItemPtr& item, int32_t index);
  // The unit price of the food in the main shop's mall 111; 0 when it is not sold there.
  static int32_t GetPrice(const ItemPtr& item);
  void OnBuyFoodItem();
  void OnCloseTheBuyFoodUI();
  void OnAddItemCount();
  void OnReduceItemCount();
  void InputFieldChangeValues();

  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIPetFoodBuy>& b) {
    b.Field("m_ItemButton", &UIPetFoodBuy::m_ItemButton)
        .Field("m_Input", &UIPetFoodBuy::m_Input)
        .Field("m_TotalLabel", &UIPetFoodBuy::m_TotalLabel);
  }

 private:
  // A count the player typed, kept within 1..10000 (1 when it is not a number).
  static int32_t _ReadCount(const std::string& text);
  void _Refresh(bool bWriteInput);
};
