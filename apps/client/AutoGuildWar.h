#pragma once
// The unattended run's guild forms and monuments step: in its turn on the road and
// the role stands in the town with no form up, it reads the guild's red dots and opens the
// guild card, opens the fort map and logs its forts, shows one fort's detail while its
// ranking is polled, matches for that fort on the matching panel (the fort's line as the
// guild hall would set it) and cancels once answered, then lists the monument goals and
// claims the first reward that waits. Each step is logged; one whose answer does not come
// within kStepSeconds is given up, and the step ends all the same. Kept across scene loads;
// main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "AutoRoad.h"
#include "features/quest/RankListMgr.h"
#include "features/social/MailManager.h"
#include "features/social/RulingBattleMatchMgr.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIMonumentItem;
class UIGuildWarDetail;

class AutoGuildWar : public engine::Component, public RoadTurn,
                     public RankListMgr::Listener,
                     public MailManager::Listener,
                     public RulingBattleMatchMgr::Listener {
 public:
  static constexpr float kStepSeconds = 10.0f;
  bool IsDone() const { return mStage == Stage::done; }

  void OnRankUpdate(int32_t type) override;
  void OnMailAdd(const Def::Mail&) override {}
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override;
  // The match answers reach the matchmaking managers' listeners.
  void OnMatchUpdate() override;
  void OnRoleDataOK() override {}

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Stage { wait, card, map, detail, match, monument, claim, done };
  void _Next(Stage s);
  void _GiveUp(const std::string& what);
  bool _WinnersNamed() const;
  void _ReadDots();
  void _ReadMap();
  void _Match();
  void _Monuments();
  void _End();

  Stage mStage = Stage::wait;
  float mTime = 0;
  int nRankAnswers = 0;
  bool bMailUpdated = false;
  bool bMatchAnswered = false;
  engine::Handle<UIGuildWarDetail> mDetail;
  std::vector<engine::Handle<UIMonumentItem>> lstRows;
};
