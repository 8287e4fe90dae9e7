/*
 * Registers the hub's component types with the engine's registry, each under a string that spells
 * its class name. Most types go in with fields: UILobbySysBtn, for example, binds its field names
 * to members in its own static RegisterFields. The plain Register calls pass nothing but the name.
 */
#include "lobby/UILobbyPanels.h"

#include "lobby/UILobbyFuncNotif.h"
#include "lobby/UINPCLobbyDialog.h"
#include "lobby/UIPlayerEnergyInfo.h"
#include "lobby/UIPlayerInfo.h"
#include "lobby/UISystem.h"
#include "lobby/UIWorldMap.h"

void RegisterHubPanels(engine::ComponentRegistry& reg) {
  // The string is what a template refers to, so it has to stay in step with the template when a
  // class is renamed.
  reg.RegisterWithFields<UINPCLobbyDialog>("UINPCLobbyDialog");
  reg.RegisterWithFields<UILobbySysBtn>("UILobbySysBtn");
  reg.RegisterWithFields<UILobbySysEntrance>("UILobbySysEntrance");
  reg.RegisterWithFields<UILobbyFightSysBtn>("UILobbyFightSysBtn");
  reg.RegisterWithFields<UILobbyExpandMenu>("UILobbyExpandMenu");
  reg.RegisterWithFields<UILobbyExpandTop>("UILobbyExpandTop");
  reg.RegisterWithFields<UILobbyPreshowPanel>("UILobbyPreshowPanel");
  reg.Register<UILobbyBG>("UILobbyBG");

  reg.RegisterWithFields<UILobbyFuncNotif>("UILobbyFuncNotif");

  reg.RegisterWithFields<UIRecommandEquipPl>("UIRecommandEquipPl");

  reg.Register<UILobbyMessageTipBtn>("UILobbyMessageTipBtn");

  reg.RegisterWithFields<UIMyPlayerPanel>("UIMyPlayerPanel");
  reg.RegisterWithFields<UIPlayerInfo>("UIPlayerInfo");
  reg.RegisterWithFields<UIPlayerEnergyInfo>("UIPlayerEnergyInfo");

  reg.RegisterWithFields<UISystem>("UISystem");
  reg.RegisterWithFields<UIWorldMap>("UIWorldMap");
  reg.RegisterWithFields<UIWorldMapBtn>("UIWorldMapBtn");
}
