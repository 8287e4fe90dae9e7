/*
 * Calls the wiring function of each area in one fixed sequence, without conditions, results or a
 * guard against a second run. The order is the layer order, so a call for a new area belongs at
 * its layer's place, not simply at the end.
 */
#include "app/ProcessWiring.h"

#include "app/Wiring.h"

void WireProcessServices() {
  WireServices();
  WireScript();
  WireUI();
  WireLogin();
  WireItems();
  WireScene();
  WireCharacters();
  WireCombat();
  WireActEffects();
  WireModes();
  WireBattle();
  WireTown();
  WireFeatures();
  WireHubMarks();
  WireShop();
  WireSocialRank();
  WireSocialChat();
  WireSocialGuild();
  WireArena();
  WireEffectBehaviours();
  WireHitEffects();
  WireRide();
  WirePets();
  WireSpawnDeathEffects();
  WireHubSettings();
  WireGains();
  WireSkillPops();
  WireSkillForm();
  WireNPCDialogs();
  WireConfig();
  WireGuide();
  WireJewelry();
  WireScriptFacades();
  WireGuideScript();
  WireTitles();
  WirePveEntry();
  WireQuestForm();
  WireGuild();
  WireMatch();
  WireChat();
  WireAtlas();
  WireEscort();
  WireAbyss();
  WireGaps();
  WireVice();
  WireEscortLobby();
  WireGuildHall();
}
