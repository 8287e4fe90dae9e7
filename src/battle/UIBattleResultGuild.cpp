/*
 * ShowResult first has SyncBossHp work out, display and report the damage, then stores the result
 * and lists the gains. The figures come from the static helpers Dealt, Progress and ProgressText,
 * which touch no widget or battle state. The back button is held back for one second by a
 * coroutine started in _OnStart.
 */
#include "battle/UIBattleResultGuild.h"

#include <algorithm>
#include <cmath>

#include "actor/PlayerAttr.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerMain.h"
#include "battle/Battle_Guild.h"
#include "battle/UIBattleResultGains.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"

void UIBattleResultGuild::RegisterFields(engine::ComponentTypeBuilder<UIBattleResultGuild>& b) {
  AddFields(b);
  b.Field("pbExp", &UIBattleResultGuild::pbExp)
      .Field("txtExp", &UIBattleResultGuild::txtExp)
      .Field("txtDamage", &UIBattleResultGuild::txtDamage);
}

void UIBattleResultGuild::_OnStart() {
  FormKit::Show(btnBack, false);
  UIBattleResultVictorySounds();
  StartCoroutine(_crShowBack());
}

engine::Routine UIBattleResultGuild::_crShowBack() {
  co_await engine::WaitForSeconds(1.0f);
  FormKit::Show(btnBack, true);
}

int32_t UIBattleResultGuild::Dealt(int32_t max, int32_t before, float hp) {
  // With max 1000, 300 dealt before and 449.6 HP left, the HP rounds to 450 and this fight dealt
  // 250. Doubles keep the subtraction from overflowing int32_t, and the result is capped before
  // the cast.
  const double d = double(max) - double(before) - std::round(std::isfinite(hp) ? double(hp) : 0.0);
  return d <= 0 ? 0 : static_cast<int32_t>(std::min(d, double(INT32_MAX)));
}

// A boss without a configured maximum has no progress to show: 0, never a division by it.
float UIBattleResultGuild::Progress(int32_t max, int32_t before, int32_t dealt) {
  if (max <= 0) return 0;
  // Earlier and new damage add up: 300 and 250 of 1000 give 0.55.
  const float p = static_cast<float>(before) / static_cast<float>(max) + static_cast<float>(dealt) / static_cast<float>(max);
  return std::clamp(p, 0.0f, 1.0f);
}

// Four decimals of a percent: the float sum's last bits would otherwise show (85.50001%).
std::string UIBattleResultGuild::ProgressText(float progress) {
  // 0.1234567 becomes 12.34567 percent and is rounded to 12.3457.
  const double pct = std::round(double(progress) * 100 * 1e4) / 1e4;
  return TextFormat::Format("{0}%", pct);
}

void UIBattleResultGuild::SyncBossHp() {
  if (!PlayerManager::CurMainRole() || !Battle_Guild::Cur()) return;
  const int32_t max = Battle_Guild::GetBossHpMax();
  const Battle* b = Battle::Cur();
  const PlayerMain* boss = b ? b->GetBoss() : nullptr;
  // A boss no longer present counts as 0 HP, so all that remained of the pool is credited to this
  // fight: 700 with max 1000 and 300 before.
  const float hp = boss && boss->mPlayerAttr ? boss->mPlayerAttr->GetHP() : 0;
  const int32_t before = Battle_Guild::GetGuildPVEBossDamage();
  const int32_t dealt = Dealt(max, before, hp);
  if (pbExp.Get() && txtExp.Get()) {
    const float progress = Progress(max, before, dealt);
    pbExp->SetValue(progress);
    txtExp->SetText(ProgressText(progress));
  }
  if (txtDamage.Get()) txtDamage->SetText(std::to_string(dealt));
  LogMgr::Log(LogMgr::LOG_UI, "hud: guild boss dealt " + std::to_string(dealt) + ", progress " +
                                  ProgressText(Progress(max, before, dealt)));
  // Checked after the labels are set, so the form is still filled in when the report is withheld.
  if (max < before) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "guild boss max " + std::to_string(max) + " below " + std::to_string(before) + ": no report");
    return;
  }
  // Each call that gets here sends an event, so SyncBossHp is not a plain refresh: calling it
  // again would report once more.
  ScriptInterface::MainRoleScriptInterface::SendEvent2(EVENT_GUILD_DAM_INC, Battle_Guild::GetCounterBySceneIdx(), dealt);
}

void UIBattleResultGuild::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  SyncBossHp();
  mBattleRes = res;
  cnItemGain = gains;
  if (Battle::Cur()) UIBattleResultFillGains(*this, cnItemGain, uilstAwardItem.Get(), grAwardItem.Get(), true);
}
