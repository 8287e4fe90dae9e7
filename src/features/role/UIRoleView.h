#pragma once
// The role view form. Stand-in until the role view lands (step 40): it hosts the bag view,
// forcing its rebuild each time it is shown and, while shown, marking it dirty on every bag
// add, update and delete (a bag change costs one rebuild on the next frame), and shows the
// main role in its 3D view while shown. Opened by the hub's role-view openers from the
// bundle "UIRoleView". Owned by its object; main thread.
#include <cstdint>

#include "item/ItemPackage.h"
#include "fx/ui/UIPlayer3D.h"
#include "item/UIPackage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/UIForm.h"

class UIRoleView : public UIForm, public ItemPackage::Listener {
 public:
  engine::Handle<UIPackage> uiPackage;
  engine::Handle<UIPlayer3D> uiPlayer3D;

  void OnItemAdd(const ItemPtr&, int32_t) override { _BagChanged(); }
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override { _BagChanged(); }
  void OnItemDel(const ItemPtr&, int32_t) override { _BagChanged(); }
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}

  static void RegisterFields(engine::ComponentTypeBuilder<UIRoleView>& b) {
    b.Field("lstTag", &UIForm::lstTag).Field("uiPackage", &UIRoleView::uiPackage).Field("uiPlayer3D", &UIRoleView::uiPlayer3D);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  void _BagChanged();
};
