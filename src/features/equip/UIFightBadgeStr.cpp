/*
 * Keeps the worn record of kBadgeField in mItem and draws the whole form from it. _LevelStep is
 * the shared lookup: the experience bar, the cost, the button state and the request depend on the
 * same config row, and a null row means there is nothing left to strengthen. A press checks the
 * material and sends a request without changing mItem. The new record comes back through
 * OnEquipUpdate, which replaces mItem and runs ShowItem again. The equipment subscription lasts
 * from _OnShow to _OnHide.
 */
#include "features/equip/UIFightBadgeStr.h"

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
// Without a current bag the count is 0, so the form shows none held.
int32_t BadgeHeld(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}
}  // namespace

void UIFightBadgeStr::RegisterFields(engine::ComponentTypeBuilder<UIFightBadgeStr>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("btnItem", &UIFightBadgeStr::btnItem)
      .Field("btnMtrlCur", &UIFightBadgeStr::btnMtrlCur)
      .Field("btnCostMtrl", &UIFightBadgeStr::btnCostMtrl)
      .Field("txtAttr", &UIFightBadgeStr::txtAttr)
      .Field("txtAttr2", &UIFightBadgeStr::txtAttr2)
      .Field("progStrExp", &UIFightBadgeStr::progStrExp)
      .Field("txtProgStrExp", &UIFightBadgeStr::txtProgStrExp)
      .Field("plRulesDesc", &UIFightBadgeStr::plRulesDesc)
      .Field("btnStrEx", &UIFightBadgeStr::btnStrEx);
}

void UIFightBadgeStr::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  OnCloseRules();
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  // A null mItem is allowed here: ShowItem then logs a warning and leaves the widgets untouched.
  mItem = worn ? worn->GetEquipByField(kBadgeField) : nullptr;
  mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);
  ShowItem();
}

void UIFightBadgeStr::_OnHide() {
  mShown.LeaveAll();
  UIForm::_OnHide();
}

void UIFightBadgeStr::OnClose() {
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
}

// Looked up afresh on each call, so the row follows the level of the record that OnEquipUpdate
// last stored.
const Config::ItemUpgrade::Item* UIFightBadgeStr::_LevelStep() const {
  if (!mItem || !mItem->pro) return nullptr;
  return EquipItemProMgr::Instance().GetUpgradeConfWithType(mItem->pro->up_idx(), mItem->src.lvl(), 0);
}

void UIFightBadgeStr::ShowItem() {
  // Every step draws the badge; its opener shows the form only with one worn.
  if (!mItem) {
    LogMgr::LogWarning(LogMgr::LOG_UI, "UIFightBadgeStr: no fight badge worn");
    return;
  }
  if (UIItemButton* b = btnItem.Get()) b->ShowItemContent(mItem);
  _ShowMaterial();
  _ShowAttributes();
  _ShowButton();
}

void UIFightBadgeStr::_ShowMaterial() {
  // The temporary item just carries an index and a count for display. The count is read from the
  // bag at each redraw; the form does not listen to the bag itself.
  if (UIItemButton* b = btnMtrlCur.Get()) b->ShowItemContent(Item::CreateTempItem(MTRL_IDX, BadgeHeld(MTRL_IDX)));
}

void UIFightBadgeStr::_ShowAttributes() {
  const Config::ItemUpgrade::Item* row = _LevelStep();
  widgets::ProgressBar* bar = progStrExp.Get();
  if (bar && txtProgStrExp) {
    if (row) {
      // With 30 experience and a step of 120 the bar stands at 0.25 and the label reads "30/120".
      // A row implies a badge, so mItem needs no check here.
      const float need = static_cast<float>(row->exp());
      // A step without experience counts as reached rather than dividing by zero.
      bar->SetValue(need > 0 ? static_cast<float>(mItem->src.exp_lvl()) / need : 1.0f);
      FormKit::SetText(txtProgStrExp, TextFormat::FormatData("{0}/{1}", mItem->src.exp_lvl(), row->exp()));
    } else {
      bar->SetValue(1.0f);
      FormKit::SetText(txtProgStrExp, GameLang::GetText(690));
    }
  }
  const auto* eq = dynamic_cast<const EquipItem*>(mItem.get());
  const std::vector<EquipItemAttrValue> values =
      PlayerItemUtils::GetAttrValueList(eq && eq->attr ? eq->attr.get() : nullptr);
  // Missing values write an empty text, so a label does not keep the value of an earlier record.
  FormKit::SetText(txtAttr, values.size() > 0 ? values[0].FormatString("{0} +{1}") : "");
  FormKit::SetText(txtAttr2, values.size() > 1 ? values[1].FormatString("{0} +{1}") : "");
}

void UIFightBadgeStr::_ShowButton() {
  const Config::ItemUpgrade::Item* row = _LevelStep();
  if (UIItemButton* cost = btnCostMtrl.Get()) {
    if (row) cost->ShowItemContent(Item::CreateTempItem(row->cost_a(), row->num_a()));
    else cost->ShowNullItem();
  }
  widgets::Button* btn = btnStrEx.Get();
  if (!btn) return;
  btn->SetIsEnabled(row != nullptr);
  // The caption is the label on the button's first child; without such a child or label the text
  // stays as it is.
  if (engine::Transform* tr = btn->gameObject()->transform(); tr && tr->childCount() > 0)
    if (auto* caption = tr->GetChild(0)->gameObject()->GetComponent<widgets::Label>())
      caption->SetText(GameLang::GetText(row ? 691 : 692));
}

void UIFightBadgeStr::OnBtnUpgrade() {
  // Checked here again because ReceiveMessage can call this whatever the button's enabled state.
  const Config::ItemUpgrade::Item* row = _LevelStep();
  if (!row) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(688));
    return;
  }
  const int32_t held = BadgeHeld(row->cost_a());
  // With a cost of 10, holding 7 opens the ways to get the item and sends nothing; holding exactly
  // 10 goes on to the request.
  if (held < row->num_a()) {
    if (UILobby* hub = Lobby::UI())
      hub->InvokeItemGetMethod(Item::CreateTempItem(row->cost_a(), held), static_cast<int32_t>(UIItemViewType::other));
    return;
  }
  NetworkManager* net = NetworkManager::Cur();
  // Leaving before the wait block goes up means the player never waits on a request that was not
  // sent.
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_oper(kEventItemUpgrade);
  req.set_id(mItem->src.id());
  net->SendPack("Msg.OperItems.Req", req);
  UIWaitBlock::ShowUI(GameLang::GetText(689));
}

void UIFightBadgeStr::OnShowRules() {
  if (engine::GameObject* go = plRulesDesc.Get()) go->SetActive(true);
}

void UIFightBadgeStr::OnCloseRules() {
  if (engine::GameObject* go = plRulesDesc.Get()) go->SetActive(false);
}

void UIFightBadgeStr::OnEquipUpdate(const ItemPtr&, const ItemPtr& it) {
  // Matching by record id skips updates of other worn pieces; a removal, where the new record is
  // null, also leaves the form unchanged.
  if (!it || !mItem || it->src.id() != mItem->src.id()) return;
  mItem = it;
  ShowItem();
}

bool UIFightBadgeStr::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnClose") OnClose();
  else if (name == "OnBtnUpgrade") OnBtnUpgrade();
  else if (name == "OnShowRules") OnShowRules();
  else if (name == "OnCloseRules") OnCloseRules();
  else return false;
  return true;
}
