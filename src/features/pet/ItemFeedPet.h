#pragma once
// One pet-food slot of the pet panel: shows the food's experience value and how many the bag
// holds, and a tap feeds that food to the pet (an item request) or, with none in the bag,
// opens the purchase dialog. A pet at level 60 takes no food; a pet at its star's level cap
// asks for the next star. The slot's index is the number after the last ":" of the tapped
// widget's name; a name without one is logged and ignored. Owned by its object; main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "Def/Item.pb.h"
#include "features/pet/UIPetFoodBuy.h"
#include "item/Item.h"
#include "item/UIItemButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"

class ItemFeedPet : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kFoodType = 2, kFoodSubclass = 284;
  static constexpr int32_t kPetTopLevel = 60;
  static constexpr int32_t kEventItemUpgradeExtra = 200214;

  engine::Handle<widgets::Sprite> m_ItemChoosed;
  engine::Handle<widgets::Label> m_ExprienceValue;
  engine::Handle<widgets::Label> m_NumLeft;
  engine::Handle<UIItemButton> m_ItemButton;
  engine::Handle<UIPetFoodBuy> m_BuyPetFoodUI;
  ItemPtr itemValue;
  ItemPtr itemFood;
  int32_t localIndex = 0;
  std::optional<Def::Item> sendItem;
  engine::Handle<engine::GameObject> sendObj;
  int32_t itemCount = 0;

  void OnShowFeedPetItem(const ItemPtr& item, int32_t index);
  void GetThePackageFood(int32_t index);
  void OnItemPressed(engine::GameObject* obj);
  void OnItemLongPressed() { OnItemPressed(sendObj.Get()); }
  void OnItemReleased();
  void OnAddButtonPressed();

  // The slot index a widget name ends with ("...:<index>"); none when it does not.
  static std::optional<int32_t> SlotIndexOf(std::string_view name);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<ItemFeedPet>& b) {
    b.Field("m_ItemChoosed", &ItemFeedPet::m_ItemChoosed)
        .Field("m_ExprienceValue", &ItemFeedPet::m_ExprienceValue)
        .Field("m_NumLeft", &ItemFeedPet::m_NumLeft)
        .Field("m_ItemButton", &ItemFeedPet::m_ItemButton)
        .Field("m_BuyPetFoodUI", &ItemFeedPet::m_BuyPetFoodUI);
  }

 private:
  void _SetCollider(bool bEnable);
  void _ShowChosen(bool bShow);
};
