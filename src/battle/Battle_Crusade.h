#pragma once
// A crusade level: the PVE fight entered with the run's HP pool (counter 1010), enemies
// levelled by the fight scripts, the remaining HP stored on a win and healed by recovery
// events during the fight. Main thread only; owned by the Client as its mode.
#include <cstdint>
#include <string>

#include "battle/Battle_PVE.h"

class Battle_Crusade : public Battle_PVE {
 public:
  static constexpr int32_t SCENE_PVE_CRUSADE = 17;

  Battle_Crusade(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  // The current mode when it is a crusade fight, else none.
  static Battle_Crusade* Cur();

  std::string DebugOut() override { return "Battle_Crusade"; }
  void OnPlayerComplete(Player* player) override;
  void Release() override;
  void OnBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstPassGain) override;
  // Heals the main role on a recovery event; the rush score is not kept here.
  void OnEventUpdate(const Def::Event& evt) override;
};
