#include "lobby/UILobbyPanels.h"

#include "lobby/UILobbyFuncNotif.h"
#include "lobby/UIPlayerEnergyInfo.h"
#include "lobby/UIPlayerInfo.h"

void RegisterHubPanels(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UILobbySysBtn>("UILobbySysBtn");
  reg.RegisterWithFields<UILobbySysEntrance>("UILobbySysEntrance");

  reg.RegisterWithFields<UILobbyFuncNotif>("UILobbyFuncNotif");

  reg.RegisterWithFields<UIRecommandEquipPl>("UIRecommandEquipPl");

  reg.Register<UILobbyMessageTipBtn>("UILobbyMessageTipBtn");

  reg.RegisterWithFields<UIMyPlayerPanel>("UIMyPlayerPanel");
  reg.RegisterWithFields<UIPlayerInfo>("UIPlayerInfo");
  reg.RegisterWithFields<UIPlayerEnergyInfo>("UIPlayerEnergyInfo");
}
