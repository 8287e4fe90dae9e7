#pragma once
// The lord tower form: the tower form's column, detail, sweep and reward panel over the lord
// tower's floors (scene category 56), with three entries in place of the resets, no timed
// sweep, floor labels for the climbing looks and the boss bar of the next floor from the
// recorded boss hit points. Template "UILordOfTower", opened by the hub. Main thread only.
#include <cstdint>
#include <vector>

#include "features/stages/UISelectBattleTower.h"
#include "features/stages/UISelectBattleTowerParts.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

class UISelectBattleLordTowerBtn : public UISelectBattleTowerBtn {
 public:
  engine::Handle<widgets::Label> txtOpened;

  void ShowPve(const Config::SceneBase::Item* row, int32_t index, const TowerStatus& status) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleLordTowerBtn>& b);

 protected:
  void _ShowLook(int32_t index, const TowerStatus& status) override;
};

class UISelectBattleLordTowerLevelDetail : public UISelectBattleTowerLevelDetail {
 public:
  void RefreshStatus(const TowerStatus& status) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleLordTowerLevelDetail>& b);

 protected:
  TowerStatus _FreshStatus() const override { return TowerLordMgr::Instance().GetTowerStatus(); }
};

class UISelectBattleLordTower : public UISelectBattleTower {
 public:
  static constexpr int32_t kEntries = 3;
  static constexpr int32_t COUNTER_RECORD_LOARD_TOWER_BOSS_HP = 1302;
  static constexpr int32_t kBossGroup = 99;

  engine::Color clTowerTextLocked;
  engine::Handle<widgets::Label> lv;
  engine::Handle<widgets::Label> hpTxt;
  engine::Handle<widgets::Sprite> picHP;

  UISelectBattleLordTower();

  void OnStartBattle() override;
  void OnSweepBattle() override;
  void RefreshTowerStatus() override;
  void _RefreshStatus() override;
  void _RefreshDetail() override;
  void _IsShowSecretRoom() override;
  const std::vector<Config::SceneBase::Item>& Floors() const override { return TowerLordMgr::Instance().lstPVE; }

  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleLordTower>& b);

 private:
  void _RefreshBossHP(int32_t scene);
};
