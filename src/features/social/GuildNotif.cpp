#include "features/social/GuildNotif.h"

#include "features/social/GuildManager.h"
#include "platform/engine/GameObject.h"

void GuildNotif::RegisterFields(engine::ComponentTypeBuilder<GuildNotif>& b) {
  b.Field("tGuild", &GuildNotif::tGuild)
      .Field("tGuildPVE", &GuildNotif::tGuildPVE)
      .Field("tGuildPray", &GuildNotif::tGuildPray)
      .Field("tGuildExplore", &GuildNotif::tGuildExplore)
      .Field("tGuildRewardDistr", &GuildNotif::tGuildRewardDistr);
}

void GuildNotif::SetGuildNotif() {
  const GuildManager* g = GuildManager::Cur();
  auto mark = [](const engine::Handle<engine::GameObject>& t, bool on) {
    if (engine::GameObject* go = t.Get()) go->SetActive(on);
  };
  mark(tGuild, g && g->CheckGuildApplcate());
  mark(tGuildPVE, g && g->CheckGuildPVE());
  mark(tGuildPray, g && g->CheckGuildPray());
  mark(tGuildExplore, g && g->CheckGuildExplore());
  mark(tGuildRewardDistr, g && g->CheckGuildReward());
}
