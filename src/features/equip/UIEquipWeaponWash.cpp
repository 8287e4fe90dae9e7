/*
 * Washes the worn weapon: a stone is spent on a new base attack roll, which the player then keeps
 * or drops. OnWash sends the request and sets CurWash, and OnEquipUpdate reads CurWash to tell
 * what the incoming equipment change answers. ShowSkill does the drawing and decides which of the
 * wash, confirm and cancel buttons is visible. _WashItem holds the stone of the last wash, and
 * OnConfirm and OnCancel send nothing until it is set. Without a stone, OnWash opens the purchase
 * prompt, which OnConfirmBuy or OnCancelBuy closes.
 */
#include "features/equip/UIEquipWeaponWash.h"

#include <string>

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/economy/ShopItemList.h"
#include "features/economy/ShopMgr.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemDef.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
// By handle: a destroyed form is no longer current.
engine::Handle<UIEquipWeaponWash> sWashInstance;

// Asks for activity in the whole hierarchy, so a button that is switched on under a hidden parent
// does not count as shown.
template <class H>
bool WashShown(const H& h) {
  auto* c = h.Get();
  return c && c->gameObject()->activeInHierarchy();
}
// Finds the roll range by the weapon's subclass, level and rank. The result can be null, and the
// callers then show zeros instead of a percentage.
const EquipItemProMgr::RandAttrGroup* WashGroup(const Item& w) {
  if (!w.pro) return nullptr;
  return EquipItemProMgr::Instance().GetRandAttr(w.pro->subclass(), w.pro->level(), w.pro->rank());
}
// Gives the roll as a whole percentage of the group's maximum, rounded down: 150 of 200 gives 75,
// and 199 of 200 gives 99. A maximum below 1 is raised to 1 to avoid dividing by zero, and the
// product is formed in 64 bits because val * 100 could overflow 32 bits.
int32_t WashPercent(int32_t val, const EquipItemProMgr::RandAttrGroup& g) {
  const int32_t mx = g.GetMaxAttr() < 1 ? 1 : g.GetMaxAttr();
  return static_cast<int32_t>(int64_t(val) * 100 / mx);
}
ShopItemList::Item WashShopEntry(int32_t stoneIdx) {
  const std::shared_ptr<ShopItemList> shop = ShopMgr::Instance().mMainShop;
  return shop ? shop->GetByItemIdx(UIEquipWeaponWash::kMallFixInvisible, stoneIdx) : nullptr;
}
}  // namespace

UIEquipWeaponWash* UIEquipWeaponWash::Current() { return sWashInstance.Get(); }

// Each fitting row replaces the one before, so the result depends on table order. With stones at
// levels 10, 20 and 30 in that order, a level 25 weapon gets the level 20 stone, and a level 5
// weapon gets none.
ItemBaseRow UIEquipWeaponWash::GetWashStone(const Item& weapon) {
  if (!weapon.pro) return nullptr;
  ItemBaseRow found;
  for (const ItemProMgr::Row& row : ItemProMgr::Instance().GetItemsOfTypeAndSubClass(2, 221))
    if (row && row->level() <= weapon.pro->level()) found = row;
  return found;
}

void UIEquipWeaponWash::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponWash>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("btnItem", &UIEquipWeaponWash::btnItem)
      .Field("txtDamOld", &UIEquipWeaponWash::txtDamOld)
      .Field("txtDamNew", &UIEquipWeaponWash::txtDamNew)
      .Field("txtQualityOld", &UIEquipWeaponWash::txtQualityOld)
      .Field("txtQualityNew", &UIEquipWeaponWash::txtQualityNew)
      .Field("txtDamNewDelta", &UIEquipWeaponWash::txtDamNewDelta)
      .Field("plAttr2", &UIEquipWeaponWash::plAttr2)
      .Field("txtSpecOld", &UIEquipWeaponWash::txtSpecOld)
      .Field("txtSpecNew", &UIEquipWeaponWash::txtSpecNew)
      .Field("washItemIcon", &UIEquipWeaponWash::washItemIcon)
      .Field("washItemLabel", &UIEquipWeaponWash::washItemLabel)
      .Field("washItem", &UIEquipWeaponWash::washItem)
      .Field("btnWash", &UIEquipWeaponWash::btnWash)
      .Field("btnConfirm", &UIEquipWeaponWash::btnConfirm)
      .Field("btnCancel", &UIEquipWeaponWash::btnCancel)
      .Field("txtAmount", &UIEquipWeaponWash::txtAmount)
      .Field("GoMessage", &UIEquipWeaponWash::GoMessage)
      .Field("effIcon", &UIEquipWeaponWash::effIcon)
      .Field("effBg", &UIEquipWeaponWash::effBg)
      .Field("GoRule", &UIEquipWeaponWash::GoRule);
}

void UIEquipWeaponWash::OnEnable() {
  // The newest enabled form takes over the slot read by Current, and disabling it does not clear
  // the slot.
  sWashInstance = this;
  // Forgetting the stone of an earlier showing makes OnConfirm and OnCancel do nothing until a new
  // wash is sent.
  _WashItem = nullptr;
  FormKit::Show(btnWash, true);
  FormKit::Show(btnCancel, false);
  FormKit::Show(GoMessage, false);
  FormKit::SetText(txtDamNew, TextFormat::FormatData(GameLang::GetText(668), "????"));
  FormKit::SetText(txtQualityNew, "????");
  CurWash = WashStatus::UnWash;
  // Both lists are joined only while the form is enabled: equipment changes bring the wash
  // answers, and package changes bring new stones.
  mWhileEnabled.Join(&PlayerItemUtils::MainRoleEquipList, this);
  mWhileEnabled.Join(&ItemPackage::Cur, this);
}

void UIEquipWeaponWash::OnDisable() {
  mWhileEnabled.LeaveAll();
  // Hidden as a form, the form's own hide has run the hook already.
  if (eStatus() == none) UIForm::_OnHide();
}

void UIEquipWeaponWash::OnDestroy() { UIForm::OnDestroy(); }

void UIEquipWeaponWash::OnBtnShowWash(const ItemPtr& mItem) {
  if (!mItem) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(676));
    return;
  }
  ShowSkill(std::dynamic_pointer_cast<WeaponItem>(mItem), nullptr);
}

// Newskit is the rolled version of skit, or null when there is nothing to decide. A null skit asks
// the hub to hide the form, which also happens when a caller's cast to WeaponItem fails.
void UIEquipWeaponWash::ShowSkill(const std::shared_ptr<WeaponItem>& skit, const std::shared_ptr<WeaponItem>& Newskit) {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
    audio->PlaySound("ui/skillup", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  mWeaponItem = skit;
  if (!skit) {
    if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
    return;
  }
  if (UIItemButton* b = btnItem.Get()) b->ShowItemContent(skit);
  // A weapon without a fitting stone skips this block, so the icon, label colour and stone button
  // keep what they showed before.
  if (const ItemBaseRow stone = GetWashStone(*skit)) {
    UIUtils::SetAtlasAndSprite(washItemIcon.Get(), stone->icon());
    const ItemPackage* bag = ItemPackage::Cur();
    // The colour tells whether the package holds this stone, using the same lookup by which OnWash
    // chooses between washing and offering a purchase.
    if (widgets::Label* l = washItemLabel.Get())
      l->SetColor(bag && bag->GetWashItemByIdx(stone->idx()) ? UIUtils::COLOR_CAN_DO : UIUtils::COLOR_CANT_DO);
    if (UIItemButton* b = washItem.Get()) b->ShowItemContent(Item::CreateTempItem(stone->idx(), 1));
  }
  const int32_t cur = skit->GetWeaponAttr().nAttBase;
  if (txtDamOld) {
    if (const auto* g = WashGroup(*skit)) {
      FormKit::SetText(txtDamOld, TextFormat::FormatData(GameLang::GetText(671), cur, WashPercent(cur, *g)));
      if (widgets::Label* l = txtQualityOld.Get()) {
        l->SetText(ItemDef::QualityToString(skit->src.quality()));
        l->SetColor(ItemDef::QualityToColor(skit->src.quality()));
      }
    } else {
      FormKit::SetText(txtDamOld, TextFormat::FormatData(GameLang::GetText(672), 0, 0));
    }
  }
  // With no roll to judge, only the wash button is offered and the new values go back to
  // placeholders.
  if (!Newskit) {
    FormKit::Show(btnWash, true);
    FormKit::Show(btnConfirm, false);
    FormKit::Show(btnCancel, false);
    FormKit::SetText(txtDamNew, TextFormat::FormatData(GameLang::GetText(673), GameLang::GetText(673)));
    FormKit::SetText(txtQualityNew, "????");
    return;
  }
  // A better roll can only be kept, any other only dropped.
  const int32_t rolled = Newskit->GetWeaponAttr().nAttBase;
  // Exactly one of the two buttons is shown. Against a current 120, a roll of 121 shows confirm,
  // while 120 or less shows cancel, so an equal roll counts as no better. OnClose relies on this
  // to know how to settle the roll.
  FormKit::Show(btnConfirm, rolled > cur);
  FormKit::Show(btnCancel, rolled <= cur);
  FormKit::Show(btnWash, false);
  if (!txtDamNew) return;
  if (const auto* g = WashGroup(*Newskit)) {
    FormKit::SetText(txtDamNew, TextFormat::FormatData(GameLang::GetText(674), rolled, WashPercent(rolled, *g)));
    if (widgets::Label* l = txtQualityNew.Get()) {
      l->SetText(ItemDef::QualityToString(Newskit->src.quality()));
      l->SetColor(ItemDef::QualityToColor(Newskit->src.quality()));
    }
  } else {
    FormKit::SetText(txtDamNew, TextFormat::FormatData(GameLang::GetText(675), 0, 0));
  }
  LogMgr::Log(LogMgr::LOG_UI, "weapon wash: rolled " + std::to_string(rolled) + " against " + std::to_string(cur) +
                                  (rolled > cur ? ", worth keeping" : ", to drop"));
}

// Takes one of two paths. With a stone in the package the wash is sent at once; otherwise the
// price prompt opens and nothing is sent until OnConfirmBuy.
void UIEquipWeaponWash::OnWash() {
  if (!mWeaponItem) return;
  const ItemBaseRow stone = GetWashStone(*mWeaponItem);
  if (!stone) return;
  const ItemPackage* bag = ItemPackage::Cur();
  if (ItemPtr held = bag ? bag->GetWashItemByIdx(stone->idx()) : nullptr) {
    NetworkManager* net = NetworkManager::Cur();
    if (!net) return;
    // Set only once a connection exists, so a press that could not send does not make OnConfirm or
    // OnCancel believe a wash took place.
    _WashItem = held;
    Msg::OperItems::Req req;
    // The request names the stone, not the weapon: the id is that of the held stone.
    req.set_id(held->src.id());
    req.set_oper(kOperWash);
    req.set_num(1);
    LogMgr::Log(LogMgr::LOG_UI, "weapon wash: " + mWeaponItem->name() + " with stone " + std::to_string(stone->idx()));
    net->SendPack("Msg.OperItems.Req", req);
    UIWaitBlock::ShowUI(GameLang::GetText(677));
    CurWash = WashStatus::Washing;
    return;
  }
  const ShopItemList::Item entry = WashShopEntry(stone->idx());
  // A stone missing from the shop is shown with price 0 here; OnConfirmBuy looks the entry up
  // again and reports an error instead of buying.
  const int32_t price = entry && entry->src ? entry->src->price_a() : 0;
  FormKit::SetText(txtAmount, std::to_string(price));
  FormKit::Show(GoMessage, true);
}

// Buys one stone but does not start the wash; the player presses wash again once the stone has
// arrived. A missing stone row or shop entry returns early and leaves the prompt open, while too
// little currency or a sent purchase closes it.
void UIEquipWeaponWash::OnConfirmBuy() {
  const ItemBaseRow stone = mWeaponItem ? GetWashStone(*mWeaponItem) : nullptr;
  if (!stone) {
    LogMgr::Log(LogMgr::LOGL_ERR, "weapon wash item is error");
    return;
  }
  const ShopItemList::Item entry = WashShopEntry(stone->idx());
  if (!entry || !entry->src) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(697));
    return;
  }
  const ItemPackage* bag = ItemPackage::Cur();
  // A missing package counts as a balance of 0. A balance equal to the price is enough: 50 buys a
  // stone priced at 50.
  if ((bag ? bag->GetYBNum() : 0) < entry->src->price_a()) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(679));
  } else if (NetworkManager* net = NetworkManager::Cur()) {
    UIWaitBlock::ShowUI(GameLang::GetText(678));
    Msg::GetItems::Req req;
    req.set_oper(kOperMallBuy);
    req.set_type(kMallFixInvisible);
    // The shop identifies the goods by position within the shop type, so the entry's position is
    // sent and not the stone's index.
    req.set_index(entry->src->pos());
    req.set_num(1);
    LogMgr::Log(LogMgr::LOG_UI, "weapon wash: buy stone " + std::to_string(stone->idx()) + " at shop position " +
                                    std::to_string(entry->src->pos()));
    net->SendPack("Msg.GetItems.Req", req);
  }
  FormKit::Show(GoMessage, false);
}

void UIEquipWeaponWash::OnCancelBuy() { FormKit::Show(GoMessage, false); }

// The request carries only the operation code, with no weapon or value. CurWash is changed after
// sending so that OnEquipUpdate treats the next equipment change as the answer to keeping the
// roll.
void UIEquipWeaponWash::OnConfirm() {
  if (!_WashItem || !mWeaponItem) return;
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_oper(kOperWashConfirm);
  LogMgr::Log(LogMgr::LOG_UI, "weapon wash: keep the rolled value");
  net->SendPack("Msg.OperItems.Req", req);
  UIWaitBlock::ShowUI(GameLang::GetText(680));
  CurWash = WashStatus::Confirm;
}

// Mirrors OnConfirm for a roll that is dropped, but needs only the stone of the last wash and not
// the weapon.
void UIEquipWeaponWash::OnCancel() {
  if (!_WashItem) return;
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_oper(kOperWashCancel);
  LogMgr::Log(LogMgr::LOG_UI, "weapon wash: drop the rolled value");
  net->SendPack("Msg.OperItems.Req", req);
  UIWaitBlock::ShowUI(GameLang::GetText(681));
  CurWash = WashStatus::Cancel;
}

void UIEquipWeaponWash::OnRule() {
  if (engine::GameObject* go = GoRule.Get()) go->SetActive(!go->activeSelf());
}

// Must look at the buttons before anything is hidden, since WashShown is false for both once the
// form's object is inactive. At most one request goes out, and closing does not wait for its
// answer.
void UIEquipWeaponWash::OnClose() {
  // A rolled value waiting for an answer is settled before the form goes.
  if (WashShown(btnConfirm)) OnConfirm();
  else if (WashShown(btnCancel)) OnCancel();
  // Opened by the hub on its own, the hub hides it, so that it can open it again; as the
  // development form's tab it was never shown as a form and only its object goes.
  if (eStatus() == show || eStatus() == fadein) {
    if (UILobby* hub = Lobby::UI()) {
      hub->HideForm(this);
      return;
    }
  }
  gameObject()->SetActive(false);
}

void UIEquipWeaponWash::InvokeViewItem(UIItemButton* itbtn) {
  if (!itbtn || !itbtn->mItem) return;
  if (UILobby* hub = Lobby::UI()) hub->InvokeViewItem(itbtn->mItem, itbtn->transform(), 2);
}

// The two effects are handled separately, so a missing one does not stop the other; an inactive
// one is started by activating its object.
void UIEquipWeaponWash::_PlayEffect() {
  for (const auto* h : {&effIcon, &effBg}) {
    UIEffectObjSpawn* e = h->Get();
    if (!e) continue;
    if (e->gameObject()->activeInHierarchy()) e->PlayEffect();
    else e->gameObject()->SetActive(true);
  }
}

// CurWash decides what the update means. After a confirm or cancel the form returns to the plain
// view with the wash button, while in the other two states the incoming item is shown as the roll
// beside mWeaponItem. Only a wash requested here plays the effect.
void UIEquipWeaponWash::OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) {
  if (!it) return;
  // These are interim settings: each branch below ends in ShowSkill, which sets the buttons again
  // whenever it has a weapon to draw.
  FormKit::Show(btnCancel, true);
  FormKit::Show(btnWash, false);
  switch (CurWash) {
    case WashStatus::Confirm:
      HUDInfo::ShowErrorMsg(GameLang::GetText(670));
      ShowSkill(std::dynamic_pointer_cast<WeaponItem>(itold), nullptr);
      break;
    case WashStatus::Cancel:
      HUDInfo::ShowErrorMsg(GameLang::GetText(669));
      ShowSkill(mWeaponItem, nullptr);
      break;
    case WashStatus::Washing:
      _PlayEffect();
      ShowSkill(mWeaponItem, std::dynamic_pointer_cast<WeaponItem>(it));
      break;
    case WashStatus::UnWash:
      ShowSkill(mWeaponItem, std::dynamic_pointer_cast<WeaponItem>(it));
      break;
  }
}

// Redraws on any added item, so a stone just bought turns the label to the colour for an available
// one.
void UIEquipWeaponWash::OnItemAdd(const ItemPtr&, int32_t) { ShowSkill(mWeaponItem, nullptr); }
void UIEquipWeaponWash::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}
void UIEquipWeaponWash::OnItemDel(const ItemPtr&, int32_t) {}
void UIEquipWeaponWash::OnNumericChange(int32_t, int32_t, int32_t, int32_t) {}

// The handlers other than InvokeViewItem ignore the argument. An argument that is absent or not a
// UIItemButton becomes null, which InvokeViewItem turns away; an unknown name returns false.
bool UIEquipWeaponWash::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnWash") OnWash();
  else if (name == "OnConfirm") OnConfirm();
  else if (name == "OnCancel") OnCancel();
  else if (name == "OnConfirmBuy") OnConfirmBuy();
  else if (name == "OnCancelBuy") OnCancelBuy();
  else if (name == "OnRule") OnRule();
  else if (name == "OnClose") OnClose();
  else if (name == "InvokeViewItem") InvokeViewItem(dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else return false;
  return true;
}
