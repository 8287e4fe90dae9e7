#pragma once
// The hub's own panels as the hub form reaches them, and their registration as template types.
#include "lobby/UILobbyBG.h"
#include "lobby/UILobbyExpandMenu.h"
#include "lobby/UILobbyExpandTop.h"
#include "lobby/UILobbyMessageTipBtn.h"
#include "lobby/UILobbyPreshowPanel.h"
#include "lobby/UILobbySysEntrance.h"
#include "lobby/UIMyPlayerPanel.h"
#include "lobby/UIRecommandEquipPl.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterHubPanels(engine::ComponentRegistry& reg);
