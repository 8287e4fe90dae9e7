#include "AutoTownReturn.h"

#include "lobby/Lobby.h"

bool BackInTown(const std::function<void(const std::string&)>& log) {
  Lobby* town = Lobby::Cur();
  if (!town || !town->bMainRoleBuiltAlready) return false;
  log("back in the town");
  return true;
}
