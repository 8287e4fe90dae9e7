/*
 * Ties the three forms and their row or button types to strings equal to their class names, using
 * RegisterWithFields so that the fields these types declare are registered with them.
 */
#include "features/pve/PveRoomComponents.h"

#include "features/pve/UISecretRoom.h"
#include "features/pve/UISelectBattleFriend.h"
#include "features/pve/UITeamPVEEntr.h"

void RegisterPveRoomComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UISecretRoom>("UISecretRoom");
  reg.RegisterWithFields<UISecretRoomListItem>("UISecretRoomListItem");
  reg.RegisterWithFields<UITeamPVEEntr>("UITeamPVEEntr");
  reg.RegisterWithFields<UITeamPVEEntrBtn>("UITeamPVEEntrBtn");
  reg.RegisterWithFields<UISelectBattleFriend>("UISelectBattleFriend");
  reg.RegisterWithFields<UISelectBattleFriendItem>("UISelectBattleFriendItem");
}
