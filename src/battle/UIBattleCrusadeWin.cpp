/*
 * Drives two staged win forms whose steps arrive as messages. The start hides the leave button and
 * the detail panel and plays the "Start" state; OnAnmPerformanceDone plays "Start2" and opens the
 * details; the HP step is the one that brings the leave button back. Combo and crusade HP are
 * counted up by the coroutine _crCount, while the rush challenge moves its score on in Update, so
 * that score needs no coroutine.
 */
#include "battle/UIBattleCrusadeWin.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_PVE.h"
#include "battle/CrusadeMgr.h"
#include "battle/UIBattlePVEWin.h"
#include "battle/UIBattleTowerSucc.h"
#include "core/TextFormat.h"
#include "data/TextureMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"

namespace {
void CrusadeWinAnim(engine::Component* form, const char* state) {
  if (auto* anim = form->gameObject()->GetComponent<widgets::Animator>()) anim->Play(state);
}

float CrusadeWinDeltaTime() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->time().deltaTime : 0.0f;
}

// Gives 0 while the role, its attributes or its battle attributes are missing, which HPPercent
// then turns into 0 percent.
double CrusadeWinMaxHP() {
  PlayerMain* comp = PlayerManager::CurMainRoleComponent();
  return comp && comp->mPlayerAttr && comp->mPlayerAttr->BattleAttr() ? comp->mPlayerAttr->GetMaxHp() : 0;
}
}  // namespace

// 350 of 800 is 43.75 and gives 44; 1 of 200 is 0.5 and gives 0, while 3 of 200 is 1.5 and gives
// 2. The result is not capped at 100: 1200 of 800 gives 150. The negated test on the maximum also
// sends a NaN to 0.
int32_t UIBattleCrusadeWin::HPPercent(double hp, double hpmax) {
  // A role without a maximum would divide by zero.
  if (!(hpmax > 0)) return 0;
  // A carried HP far above the maximum (the server's counter) must not overflow the share.
  const double share = std::nearbyint(hp * 100 / hpmax);
  // Written as a negation so that a NaN share ends here too; casting it to an integer would be
  // undefined.
  if (!(share > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return share < std::numeric_limits<int32_t>::max() ? int32_t(share) : std::numeric_limits<int32_t>::max();
}

void UIBattleCrusadeWin::_StartShow() {
  if (const MainRole* me = PlayerManager::CurMainRole(); me && picRole.Get())
    picRole->SetMainTexture(TextureMgr::Instance().LoadTex("stand" + std::to_string(me->mRoleInfo.cls())));
  CrusadeWinAnim(this, "Start");
  UIBattleSuccVictorySounds();
}

void UIBattleCrusadeWin::_OnStart() {
  FormKit::Show(btnBack, false);
  FormKit::Show(plDetail, false);
  _StartShow();
}

void UIBattleCrusadeWin::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  UIBattleWin::ShowResult(res, gains);
  const Battle* b = Battle::Cur();
  if (b && txtTotalTime.Get()) txtTotalTime->SetText(UIBattlePVEWin::PassTimeText(b->mBattleTimeEllaps));
}

void UIBattleCrusadeWin::OnBattleExit() {
  // The lobby's entry is set before the base class handles the exit, so it is already in place by
  // then.
  ScriptMgr::Instance().ScriptStaticCall("UILobbyEnterProc.SetEnterProc", {lua::LuaValue("UICrusade"), lua::LuaValue("")});
  UIBattleWin::OnBattleExit();
}

void UIBattleCrusadeWin::OnAnmResultSmash() {
  UIBattleResultPlay(effRemarkSmash.Get());
  UIBattleResultPlay(effRemarkSmash2.Get());
}

void UIBattleCrusadeWin::OnAnmShowPassTime() { UIBattleResultPlay(effPassTime.Get()); }

void UIBattleCrusadeWin::OnAnmPerformanceDone() {
  CrusadeWinAnim(this, "Start2");
  FormKit::Show(plDetail, true);
}

// The label handle and the format are taken by value because the routine outlives the call that
// started it. The label is looked up again on each round, as it may be gone after a frame's wait.
// A total of 0 or less skips the loop and leaves "+0".
engine::Routine UIBattleCrusadeWin::_crCount(engine::Handle<widgets::Label> label, int32_t total, std::string fmt) {
  if (widgets::Label* l = label.Get()) l->SetText("+0");
  int32_t value = 0;
  while (value < total) {
    // At least one a frame: a rate of nothing would never finish.
    const int32_t step = UIBattlePVEWin::CountStep(total, fNumberRunDuration, fNumberRunMinSpeed, CrusadeWinDeltaTime());
    // The minimum keeps the last step from overshooting: at 95 of 100 a step of 10 lands on 100.
    value = std::min(total, value + std::max(1, step));
    if (widgets::Label* l = label.Get()) l->SetText(TextFormat::Format(fmt, value));
    co_await engine::NextFrame{};
  }
}

void UIBattleCrusadeWin::OnAnmShowCombo() {
  UIBattleResultPlay(effCombo.Get());
  if (!txtCombo.Get()) return;
  const Battle* b = Battle::Cur();
  const int32_t combo = b && b->mStatistics ? b->mStatistics->m_nMaxCombo : 0;
  StartCoroutine(_crCount(txtCombo, combo, "{0}"));
}

void UIBattleCrusadeWin::OnAnmShowHP() {
  UIBattleResultPlay(effHP.Get());
  // With no label there is nothing to count, so the button must be shown here; otherwise _crHP
  // shows it.
  if (!txtHP.Get()) {
    FormKit::Show(btnBack, true);
    return;
  }
  StartCoroutine(_crHP());
}

engine::Routine UIBattleCrusadeWin::_crHP() {
  // The current HP comes from the crusade's status, not from the role's attributes; only the
  // maximum is the role's.
  const int32_t total = HPPercent(CrusadeMgr::Instance().GetStatus().nCurHP, CrusadeWinMaxHP());
  // Waiting for the whole count keeps the leave button hidden until the final percentage stands.
  co_await _crCount(txtHP, total, "{0}%");
  FormKit::Show(btnBack, true);
}

bool UIBattleCrusadeWin::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // OnAnmPerformanceDone and OnAnmShowHP are virtual, so this one table also reaches the rush
  // form's versions.
  if (name == "OnAnmResultSmash") OnAnmResultSmash();
  else if (name == "OnAnmShowPassTime") OnAnmShowPassTime();
  else if (name == "OnAnmPerformanceDone") OnAnmPerformanceDone();
  else if (name == "OnAnmShowCombo") OnAnmShowCombo();
  else if (name == "OnAnmShowHP") OnAnmShowHP();
  else return UIBattleWin::ReceiveMessage(name, arg);
  return true;
}

// ---- rush challenge ----

void UIBattleActiveSuccess::RegisterFields(engine::ComponentTypeBuilder<UIBattleActiveSuccess>& b) {
  AddCrusadeFields(b);
  b.Field("txtScore", &UIBattleActiveSuccess::txtScore)
      .Field("plScore", &UIBattleActiveSuccess::plScore)
      .Field("plBestScore", &UIBattleActiveSuccess::plBestScore);
}

void UIBattleActiveSuccess::_OnStart() {
  FormKit::Show(btnBack, false);
  FormKit::Show(plScore, false);
  FormKit::Show(plDetail, false);
  _StartShow();
}

// Calls UIBattleWin directly and so skips the crusade's lobby entry, which must not be set after a
// rush challenge.
void UIBattleActiveSuccess::OnBattleExit() { UIBattleWin::OnBattleExit(); }

void UIBattleActiveSuccess::OnAnmPerformanceDone() {
  UIBattleCrusadeWin::OnAnmPerformanceDone();
  const Battle_PVE* pve = Battle_PVE::Cur();
  // A score of -1 counts as none: the target keeps its value and the label gets "0". Otherwise the
  // running value restarts at 0 and Update carries it up.
  if (pve && pve->RushChalleageScore != -1) {
    _GetScore = pve->RushChalleageScore;
    _CurIndex = 0;
  } else if (widgets::Label* l = txtScore.Get()) {
    l->SetText("0");
  }
  FormKit::Show(plScore, true);
}

// For a score of 12000 the running value goes 0, 5000, 10000, 12000, one step a call; once less
// than a full step or exactly one step remains, it takes the score itself. The best mark compares
// the full score, not the running one, with today's counter, and a tie shows it too.
void UIBattleActiveSuccess::_UpdateScore() {
  // Widened: a score near the int range's ends must not overflow the step.
  _CurIndex = int64_t(_CurIndex) < int64_t(_GetScore) - kScoreStep ? _CurIndex + kScoreStep : _GetScore;
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t best = me ? me->GetCounterNum(Battle_PVE::COUNTER_RUSH_SCORE_TODAY, 0) : 0;
  FormKit::Show(plBestScore, _GetScore >= best);
  if (widgets::Label* l = txtScore.Get()) l->SetText(std::to_string(_CurIndex));
}

void UIBattleActiveSuccess::OnAnmShowHP() {
  UIBattleResultPlay(effHP.Get());
  if (!txtHP.Get()) {
    FormKit::Show(btnBack, true);
    return;
  }
  txtHP->SetText("0");
  PlayerMain* comp = PlayerManager::CurMainRoleComponent();
  // Unlike the crusade form, this reads the HP from the role's own attributes.
  const double hp = comp && comp->mPlayerAttr ? comp->mPlayerAttr->GetHP() : 0;
  txtHP->SetText(TextFormat::Format("{0}%", HPPercent(hp, CrusadeWinMaxHP())));
  StartCoroutine(_crShowBackNextFrame());
}

engine::Routine UIBattleActiveSuccess::_crShowBackNextFrame() {
  co_await engine::NextFrame{};
  FormKit::Show(btnBack, true);
}
