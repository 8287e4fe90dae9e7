#pragma once
// The unattended run's quest taker: whenever the role's quests change it claims each finished
// quest, as the quest form's claim would (the model's own claims of quests without rewards
// stay the model's), and logs what it claims. Kept across scene loads; main thread only.
#include <set>

#include "features/quest/RoleQuestMgr.h"
#include "platform/engine/Component.h"

class AutoQuest : public engine::Component, public RoleQuestMgr::Listener {
 public:
  // Quests an NPC's dialog hands in: left to it.
  static inline std::set<int32_t> setLeftToDialogs;
  void OnQuestChanged() override;

 protected:
  void Start() override;
  void OnDestroy() override;
};
