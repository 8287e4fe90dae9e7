#pragma once
// A secret room: the PVE fight with the main role's HP carried over within a group of three
// rooms (counters 11001-11003) and the buffs picked after earlier rooms of the group applied
// when it is built (only from tower floor 30 on). Main thread only; missing rows, counters or
// the main role read as 0 / do nothing.
#include <cstdint>
#include <string>

#include "battle/Battle_PVE.h"

class Battle_PVESecretRoom : public Battle_PVE {
 public:
  static constexpr int32_t SCENE_PVE_SECRET_ROOM = 54;
  static constexpr int32_t COUNTER_SECRET_ROOM_STATE_BEGIN = 14520;
  static constexpr int32_t EVENT_SECRET_ROOM_STATE = 200501;
  static constexpr int32_t MIN_BUFF_FLOOR = 30;

  using Battle_PVE::Battle_PVE;
  // The current mode when it is a secret room, else none.
  static Battle_PVESecretRoom* Cur();

  std::string DebugOut() override { return "Battle_PVESecretRoom"; }
  void OnPlayerComplete(Player* player) override;

  // The room group's HP counter of the current scene row; 0 without a row.
  static int32_t GetCounterTypeOfScene();
  // 11001/11002/11003 for sn 1-3/4-6/7-9, else 0 (and 0 for none).
  static int32_t GetCounterTypeBySceneConf(const Config::SceneBase::Item* sceneConf);
  static void PlayerAddSecretRoomBuff(int32_t id);
  static void SetAttr(Player* player, int32_t hp);
  static void SaveUstateId(int32_t idx, int32_t ustateId);
  static std::string GetSecretRoomUstateInfo(int32_t id);
};
