/*
 * Offers one piece of equipment at a time and drives its pop-up. A check takes the first better
 * piece from the bag's fresh list or, failing that, tests the piece already on offer again; either
 * way ends in the show, and a check that finds nothing hides the panel. The offer lives on as the
 * id in mCurEqit, which wearing and closing both reset to 0 before the fade-out, so a second press
 * sends no second request.
 */
#include "lobby/UIRecommandEquipPl.h"

#include "Msg/OperItems.pb.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/EquipItem.h"
#include "item/ItemLuaBinding.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "net/NetworkManager.h"
#include "platform/widgets/Animator.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kTextArming = 757;
constexpr float kHideSeconds = 0.1f;
}  // namespace

// The town's first check may run before the first frame: an offer made then stays.
void UIRecommandEquipPl::Start() {
  if (mCurEqit == 0) _SetShown(false);
}

void UIRecommandEquipPl::_SetShown(bool on) {
  if (widgets::Animator* a = antFade.Get()) a->gameObject()->SetActive(on);
}

bool UIRecommandEquipPl::IsShown() const {
  const widgets::Animator* a = antFade.Get();
  return a && a->gameObject()->activeSelf();
}

ItemPtr UIRecommandEquipPl::CurItem() const {
  const ItemPackage* bag = ItemPackage::Cur();
  return mCurEqit != 0 && bag ? bag->FindByID(mCurEqit) : nullptr;
}

// Of three fresh pieces A (no better), B and C (both better), B is offered and the clearing drops
// C with the rest. While the guide blocks input the list is left alone, so its pieces wait for a
// later check.
void UIRecommandEquipPl::ReCheck() {
  if (Lobby::IsGuideBlockingInput && Lobby::IsGuideBlockingInput()) {
    _SetShown(false);
    return;
  }
  ItemPackage* bag = ItemPackage::Cur();
  if (bag) {
    for (const ItemPtr& it : bag->lstFreshAdd) {
      const auto* eq = dynamic_cast<const EquipItem*>(it.get());
      if (!eq || !PlayerItemUtils::CheckEquipRecommanded(eq)) continue;
      ShowRecommandItem(eq);
      // Cleared only after the show, because eq points at an item the list holds; the return must
      // follow, because the loop is still walking that list.
      bag->ClearFreshAddItems();
      return;
    }
    bag->ClearFreshAddItems();
  }
  // The local pointer keeps the item alive while eq is in use.
  const ItemPtr cur = CurItem();
  if (const auto* eq = dynamic_cast<const EquipItem*>(cur.get()); eq && PlayerItemUtils::CheckEquipRecommanded(eq)) {
    ShowRecommandItem(eq);
    return;
  }
  _SetShown(false);
}

void UIRecommandEquipPl::ShowRecommandItem(const EquipItem* eqit) {
  if (!eqit) return;
  // Read before the id and the panel change below; it keeps a repeated check of the same offer
  // from logging it again.
  const bool again = IsShown() && mCurEqit == eqit->src.id();
  mCurEqit = eqit->src.id();
  _SetShown(true);
  const ItemPtr it = CurItem();
  if (UIItemButton* cell = btnEquip.Get(); cell && it) cell->ShowItemContent(it);
  if (widgets::Animator* a = antFade.Get()) a->Play("Show");
  if (!again) LogMgr::Log(LogMgr::LOG_SYSTEM, "Recommended equipment: " + eqit->name() + " beats what is worn");
}

// With no offer nothing is sent, yet the panel still closes.
void UIRecommandEquipPl::OnEquipNow() {
  if (mCurEqit != 0)
    if (NetworkManager* net = NetworkManager::Cur()) {
      Msg::OperItems::Req req;
      req.set_id(mCurEqit);
      req.set_oper(EVENT_ITEM_ARM);
      net->SendPack("Msg.OperItems.Req", req);
      UIWaitBlock::ShowUI(GameLang::GetText(kTextArming));
    }
  mCurEqit = 0;
  StartCoroutine(crClose());
}

void UIRecommandEquipPl::OnClose() {
  mCurEqit = 0;
  StartCoroutine(crClose());
}

void UIRecommandEquipPl::OnPressItem(UIItemButton* btn) {
  if (!btn || !btn->mItem) return;
  if (btn->bPressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(btn->mItem), btn->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

engine::Routine UIRecommandEquipPl::crClose() {
  if (widgets::Animator* a = antFade.Get()) a->Play("Hide");
  HUDInfo::Instance().HideUIMiniItem();
  co_await engine::WaitForSeconds(kHideSeconds);
  _SetShown(false);
}

bool UIRecommandEquipPl::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnEquipNow") OnEquipNow();
  else if (name == "OnClose") OnClose();
  else if (name == "OnPressItem")
    OnPressItem(dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else return false;
  return true;
}

void UIRecommandEquipPl::RegisterFields(engine::ComponentTypeBuilder<UIRecommandEquipPl>& b) {
  b.Field("btnEquip", &UIRecommandEquipPl::btnEquip).Field("antFade", &UIRecommandEquipPl::antFade);
}
