/*
 * Makes two purchases one after the other: an item from the shop table by a direct request, then
 * gold through the hub's own purchase form. Both share mAwait and bAnswered: a buying method sets
 * the stage and clears the flag before it sends, Play sleeps on the flag, and _Bought or
 * OnCounterUpdate raises it for its own stage alone. A failed item purchase is only logged and the
 * gold still follows, while a failed gold purchase gives the step up.
 */
#include "AutoShop.h"

#include <functional>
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
  // The listeners are added when the shop part begins, so a step destroyed before that has nothing
  // to remove.
  if (!bListening) return;
  if (ItemPackage* bag = ItemPackage::Cur()) bag->RemoveListener(this);
  MainRoleNotifier::Instance().RemoveListener(this);
}

bool AutoShop::Ready() const { return RoadInTown() && ItemPackage::Cur(); }

engine::Routine AutoShop::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoShop";
  // The town's announcements after the item step come within a second; an unlock announcement
  // on screen goes first, as the purchase form would cover it.
  const double from = engine().time().time;
  // Holds the last moment an announcement was seen. One visible until 2.5 s lets the loop end at
  // 3.5 s, none at all ends it after 1 s, and one that stays up is waited for no longer than 8 s.
  double calm = from;
  while (engine().time().time - calm < kRoadSettleSeconds && engine().time().time - from < kRoadAnswerSeconds) {
    const UILobby* hub = Lobby::UI();
    if (hub && hub->mUIFuncOpen && hub->mUIFuncOpen->gameObject()->activeInHierarchy()) calm = engine().time().time;
    co_await engine::NextFrame();
  }
  const std::function<bool()> table = [] { return ShopMgr::Instance().data_complete(); };
  co_await RoadWait(*run, table);
  // RoadWait does not tell how it ended, so the table is asked again. Without it the step ends as
  // done, with no gold bought either.
  if (!table()) {
    ShopLog("no shop table, shop skipped");
    co_return;
  }
  const std::function<bool()> answered = [this] { return bAnswered; };
  if (_OpenShopAndBuy()) {
    co_await RoadWait(*run, answered);
    // Goods that come after this are ignored by _Bought.
    mAwait = Awaiting::none;
    if (!bAnswered) ShopLog("no goods came, given up");
  }
  // _BuyGold has already put its reason into the run when it returns false.
  if (!_BuyGold(*run)) co_return;
  co_await RoadAwait(*run, answered, "no gold purchase answer");
  mAwait = Awaiting::none;
}

// Registers both listeners, including the one the gold purchase needs, so it has to run before
// _BuyGold even when nothing is bought here.
bool AutoShop::_OpenShopAndBuy() {
  ItemPackage* bag = ItemPackage::Cur();
  bag->AddListener(this);
  MainRoleNotifier::Instance().AddListener(this);
  bListening = true;
  // The shop screen's first page: its group within the role's level window.
  auto page = ShopMgr::Instance().Get()->GetByGroup(kGroup, kMall);
  ShopLog("shop " + std::to_string(kMall) + " group " + std::to_string(kGroup) + ": " + std::to_string(page->Count()) + " row(s)");
  ShopItemList::Item pick;
  for (const ShopItemList::Item& it : page->lstShopItem) {
    // A row without an item record falls back to the name in the shop table.
    const std::string name = it->pro ? it->pro->name() : it->src->name();
    LogMgr::Log(LogMgr::LOG_UI, "hud: shop row " + std::to_string(it->src->pos()) + " " + name + " x" +
                                    std::to_string(it->src->num()) + " " + ShopMgr::ShopItemPriceString(*it));
    // Takes the first row priced from 1 up to the gems held: with 50 held and prices 0, 80, 30, 20
    // it is the one at 30. The loop goes on to log the rest.
    if (!pick && it->src->price_a() >= 1 && it->src->price_a() <= bag->GetYBNum()) pick = it;
  }
  NetworkManager* net = NetworkManager::Cur();
  if (!pick || !net) {
    ShopLog(pick ? "no game link, nothing bought" : "nothing affordable");
    return false;
  }
  // The request names the row by mall and position, but the goods come back as an item, so the
  // item's index is kept for _Bought to compare.
  nGoods = pick->src->idx();
  mAwait = Awaiting::goods;
  bAnswered = false;
  Msg::GetItems::Req req;
  req.set_oper(kMallBuyOper);
  req.set_type(pick->src->mall());
  req.set_index(pick->src->pos());
  req.set_num(1);
  net->SendPack("Msg.GetItems.Req", req);
  ShopLog("buying row " + std::to_string(pick->src->pos()) + " (item " + std::to_string(nGoods) + ") for " +
          std::to_string(pick->src->price_a()) + " gems, " + std::to_string(bag->GetYBNum()) + " held");
  return true;
}

void AutoShop::_Bought(const ItemPtr& it, int32_t oper) {
  // The bag reports other items too; only the awaited item, gained by this very operation, counts
  // as the answer.
  if (mAwait != Awaiting::goods || oper != kMallBuyOper || !it || it->src.idx() != nGoods) return;
  const ItemPackage* bag = ItemPackage::Cur();
  ShopLog("bought item " + std::to_string(nGoods) + ": " + std::to_string(bag ? bag->GetItemNum(nGoods) : 0) + " held, " +
          std::to_string(bag ? bag->GetYBNum() : 0) + " gems left");
  bAnswered = true;
}

bool AutoShop::_BuyGold(RoadRun& run) {
  UILobby* hub = Lobby::UI();
  engine::Transform* btn = hub && hub->plMoney ? hub->plMoney->transform()->Find("AddGold") : nullptr;
  if (!btn) {
    run.GiveUp("no money panel, gold not bought");
    return false;
  }
  widgets::Click(btn->gameObject());
  // The form is read right after the click, so the button's handler has to open it within the
  // call. The cast gives null for no form as well as for a form of another type.
  auto* form = dynamic_cast<UIBuyMoney*>(hub->mBuyMoney.Get());
  if (!form || !form->gameObject()->activeInHierarchy()) {
    run.GiveUp("the purchase form did not open");
    return false;
  }
  const ItemPackage* bag = ItemPackage::Cur();
  ShopLog("buying gold: " + std::to_string(bag ? bag->GetGoldNum() : 0) + " held, price " + std::to_string(form->nCostNum));
  // Set before the OK message, as the form's handler runs the purchase from there and the answer
  // is told by a counter.
  mAwait = Awaiting::gold;
  bAnswered = false;
  widgets::SendMessage(form->gameObject(), "OnBtnOK");
  return true;
}

void AutoShop::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  if (mAwait != Awaiting::gold || cnt.type() != UIBuyMoney::kCounterGold) return;
  ShopLog("gold purchases made: " + std::to_string(cnt.num()));
  // The form is closed from here once the counter arrives; if the hub or the form is gone, the
  // answer still counts.
  if (UILobby* hub = Lobby::UI())
    if (UIForm* form = hub->mBuyMoney.Get()) widgets::SendMessage(form->gameObject(), "OnBtnClose");
  bAnswered = true;
}
