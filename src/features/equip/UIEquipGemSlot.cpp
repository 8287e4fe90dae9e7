/*
 * Draws a gem slot on an equipment piece and a gem in the bag. SetField has to come before
 * ShowItem, because the mount rule and the unlock counter are looked up from the numbers it
 * stores. ShowItem keeps the gem, resets the markers, fills the button and lets CheckLockStatus
 * choose the labels, with Status deciding between locked, openable and open. The arm, unarm and
 * unlock calls only change visuals and leave the stored gem and the status alone.
 */
#include "features/equip/UIEquipGemSlot.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/GemItem.h"
#include "item/ItemDef.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"

namespace {
int32_t SlotCounter(int32_t type) {
  // An unset hook and a hook with no answer both read as 0, which GetSlotUnlockStatus takes as not
  // unlocked.
  const auto& fn = PlayerItemUtils::hooks.fnMainRoleCounter;
  const std::optional<int32_t> v = fn ? fn(type) : std::nullopt;
  return v.value_or(0);
}
}  // namespace

void UIEquipGemSlot::RegisterFields(engine::ComponentTypeBuilder<UIEquipGemSlot>& b) {
  b.Field("goLevelUp", &UIEquipGemSlot::goLevelUp)
      .Field("goCanOpen", &UIEquipGemSlot::goCanOpen)
      .Field("gopicSel", &UIEquipGemSlot::gopicSel)
      .Field("goLock", &UIEquipGemSlot::goLock)
      .Field("uiEOS", &UIEquipGemSlot::uiEOS)
      .Field("btnEquip", &UIEquipGemSlot::btnEquip)
      .Field("btnOldEquip", &UIEquipGemSlot::btnOldEquip)
      .Field("antArm", &UIEquipGemSlot::antArm)
      .Field("antUnArm", &UIEquipGemSlot::antUnArm)
      .Field("uiOpenText", &UIEquipGemSlot::uiOpenText)
      .Field("gemTypeTxt", &UIEquipGemSlot::gemTypeTxt)
      .Field("gemUpTypeTxt", &UIEquipGemSlot::gemUpTypeTxt);
}

void UIEquipGemSlot::Awake() {
  sOpenText = GameLang::GetText(584);
  sLockText = GameLang::GetText(585);
}

void UIEquipGemSlot::OnDisable() {
  if (UIEffectObjSpawn* eff = uiEOS.Get()) eff->gameObject()->SetActive(false);
}

void UIEquipGemSlot::SetField(int32_t equipField, int32_t gemSlotIdx) {
  // Compared before nEquipField is overwritten: a running unlock effect is cut only when the slot
  // moves to another piece, and a refresh with the same equipField lets it go on.
  if (equipField != nEquipField)
    if (UIEffectObjSpawn* eff = uiEOS.Get()) eff->gameObject()->SetActive(false);
  nPos = gemSlotIdx;
  nEquipField = equipField;
  nField = PlayerItemUtils::GetGemEqipFiled(equipField, gemSlotIdx);
}

void UIEquipGemSlot::ShowNullItem() {
  FormKit::Show(goCanOpen, false);
  FormKit::Show(goLevelUp, false);
  FormKit::Show(goLock, false);
}

void UIEquipGemSlot::ShowItem(const ItemPtr& it, engine::GameObject* goEvent) {
  mItem = it;
  ShowNullItem();
  if (UIItemButton* b = btnEquip.Get()) {
    if (it) {
      b->ShowItemContent(it);
      b->goEvent = goEvent;
    } else {
      b->ShowNullItem();
    }
  }
  CheckLockStatus();
}

bool UIEquipGemSlot::GetSlotUnlockStatus() const {
  return SlotCounter(PlayerItemUtils::GetGemUnlockField(nEquipField, nPos)) > 0;
}

// The tests run in order of precedence: a mounted gem overrides the rule, a missing rule or role
// counts as locked, and the level is checked before the cost. With a rule of lvl 40 and cost 100,
// a role at 39 gives LOCK, at 40 with counter 0 CANOPEN, and with counter 1 OPENED; at cost 0 the
// counter is not read.
UIEquipGemSlot::eSlotStatus UIEquipGemSlot::Status() const {
  if (mItem) return PlayerItemUtils::CheckEquipedGemIsCanLevelUp(mItem.get()) ? eSlotStatus::CANUP : eSlotStatus::NONE;
  const auto rule = PlayerItemUtils::GemEmbedRuleOf(nField);
  const Def::Role* role = PlayerItemUtils::MainRoleInfo();
  if (!rule || !role || role->lvl() < rule->lvl) return eSlotStatus::LOCK;
  if (rule->cost > 0 && !GetSlotUnlockStatus()) return eSlotStatus::CANOPEN;
  return eSlotStatus::OPENED;
}

void UIEquipGemSlot::CheckLockStatus() {
  if (!goLock) {
    LogMgr::LogError(LogMgr::LOG_UI, kNoLockError);
    return;
  }
  // Blanked up front because the gem, missing rule and open branches below do not set it.
  FormKit::SetText(gemUpTypeTxt, "");
  const auto rule = PlayerItemUtils::GemEmbedRuleOf(nField);
  if (!PlayerItemUtils::MainRoleInfo()) {
    FormKit::Show(goLock, true);
    FormKit::SetText(gemTypeTxt, "");
    FormKit::SetText(gemUpTypeTxt, rule ? ItemDef::GemTypeToString2(rule->type) : "");
    return;
  }
  if (mItem) {
    FormKit::Show(goLock, false);
    FormKit::SetText(uiOpenText, "");
    FormKit::SetText(gemTypeTxt, "");
    CheckLevelUpStatus();
    return;
  }
  // The switch below dereferences rule, so this return has to stay ahead of it.
  if (!rule) {
    FormKit::Show(goLock, true);
    FormKit::SetText(uiOpenText, "CONFIG MISS");
    FormKit::SetText(gemTypeTxt, "");
    return;
  }
  switch (Status()) {
    case eSlotStatus::LOCK:
      FormKit::Show(goLock, true);
      FormKit::SetText(uiOpenText, TextFormat::FormatData(sLockText, rule->lvl));
      FormKit::SetText(gemTypeTxt, "");
      FormKit::SetText(gemUpTypeTxt, ItemDef::GemTypeToString2(rule->type));
      break;
    case eSlotStatus::CANOPEN:
      FormKit::Show(goLock, false);
      FormKit::Show(goCanOpen, true);
      FormKit::SetText(uiOpenText, sOpenText);
      FormKit::SetText(gemTypeTxt, "");
      FormKit::SetText(gemUpTypeTxt, ItemDef::GemTypeToString2(rule->type));
      break;
    // With no gem here only OPENED gets this far, as NONE and CANUP both need mItem.
    default:
      FormKit::Show(goLock, false);
      FormKit::Show(goCanOpen, false);
      FormKit::SetText(uiOpenText, "");
      FormKit::SetText(gemTypeTxt, ItemDef::GemTypeToString(rule->type));
      break;
  }
}

void UIEquipGemSlot::CheckLevelUpStatus() {
  if (!goLevelUp) return;
  FormKit::Show(goLevelUp, mItem && PlayerItemUtils::CheckEquipedGemIsCanLevelUp(mItem.get()));
}

// Only the button changes; mItem stays as it was until ShowItem, so Status does not yet count this
// gem.
void UIEquipGemSlot::ShowItemArm(const ItemPtr& it) {
  if (!it) return;
  if (UIItemButton* b = btnEquip.Get()) b->ShowItemContent(it);
  if (widgets::Animator* a = antArm.Get()) a->Play("ItemEquipOn", 0, 0);
}

void UIEquipGemSlot::ShowItemUnarm(const ItemPtr& it) {
  if (!it) return;
  if (UIItemButton* b = btnOldEquip.Get()) b->ShowItemContent(it);
  if (UIItemButton* b = btnEquip.Get()) b->ShowNullItem();
  if (widgets::Animator* a = antUnArm.Get()) a->Play("ItemEquipOff", 0, 0);
}

void UIEquipGemSlot::ShowUnlockEffect() {
  UIEffectObjSpawn* eff = uiEOS.Get();
  if (!eff) return;
  eff->gameObject()->SetActive(true);
  eff->PlayEffect();
}

void UIEquipGemSlot::SetSelectStatus(bool b) { FormKit::Show(gopicSel, b); }

// ---------------------------------------------------------------- the bag's gem cell

void UIGemItemButton::ShowItemContent(const ItemPtr& it) {
  mItem = it;
  // An item without pro is drawn as an empty cell, because the rank below is read through that
  // pointer.
  if (!it || !it->pro) {
    ShowNullItem();
    return;
  }
  _ShowIcon();
  const std::string lv = TextFormat::FormatData("Lv.{0}", it->pro->rank());
  if (widgets::Label* l = txtLv.Get()) l->SetText(lv);
  if (widgets::Label* l = txtUseLv.Get()) l->SetText(lv);
  if (widgets::Label* l = txtNameNum.Get()) {
    const int32_t n = it->src.stack();
    // Counts of 0 and 1 print nothing, 2 to 999999 print in full, and from 1000000 on the short
    // form is used.
    const std::string num =
        n > 999999 ? ItemPackage::GetNumDisplayShort(n) : (n < 2 ? std::string() : std::to_string(n));
    std::string s = sTxtFormat;
    // Each search resumes after the inserted value, so a name that itself contains #NAME# cannot
    // make the loop run forever.
    for (auto [key, val] : {std::pair<std::string, std::string>{"#NAME#", it->name()}, {"#NUM#", num}})
      for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + val.size())) s.replace(p, key.size(), val);
    _SetText(l, s, !bDontAutoSetTextColor);
  }
  if (widgets::Label* l = txtType.Get()) {
    const auto* gem = dynamic_cast<const GemItem*>(it.get());
    l->SetText(gem ? gem->gemTip : std::string());
  }
  if (widgets::Sprite* dot = picNotif.Get()) dot->gameObject()->SetActive(PlayerItemUtils::CheckGemItemCanCombine(it.get()));
}

// Also clears the hint and the dot, since ShowItemContent leaves through here before reaching
// either.
void UIGemItemButton::ShowNullItem() {
  UIItemButton::ShowNullItem();
  if (widgets::Label* l = txtType.Get()) l->SetText("");
  if (widgets::Sprite* dot = picNotif.Get()) dot->gameObject()->SetActive(false);
}
