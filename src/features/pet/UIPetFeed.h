#pragma once
// The pet panel's feeding page: shows every food slot for the main role's pet, keeps the
// slots with the bag and with the pet the role wears while shown and registers the purchase
// dialog with the bag so that bought food closes it. Opened with Invoke from the bundle "UIPetFeed" as a form of the
// current view. Owned by its object; main thread.
#include <vector>

#include "features/pet/ItemFeedPet.h"
#include "features/pet/UIPetFoodBuy.h"
#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UIPetFeed : public UIForm, public ItemPackage::Listener, public EquipmentList::Listener {
 public:
  std::vector<engine::Handle<ItemFeedPet>> lstSlot;
  engine::Handle<UIPetFoodBuy> mFoodBuy;

  // Loads the page under the current view's forms and shows it; none without a view or template.
  static UIPetFeed* Invoke();
  // Every slot shown anew for the main role's pet.
  void ShowSlots();

  void OnItemAdd(const ItemPtr&, int32_t) override { ShowSlots(); }
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override { ShowSlots(); }
  void OnItemDel(const ItemPtr&, int32_t) override { ShowSlots(); }
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnEquipUpdate(const ItemPtr&, const ItemPtr&) override { ShowSlots(); }

  static void RegisterFields(engine::ComponentTypeBuilder<UIPetFeed>& b) {
    b.Field("lstTag", &UIForm::lstTag).Field("lstSlot", &UIPetFeed::lstSlot).Field("mFoodBuy", &UIPetFeed::mFoodBuy);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  FormKit::ShownSubscriptions mShown;  // the bag and the main role's equipment
};
