/*
 * Binds eight component classes of the match forms, the friend picker and its rows to the names
 * the engine's registry knows them by.
 */
#include "features/social/MatchComponents.h"

#include "features/social/UIAthleticsMatch.h"
#include "features/social/UITeamMatch.h"
#include "features/social/UITeamSelFriend.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterMatchComponents(engine::ComponentRegistry& reg) {
  // Each string repeats its class name exactly; the compiler does not compare them, so renaming a
  // class leaves its string unchanged.
  reg.RegisterWithFields<UITeamMatch>("UITeamMatch");
  reg.RegisterWithFields<UITeamMatchRole>("UITeamMatchRole");
  reg.RegisterWithFields<UIAthleticsMatch>("UIAthleticsMatch");
  reg.RegisterWithFields<UITeamSelFriend>("UITeamSelFriend");
  reg.RegisterWithFields<UITeamSelFriendItem>("UITeamSelFriendItem");
  reg.RegisterWithFields<UITeamSelMainCityItem>("UITeamSelMainCityItem");
  reg.RegisterWithFields<UITeamSelGuildMemberItem>("UITeamSelGuildMemberItem");
  reg.RegisterWithFields<UITeamSelGuildMember>("UITeamSelGuildMember");
}
