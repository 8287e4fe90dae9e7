/*
 * Sets five marker objects from the guild model's current answers. No result is kept, so a change
 * in the guild shows up only when SetGuildNotif runs again.
 */
#include "features/social/GuildNotif.h"

#include "features/social/GuildManager.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"

void GuildNotif::RegisterFields(engine::ComponentTypeBuilder<GuildNotif>& b) {
  b.Field("tGuild", &GuildNotif::tGuild)
      .Field("tGuildPVE", &GuildNotif::tGuildPVE)
      .Field("tGuildPray", &GuildNotif::tGuildPray)
      .Field("tGuildExplore", &GuildNotif::tGuildExplore)
      .Field("tGuildRewardDistr", &GuildNotif::tGuildRewardDistr);
}

void GuildNotif::SetGuildNotif() {
  // Without a client this is null, each test below yields false, and all five markers are hidden.
  const GuildManager* g = GuildManager::Cur();
  FormKit::Show(tGuild, g && g->CheckGuildApplcate());
  FormKit::Show(tGuildPVE, g && g->CheckGuildPVE());
  FormKit::Show(tGuildPray, g && g->CheckGuildPray());
  FormKit::Show(tGuildExplore, g && g->CheckGuildExplore());
  FormKit::Show(tGuildRewardDistr, g && g->CheckGuildReward());
}
