/*
 * Draws the upgrade panel from the upgrade status, which is asked for anew at each draw and each
 * press so that cost and limits follow the skill's current level. Both upgrade buttons stop at the
 * first check that fails, otherwise send the same operation with different counts and raise the
 * wait block. The panel never raises the level itself: the new skill arrives through OnSkChanged,
 * which redraws by ShowFresh. Closing only deactivates the object, so the skill stays held.
 */
#include "features/skill/UISkillUpgradeOP.h"

#include <algorithm>

#include "actor/skill/SkillConfMgr.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/skill/SkillViewParts.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

void UISkillUpgradeOP::ShowFresh(const std::shared_ptr<SkillItem>& skit) {
  mSkillItem = skit;
  SkillBtnSeam::ShowSkill(btnSkill.Get(), skit);
  // Stops an effect still running from the skill or level shown before.
  if (UIEffectObjSpawn* e = effUpg.Get()) e->ClearEffect();
  _ShowUpgrade();
}

void UISkillUpgradeOP::_ShowUpgrade() {
  if (!mSkillItem) return;
  const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(mSkillItem->src.idx(), mSkillItem->src.lvl());
  if (UIItemButton* cost = btnCost.Get()) {
    if (!st.upcostconf) {
      // No cost row means no further level can be bought, so the panel asks and closes on the
      // answer. The callback holds a handle instead of this because the panel may be gone by then;
      // the handle then gives null and the answer is ignored.
      UIMessageBox::ShowMessage(
          GameLang::GetText(1009), GameLang::GetText(1116), [h = engine::Handle<UISkillUpgradeOP>(this)](
                                                                UIMessageBox::Message& m) {
            if (UISkillUpgradeOP* self = h.Get()) self->OnConfirm(m);
          },
          {});
      UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
      return;
    }
    cost->ShowItemContent(Item::CreateTempItem(st.upcostconf->item_id(), st.upcostconf->item_num()));
  }
  const float dam = mSkillItem->skattr ? mSkillItem->skattr->dam() : 0.0f;
  FormKit::SetText(txtDam, skillview::Percent(dam));
  if (st.upconf) {
    // The label takes the whole damage of the next level at the same star, not the difference: 1.5
    // now and 1.75 next passes 1.75. Without an upgrade row it repeats the present damage.
    const auto next =
        SkillConfMgr::Instance().GetSkillAttr(mSkillItem->src.idx(), mSkillItem->src.lvl() + 1, mSkillItem->src.star());
    FormKit::SetText(txtAddDam, skillview::Percent(next ? next->dam() : 0.0f));
  } else {
    FormKit::SetText(txtAddDam, skillview::Percent(dam));
  }
  // The empty string matters: it wipes a requirement left by the skill shown before.
  FormKit::SetText(txtReqRoleLvl, skillview::RoleLevel() < st.nReqRoleLvlForNextUpgrade
                              ? TextFormat::FormatData(GameLang::GetText(1010), st.nReqRoleLvlForNextUpgrade)
                              : std::string());
}

void UISkillUpgradeOP::OnSkChanged(const std::shared_ptr<SkillItem>& pskold, const std::shared_ptr<SkillItem>& skit) {
  if (mSkillItem && skit && skit->src.id() == mSkillItem->src.id()) ShowFresh(skit);
  // Has to follow ShowFresh, which clears the effect and would wipe one started earlier. Only a
  // higher level plays it; a change that leaves the level alone just redraws.
  if (pskold && skit && pskold->src.lvl() < skit->src.lvl())
    if (UIEffectObjSpawn* e = effUpg.Get()) e->PlayEffect();
}

void UISkillUpgradeOP::_ToGoldPurchase() {
  OnClose();
  if (UILobby* lobby = Lobby::UI()) lobby->InvokeBuyGold();
}

void UISkillUpgradeOP::OnBtnUpgrade() {
  if (!mSkillItem) return;
  const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(mSkillItem->src.idx(), mSkillItem->src.lvl());
  if (!st.upcostconf) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1002));
    return;
  }
  if (skillview::RoleLevel() < st.nReqRoleLvlForNextUpgrade) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(1003), st.nReqRoleLvlForNextUpgrade));
    return;
  }
  const ItemPackage* bag = ItemPackage::Cur();
  // Without a bag the gold counts as 0, so a cost above 0 leads to the purchase.
  if ((bag ? bag->GetGoldNum() : 0) < st.upcostconf->item_num()) {
    _ToGoldPurchase();
    return;
  }
  // The last two arguments tell the two requests apart: 1 and 0 here, 0 and a number of levels in
  // OnBtnUpgrade5.
  skillview::SendSkillOper(mSkillItem->src.id(), EVENT_ABILITY_UPGRADE, 1, 0);
  UIWaitBlock::ShowUI(GameLang::GetText(1004));
}

void UISkillUpgradeOP::OnBtnUpgrade5() {
  if (!mSkillItem) return;
  const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(mSkillItem->src.idx(), mSkillItem->src.lvl());
  if (!st.upcostconf) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1005));
    return;
  }
  if (skillview::RoleLevel() < st.nReqRoleLvlForNextUpgrade) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(1006), st.nReqRoleLvlForNextUpgrade));
    return;
  }
  if (mSkillItem->src.lvl() >= st.nMaxSkLvl) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(1007), st.nReqRoleLvlForNextUpgrade));
    return;
  }
  if (skillview::BagCount(st.upcostconf->item_id()) < st.upcostconf->item_num()) {
    _ToGoldPurchase();
    return;
  }
  // Cut to the levels left below the cap: at level 18 with a cap of 20 it asks for 2, at level 10
  // for 5. The cap check above keeps the number at 1 or more.
  skillview::SendSkillOper(mSkillItem->src.id(), EVENT_ABILITY_UPGRADE, 0,
                           std::min(5, st.nMaxSkLvl - mSkillItem->src.lvl()));
  UIWaitBlock::ShowUI(GameLang::GetText(1008));
}

void UISkillUpgradeOP::OnClose() { gameObject()->SetActive(false); }

void UISkillUpgradeOP::OnConfirm(UIMessageBox::Message& /*msg*/) { OnClose(); }

bool UISkillUpgradeOP::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnBtnUpgrade") OnBtnUpgrade();
  else if (name == "OnBtnUpgrade5") OnBtnUpgrade5();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
