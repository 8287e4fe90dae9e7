#pragma once
// The win form of the arena and the duels. Stand-in until its rank panel lands: the victory
// sounds, the gains as the base keeps them, and the leave button 2.3 s after the start; the
// rank change and the arena reward are told through fnShowRankChange. Main thread only.
#include <functional>

#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"

class UIBattleArenaSucc : public UIBattleWin {
 public:
  static constexpr float kBackSeconds = 2.3f;
  // The rank change and the reward of the shown result.
  static inline std::function<void(UIBattleArenaSucc&)> fnShowRankChange;

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleArenaSucc>& b) { AddFields(b); }

 protected:
  void _OnStart() override;

 private:
  engine::Routine _crShowBack();
};
