#pragma once
// The wing form's detail panel: the chosen wing's five attribute lines (level 1 against the
// owned level), its special-effect and base-bonus texts, the role's totals from all wings, and
// the wear status of the chosen wing. Main thread.
#include <array>
#include <cstdint>
#include <string>

#include "item/Item.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIWingDetail : public UIForm {
 public:
  // 1 owned and not shown, 2 owned and shown, 3 not owned.
  enum Status : int { NONE = 0, OWNED = 1, SHOWN = 2, MISSING = 3 };
  static constexpr int32_t kCounterWing = 10000103;

  engine::Handle<UIGrid> battleGrid, battleTotalGrid;
  engine::Handle<UIList> battleList, battleTotalList;
  engine::Handle<widgets::Label> totalCombatNum, defBaseTxt, baseBaseTxt;
  int retStatus = NONE;
  int64_t wingItemId = 0;
  std::string wingName;
  int32_t wingIndex = 0;

  static inline engine::Handle<UIWingDetail> instance_;
  static inline std::array<std::string, 5> WingItemName;

  // The five values the lines show, in line order: attack, HP, defence, critical rate, des.
  static std::array<int32_t, 5> LineValues(const Config::ItemAttr::Item* attr);
  static std::array<int32_t, 5> LineValues(const Def::RoleAttr& attr);

  void showDetail(const ItemBaseRow& row);
  void getTotalBattle();
  void setWingStatus(const ItemBaseRow& row);
  std::string getWingStatusStr(const ItemBaseRow& row) const;
  int getWingStatus() const { return retStatus; }
  int64_t getWingId() const { return wingItemId; }
  const std::string& getWingName() const { return wingName; }
  int32_t getItemIndex() const { return wingIndex; }

  static void RegisterFields(engine::ComponentTypeBuilder<UIWingDetail>& b);

 protected:
  void _OnAwake() override;
};
