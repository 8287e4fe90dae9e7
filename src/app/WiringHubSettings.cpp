// The hooks of the hub's settings form and the broadcasts' marquee (lobby, battle).
#include "app/Client.h"
#include "app/Wiring.h"
#include "battle/Battle_Arena.h"
#include "features/social/UISystemBroadcast.h"
#include "lobby/UISystem.h"

// The fights make their marquee when their scene is complete; the settings form's way back
// to role selection is the client's. The world map's wait for a guide's scene change comes
// with the guide queue (src/app/seams.txt).
void WireHubSettings() {
  Battle_Arena::fnMakeSureBroadcastUI = [] { UISystemBroadcast::MakeSureUIExist(); };
  UISystem::fnReturnToRoleSelect = [] {
    if (Client* c = Client::Cur()) c->ReturnToRoleSelect();
  };
}
