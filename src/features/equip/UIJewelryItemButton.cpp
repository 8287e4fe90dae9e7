/*
 * Fills a jewelry cell and sends its combine request. The show methods remember the item in mJew
 * and draw it through the base cell, then add level and hint; OnCombine works from mJew alone,
 * looking up the rule by the item's idx again. Awake must have loaded the texts before level or
 * messages are shown.
 */
#include "features/equip/UIJewelryItemButton.h"

#include "Msg/CombineItem.pb.h"
#include "core/ClientSettings.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

void UIJewelryItemButton::RegisterFields(engine::ComponentTypeBuilder<UIJewelryItemButton>& b) {
  AddFields(b);
  b.Field("txtType", &UIJewelryItemButton::txtType)
      .Field("txtStuffLvl", &UIJewelryItemButton::txtStuffLvl)
      .Field("txtStuffNum", &UIJewelryItemButton::txtStuffNum)
      .Field("btnCombine", &UIJewelryItemButton::btnCombine);
}

void UIJewelryItemButton::Awake() {
  sStuffLevel = GameLang::GetText(kTextStuffLevel);
  sLessOfStuff = GameLang::GetText(kTextLessOfStuff);
  sLessOfGold = GameLang::GetText(kTextLessOfGold);
  sCombing = GameLang::GetText(kTextCombining);
  UIItemButton::Awake();
}

void UIJewelryItemButton::_ShowLevelAndTip(const ItemPtr& it, const std::string& tip) {
  // An item without properties, or no item, is shown with level 0.
  if (widgets::Label* l = txtStuffLvl.Get())
    l->SetText(TextFormat::FormatData(sStuffLevel, it && it->pro ? it->pro->level() : 0));
  if (widgets::Label* l = txtType.Get()) l->SetText(tip);
}

void UIJewelryItemButton::ShowItemContent(const std::shared_ptr<JewelryItem>& jit) {
  if (jit) {
    mJew = jit;
    UIItemButton::ShowItemContent(jit);
  }
  // The rule is looked up by what the item is used for, not by what it makes. With 7 held and 3
  // needed the label reads "7/3" in the can-do colour and the button is enabled; with 2 held it is
  // disabled.
  const Config::ItemCombine::Item* rule = jit ? ItemCombineConfMgr::Instance().GetConfBySrcItem(jit->src.idx()) : nullptr;
  widgets::Button* combine = btnCombine.Get();
  widgets::Label* count = txtStuffNum.Get();
  if (combine && count && rule) {
    const int32_t have = jit->src.stack();
    count->SetText(TextFormat::FormatData("{0}/{1}", have, rule->num_a()));
    count->SetColor(have < rule->num_a() ? UIUtils::COLOR_CANT_DO : UIUtils::COLOR_CAN_DO);
    combine->SetIsEnabled(have >= rule->num_a());
  }
  _ShowLevelAndTip(jit, jit ? jit->jewelryTip : std::string());
}

void UIJewelryItemButton::ShowItemContentFightSoul(const ItemPtr& jit) {
  if (jit) {
    mJew = jit;
    UIItemButton::ShowItemContent(jit);
  }
  // Other item types pass through here too, so the hint is taken only from a JewelryItem and is
  // empty otherwise.
  const auto* jew = dynamic_cast<const JewelryItem*>(jit.get());
  _ShowLevelAndTip(jit, jew ? jew->jewelryTip : std::string());
}

void UIJewelryItemButton::ShowNullItem() {
  // Dropping the item also disarms OnCombine, which returns at once without one.
  mJew.reset();
  UIItemButton::ShowNullItem();
  if (widgets::Label* l = txtType.Get()) l->SetText("");
}

void UIJewelryItemButton::OnCombine() {
  if (!mJew) return;
  const Config::ItemCombine::Item* rule = ItemCombineConfMgr::Instance().GetConfBySrcItem(mJew->src.idx());
  if (!rule) return;
  const int32_t have = mJew->src.stack();
  ItemPackage* bag = ItemPackage::Cur();
  if (have < rule->num_a()) {
    HUDInfo::ShowErrorMsg(sLessOfStuff, ClientSettings::clErrorMsg);
    return;
  }
  if (!bag || bag->GetGoldNum() < rule->gold()) {
    HUDInfo::ShowErrorMsg(sLessOfGold, ClientSettings::clErrorMsg);
    return;
  }
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::CombineItem::Req req;
  req.set_idx(rule->idx());
  // As many products as the stack allows are requested at once: 7 held with 3 needed gives 2. The
  // condition keeps a rule with num_a of 0 from dividing by zero.
  req.set_num(rule->num_a() > 0 ? have / rule->num_a() : 0);
  net->SendPack("Msg.CombineItem.Req", req);
  // Shown only after the request went out, so the early returns above leave no wait block on
  // screen.
  UIWaitBlock::ShowUI(sCombing);
}

bool UIJewelryItemButton::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnCombine") {
    OnCombine();
    return true;
  }
  // Names other than OnCombine go to the base cell, which keeps its own messages working.
  return UIItemButton::ReceiveMessage(name, arg);
}
