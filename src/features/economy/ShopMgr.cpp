/*
 * Turns each delivered mall table into a shop list, stores it as the main shop and tells the
 * listeners, and picks the price text of a row.
 */
#include "features/economy/ShopMgr.h"

#include "Cfg/ItemMall.pb.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "data/ServerConfigMgr.h"
#include "data/ServerVariableMgr.h"

void ShopMgr::RegisterHolder() {
  ServerConfigMgr::RegisterHolder<Config::ItemMall>(223, "ShopItemList.ParsePB", [](std::shared_ptr<Config::ItemMall> t) {
    Instance().AddShopItemList(ShopItemList::ParsePB(std::move(t)));
  });
}

// The new list is stored before the notice, so a listener calling Get already sees it.
void ShopMgr::AddShopItemList(std::shared_ptr<ShopItemList> list) {
  if (!list) return;
  if (list->id == 0) mMainShop = list;
  const int32_t id = list->id;
  lstListener.Notify([id](Listener& l) { l.OnShopUpdate(id); });
}

// A price below 1 counts as absent and price_a wins over price_b: 0 and 30 give text 940 with 30.
std::string ShopMgr::ShopItemPriceString(const ShopItem& shit) {
  if (!shit.src) return {};
  if (shit.src->price_a() >= 1) return TextFormat::FormatData(GameLang::GetText(939), shit.src->price_a());
  if (shit.src->price_b() >= 1) return TextFormat::FormatData(GameLang::GetText(940), shit.src->price_b());
  return GameLang::GetText(941);
}
