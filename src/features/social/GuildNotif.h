#pragma once
// The guild hall's red-dot markers, placed in the hall's scene model: applications, guild PVE,
// prayers, exploration and the fort rewards to hand out, each shown exactly while the guild
// model's test for it holds; set once the scene is built and again after every guild update.
// Markers the scene lacks are skipped. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class GuildNotif : public engine::Component {
 public:
  // The marker objects.
  engine::Handle<engine::GameObject> tGuild, tGuildPVE, tGuildPray, tGuildExplore, tGuildRewardDistr;

  void SetGuildNotif();
  static void RegisterFields(engine::ComponentTypeBuilder<GuildNotif>& b);

 protected:
  void Start() override { SetGuildNotif(); }
};
