/*
 * Shows one item's next strengthen step and sends the request for it, with one path for weapons
 * and another for other equipment. ShowItem stores the item and fills both previews, then the two
 * refresh methods draw held materials and the step's costs. StepOf decides everything about the
 * step: a null result means there is nothing to pay for, and OnBtnUpgrade asks it again at press
 * time. A step with a fourth cost is handed to the sub-panel, which sends the request itself.
 * Neither panel raises a level locally; the changed item comes back through ShowItem.
 */
#include "features/equip/UIEquipWeaponStr.h"

#include <cmath>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/equip/UIWeaponDevelop.h"
#include "features/equip/WeaponDevelopCosts.h"
#include "features/equip/WeaponFormSupport.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/WeaponItem.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

using namespace weaponform;

namespace {
const WeaponItem* AsWeapon(const Item* it) { return dynamic_cast<const WeaponItem*>(it); }
// "{0} {1}" with the name and "+<level - 1>" from level 2 on.
std::string AddOnName(const Item& it) {
  // Level 1 is the unraised state, so the suffix is one less than the level: level 4 reads "+3"
  // and level 1 has no number.
  const int32_t plus = it.src.lvl() - 1;
  return TextFormat::FormatData("{0} {1}", it.name(), plus >= 1 ? "+" + std::to_string(plus) : std::string());
}
// The costs a, b and c of a step whose index and count are both set.
std::vector<std::pair<int32_t, int32_t>> Costs(const Config::ItemUpgrade::Item& row) {
  // Order a, b, c is kept and unset slots are dropped, so a = (11, 5), b = (0, 0), c = (12, 2)
  // gives two pairs and later two cells. The fourth cost is left out because the sub-panel shows
  // it.
  std::vector<std::pair<int32_t, int32_t>> out;
  for (auto [idx, num] : {std::pair{row.cost_a(), row.num_a()}, {row.cost_b(), row.num_b()}, {row.cost_c(), row.num_c()}})
    if (idx != 0 && num != 0) out.emplace_back(idx, num);
  return out;
}
}  // namespace

// ---------------------------------------------------------------- strengthen panel

void UIEquipWeaponStr::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponStr>& b) {
  b.Field("mParent", &UIEquipWeaponStr::mParent)
      .Field("btnOri", &UIEquipWeaponStr::btnOri)
      .Field("btnItLevelUp", &UIEquipWeaponStr::btnItLevelUp)
      .Field("uilstCost", &UIEquipWeaponStr::uilstCost)
      .Field("grCost", &UIEquipWeaponStr::grCost)
      .Field("btnStr", &UIEquipWeaponStr::btnStr)
      .Field("txtAttOri", &UIEquipWeaponStr::txtAttOri)
      .Field("txtAttUp", &UIEquipWeaponStr::txtAttUp)
      .Field("uilstMtrl", &UIEquipWeaponStr::uilstMtrl)
      .Field("grMtrl", &UIEquipWeaponStr::grMtrl)
      .Field("txtLevelExp", &UIEquipWeaponStr::txtLevelExp)
      .Field("progLevelExp", &UIEquipWeaponStr::progLevelExp)
      .Field("goMtrlCost", &UIEquipWeaponStr::goMtrlCost)
      .Field("plStrExpensive", &UIEquipWeaponStr::plStrExpensive)
      .Field("plRulesDesc", &UIEquipWeaponStr::plRulesDesc);
}

// Both overlays start hidden. The back handle is set here, before OnBtnUpgrade can open the
// sub-panel.
void UIEquipWeaponStr::Awake() {
  if (UIEquipWeaponStrExpensive* dear = plStrExpensive.Get()) {
    FormKit::Show(dear, false);
    dear->mParent = engine::Handle<UIEquipWeaponStr>(this);
  }
  FormKit::Show(plRulesDesc, false);
}

// Joining here and leaving in OnDisable limits OnEquipUpdate to the time the panel is enabled.
// Changes made while it is disabled reach it only through the next ShowItem.
void UIEquipWeaponStr::OnEnable() {
  mWhileEnabled.Join(&PlayerItemUtils::MainRoleEquipList, this);
}

void UIEquipWeaponStr::OnDisable() {
  mWhileEnabled.LeaveAll();
}

// Callers must handle null, which stands for no item, an item without pro, or no row for the
// present level. Weapons are looked up by nAttrBaseLvl and other items by src.lvl(), so the two
// levels must not be swapped.
const Config::ItemUpgrade::Item* UIEquipWeaponStr::StepOf(const Item* it) {
  if (!it || !it->pro) return nullptr;
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  if (const WeaponItem* w = AsWeapon(it))
    return conf.GetUpgradeConfWithType(it->pro->up_idx(), w->GetWeaponAttr().nAttrBaseLvl, 1);
  return conf.GetUpgradeConfWithType(it->pro->up_idx(), it->src.lvl(), 0);
}

// Reads the row of the level after the present one and applies its atk, in ten-thousandths, to
// nAttBase rather than to nAttAdded. With atk 2500 and a base of 101 the factor is 1.25, and
// 126.25 is floored to 126.
int32_t UIEquipWeaponStr::NextAttack(const Item& weapon) {
  const auto* w = AsWeapon(&weapon);
  if (!w || !w->pro) return 0;
  const WeaponItem::WeaponAttr a = w->GetWeaponAttr();
  const auto row = EquipItemProMgr::Instance().GetWeaponUpgradeBaseAttr(w->pro->attr_idx(), a.nAttrBaseLvl + 1);
  if (!row) return a.nAttBase;
  const float v = std::floor((1.0f + float(row->atk()) * 0.0001f) * float(a.nAttBase));
  // Converting a float outside the int32 range is undefined in C++, so both ends are clamped
  // before the cast. The upper literal rounds to 2^31 as a float, which is why the test is >= and
  // not >.
  return v >= 2147483647.0f ? INT32_MAX : v <= -2147483648.0f ? INT32_MIN : int32_t(v);
}

// A null item leaves the panel as it was. mItem must be set before the refresh calls at the end,
// since _RefreshCost reads it and not the argument.
void UIEquipWeaponStr::ShowItem(const ItemPtr& it) {
  if (!it) return;
  mItem = it;
  if (const WeaponItem* w = AsWeapon(it.get())) {
    const WeaponItem::WeaponAttr a = w->GetWeaponAttr();
    if (UIItemButton* b = btnOri.Get()) b->ShowItemContent(it);
    if (UIItemButton* b = btnItLevelUp.Get()) {
      // The preview is a plain temporary item with the same idx and does not carry the next level.
      // The level in the name and the attack line are therefore worked out from the real weapon's
      // attributes.
      ItemPtr next = Item::CreateTempItem(it->src.idx(), 1);
      if (AsWeapon(next.get())) {
        b->ShowItemContent(next);
        // Written after ShowItemContent so that this text is the one that stays on the label.
        FormKit::SetText(b->txtNameNum.Get(), TextFormat::FormatData("{0} +{1}", it->name(), a.nAttrBaseLvl + 1));
      }
    }
    if (txtAttOri && txtAttUp) {
      FormKit::SetText(txtAttOri, GameLang::GetText(639) + std::to_string(a.nAttAdded));
      FormKit::SetText(txtAttUp, GameLang::GetText(640) + std::to_string(NextAttack(*it)));
    }
    if (txtLevelExp && progLevelExp) {
      FormKit::Show(txtLevelExp, false);
      FormKit::Show(progLevelExp, false);
    }
    FormKit::Show(goMtrlCost, StepOf(it.get()) != nullptr);
  } else {
    if (UIItemButton* b = btnOri.Get()) {
      b->ShowItemContent(it);
      FormKit::SetText(b->txtNameNum.Get(), AddOnName(*it));
    }
    // Unlike the weapon preview, this one is built at level + 1 with the same star, so its
    // attributes can be read straight from it. next owns the item and nextEq is only a view of it,
    // valid while next lives.
    ItemPtr next = it->pro ? Item::CreateTempItem(it->src.idx(), 1, it->src.lvl() + 1, it->src.star()) : nullptr;
    auto* nextEq = dynamic_cast<EquipItem*>(next.get());
    if (UIItemButton* b = btnItLevelUp.Get(); b && nextEq) {
      b->ShowItemContent(next);
      FormKit::SetText(b->txtNameNum.Get(), AddOnName(*next));
    }
    if (txtAttOri && txtAttUp) {
      // An item that is not an EquipItem, or has no attr, passes null on to GetAAttrValue; the
      // same goes for a preview that could not be made.
      const auto* eq = dynamic_cast<const EquipItem*>(it.get());
      FormKit::SetText(txtAttOri, PlayerItemUtils::GetAAttrValue(eq && eq->attr ? eq->attr.get() : nullptr)
                                      .FormatString("{0}: {1}"));
      FormKit::SetText(txtAttUp, PlayerItemUtils::GetAAttrValue(nextEq && nextEq->attr ? nextEq->attr.get() : nullptr)
                                  .FormatString("{0}: {1}"));
    }
    if (txtLevelExp && progLevelExp) {
      FormKit::Show(txtLevelExp, false);
      FormKit::Show(progLevelExp, false);
    }
  }
  _RefreshMtrl();
  _RefreshCost();
}

// Depends only on the fixed material list and not on mItem, so it can run before any item has been
// shown.
void UIEquipWeaponStr::_RefreshMtrl() { weapondevelop::ShowHeldCells(grMtrl.Get(), uilstMtrl.Get(), arMtrlIdx); }

void UIEquipWeaponStr::_RefreshCost() {
  UIList* lst = uilstCost.Get();
  // Emptied first, so that no item or no further step leaves no old costs on screen.
  if (lst) lst->Duplicate(0);
  if (!mItem) return;
  const bool weapon = AsWeapon(mItem.get()) != nullptr;
  const Config::ItemUpgrade::Item* row = StepOf(mItem.get());
  widgets::Button* btn = btnStr.Get();
  if (row) {
    const auto costs = Costs(*row);
    if (lst) {
      lst->Duplicate(int(costs.size()));
      for (size_t i = 0; i < costs.size(); ++i) {
        auto* cell = dynamic_cast<UIItemButton*>(lst->At(int(i)));
        if (!cell) continue;
        cell->ShowItemContent(Item::CreateTempItem(costs[i].first, costs[i].second));
        // Colour is only a hint: holding 3 of 5 gives the can't-do colour, 5 of 5 gives white. The
        // button stays enabled either way, and a press on a short cost is turned down in
        // OnBtnUpgrade.
        if (widgets::Label* count = cell->txtNameNum2.Get())
          count->SetColor(Held(costs[i].first) < costs[i].second ? UIUtils::COLOR_CANT_DO : engine::Color{1, 1, 1, 1});
      }
    }
    if (grCost) grCost->Reposition();
    if (btn) btn->SetIsEnabled(true);
    FormKit::SetText(Caption(btn), GameLang::GetText(weapon ? 644 : 646));
  } else if (weapon) {
    // For a weapon only the caption changes here. A press that still arrives finds no step in
    // OnBtnUpgrade and ends in a message.
    FormKit::SetText(Caption(btn), GameLang::GetText(643));
  } else {
    if (btn) btn->SetIsEnabled(false);
    FormKit::SetText(Caption(btn), GameLang::GetText(645));
  }
}

void UIEquipWeaponStr::OnBtnUpgrade() {
  if (!mItem) return;
  const bool weapon = AsWeapon(mItem.get()) != nullptr;
  if (!weapon && !dynamic_cast<const EquipItem*>(mItem.get())) return;
  // The step is looked up again from mItem instead of being kept from the last refresh, so the
  // checks and the drawn costs come from the same rule.
  const Config::ItemUpgrade::Item* row = StepOf(mItem.get());
  if (!row) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(weapon ? 541 : 642));
    return;
  }
  // Costs are compared with what is held at the moment of the press, and the first shortfall stops
  // it with one message.
  for (auto [idx, num] : {std::pair{row->cost_a(), row->num_a()}, {row->cost_b(), row->num_b()}, {row->cost_c(), row->num_c()}})
    if (idx != 0 && Held(idx) < num) {
      HUDInfo::ShowErrorMsg(GameLang::GetText(weapon ? 641 : 642));
      return;
    }
  // The fourth cost is not checked against the holdings here, because paying it is the player's
  // choice. The sub-panel checks it only when that choice is on, and relies on the first three
  // costs having passed above.
  if (row->num_d() >= 1) {
    if (UIEquipWeaponStrExpensive* dear = plStrExpensive.Get()) {
      FormKit::Show(dear, true);
      dear->ShowItem(mItem);
    }
    return;
  }
  Msg::OperItems::Req req;
  req.set_oper(weapon ? kEventWeaponUpgradeA : kEventItemUpgrade);
  req.set_id(mItem->src.id());
  req.set_type(weapon ? kTypeWeapon : kTypeItem);
  LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("UIEquipWeaponStr: strengthen {0} (oper {1}, type {2})",
                                                     mItem->name(), req.oper(), req.type()));
  SendOper(req);
}

// The display is refreshed in every case with a current item, but the sound needs a non-weapon
// whose level rose: 3 to 4 plays it, 4 to 4 stays silent.
void UIEquipWeaponStr::ShowUpgradeRes(const ItemPtr& itold, const ItemPtr& itcur) {
  ShowItem(itcur);
  if (!itcur || AsWeapon(itcur.get()) || !itold || itold->src.lvl() >= itcur->src.lvl()) return;
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
    audio->PlaySound("ui/weaponstr", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}

void UIEquipWeaponStr::OnEquipUpdate(const ItemPtr&, const ItemPtr& it) {
  if (it) ShowItem(it);
}

// The item itself is unchanged by a package change, so only the parts that depend on held amounts
// are redrawn.
void UIEquipWeaponStr::OnPackageUpdate() {
  _RefreshMtrl();
  _RefreshCost();
}

void UIEquipWeaponStr::InvokeViewItem(UIItemButton* itbtn) {
  if (!itbtn || !itbtn->mItem) return;
  if (UILobby* hub = Lobby::UI())
    hub->InvokeViewItem(itbtn->mItem, itbtn->gameObject()->transform(), static_cast<int32_t>(UIItemViewType::equip));
}

void UIEquipWeaponStr::OnShowRules() { FormKit::Show(plRulesDesc, true); }
void UIEquipWeaponStr::OnCloseRules() { FormKit::Show(plRulesDesc, false); }
void UIEquipWeaponStr::OnClose() { FormKit::Show(gameObject(), false); }

// Messages are matched by exact name, and false tells the sender that the name is not handled
// here. An argument of another component type becomes null, which InvokeViewItem ignores.
bool UIEquipWeaponStr::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnBtnUpgrade") OnBtnUpgrade();
  else if (name == "InvokeViewItem") InvokeViewItem(c ? dynamic_cast<UIItemButton*>(c) : nullptr);
  else if (name == "OnShowRules") OnShowRules();
  else if (name == "OnCloseRules") OnCloseRules();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}

// ---------------------------------------------------------------- expensive sub-panel

void UIEquipWeaponStrExpensive::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponStrExpensive>& b) {
  b.Field("mParent", &UIEquipWeaponStrExpensive::mParent)
      .Field("btnMtrlCur", &UIEquipWeaponStrExpensive::btnMtrlCur)
      .Field("btnMtrlNeed", &UIEquipWeaponStrExpensive::btnMtrlNeed)
      .Field("tgUse", &UIEquipWeaponStrExpensive::tgUse)
      .Field("txtOp", &UIEquipWeaponStrExpensive::txtOp);
}

void UIEquipWeaponStrExpensive::ShowItem(const ItemPtr& it) {
  if (!it) return;
  mItem = it;
  const bool weapon = AsWeapon(it.get()) != nullptr;
  const Config::ItemUpgrade::Item* row = UIEquipWeaponStr::StepOf(it.get());
  // The parent makes this panel visible before calling ShowItem, so with no step the panel has to
  // hide itself again.
  if (!row) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(weapon ? 654 : 655), UIUtils::COLOR_CANT_DO);
    FormKit::Show(gameObject(), false);
    return;
  }
  // Kept for OnBtnUpgrade, which checks against these values and does not look the step up again.
  nCostIdx = row->cost_d();
  nCostNum = row->num_d();
  if (UIItemButton* b = btnMtrlCur.Get()) b->ShowItemContent(Item::CreateTempItem(nCostIdx, Held(nCostIdx)));
  if (UIItemButton* b = btnMtrlNeed.Get()) b->ShowItemContent(Item::CreateTempItem(nCostIdx, nCostNum));
  // The last choice is put back on the toggle, then OnToggleType is called directly so that the
  // caption matches it.
  if (widgets::Toggle* tg = tgUse.Get()) tg->Set(bUseExpensiveStr, false);
  OnToggleType();
}

void UIEquipWeaponStrExpensive::OnToggleType() {
  widgets::Toggle* tg = tgUse.Get();
  if (!tg) return;
  FormKit::SetText(txtOp, GameLang::GetText(tg->value() ? 656 : 657));
  // The choice is static, so it is shared by every instance and outlives this item and this
  // opening.
  bUseExpensiveStr = tg->value();
}

void UIEquipWeaponStrExpensive::OnBtnUpgrade() {
  if (!mItem) return;
  const bool weapon = AsWeapon(mItem.get()) != nullptr;
  const bool pay = tgUse && tgUse->value();
  // Too little of the fourth cost blocks only a paying request; with the toggle off the step goes
  // on without it.
  if (pay && Held(nCostIdx) < nCostNum) {
    const auto row = ItemProMgr::Instance().Find(nCostIdx);
    HUDInfo::ShowErrorMsg((row ? row->name() : std::string()) + GameLang::GetText(658));
    return;
  }
  Msg::OperItems::Req req;
  req.set_oper(weapon ? UIEquipWeaponStr::kEventWeaponUpgradeA : UIEquipWeaponStr::kEventItemUpgrade);
  req.set_id(mItem->src.id());
  // The type carries both the kind of item and the choice: a weapon sends 3 when paying and 1 when
  // not, another item 4 or 0.
  req.set_type(weapon ? (pay ? UIEquipWeaponStr::kTypeWeaponDear : UIEquipWeaponStr::kTypeWeapon)
                      : (pay ? UIEquipWeaponStr::kTypeItemDear : UIEquipWeaponStr::kTypeItem));
  LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("UIEquipWeaponStrExpensive: strengthen {0} (oper {1}, type {2})",
                                                     mItem->name(), req.oper(), req.type()));
  // The wait block goes up only if the request was sent, while the panel closes in both cases.
  if (SendOper(req)) UIWaitBlock::ShowUI(GameLang::GetText(659));
  FormKit::Show(gameObject(), false);
}

void UIEquipWeaponStrExpensive::OnClose() { FormKit::Show(gameObject(), false); }

bool UIEquipWeaponStrExpensive::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnToggleType") OnToggleType();
  else if (name == "OnBtnUpgrade") OnBtnUpgrade();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
