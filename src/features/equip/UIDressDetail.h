#pragma once
// The costume form's detail panel: the chosen costume's level-1 attributes, battle power,
// price and description, the role's costume totals, and the chosen costume's status (owned,
// worn, how a missing one is obtained) that the form's buttons act on. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "item/Item.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "ui/UIForm.h"

class UIDressDetail : public UIForm {
 public:
  enum Status : int { NONE = 0, OWNED = 1, WORN = 2, MISSING = 3 };
  static constexpr int32_t kCounterDress = 10000101;

  engine::Handle<widgets::Label> atkText, hpText, defText, boomText, destroyText, diamondText;
  engine::Handle<widgets::Label> bottomAtkText, bottomHpText, bottomDefText, bottomBoomText, bottomDestroyText;
  engine::Handle<widgets::Label> combatNum, totalCombatNum, descText;
  int retStatus = NONE;
  int64_t dressItemId = 0;
  bool isVipStatus = false;
  int32_t dressBuyPrice = 0;
  int32_t curDressIdx = 0;
  std::string dressName;
  std::string chargeTxt;
  int32_t chargeItemIdx = 0;
  ItemBaseRow mConf;

  static inline engine::Handle<UIDressDetail> instance_;

  // A costume's `detail` as a charge package index: a whole decimal number of digits only that
  // fits in 32 bits; none for anything else.
  static std::optional<int32_t> ParseChargeIdx(std::string_view detail);

  void showDetail(const ItemBaseRow& conf, int32_t subClass);
  void setDressStatus(const ItemBaseRow& conf);
  std::string getDressStatusStr(const ItemBaseRow& conf);
  static bool isVipDress(const ItemBaseRow& conf) { return conf && conf->detail() == "VIP"; }
  void getTotalBattle();

  const std::string& getChargeTxt() const { return chargeTxt; }
  int32_t getChargeIdx() const { return chargeItemIdx; }
  int getDressStatus() const { return retStatus; }
  int64_t getDressId() const { return dressItemId; }
  const std::string& getDressName() const { return dressName; }

  static void RegisterFields(engine::ComponentTypeBuilder<UIDressDetail>& b);

 protected:
  void _OnAwake() override { instance_ = this; }
};
