#pragma once
// The first-charge form: shows the rewards the first-charge gift (bag item 900000) holds, by
// its item-usage rows, and one action button that uses the gift when the bag holds it, else
// opens the hub's charge form. A bag listener only while shown; when the gift leaves the bag
// the form hides itself. Owned by its object; main thread only.
#include <cstdint>
#include <vector>

#include "item/ItemPackage.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UIFirstCharge : public UIForm, public ItemPackage::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kGiftItem = 900000;
  static constexpr int32_t EVENT_ITEM_USE = 200103;
  static constexpr int32_t kItemViewType = 5;

  std::vector<engine::Handle<UIItemButton>> arRewards;
  engine::Handle<widgets::Label> txtOP;  // may be absent

  void OnCharge();
  void OnClose();
  void InvokeViewItem(UIItemButton* btn);

  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIFirstCharge>& b) { AddFields(b); }
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("lstTag", &UIForm::lstTag).Field("arRewards", &UIFirstCharge::arRewards).Field("txtOP", &UIFirstCharge::txtOP);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void _RefreshRewards();
  void _RefreshOPBtn();
  // The gift in the bag, or none.
  static ItemPtr _Gift();

 private:
  FormKit::ShownSubscriptions mShown;
};
