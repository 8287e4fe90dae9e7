/*
 * Loads the feeding page and, while it is shown, redraws the slots on item and equipment changes.
 * Showing joins the listeners and then fills the slots; hiding leaves them before the base form
 * hides.
 */
#include "features/pet/UIPetFeed.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/GameObject.h"
#include "ui/UIFormRes.h"
#include "ui/UIView.h"

UIPetFeed* UIPetFeed::Invoke() {
  UIView* view = UIView::Cur();
  if (!view) return nullptr;
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIPetFeed", "UIPetFeed", view->trAnchorForm);
  UIPetFeed* form = go ? go->GetComponent<UIPetFeed>() : nullptr;
  if (!form) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "UIPetFeed: the page's template is missing");
    return nullptr;
  }
  view->ShowForm(form, false, nullptr);
  return form;
}

// Slot i shows food kind i, and an empty handle still uses up its index. Without a main role the
// pet is null: slots show their food, but presses send nothing.
void UIPetFeed::ShowSlots() {
  MainRole* me = PlayerManager::CurMainRole();
  const ItemPtr pet = me ? me->GetPetItem() : nullptr;
  for (size_t i = 0; i < lstSlot.size(); ++i)
    if (ItemFeedPet* slot = lstSlot[i].Get()) slot->OnShowFeedPetItem(pet, static_cast<int32_t>(i));
}

void UIPetFeed::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  if (UIPetFoodBuy* buy = mFoodBuy.Get()) buy->gameObject()->SetActive(false);
  mShown.Join(&ItemPackage::Cur, this);
  // The dialog listens for itself, so that it can close when bought food arrives.
  mShown.Join(&ItemPackage::Cur, mFoodBuy);
  mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);
  ShowSlots();
}

void UIPetFeed::_OnHide() {
  mShown.LeaveAll();
  UIForm::_OnHide();
}
