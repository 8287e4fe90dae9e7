/*
 * Shows what the player has to reach in a fight: sections, kills against the clock, kill groups,
 * or the way to the next place. OnConditionSet picks one panel from the battle's condition flags
 * and forgets the values last written. UpdatePerFrame then calls _Refresh at short intervals,
 * which rewrites a text or bar only when its number has changed. Awake must run first, as bars and
 * the running man are placed from the sizes and positions it records.
 */
#include "battle/UIBattleGoal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "battle/BattleStatistic.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIPlayerHPPanels.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"

namespace {

// The values index nShown and the names in _Show, so their order must stay in step; -1 stands for
// no panel.
enum GoalKind { kGoalSection = 0, kGoalKillAndTime = 1, kGoalKillGroup = 2, kGoalMoving = 3 };

// A part of a whole; nothing to reach (a whole below 1) shows an empty bar, never a division.
float GoalFraction(int32_t part, int32_t whole) { return whole > 0 ? float(part) / float(whole) : 0.0f; }

}  // namespace

void UIBattleGoal::RegisterFields(engine::ComponentTypeBuilder<UIBattleGoal>& b) {
  b.Field("plSection", &UIBattleGoal::plSection)
      .Field("txSectionProg", &UIBattleGoal::txSectionProg)
      .Field("picSectionBar", &UIBattleGoal::picSectionBar)
      .Field("plMove", &UIBattleGoal::plMove)
      .Field("picMoveRunningMan", &UIBattleGoal::picMoveRunningMan)
      .Field("picMoveDest", &UIBattleGoal::picMoveDest)
      .Field("nMoveSegW", &UIBattleGoal::nMoveSegW)
      .Field("nMoveSegCountRef", &UIBattleGoal::nMoveSegCountRef)
      .Field("plKillAndTime", &UIBattleGoal::plKillAndTime)
      .Field("txtTimeRemain", &UIBattleGoal::txtTimeRemain)
      .Field("goKillNum", &UIBattleGoal::goKillNum)
      .Field("txtKillProg", &UIBattleGoal::txtKillProg)
      .Field("plKillGroup", &UIBattleGoal::plKillGroup)
      .Field("txtKillGroupProg", &UIBattleGoal::txtKillGroupProg)
      .Field("picKillGroupBar", &UIBattleGoal::picKillGroupBar);
}

void UIBattleGoal::Awake() {
  // Read before any bar is resized; a later reading would take a shortened bar for the full width.
  if (widgets::Sprite* bar = picSectionBar.Get()) nOriSectionBarW = bar->width();
  FormKit::Show(plMove, false);
  if (plSection.Get() && plKillAndTime.Get() && plKillGroup.Get()) {
    FormKit::Show(plSection, true);
    FormKit::Show(plKillAndTime, false);
    FormKit::Show(plKillGroup, false);
  }
  if (widgets::Sprite* dest = picMoveDest.Get()) fOriMovingEndX = dest->transform()->localPosition().x;
  if (widgets::Sprite* man = picMoveRunningMan.Get()) fOriMovingStartX = man->transform()->localPosition().x;
  if (widgets::Sprite* bar = picKillGroupBar.Get()) mOriKillGroupBarW = bar->width();
}

// Visibility is set on every call, but counting and logging happen only when the kind changes.
void UIBattleGoal::_Show(int kind) {
  FormKit::Show(plSection, kind == kGoalSection);
  FormKit::Show(plKillAndTime, kind == kGoalKillAndTime);
  FormKit::Show(plKillGroup, kind == kGoalKillGroup);
  FormKit::Show(plMove, kind == kGoalMoving);
  if (kind == mShowing) return;
  mShowing = kind;
  // With -1 all panels are hidden, and there is no counter or name to index.
  if (kind < 0) return;
  ++nShown[kind];
  static constexpr const char* kNames[] = {"sections", "kill and time", "kill groups", "moving on"};
  LogMgr::Log(LogMgr::LOG_UI, std::string("hud: goal ") + kNames[kind]);
}

void UIBattleGoal::OnConditionSet() {
  Battle* b = Battle::Cur();
  if (!b || !plSection.Get() || !plKillAndTime.Get() || !plKillGroup.Get() || !plMove.Get()) return;
  const Battle::EventAndConditionEx& g = b->mEventAndContidion;
  // The order is the priority: kill and time wins over kill group, then sections, and the moving
  // panel shows only when none of these applies.
  if (g.bIsCountingDownAndKill) {
    _Show(kGoalKillAndTime);
  } else if (g.bIsCountingKillGroup) {
    _Show(kGoalKillGroup);
  } else if (bShowGoalSection) {
    _Show(kGoalSection);
    nTotalSectionCount = b->GetTotalSectionCount();
  } else {
    _Show(bShowGoalMoving ? kGoalMoving : -1);
    if (bShowGoalMoving) {
      if (widgets::Sprite* man = picMoveRunningMan.Get()) {
        engine::Vector3 p = man->transform()->localPosition();
        // Linear between the two recorded places: from 100 to 300, a progress of 0.25 puts the man
        // at 150.
        p.x = fOriMovingStartX + (fOriMovingEndX - fOriMovingStartX) * fGoalMovingProg;
        man->transform()->SetLocalPosition(p);
      }
    }
  }
  // The clock and the kills left never go below 0, so -1 makes the next refresh write them even
  // when the numbers are the same as before.
  s_iLastValue1 = -1;
  s_iLastValue2 = -1;
  if (mShowing != kGoalMoving && mShowing >= 0) _Refresh();
}

void UIBattleGoal::UpdatePerFrame() {
  // Frame times add up until 0.05 seconds are reached, so there are at most about 20 refreshes a
  // second. The excess is dropped, not carried over.
  fUpdateEllaps += engine().time().deltaTime;
  if (fUpdateEllaps < 0.05f) return;
  fUpdateEllaps = 0;
  _Refresh();
}

// Stores the request and runs the whole choice again, so an active goal with higher priority still
// keeps its panel.
void UIBattleGoal::ShowGoalMoving(bool bShow, float prog) {
  bShowGoalMoving = bShow;
  fGoalMovingProg = prog;
  OnConditionSet();
}

void UIBattleGoal::_Refresh() {
  Battle* b = Battle::Cur();
  if (!b) return;
  const Battle::EventAndConditionEx& g = b->mEventAndContidion;
  // Null in other kinds of battle; the kill and time goal works without it, the other two need it.
  auto* pve = dynamic_cast<Battle_PVE*>(b);
  if (g.bIsCountingDownAndKill) {
    widgets::Label* time = txtTimeRemain.Get();
    widgets::Label* kills = txtKillProg.Get();
    if (!time || !kills) return;
    // Start plus duration minus elapsed: 10 + 60 - 25.5 leaves 44.5 seconds, which is 4450
    // hundredths below.
    const double left = double(g.fCountDownStartTime) + double(g.fCountDownDuration) - double(b->mBattleTimeEllaps);
    // Past the limit the clock stays at zero rather than running negative.
    const int32_t c = std::max(0, engine::Mathf::ToIntSaturated(left * 100));
    if (c != s_iLastValue1) {
      // Minutes, seconds and hundredths: 7545 gives 1, 75 - 60 = 15 and 45, shown as "01:15:45".
      time->SetText(TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", c / 6000, c / 100 - 60 * (c / 6000), c % 100));
      s_iLastValue1 = c;
    }
    UIBattle* owner = mOwner.Get();
    if (g.nCountKillNum < 1) {
      FormKit::Show(goKillNum, false);
      // Under ten seconds the big digits appear: 999 hundredths gives 9, and the last second gives
      // 0.
      if (c <= 999 && owner) owner->ShowTimeCountdown(c / 100);
    } else {
      const int32_t killed = b->mStatistics ? b->mStatistics->m_nSelfTeamKillCount : 0;
      // Held at 0 when more were killed than asked for; missing statistics count as no kills.
      const int32_t left = std::max(g.nCountKillNum - killed, 0);
      FormKit::Show(goKillNum, true);
      if (left != s_iLastValue2) {
        kills->SetText(TextFormat::Format("{0}", left));
        s_iLastValue2 = left;
        LogMgr::Log(LogMgr::LOG_UI, "hud: goal kills left " + std::to_string(left));
      }
      // Once the kills are reached the digits stop, even if time is still running.
      if (c <= 999 && left > 0 && owner) owner->ShowTimeCountdown(c / 100);
    }
    return;
  }
  if (g.bIsCountingKillGroup) {
    widgets::Label* txt = txtKillGroupProg.Get();
    widgets::Sprite* bar = picKillGroupBar.Get();
    if (!pve || !txt || !bar) return;
    // The group being fought, not the cleared ones: with 2 of 5 cleared it is 3, and the bar
    // stands at 0.6.
    const int32_t grp = pve->nClearedGroupCount + 1;
    if (grp != s_iLastValue1) {
      txt->SetText(TextFormat::FormatData(GameLang::GetText(138), grp, g.nCountKillGroupNum));
      BattleHUDSetBar(bar, GoalFraction(grp, g.nCountKillGroupNum), float(mOriKillGroupBarW));
      s_iLastValue1 = grp;
      LogMgr::Log(LogMgr::LOG_UI, "hud: goal group " + txt->text());
    }
    return;
  }
  widgets::Label* txt = txSectionProg.Get();
  widgets::Sprite* bar = picSectionBar.Get();
  auto* bs = dynamic_cast<BattleScene*>(b->GetScene());
  if (!pve || !bs || !txt || !bar) return;
  // While waiting to move forward the next section isn't counted yet: with a current maximum of 2
  // and 5 in total, "2/5" is shown, and "3/5" once the wait is over.
  const int32_t v = pve->bWaitMoveForward ? bs->mCurMaxSceneSection : bs->mCurMaxSceneSection + 1;
  if (v != s_iLastValue1) {
    txt->SetText(TextFormat::Format("{0}/{1}", v, nTotalSectionCount));
    BattleHUDSetBar(bar, GoalFraction(v, nTotalSectionCount), float(nOriSectionBarW));
    s_iLastValue1 = v;
    LogMgr::Log(LogMgr::LOG_UI, "hud: goal section " + txt->text());
  }
}
