/*
 * Runs the purchase dialog around three values: sendNumber, price and localIndex. Opening it sets
 * all three, the step buttons and the input field change only the count, and _Refresh recomputes
 * the total after each change. Buying sends count and shop position, not the price.
 */
#include "features/pet/UIPetFoodBuy.h"

#include <algorithm>
#include <charconv>

#include "Msg/GetItems.pb.h"
#include "core/LogMgr.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"

int32_t UIPetFoodBuy::_ReadCount(const std::string& text) {
  int64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, n);
  // Overflow is told apart from bad text: a huge number becomes kMaxCount, a huge negative one 1.
  // "", "abc" and "12a" give 1, and the clamp turns "0" into 1 and "20000" into 10000.
  if (ec == std::errc::result_out_of_range) n = text.starts_with('-') ? 1 : kMaxCount;
  else if (ec != std::errc() || p != end) n = 1;
  return static_cast<int32_t>(std::clamp<int64_t>(n, 1, kMaxCount));
}

void UIPetFoodBuy::OnShowPetFoodBuy(const ItemPtr& item, int32_t index) {
  sendItem = item;
  localIndex = index;
  // The count still in the input field carries over to the newly shown food.
  sendNumber = _ReadCount(m_Input ? m_Input->value() : std::string());
  if (UIItemButton* cell = m_ItemButton.Get()) cell->ShowItemContent(item);
  price = GetPrice(item);
  if (UIItemButton* cell = m_ItemButton.Get())
    if (widgets::Label* l = cell->txtNameNum2.Get()) l->SetText(std::to_string(price));
  _Refresh(false);
}

int32_t UIPetFoodBuy::GetPrice(const ItemPtr& item) {
  if (!item || !fnMainShopItems) return 0;
  int32_t p = 0;
  // The last matching row wins. The division drops the remainder, so price_a 100 for num 30 gives
  // 3; a num of 0 gives 0 instead of a division by zero.
  for (const Config::ItemMall::Item& row : fnMainShopItems())
    if (row.idx() == item->src.idx() && row.mall() == kFoodMall) p = row.num() == 0 ? 0 : row.price_a() / row.num();
  return p;
}

void UIPetFoodBuy::OnBuyFoodItem() {
  Msg::GetItems::Req req;
  req.set_oper(kEventMallBuy);
  req.set_type(kFoodMall);
  // Slot 2 asks for position 11.
  req.set_index(localIndex + kFoodShopBase);
  req.set_num(sendNumber);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetItems.Req", req);
  // Closes at once, without waiting for the answer.
  gameObject()->SetActive(false);
}

void UIPetFoodBuy::OnCloseTheBuyFoodUI() { gameObject()->SetActive(false); }

void UIPetFoodBuy::OnAddItemCount() {
  sendNumber = std::min(sendNumber + 1, kMaxCount);
  _Refresh(true);
}

void UIPetFoodBuy::OnReduceItemCount() {
  if (sendNumber > 1) --sendNumber;
  _Refresh(true);
}

void UIPetFoodBuy::InputFieldChangeValues() {
  const widgets::Label* l = m_Input ? m_Input->label() : nullptr;
  sendNumber = _ReadCount(l ? l->text() : std::string());
  // The field is not written back, since the count has just been read from it.
  _Refresh(false);
}

void UIPetFoodBuy::_Refresh(bool bWriteInput) {
  if (bWriteInput)
    if (widgets::InputField* in = m_Input.Get()) {
      in->SetValue(std::to_string(sendNumber));
      if (widgets::Label* l = in->label()) l->SetText(std::to_string(sendNumber));
    }
  // Widened before multiplying: 10000 pieces at 300000 make 3000000000, more than int32_t holds.
  if (widgets::Label* total = m_TotalLabel.Get()) total->SetText(std::to_string(int64_t{sendNumber} * price));
}

void UIPetFoodBuy::OnItemAdd(const ItemPtr& /*it*/, int32_t oper) {
  // Only items added by a mall purchase close the dialog; other additions to the bag leave it
  // open.
  if (oper == kEventMallBuy) gameObject()->SetActive(false);
}

bool UIPetFoodBuy::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnBuyFoodItem") OnBuyFoodItem();
  else if (name == "OnCloseTheBuyFoodUI") OnCloseTheBuyFoodUI();
  else if (name == "OnAddItemCount") OnAddItemCount();
  else if (name == "OnReduceItemCount") OnReduceItemCount();
  else if (name == "InputFieldChangeValues") InputFieldChangeValues();
  else return false;
  return true;
}
