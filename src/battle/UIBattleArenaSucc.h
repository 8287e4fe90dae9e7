#pragma once
// The win form of the arena and the duels: the victory sounds, then 2.3 s later the leave
// button, the best-rank record when the fight bettered it, and the arena reward waiting in
// the mailbox. The arena HUD hands the rank change and the rank records over once the form
// is shown (ShowRankChange, SetRankMaxChange). A duel's win is marked for the lobby it
// returns to. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "Def/Event.pb.h"
#include "Def/Rank.pb.h"
#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"

class UIBattleArenaSucc : public UIBattleWin {
 public:
  static constexpr float kShowSeconds = 2.3f;
  // The arena reward waiting in the mailbox: the first item's stack of the last normal mail
  // of the arena's reward type that still has items to take; 0 without one.
  static inline std::function<int32_t()> fnArenaRewardNum;

  engine::Handle<engine::GameObject> plRank;
  engine::Handle<widgets::Label> txtOldRank, txtNewRank;
  engine::Handle<engine::GameObject> plNewRecord;
  engine::Handle<widgets::Label> txtOldMaxRank, txtNewMaxRank, txtDeltaRank;
  engine::Handle<engine::GameObject> plAward;
  engine::Handle<widgets::Label> txtAwardNum;
  std::optional<Def::Rank> mOldRank, mNewRank;
  engine::Handle<widgets::Button> btnShare, btnShare2;

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  // The place before and the better of before and after (the smaller number).
  void ShowRankChange(const Def::Event& ev);
  void SetRankMaxChange(const std::optional<Def::Rank>& oldRank, const std::optional<Def::Rank>& newRank);

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleArenaSucc>& b);

 protected:
  void _OnStart() override;

 private:
  engine::Routine _crShow();
};
