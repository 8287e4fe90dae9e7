/*
 * Fills the reward cells when the form is shown and keeps the button's text in step with the bag.
 * The gift is looked up anew whenever it is needed, so no item pointer is held between calls. A
 * click either sends the use request behind a wait block or leads to the charge form. The bag
 * listener, joined last in _OnShow and dropped first in _OnHide, turns gift changes into a label
 * refresh or a hide.
 */
#include "features/economy/UIFirstCharge.h"

#include "Msg/OperItems.pb.h"
#include "data/GameLang.h"
#include "item/ItemProMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "ui/UIFormManager.h"
#include "ui/UIWaitBlock.h"

ItemPtr UIFirstCharge::_Gift() {
  ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->FindByIndex(kGiftItem) : nullptr;
}

void UIFirstCharge::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  _RefreshRewards();
  _RefreshOPBtn();
  mShown.Join(&ItemPackage::Cur, this);
}

void UIFirstCharge::_OnHide() {
  mShown.LeaveAll();
  UIForm::_OnHide();
}

void UIFirstCharge::_RefreshRewards() {
  const auto rows = ItemUsageConfMgr::Instance().GetItemUsage(kGiftItem);
  for (size_t k = 0; k < arRewards.size(); ++k) {
    UIItemButton* btn = arRewards[k].Get();
    if (!btn) continue;
    // Cells and rows are paired by position: with 4 cells and 3 rows, the cell at k = 3 gets no
    // item and is drawn empty.
    ItemPtr it = k < rows.size() ? Item::CreateTempItem(rows[k]->arg_a(), rows[k]->arg_b()) : nullptr;
    if (it && it->pro)
      btn->ShowItemContent(it);
    else
      btn->ShowNullItem();
  }
}

void UIFirstCharge::_RefreshOPBtn() {
  if (widgets::Label* l = txtOP.Get()) l->SetText(GameLang::GetText(_Gift() ? 833 : 834));
}

void UIFirstCharge::OnCharge() {
  if (ItemPtr gift = _Gift()) {
    NetworkManager* net = NetworkManager::Cur();
    if (!net) return;
    Msg::OperItems::Req req;
    req.set_oper(EVENT_ITEM_USE);
    req.set_id(gift->src.id());
    // The request names the whole stack, so a stack of 2 gifts is used by one click.
    req.set_num(gift->src.stack());
    net->SendPack("Msg.OperItems.Req", req);
    UIWaitBlock::ShowUI(GameLang::GetText(835));
    return;
  }
  if (Lobby::Cur())
    if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
}

void UIFirstCharge::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIFirstCharge::InvokeViewItem(UIItemButton* btn) {
  UILobby* hub = Lobby::UI();
  if (!btn || !hub) return;
  hub->InvokeViewItem(btn->mItem, btn->transform(), kItemViewType);
}

void UIFirstCharge::OnItemAdd(const ItemPtr& it, int32_t) {
  if (it && it->src.idx() == kGiftItem) _RefreshOPBtn();
}

void UIFirstCharge::OnItemUpdate(const ItemPtr&, const ItemPtr& it, int32_t) {
  if (it && it->src.idx() == kGiftItem) _RefreshOPBtn();
}

void UIFirstCharge::OnItemDel(const ItemPtr& it, int32_t) {
  if (it && it->src.idx() == kGiftItem) OnClose();
}

// A missing or differently typed argument ends as a null button, which InvokeViewItem ignores; the
// message still counts as handled.
bool UIFirstCharge::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnCharge") OnCharge();
  else if (name == "OnClose") OnClose();
  else if (name == "InvokeViewItem") {
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    InvokeViewItem(dynamic_cast<UIItemButton*>(c));
  } else return false;
  return true;
}
