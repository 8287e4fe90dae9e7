#pragma once
// The win form of the domination and guild-war fights: the victory sounds, the gained items
// (in a ruling duel with the PVP HUD's gold item added) with the reward title or the
// no-reward mark, the points gained and the win count from the role's counters, the leave
// button after 1.5 s. Main thread only.
#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"

class UIBattleArenaManualSucc : public UIBattleWin {
 public:
  static constexpr float kBackSeconds = 1.5f;
  static constexpr int32_t COUNTER_DOMINATION_WIN = 9981, COUNTER_PVP_GUILD_WIN = 9983;

  engine::Handle<engine::GameObject> goRewardTitle, goNoReward;
  engine::Handle<widgets::Label> txtMaxCombat, txtAddPoint, txtGuildWarPoint;

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  // The tower's next floor, without the battle script's call.
  void OnBtnNext();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleArenaManualSucc>& b);

 protected:
  void _OnStart() override;

 private:
  engine::Routine _crShowBack();
};
