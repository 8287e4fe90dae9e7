// The hooks of the economy area's shop and money panel.
#include "app/Wiring.h"

#include "data/ServerVariableMgr.h"
#include "features/economy/ShopLuaBinding.h"
#include "features/economy/ShopMgr.h"
#include "features/pet/UIPetFoodBuy.h"
#include "item/ItemPackage.h"
#include "login/PlatformZorvik.h"
#include "script/LuaNotifier.h"

namespace {
// The scripts' shop screens hear each new shop list through the notifier.
struct ShopScriptRelay : ShopMgr::Listener {
  void OnShopUpdate(int32_t id) override { ScriptInterface::LuaNotifier::Instance().OnShopUpdate(id); }
};
}  // namespace

// The mall table's holder, the shop's red-dot flag, the scripts' shop reach, the pet food's
// price from the main shop and the premium balance the channel SDK reports.
void WireShop() {
  ShopMgr::RegisterHolder();
  ServerVariableMgr::RaiseShopUpdateFlag = [] { ShopMgr::Instance()._shopUpdateflag = true; };
  static ShopScriptRelay relay;
  ShopMgr::Instance().RemoveListener(&relay);
  ShopMgr::Instance().AddListener(&relay);
  ShopLuaBinding::Publish();
  UIPetFoodBuy::fnMainShopItems = [] {
    std::vector<Config::ItemMall::Item> rows;
    if (const auto list = ShopMgr::Instance().Get())
      for (const auto& shit : list->lstShopItem)
        if (shit && shit->src) rows.push_back(*shit->src);
    return rows;
  };
  PlatformZorvik::GetPremiumBalance = []() -> int64_t {
    const ItemPackage* bag = ItemPackage::Cur();
    return bag ? bag->GetYBNum() : 0;
  };
}
