/*
 * Offers the carts of the role's section, buys a picked or a drawn one, and uses the received item
 * to start the escort. ShowSelect fills shopItems, whose first three rows are listed while the
 * fourth stands for the random purchase. A purchase starts a wait; OnItemAdd notes the id of the
 * awaited item in _RandomSelectItem, and the next Update either uses it or shows it in the panel.
 * A drawn cart is then used through OnUse or discarded when the panel is hidden. OnQuestChanged
 * closes the form once the cart's quest is accepted.
 */
#include "features/quest/UITransportSelect.h"

#include <algorithm>

#include "Def/Common.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/quest/TransportUtil.h"
#include "features/quest/UITransportSection.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"
#include "item/UIItemButton.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Toggle.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"

namespace {
void EscortLog(const std::string& s) { LogMgr::Log(LogMgr::LOG_UI, "escort carts: " + s); }
void Refuse(std::string_view s) { HUDInfo::ShowErrorMsg(s); }
// Positions count from 1: the second cart takes "Transport/package2".
std::string CartIcon(int32_t nPos) { return "Transport/package" + std::to_string(nPos); }
}  // namespace

// ---------------------------------------------------------------- a cart entry

void UITransportSelectItem::RegisterFields(engine::ComponentTypeBuilder<UITransportSelectItem>& b) {
  b.Field("uilstProfit", &UITransportSelectItem::uilstProfit)
      .Field("grProfit", &UITransportSelectItem::grProfit)
      .Field("txtCost", &UITransportSelectItem::txtCost)
      .Field("txtName", &UITransportSelectItem::txtName)
      .Field("picIcon", &UITransportSelectItem::picIcon)
      .Field("picSelectStatus", &UITransportSelectItem::picSelectStatus);
}

// Shared by the list entries and the random panel, hence static with the widgets passed in. The
// counts shown are the group's maximum ones. The grid may be null, but without a list nothing is
// shown.
void UITransportSelectItem::ShowProfit(UIList* list, UIGrid* grid, int32_t nGroup) {
  if (!list) return;
  const auto rows = ItemGroupConfMgr::Instance().GetGroupConfList(nGroup);
  list->Duplicate(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    if (auto* cell = dynamic_cast<UIItemButton*>(list->At(int(i))))
      cell->ShowItemContent(Item::CreateTempItem(rows[i]->fix_a(), rows[i]->num_max_a()));
  if (grid) grid->Reposition();
}

// The cart's idx serves both as its item index and as the number of the item group that lists its
// profit. CurItem is what OnSelTab later takes as the choice.
void UITransportSelectItem::ShowItem(const CartRow& cart, int32_t nPos) {
  CurItem = cart;
  if (widgets::Label* l = txtName.Get()) l->SetText(cart.name());
  if (widgets::Label* l = txtCost.Get()) l->SetText(std::to_string(cart.price_a()));
  if (widgets::Sprite* s = picIcon.Get()) s->SetSpriteName(CartIcon(nPos));
  ShowProfit(uilstProfit.Get(), grProfit.Get(), cart.idx());
}

// ---------------------------------------------------------------- the form

void UITransportSelect::RegisterFields(engine::ComponentTypeBuilder<UITransportSelect>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("svMyJournal", &UITransportSelect::svMyJournal)
      .Field("grJournal", &UITransportSelect::grJournal)
      .Field("uilstJournal", &UITransportSelect::uilstJournal)
      .Field("txtRemainTimes", &UITransportSelect::txtRemainTimes)
      .Field("txtCost", &UITransportSelect::txtCost)
      .Field("plRandom", &UITransportSelect::plRandom)
      .Field("txtPlRemainTimes", &UITransportSelect::txtPlRemainTimes)
      .Field("txtName", &UITransportSelect::txtName)
      .Field("picIcon", &UITransportSelect::picIcon)
      .Field("txtPlCost", &UITransportSelect::txtPlCost)
      .Field("svProfit", &UITransportSelect::svProfit)
      .Field("uilstProfit", &UITransportSelect::uilstProfit)
      .Field("grProfit", &UITransportSelect::grProfit)
      .Field("effCur", &UITransportSelect::effCur);
}

// The order of the rows matters: when more than four match, only the last four stay, so six
// matches keep the third to the sixth. The last one kept becomes the random purchase at index 3.
std::vector<CartRow> UITransportSelect::CartsFor(const std::vector<CartRow>& rows, int32_t nSectionLevel) {
  std::vector<CartRow> out;
  for (const CartRow& r : rows)
    if (r.mall() == TransportUtil::MALL_FIX_INVISIBLE && r.pos() >= TransportUtil::kCartPosFirst &&
        r.pos() <= TransportUtil::kCartPosLast && r.limit_lvl_low() <= nSectionLevel)
      out.push_back(r);
  if (out.size() > 4) out.erase(out.begin(), out.end() - 4);
  return out;
}

void UITransportSelect::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // Joining only while nothing is joined keeps a second show without a hide between them from
  // subscribing twice.
  if (mShown.Empty()) {
    mShown.Join(&RoleQuestMgr::Cur, this);
    mShown.Join(&ItemPackage::Cur, this);
  }
  ShowSelect();
}

void UITransportSelect::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
  // The waits belong to the form.
  _StopWait();
}

void UITransportSelect::OnDestroy() {
  mShown.LeaveAll();
  UIForm::OnDestroy();
}

void UITransportSelect::ShowSelect() {
  UIList* list = uilstJournal.Get();
  if (!svMyJournal || !grJournal || !list) return;
  shopItems = CartsFor(fnMainShopItems ? fnMainShopItems() : std::vector<CartRow>{}, UITransportSection::GetSectionLevel());
  // The last row is left out of the list, since it is the random purchase: four rows give three
  // entries.
  const int n = shopItems.empty() ? 0 : int(shopItems.size()) - 1;
  list->Duplicate(n);
  for (int i = 0; i < n; ++i)
    if (auto* e = dynamic_cast<UITransportSelectItem*>(list->At(i))) e->ShowItem(shopItems[size_t(i)], i + 1);
  grJournal->Reposition();
  if (shopItems.empty()) Refuse("Error Cofig, Please report to the GM");
  // Only a full set of four has a random purchase at index 3; with fewer rows its price labels
  // stay as they are.
  if (shopItems.size() == 4) {
    const std::string cost = std::to_string(shopItems[3].price_a());
    if (widgets::Label* l = txtCost.Get()) l->SetText(cost);
    if (widgets::Label* l = txtPlCost.Get()) l->SetText(cost);
  }
  _ShowRemain();
  EscortLog(std::to_string(shopItems.size()) + " carts offered, " + std::to_string(TransportUtil::GetTicketStatus().Left()) +
            " escorts left");
}

void UITransportSelect::_ShowRemain() {
  const std::string s = TextFormat::FormatData("剩余运镖次数:{0}", TransportUtil::GetTicketStatus().Left());
  if (widgets::Label* l = txtRemainTimes.Get()) l->SetText(s);
  if (widgets::Label* l = txtPlRemainTimes.Get()) l->SetText(s);
}

std::vector<UITransportSelectItem*> UITransportSelect::ShownItems() const {
  std::vector<UITransportSelectItem*> out;
  if (UIList* list = uilstJournal.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* e = dynamic_cast<UITransportSelectItem*>(list->At(i))) out.push_back(e);
  return out;
}

// The toggle and the entry sit on the same game object. An entry whose CurItem was cleared by
// OnRandomBuy cannot be chosen until ShowSelect fills it again.
void UITransportSelect::OnSelTab(engine::Component* toggle) {
  auto* t = dynamic_cast<widgets::Toggle*>(toggle);
  if (!t || !t->value()) return;
  auto* e = t->gameObject()->GetComponent<UITransportSelectItem>();
  if (!e || !e->CurItem) return;
  CurSelectItem = e->CurItem;
  EscortLog("cart " + std::to_string(CurSelectItem->idx()) + " chosen");
}

// This concerns the random purchase only: without four rows or without a bag the answer is no, so
// callers that pass it may read shopItems[3].
bool UITransportSelect::_EnoughDiamonds() const {
  const ItemPackage* bag = ItemPackage::Cur();
  return shopItems.size() == 4 && bag && bag->GetYBNum() >= shopItems[3].price_a();
}

// Shows the reason itself when it returns false, so callers just return. An escort under way is
// reported before a finished one, and both before used-up attempts.
bool UITransportSelect::_CheckEscortState() {
  if (TransportUtil::isTransporting()) {
    Refuse("正在运送镖车");
    return false;
  }
  if (TransportUtil::isTransported()) {
    Refuse("镖车已运送完,等待领奖");
    return false;
  }
  if (TransportUtil::GetTicketStatus().Left() <= 0) {
    Refuse("运镖次数已用完");
    return false;
  }
  return true;
}

// The row is named by its position within the mall type, while the item awaited afterwards is
// matched by idx.
void UITransportSelect::_SendBuy(const CartRow& cart) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::GetItems::Req req;
  req.set_oper(EVENT_MALL_BUY);
  req.set_type(TransportUtil::MALL_FIX_INVISIBLE);
  req.set_index(cart.pos());
  req.set_num(1);
  net->SendPack("Msg.GetItems.Req", req);
  EscortLog("buying the cart of row " + std::to_string(cart.pos()));
}

void UITransportSelect::_SendItemOper(const Item& it, int32_t oper) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  *req.add_item() = it.src;
  req.set_id(it.src.id());
  req.set_oper(oper);
  req.set_num(1);
  net->SendPack("Msg.OperItems.Req", req);
  EscortLog(std::string(oper == EVENT_ITEM_USE ? "using" : "discarding") + " cart item " + std::to_string(it.src.idx()));
}

void UITransportSelect::OnBuy() {
  if (!_CheckEscortState()) return;
  if (!CurSelectItem) return Refuse("请选择一个镖车");
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag || bag->GetYBNum() < CurSelectItem->price_a()) return Refuse("钻石不足");
  // A cart of this kind already in the bag is used directly instead of buying another; no wait is
  // needed, as its id is known.
  if (ItemPtr held = bag->FindByIndex(CurSelectItem->idx())) {
    _SendItemOper(*held, EVENT_ITEM_USE);
    return;
  }
  _SendBuy(*CurSelectItem);
  // Only the chosen cart ends this wait, and Update then uses it without asking again.
  _StartWait(Wait::buy, {CurSelectItem->idx()});
}

void UITransportSelect::OnRandomBuy() {
  if (!_CheckEscortState()) return;
  if (!_EnoughDiamonds()) return Refuse("钻石不足");
  engine::GameObject* panel = plRandom.Get();
  // An open panel means a draw is already under way or on show, so a second press must not buy
  // another.
  if (!panel || panel->activeSelf()) return;
  // A random draw replaces the picked cart: the choice, each entry's CurItem and its mark are
  // cleared, so that OnBuy asks for a new choice afterwards.
  CurSelectItem.reset();
  for (UITransportSelectItem* e : ShownItems()) {
    if (!e->CurItem) continue;
    e->CurItem.reset();
    if (widgets::Sprite* s = e->picSelectStatus.Get()) s->SetAlpha(0);
  }
  panel->SetActive(true);
  // A first cart is shown before the request goes out, so the panel is filled while the wait runs.
  _ShowRandomBuy();
  _ConfirmRandomBuy();
}

void UITransportSelect::_ConfirmRandomBuy() {
  if (!_EnoughDiamonds()) return Refuse("钻石不足");
  if (shopItems.size() != 4) return;
  // A cart left from an earlier draw is discarded first. This has to come before _StartWait, which
  // sets the id to 0 and would lose track of it.
  _DeletePackage();
  _SendBuy(shopItems[3]);
  // The draw may yield a cart other than the row bought, so each offered idx is accepted.
  std::set<int32_t> idxs;
  for (const CartRow& c : shopItems) idxs.insert(c.idx());
  _StartWait(Wait::preview, std::move(idxs));
}

void UITransportSelect::_ShowCartInPanel(const CartRow& cart, int32_t nPos) {
  nPreviewPos = nPos;
  if (widgets::Label* l = txtName.Get()) l->SetText(cart.name());
  if (widgets::Sprite* s = picIcon.Get()) s->SetSpriteName(CartIcon(nPos));
  UITransportSelectItem::ShowProfit(uilstProfit.Get(), grProfit.Get(), cart.idx());
}

void UITransportSelect::_ShowRandomBuy() {
  if (shopItems.size() <= 3) return;
  // Switching the effect off and on again restarts it for each cart shown.
  if (engine::GameObject* e = effCur.Get()) {
    e->SetActive(false);
    e->SetActive(true);
  }
  // This pick is for show only; the cart the player gets is the item that arrives. k counts from 1
  // for the icon, so the row is at k - 1.
  const int32_t k = engine().random().Range(1, 3);
  _ShowCartInPanel(shopItems[size_t(k - 1)], k);
}

// Clearing _RandomSelectItem keeps the item of an earlier purchase from ending the new wait at
// once.
void UITransportSelect::_StartWait(Wait w, std::set<int32_t> idxs) {
  mWait = w;
  setAwaited = std::move(idxs);
  _RandomSelectItem = 0;
  fWaited = 0;
  fStep = 0.01f;
  fNextPreview = fStep;
}

// _RandomSelectItem is left alone on purpose: Update stops the wait first and reads the id
// afterwards.
void UITransportSelect::_StopWait() {
  mWait = Wait::none;
  setAwaited.clear();
}

void UITransportSelect::Update() {
  if (mWait == Wait::none) return;
  const float dt = engine().time().deltaTime;
  fWaited += dt;
  // Arrival is tested before the time limit, so an item that came in the last moment still counts.
  if (_RandomSelectItem != 0) {
    // _StopWait resets mWait, so the kind of wait is saved before the call.
    const Wait w = mWait;
    _StopWait();
    // A drawn cart is only shown here. Its id stays in _RandomSelectItem until OnUse uses it or
    // _DeletePackage discards it.
    if (w == Wait::preview) {
      const ItemPackage* bag = ItemPackage::Cur();
      const ItemPtr it = bag ? bag->FindByID(_RandomSelectItem) : nullptr;
      for (size_t i = 0; it && i < shopItems.size(); ++i)
        if (shopItems[i].idx() == it->src.idx()) _ShowCartInPanel(shopItems[i], int32_t(i) + 1);
    } else {
      OnUse();
    }
    return;
  }
  if (fWaited >= kWaitSeconds) {
    // Once the wait has stopped, OnItemAdd ignores a cart that comes late, and it stays in the
    // bag.
    _StopWait();
    EscortLog("no cart came within " + std::to_string(int(kWaitSeconds)) + " s");
    Refuse(GameLang::GetText(kTextGiveUp));
    return;
  }
  if (mWait == Wait::preview && fWaited >= fNextPreview) {
    // The pause doubles with each change, 0.02 s, then 0.04 s, then 0.08 s, up to kPreviewStepMax,
    // so the carts change ever more slowly.
    fStep = std::min(fStep * 2, kPreviewStepMax);
    fNextPreview = fWaited + fStep;
    _ShowRandomBuy();
  }
}

void UITransportSelect::OnItemAdd(const ItemPtr& it, int32_t /*oper*/) {
  // Only the cart a purchase waits for: anything else the bag receives meanwhile stays there.
  if (!it || mWait == Wait::none || !setAwaited.contains(it->src.idx())) return;
  // Only the id is noted here; the item is used or shown in the next Update, not in the middle of
  // the bag's notification.
  _RandomSelectItem = it->src.id();
  EscortLog("cart item " + std::to_string(it->src.idx()) + " received");
}

// Reached from Update after a normal purchase and from the button after a draw. Before an item has
// arrived the id is 0 and nothing happens.
void UITransportSelect::OnUse() {
  ItemPackage* bag = ItemPackage::Cur();
  const ItemPtr it = bag && _RandomSelectItem ? bag->FindByID(_RandomSelectItem) : nullptr;
  if (!it) return;
  // A draw has cleared CurSelectItem, and OnQuestChanged needs it to recognise the quest this cart
  // starts.
  for (const CartRow& c : shopItems)
    if (c.idx() == it->src.idx()) CurSelectItem = c;
  _SendItemOper(*it, EVENT_ITEM_USE);
  // With the id at 0, a later _DeletePackage cannot discard the cart just used.
  _RandomSelectItem = 0;
  if (engine::GameObject* panel = plRandom.Get(); panel && panel->activeSelf()) panel->SetActive(false);
}

void UITransportSelect::_DeletePackage() {
  ItemPackage* bag = ItemPackage::Cur();
  const ItemPtr it = bag && _RandomSelectItem ? bag->FindByID(_RandomSelectItem) : nullptr;
  if (!it) return;
  // The item leaves the local bag before the request is sent; the pointer held here still supplies
  // its record.
  bag->DelItem(it, true);
  _SendItemOper(*it, EVENT_ITEM_DEL);
  _RandomSelectItem = 0;
}

// Hiding the panel gives up the drawn cart. The wait is stopped first, so an item still on its way
// is no longer taken as the result.
void UITransportSelect::HidePanel() {
  engine::GameObject* panel = plRandom.Get();
  if (!panel || !panel->activeSelf()) return;
  _StopWait();
  _DeletePackage();
  CurSelectItem.reset();
  panel->SetActive(false);
}

void UITransportSelect::OnQuestChanged() {
  if (!CurSelectItem) return;
  const auto usage = ItemUsageConfMgr::Instance().GetItemUsage(CurSelectItem->idx());
  const RoleQuestMgr* quests = RoleQuestMgr::Cur();
  if (usage.empty() || !quests) return;
  // The first usage row of the cart item names, in arg_a, the quest the cart starts. Changes to
  // other quests, or this one in a status other than accepted, leave the form open.
  const RoleQuest* q = quests->FindByIndex(usage.front()->arg_a());
  if (!q || q->src.status() != Def::QUEST_STATUS_ACCEPTED) return;
  _ShowRemain();
  HUDInfo::ShowErrorMsg("开始运镖");
  OnClose();
}

void UITransportSelect::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

bool UITransportSelect::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnSelTab") OnSelTab(widgets::ArgOr<engine::Component*>(arg, nullptr));
  else if (name == "OnBuy") OnBuy();
  else if (name == "OnRandomBuy") OnRandomBuy();
  else if (name == "OnUse") OnUse();
  else if (name == "HidePanel") HidePanel();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
