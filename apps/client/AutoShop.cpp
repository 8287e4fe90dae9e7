#include "AutoShop.h"

#include <string>

#include "Msg/GetItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/economy/ShopMgr.h"
#include "features/economy/UIBuyMoney.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Message.h"

namespace {
constexpr int32_t kMallBuyOper = 103102;
void ShopLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoShop: " + text); }
}  // namespace

void AutoShop::OnDestroy() {
  if (!bListening) return;
  if (ItemPackage* bag = ItemPackage::Cur()) bag->RemoveListener(this);
  MainRoleNotifier::Instance().RemoveListener(this);
}

void AutoShop::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready || !Lobby::UI() || !ItemPackage::Cur() ||
          !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      // An unlock announcement on screen goes first: the purchase form would cover it.
      UILobby* hub = Lobby::UI();
      if (hub->mUIFuncOpen && hub->mUIFuncOpen->gameObject()->activeInHierarchy()) {
        mTime = 0;
        return;
      }
      if (mTime < kSettleSeconds) return;
      if (!ShopMgr::Instance().data_complete()) {
        if (mTime > kSettleSeconds + kRoadAnswerSeconds) {
          ShopLog("no shop table, shop skipped");
          mStage = Stage::done;
        }
        return;
      }
      _OpenShopAndBuy();
      return;
    }
    case Stage::buying:
    case Stage::gold:
      if (mTime > kRoadAnswerSeconds) {
        ShopLog(mStage == Stage::buying ? "no goods came, given up" : "no gold purchase answer, given up");
        if (mStage == Stage::buying) _BuyGold();
        else mStage = Stage::done;
      }
      return;
    case Stage::done:
      return;
  }
}

void AutoShop::_OpenShopAndBuy() {
  ItemPackage* bag = ItemPackage::Cur();
  bag->AddListener(this);
  MainRoleNotifier::Instance().AddListener(this);
  bListening = true;
  // The shop screen's first page: its group within the role's level window.
  auto page = ShopMgr::Instance().Get()->GetByGroup(kGroup, kMall);
  ShopLog("shop " + std::to_string(kMall) + " group " + std::to_string(kGroup) + ": " + std::to_string(page->Count()) + " row(s)");
  ShopItemList::Item pick;
  for (const ShopItemList::Item& it : page->lstShopItem) {
    const std::string name = it->pro ? it->pro->name() : it->src->name();
    LogMgr::Log(LogMgr::LOG_UI, "hud: shop row " + std::to_string(it->src->pos()) + " " + name + " x" +
                                    std::to_string(it->src->num()) + " " + ShopMgr::ShopItemPriceString(*it));
    if (!pick && it->src->price_a() >= 1 && it->src->price_a() <= bag->GetYBNum()) pick = it;
  }
  NetworkManager* net = NetworkManager::Cur();
  if (!pick || !net) {
    ShopLog(pick ? "no game link, nothing bought" : "nothing affordable");
    _BuyGold();
    return;
  }
  nGoods = pick->src->idx();
  Msg::GetItems::Req req;
  req.set_oper(kMallBuyOper);
  req.set_type(pick->src->mall());
  req.set_index(pick->src->pos());
  req.set_num(1);
  net->SendPack("Msg.GetItems.Req", req);
  ShopLog("buying row " + std::to_string(pick->src->pos()) + " (item " + std::to_string(nGoods) + ") for " +
          std::to_string(pick->src->price_a()) + " gems, " + std::to_string(bag->GetYBNum()) + " held");
  mStage = Stage::buying;
  mTime = 0;
}

void AutoShop::_Bought(const ItemPtr& it, int32_t oper) {
  if (mStage != Stage::buying || oper != kMallBuyOper || !it || it->src.idx() != nGoods) return;
  const ItemPackage* bag = ItemPackage::Cur();
  ShopLog("bought item " + std::to_string(nGoods) + ": " + std::to_string(bag ? bag->GetItemNum(nGoods) : 0) + " held, " +
          std::to_string(bag ? bag->GetYBNum() : 0) + " gems left");
  _BuyGold();
}

void AutoShop::_BuyGold() {
  UILobby* hub = Lobby::UI();
  engine::Transform* btn = hub && hub->plMoney ? hub->plMoney->transform()->Find("AddGold") : nullptr;
  if (!btn) {
    ShopLog("no money panel, gold not bought");
    mStage = Stage::done;
    return;
  }
  widgets::Click(btn->gameObject());
  auto* form = dynamic_cast<UIBuyMoney*>(hub->mBuyMoney.Get());
  if (!form || !form->gameObject()->activeInHierarchy()) {
    ShopLog("the purchase form did not open");
    mStage = Stage::done;
    return;
  }
  const ItemPackage* bag = ItemPackage::Cur();
  ShopLog("buying gold: " + std::to_string(bag ? bag->GetGoldNum() : 0) + " held, price " + std::to_string(form->nCostNum));
  widgets::SendMessage(form->gameObject(), "OnBtnOK");
  mStage = Stage::gold;
  mTime = 0;
}

void AutoShop::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  if (mStage != Stage::gold || cnt.type() != UIBuyMoney::kCounterGold) return;
  ShopLog("gold purchases made: " + std::to_string(cnt.num()));
  if (UILobby* hub = Lobby::UI())
    if (UIForm* form = hub->mBuyMoney.Get()) widgets::SendMessage(form->gameObject(), "OnBtnClose");
  mStage = Stage::done;
}
