/*
 * Shows one food slot and turns a press into a feed request, a purchase dialog or a notice.
 * GetThePackageFood fills sendItem, itemFood and itemCount from the bag, and OnItemPressed reads
 * them, so it runs first both when showing and on a press. The pet itself is the one stored by the
 * last OnShowFeedPetItem. Widget events arrive by name through ReceiveMessage, and a long press
 * repeats the press on the object remembered in sendObj.
 */
#include "features/pet/ItemFeedPet.h"

#include <charconv>

#include "Msg/OperItems.pb.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Button.h"
#include "ui/HUDInfo.h"

namespace {
// The food kinds in item-table order; a slot's index is its place in this list.
std::vector<ItemProMgr::Row> PetFoodKinds() {
  return ItemProMgr::Instance().GetItemsOfTypeAndSubClass(ItemFeedPet::kFoodType, ItemFeedPet::kFoodSubclass);
}
}  // namespace

// Takes the text after the last colon, so "a:b:12" gives 12.
std::optional<int32_t> ItemFeedPet::SlotIndexOf(std::string_view name) {
  const size_t colon = name.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view digits = name.substr(colon + 1);
  int32_t n = 0;
  const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole tail must be a number: "slot:", "slot:3x" and "slot:-1" give none, and so does a
  // value too large for int32_t.
  if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty() || n < 0) return std::nullopt;
  return n;
}

void ItemFeedPet::OnShowFeedPetItem(const ItemPtr& item, int32_t index) {
  itemValue = item;
  localIndex = index;
  // Runs before the label check, so the bag state is refreshed even when the labels are not set.
  GetThePackageFood(index);
  widgets::Label* exp = m_ExprienceValue.Get();
  if (!exp || !m_NumLeft) return;
  const auto foods = PetFoodKinds();
  LogMgr::Log(LogMgr::LOG_DEBUG, "localItem :" + std::to_string(foods.size()));
  // A slot beyond the number of food kinds keeps its former experience text and icon.
  if (index < 0 || static_cast<size_t>(index) >= foods.size()) return;
  const int32_t food = foods[index]->idx();
  const auto row = ItemExpMgr::Instance().Find(food);
  exp->SetText(std::to_string(row ? row->exp() : 0));
  if (UIItemButton* cell = m_ItemButton.Get()) cell->ShowItemContent(Item::CreateTempItem(food, 0));
}

void ItemFeedPet::GetThePackageFood(int32_t index) {
  // Cleared first, so that an unknown index or an empty bag cannot leave the record of an earlier
  // food to be sent.
  sendItem.reset();
  const auto foods = PetFoodKinds();
  const bool known = index >= 0 && static_cast<size_t>(index) < foods.size();
  const int32_t food = known ? foods[index]->idx() : 0;
  // Built with count 1 whether or not the bag holds the food, because the purchase dialog needs an
  // item to show and price.
  itemFood = known ? Item::CreateTempItem(food, 1) : nullptr;
  if (widgets::Label* l = m_NumLeft.Get()) l->SetText("X 0");
  itemCount = 0;
  const ItemPackage* bag = ItemPackage::Cur();
  const std::vector<ItemPtr> stacks = bag ? bag->GetItemsOfSubClass(kFoodSubclass) : std::vector<ItemPtr>();
  if (!stacks.empty())
    LogMgr::Log(LogMgr::LOG_DEBUG, "show the ListItems Pet Food:" + std::to_string(stacks.size()) + ":" +
                                       std::to_string(stacks.front()->src.stack()));
  // Of several stacks of the food, the last one counts.
  for (const ItemPtr& it : stacks) {
    // Matching stacks overwrite one another instead of adding up: stacks of 5 and then 3 show "X
    // 3".
    if (!known || it->src.idx() != food || it->src.stack() <= 0) continue;
    sendItem = it->src;
    if (widgets::Label* l = m_NumLeft.Get()) l->SetText("X " + std::to_string(it->src.stack()));
    itemCount = it->src.stack();
    _SetCollider(true);
  }
  // Has to follow the loop, which switches the collider on for any stack found; a pet at the top
  // level must end with it off.
  if (itemValue && itemValue->src.lvl() >= kPetTopLevel) _SetCollider(false);
}

void ItemFeedPet::OnItemPressed(engine::GameObject* obj) {
  if (!obj) return;
  // Remembered before the name is parsed, as a long press has no object of its own and reuses this
  // one.
  sendObj = obj;
  const std::optional<int32_t> index = SlotIndexOf(obj->name());
  if (!index) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "ItemFeedPet: no slot index in the widget name " + obj->name());
    return;
  }
  // Counts again at the moment of the press, so the decision below uses the present bag.
  GetThePackageFood(*index);
  if (!itemValue) return;
  const int32_t lvl = itemValue->src.lvl(), star = itemValue->src.star();
  // The level cap is star * 10 + 10: at star 2 a pet of level 29 is fed, while at level 30 it is
  // asked for star 3. At star 5 the cap equals kPetTopLevel, and the next branch answers.
  if (lvl < star * 10 + 10) {
    if (itemCount < 1) {
      if (UIPetFoodBuy* buy = m_BuyPetFoodUI.Get()) {
        buy->gameObject()->SetActive(true);
        buy->OnShowPetFoodBuy(itemFood, localIndex);
      }
      return;
    }
    // The mark stays on until OnItemReleased clears it.
    _ShowChosen(true);
    Msg::OperItems::Req req;
    req.set_id(itemValue->src.id());
    // The request names the pet by id and carries a copy of the whole food record.
    if (sendItem) *req.add_item() = *sendItem;
    req.set_oper(kEventItemUpgradeExtra);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
  } else if (lvl == kPetTopLevel) {
    _SetCollider(false);
    HUDInfo::ShowNotifyMsg(GameLang::GetText(541), engine::Color{});
  } else {
    HUDInfo::ShowNotifyMsg(TextFormat::FormatData(GameLang::GetText(1118), star + 1), engine::Color{});
  }
}

void ItemFeedPet::OnItemReleased() { _ShowChosen(false); }

void ItemFeedPet::OnAddButtonPressed() { LogMgr::Log(LogMgr::LOG_DEBUG, "OnAddButtonPressed---------------------"); }

void ItemFeedPet::_SetCollider(bool bEnable) {
  if (auto* box = gameObject()->GetComponent<widgets::BoxCollider>()) box->SetEnabled(bEnable);
}

void ItemFeedPet::_ShowChosen(bool bShow) {
  if (widgets::Sprite* mark = m_ItemChoosed.Get()) mark->gameObject()->SetActive(bShow);
}

bool ItemFeedPet::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnItemPressed") {
    // The object is looked for in the message, then in the button now being handled, and last in
    // the slot's own object.
    engine::GameObject* obj = widgets::ArgOr<engine::GameObject*>(arg, nullptr);
    if (!obj)
      if (widgets::Button* b = widgets::Button::current()) obj = b->gameObject();
    OnItemPressed(obj ? obj : gameObject());
  } else if (name == "OnItemLongPressed") {
    OnItemLongPressed();
  } else if (name == "OnItemReleased") {
    OnItemReleased();
  } else if (name == "OnAddButtonPressed") {
    OnAddButtonPressed();
  } else {
    return false;
  }
  return true;
}
