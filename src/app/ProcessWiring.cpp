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
  WireModes();
  WireBattle();
  WireTown();
  WireFeatures();
  WireSocialRank();
  WireSocialChat();
  WireSocialGuild();
  WireArena();
  WireHitEffects();
}
