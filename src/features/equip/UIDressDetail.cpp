/*
 * Fills the costume panel in separate passes. showDetail writes one costume's attributes, battle
 * power and price, setDressStatus works out whether the role owns or wears it, and
 * getDressStatusStr returns the matching text and on the way records the charge package. The
 * results stay in members such as retStatus and chargeItemIdx, which the costume form reads when a
 * button is pressed. getTotalBattle does not depend on the chosen costume.
 */
#include "features/equip/UIDressDetail.h"

#include <charconv>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/AppConfig.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/DressUtils.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemDef.h"
#include "item/ItemKinds.h"
#include "login/ChargeConf.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"

namespace {
// A value below 1 hides the whole line, so a costume with 0 defence shows no defence row.
// SetActive is called only on a real change of state.
void DdLine(widgets::Label* l, int32_t value, int text) {
  if (!l) return;
  const bool on = value >= 1;
  if (l->gameObject()->activeSelf() != on) l->gameObject()->SetActive(on);
  if (on) l->SetText(TextFormat::FormatData(GameLang::GetText(text), value));
}
}  // namespace

void UIDressDetail::RegisterFields(engine::ComponentTypeBuilder<UIDressDetail>& b) {
  b.Field("atkText", &UIDressDetail::atkText)
      .Field("hpText", &UIDressDetail::hpText)
      .Field("defText", &UIDressDetail::defText)
      .Field("boomText", &UIDressDetail::boomText)
      .Field("destroyText", &UIDressDetail::destroyText)
      .Field("diamondText", &UIDressDetail::diamondText)
      .Field("bottomAtkText", &UIDressDetail::bottomAtkText)
      .Field("bottomHpText", &UIDressDetail::bottomHpText)
      .Field("bottomDefText", &UIDressDetail::bottomDefText)
      .Field("bottomBoomText", &UIDressDetail::bottomBoomText)
      .Field("bottomDestroyText", &UIDressDetail::bottomDestroyText)
      .Field("combatNum", &UIDressDetail::combatNum)
      .Field("totalCombatNum", &UIDressDetail::totalCombatNum)
      .Field("descText", &UIDressDetail::descText);
}

std::optional<int32_t> UIDressDetail::ParseChargeIdx(std::string_view detail) {
  // std::from_chars accepts a leading minus, so the first character is tested here: "-5" gives
  // none.
  if (detail.empty() || detail.front() < '0' || detail.front() > '9') return std::nullopt;
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(detail.data(), detail.data() + detail.size(), v);
  // "12a" parses as 12 but stops before the end, and "99999999999" sets the range error, so it
  // takes both tests to reject them. "12" passes.
  if (ec != std::errc() || end != detail.data() + detail.size()) return std::nullopt;
  return v;
}

void UIDressDetail::showDetail(const ItemBaseRow& conf, int32_t) {
  if (!conf) return;
  // When no attributes are found, each line below gets 0 and is hidden.
  EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetItemAttr(conf->attr_idx(), 1);
  FormKit::SetText(descText, conf->brief());
  DdLine(atkText.Get(), attr ? attr->atk() : 0, 557);
  DdLine(hpText.Get(), attr ? attr->hp() : 0, 558);
  DdLine(defText.Get(), attr ? attr->def() : 0, 559);
  DdLine(boomText.Get(), attr ? attr->crir() : 0, 560);
  DdLine(destroyText.Get(), attr ? attr->des() : 0, 561);
  FormKit::SetText(combatNum, std::to_string(DressUtils::getFightValByDressConfig(conf, false)));
  dressBuyPrice = conf->buy_price();
  FormKit::SetText(diamondText, std::to_string(dressBuyPrice));
  curDressIdx = conf->idx();
}

void UIDressDetail::setDressStatus(const ItemBaseRow& conf) {
  if (!conf) return;
  dressName = conf->name();
  const ItemPtr owned = DressUtils::findMyDress(conf->idx());
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t worn = me ? me->GetCounterNum(kCounterDress, 0) : 0;
  // Ownership is tested before the counter, so a costume the counter still names but the role no
  // longer holds is MISSING.
  if (!owned) {
    retStatus = MISSING;
  } else if (worn != conf->idx()) {
    retStatus = OWNED;
    dressItemId = owned->src.id();
  } else {
    retStatus = WORN;
  }
}

std::string UIDressDetail::getDressStatusStr(const ItemBaseRow& conf) {
  if (!conf) return {};
  if (const ItemPtr owned = DressUtils::findMyDress(conf->idx())) {
    const MainRole* me = PlayerManager::CurMainRole();
    return GameLang::GetText(me && me->GetCounterNum(kCounterDress, 0) == conf->idx() ? 563 : 562);
  }
  if (isVipDress(conf)) return GameLang::GetText(564);
  // Cleared first so that a costume without a usable package does not keep the previous one's
  // index. onWearOrGetHandler takes 0 as nothing to charge.
  chargeItemIdx = 0;
  chargeTxt.clear();
  const std::optional<int32_t> idx = ParseChargeIdx(conf->detail());
  const ChargeConf::BaseRow pkg = idx ? ChargeConf::Instance().FindChargeBase(*idx) : nullptr;
  if (!pkg) return GameLang::GetText(178);
  const std::string price = AppConfig::FormatCurrency(pkg->price());
  chargeItemIdx = *idx;
  chargeTxt = TextFormat::FormatData(GameLang::GetText(1158), price);
  return TextFormat::FormatData(GameLang::GetText(1157), price);
}

void UIDressDetail::getTotalBattle() {
  const auto& totals = DressUtils::getAttrTotal();
  if (totals.empty()) return;
  struct Bottom {
    int key, text;
    widgets::Label* label;
  };
  // Each row holds the text id of an attribute's name, the id of its format text, and its label.
  // Totals are matched by localized name, so a total named otherwise is skipped.
  const Bottom lines[] = {{568, 569, bottomAtkText.Get()},
                          {570, 571, bottomHpText.Get()},
                          {572, 573, bottomDefText.Get()},
                          {574, 575, bottomBoomText.Get()},
                          {576, 577, bottomDestroyText.Get()}};
  for (const DressUtils::AttrTotal& t : totals)
    for (const Bottom& b : lines)
      if (b.label && t.name == GameLang::GetText(b.key))
        b.label->SetText(TextFormat::FormatData(GameLang::GetText(b.text), t.value));
  FormKit::SetText(totalCombatNum, std::to_string(DressUtils::getAllFightVal(true)));
}
