#pragma once
// The win form of the team dungeons. Stand-in until its card rows land: the victory sounds,
// the gains as the base keeps them, and the leave button 1.5 s after the start; the damage
// panel and the two card rows are dealt through fnDealCards. Main thread only.
#include <functional>

#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"

class UIBattleTeamPVECardFlip : public UIBattleWin {
 public:
  static constexpr float kBackSeconds = 1.5f;
  // The fighters' damage shares and the free and paid card rows of the shown result.
  static inline std::function<void(UIBattleTeamPVECardFlip&)> fnDealCards;

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamPVECardFlip>& b) { AddFields(b); }

 protected:
  void _OnStart() override;

 private:
  engine::Routine _crShowBack();
};
