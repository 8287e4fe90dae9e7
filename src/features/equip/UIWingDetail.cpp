/*
 * Fills the wing detail view from a configuration row and the player's own wing. setWingStatus
 * records the row's name, index and status, showDetail fills the attribute lines and the two bonus
 * texts, and getTotalBattle fills the totals from the role's attributes. The line labels come from
 * _OnAwake, which has to run before either fill, and line k pairs WingItemName[k] with entry k of
 * LineValues.
 */
#include "features/equip/UIWingDetail.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemKinds.h"
#include "item/UIAttrLines.h"
#include "item/WingUtils.h"

namespace {
// Colour components run from 0 to 1, hence the division of the 0 to 255 values.
constexpr engine::Color kReached{0, 250 / 255.0f, 0, 1};
constexpr engine::Color kShort{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};

// Ownership goes by the row's index; an item found there that is not a WingItem counts as not
// owned.
ItemPtr DetOwnedWing(const ItemBaseRow& row) {
  ItemPtr it = row ? WingUtils::findMyWing(row->idx()) : nullptr;
  return std::dynamic_pointer_cast<WingItem>(it) ? it : nullptr;
}
int32_t DetShownWing() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(UIWingDetail::kCounterWing, 0) : 0;
}
UIEquipAttrValue* DetLine(UIList* list, int k) {
  UIListItem* cell = list ? list->At(k) : nullptr;
  return cell ? dynamic_cast<UIEquipAttrValue*>(cell) : nullptr;
}
}  // namespace

void UIWingDetail::RegisterFields(engine::ComponentTypeBuilder<UIWingDetail>& b) {
  b.Field("battleGrid", &UIWingDetail::battleGrid)
      .Field("battleList", &UIWingDetail::battleList)
      .Field("battleTotalGrid", &UIWingDetail::battleTotalGrid)
      .Field("battleTotalList", &UIWingDetail::battleTotalList)
      .Field("totalCombatNum", &UIWingDetail::totalCombatNum)
      .Field("defBaseTxt", &UIWingDetail::defBaseTxt)
      .Field("baseBaseTxt", &UIWingDetail::baseBaseTxt);
}

void UIWingDetail::_OnAwake() {
  instance_ = this;
  // The fourth line shows the critical rate, so it carries the critical rate's name.
  if (WingItemName[0].empty())
    WingItemName = {GameLang::GetText(477), GameLang::GetText(476), GameLang::GetText(479), GameLang::GetText(481),
                    GameLang::GetText(483)};
}

// The order of these five values must match the names set in _OnAwake, so a change here needs the
// same change there. A missing attribute row gives five zeros.
std::array<int32_t, 5> UIWingDetail::LineValues(const Config::ItemAttr::Item* attr) {
  if (!attr) return {};
  return {attr->atk(), attr->hp(), attr->def(), attr->crir(), attr->des()};
}

std::array<int32_t, 5> UIWingDetail::LineValues(const Def::RoleAttr& attr) {
  return {attr.atk(), attr.hp(), attr.def(), attr.crir(), attr.des()};
}

// wingItemId is written only for an owned wing that is not the one shown, so read it only together
// with status OWNED.
void UIWingDetail::setWingStatus(const ItemBaseRow& row) {
  if (!row) return;
  wingName = row->name();
  wingIndex = row->idx();
  const ItemPtr owned = DetOwnedWing(row);
  if (!owned) {
    retStatus = MISSING;
  } else if (DetShownWing() != row->idx()) {
    retStatus = OWNED;
    wingItemId = owned->src.id();
  } else {
    retStatus = SHOWN;
  }
}

std::string UIWingDetail::getWingStatusStr(const ItemBaseRow& row) const {
  if (!DetOwnedWing(row)) return GameLang::GetText(724);
  return GameLang::GetText(DetShownWing() == row->idx() ? 723 : 722);
}

void UIWingDetail::showDetail(const ItemBaseRow& row) {
  if (!row || row->attr_idx() < 1) return;
  const EquipItemProMgr& pro = EquipItemProMgr::Instance();
  const ItemPtr owned = DetOwnedWing(row);
  const int32_t ownedLvl = owned ? owned->src.lvl() : 0;
  // `base` holds the level 1 attributes and decides which lines appear; `cur` is all zeros when
  // the wing is not owned.
  const auto base = LineValues(pro.GetWingItemBaseAttr(row->attr_idx(), 1).get());
  const auto cur = LineValues(owned ? pro.GetWingItemBaseAttr(row->attr_idx(), ownedLvl).get() : nullptr);
  if (UIList* list = battleList.Get()) {
    list->Duplicate(5);
    for (int k = 0; k < 5; ++k) {
      UIEquipAttrValue* line = DetLine(list, k);
      if (!line) continue;
      line->gameObject()->SetActive(base[k] >= 1);
      if (base[k] >= 1) line->initAttrValue(WingItemName[k], base[k], cur[k], true);
    }
    if (UIGrid* g = battleGrid.Get()) g->Reposition();
  }
  if (const Config::ItemWeaponEf::Item* ef = pro.GetWeaponItem(row->idx()); ef && defBaseTxt) {
    // Both texts print the stored level less one while the colour compares the stored level
    // itself: a stored 11 reads as 10 and turns green once the owned wing's level is 11.
    defBaseTxt->SetText(ef->efdesc() + TextFormat::FormatData(GameLang::GetText(720), ef->lvl() - 1));
    defBaseTxt->SetColor(ownedLvl >= ef->lvl() ? kReached : kShort);
  }
  if (const auto* bonus = pro.GetItemAttrType(row->attr_idx(), 4, row->level()); bonus && baseBaseTxt) {
    baseBaseTxt->SetText(TextFormat::FormatData(GameLang::GetText(1205), bonus->hp() / 100, bonus->lvl() - 1));
    baseBaseTxt->SetColor(ownedLvl >= bonus->lvl() ? kReached : kShort);
  }
}

void UIWingDetail::getTotalBattle() {
  std::array<int32_t, 5> values{};
  if (const MainRole* me = PlayerManager::CurMainRole()) {
    const auto& solo = me->mRoleInfo.attr_solo();
    // Index 11 is read below, so a shorter list is refused; the lines then show zeros and the
    // combat label keeps its text.
    if (solo.size() >= 12) {
      values = LineValues(solo.Get(11));
      if (widgets::Label* l = totalCombatNum.Get()) l->SetText(std::to_string(solo.Get(11).combat()));
    }
  }
  UIList* list = battleTotalList.Get();
  if (!list) return;
  list->Duplicate(5);
  for (int k = 0; k < 5; ++k)
    if (UIEquipAttrValue* line = DetLine(list, k)) line->initAttrValue(WingItemName[k], values[k], 1, false);
  if (UIGrid* g = battleTotalGrid.Get()) g->Reposition();
}
