/*
 * Polls for a built town and asks a live battle to end; with no battle the reason is still logged
 * and nothing else happens.
 */
#include "AutoTownReturn.h"

#include "battle/Battle.h"
#include "lobby/Lobby.h"

bool BackInTown(const std::function<void(const std::string&)>& log) {
  Lobby* town = Lobby::Cur();
  if (!town || !town->bMainRoleBuiltAlready) return false;
  log("back in the town");
  return true;
}

void LeaveFightForTown(const std::function<void(const std::string&)>& log, const std::string& why) {
  log(why + "; returning to the town");
  if (Battle* b = Battle::Cur()) b->ReturnToLobby(1);
}
