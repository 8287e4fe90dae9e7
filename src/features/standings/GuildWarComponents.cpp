/*
 * Hands the registry one entry per component type, each under a string that repeats the class
 * name. The header only forward-declares ComponentRegistry, so the full class is included here
 * before its member template is called.
 */
#include "features/standings/GuildWarComponents.h"

#include "features/social/GuildNotif.h"
#include "features/social/UIGuildInfo.h"
#include "features/social/UIGuildWarMatch.h"
#include "features/social/UIMonumentItem.h"
#include "features/standings/UIGuildWar.h"
#include "features/standings/UIGuildWarDetail.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterGuildWarComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIGuildWar>("UIGuildWar");
  reg.RegisterWithFields<UIGuildWarBtn>("UIGuildWarBtn");
  reg.RegisterWithFields<UIGuildWarDetail>("UIGuildWarDetail");
  reg.RegisterWithFields<UIGuildWarMatch>("UIGuildWarMatch");
  reg.RegisterWithFields<UIGuildInfo>("UIGuildInfo");
  reg.RegisterWithFields<GuildNotif>("GuildNotif");
  reg.RegisterWithFields<UIMonumentItem>("UIMonumentItem");
}
