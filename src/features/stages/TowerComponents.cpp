/*
 * Binds seven component classes to name strings: four for the tower and three for the lord tower.
 */
#include "features/stages/TowerComponents.h"

#include "features/stages/UISelectBattleLordTower.h"
#include "features/stages/UISelectBattleTower.h"
#include "features/stages/UISelectBattleTowerParts.h"

// The two towers use separate button and level detail classes, so a template must name the variant
// that belongs to its form.
void RegisterTowerComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UISelectBattleTower>("UISelectBattleTower");
  reg.RegisterWithFields<UISelectBattleTowerBtn>("UISelectBattleTowerBtn");
  reg.RegisterWithFields<UISelectBattleTowerLevelDetail>("UISelectBattleTowerLevelDetail");
  reg.RegisterWithFields<UISelectBattleTowerRewards>("UISelectBattleTowerRewards");
  reg.RegisterWithFields<UISelectBattleLordTower>("UISelectBattleLordTower");
  reg.RegisterWithFields<UISelectBattleLordTowerBtn>("UISelectBattleLordTowerBtn");
  reg.RegisterWithFields<UISelectBattleLordTowerLevelDetail>("UISelectBattleLordTowerLevelDetail");
}
