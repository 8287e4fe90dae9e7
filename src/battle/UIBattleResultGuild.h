#pragma once
// The result form of the guild-dungeon boss fights (also shown for their defeats): the damage
// dealt in this fight, the boss's total progress as a bar and a percentage, the gains; it
// reports this fight's damage to the guild's boss counter. Main thread only.
#include <cstdint>
#include <string>

#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/ProgressBar.h"

class UIBattleResultGuild : public UIBattleWin {
 public:
  static constexpr int32_t EVENT_GUILD_DAM_INC = 102531;

  engine::Handle<widgets::ProgressBar> pbExp;
  engine::Handle<widgets::Label> txtExp;
  engine::Handle<widgets::Label> txtDamage;

  // This fight's damage: what the pool had before it, less the boss's HP left, at least 0.
  static int32_t Dealt(int32_t max, int32_t before, float hp);
  // The boss's total progress in [0, 1]; 0 without a positive maximum.
  static float Progress(int32_t max, int32_t before, int32_t dealt);
  // "{0}%" of the progress in percent, to four decimals at most (45.5 shows as 45.5%).
  static std::string ProgressText(float progress);

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  // Shows this fight's damage and the boss's progress and reports the damage to the guild.
  void SyncBossHp();

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleResultGuild>& b);

 protected:
  void _OnStart() override;

 private:
  engine::Routine _crShowBack();
};
