// The battle HUD's goal, star, team and announcement panels: their set-up, per-frame steps,
// the HUD operations that reach them and their part of the fight's closing line.
#include <string>

#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleEffect.h"
#include "battle/UIBattleGoal.h"
#include "battle/UIBattleStarPl.h"
#include "battle/UIBattleTeamPanels.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/UIFormRes.h"

// Connects the battle HUD to its goal, star, ally, team damage and announcement panels.
// _InitPanels fills in the announcement panel and sets the starting visibility, _UpdatePanels
// steps the panels each time it is called, and the remaining operations mostly pass a request on
// to one panel. Each panel is reached through a handle that is checked at every use, so the HUD
// works with some of them absent.
void UIBattle::_InitPanels() {
  // A panel that is already wired is kept; the bundle is loaded only to fill an empty handle.
  if (!mUIBattleEff.Get())
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIBattleEffect", "UIBattleEffect", transform()))
      mUIBattleEff = go->GetComponent<UIBattleEffect>();
  FormKit::Show(mUIAlly, false);
  FormKit::Show(mUITeamDamage, false);
  // The goal panel gets its way back to the HUD here, before _UpdatePanels first has reason to
  // step it.
  if (UIBattleGoal* g = mUIGoal.Get()) g->mOwner = this;
}

void UIBattle::_UpdatePanels() {
  if (UIBattleGoal* g = mUIGoal.Get()) g->UpdatePerFrame();
  if (UIBattleAllies* a = mUIAlly.Get()) a->OnUpdate();
  // The damage panel is stepped only while it is visible, whereas the goal and ally panels are
  // stepped even when hidden.
  if (UIBattleTeamDamage* d = mUITeamDamage.Get(); d && d->gameObject()->activeInHierarchy()) d->OnUpdate();
}

void UIBattle::_LogPanelCounts() {
  const UIBattleGoal* g = mUIGoal.Get();
  // The index is the goal kind used by nShown: 0 section, 1 kill and time, 2 kill group, 3 moving.
  // A missing panel counts as 0.
  auto goal = [&](int k) { return std::to_string(g ? g->nShown[k] : 0); };
  const UIBattleStarPl* st = mStarPl.Get();
  const UIBattleEffect* eff = mUIBattleEff.Get();
  const UIBattleAllies* al = mUIAlly.Get();
  const UIBattleTeamDamage* dm = mUITeamDamage.Get();
  LogMgr::Log(LogMgr::LOG_UI, "hud: shown goals sections " + goal(0) + " kill and time " + goal(1) + " kill groups " +
                                    goal(2) + " moving on " + goal(3) + ", star rows " +
                                    std::to_string(st ? st->nRowsShown : 0) + ", announcements " +
                                    std::to_string(eff ? eff->nShown : 0) + ", most allies " +
                                    std::to_string(al ? al->nMostShown : 0) + ", damage ranking " +
                                    (dm && !dm->sLastRanking.empty() ? dm->sLastRanking : std::string("none")));
}

void UIBattle::RefreshGoal() {
  _Note("RefreshGoal");
  if (UIBattleGoal* g = mUIGoal.Get()) g->OnConditionSet();
}

// The announcement comes first, then the goal panel is told; the section number itself goes only
// into the note.
void UIBattle::OnSceneSectionOpen(int32_t nSection) {
  _Note("OnSceneSectionOpen " + std::to_string(nSection));
  if (UIBattleEffect* e = mUIBattleEff.Get()) e->InvokeBattleContinue();
  if (UIBattleGoal* g = mUIGoal.Get()) g->OnSceneSectionOpen();
}

void UIBattle::OnAnmGoEnd() {
  _Note("OnAnmGoEnd");
  if (UIBattleEffect* e = mUIBattleEff.Get()) e->OnAnmGoEnd();
}

void UIBattle::ShowUIAllyPlayer() {
  _Note("ShowUIAllyPlayer");
  UIBattleAllies* a = mUIAlly.Get();
  if (!a) return;
  // A panel coming up starts empty: no stale entries or bubbles from before.
  if (!a->gameObject()->activeSelf()) a->StartShow();
  FormKit::Show(a, true);
}

void UIBattle::ShowUITeamDamage() {
  _Note("ShowUITeamDamage");
  FormKit::Show(mUITeamDamage, true);
}

// The flag is stored inverted on the goal panel, and OnConditionSet makes the panel take it into
// account. Without a goal panel the wish is not remembered anywhere.
void UIBattle::SetHideGoal(bool v) {
  if (UIBattleGoal* g = mUIGoal.Get()) {
    g->bShowGoalSection = !v;
    g->OnConditionSet();
  }
}

void UIBattle::ShowGoalMoving(float fProg) {
  if (UIBattleGoal* g = mUIGoal.Get()) g->ShowGoalMoving(true, fProg);
}

void UIBattle::HideGoalMoving() {
  if (UIBattleGoal* g = mUIGoal.Get()) g->ShowGoalMoving(false, 0);
}

void UIBattle::ShowBossWarning(int32_t durationMS) {
  if (UIBattleEffect* e = mUIBattleEff.Get()) e->InvokeBossWarning(durationMS);
  const Battle* b = GetBattle();
  const Config::SceneBase::Item* conf = b ? b->SceneConf() : nullptr;
  PubAudioPlayer* audio = PubAudioPlayer::Cur();
  // The warning above is shown in any case; the music changes only if the scene names a boss
  // track. Otherwise the current track and its volume stay as they are.
  if (audio && conf && !conf->music_boss().empty()) {
    audio->PlayMusic(conf->music_boss());
    audio->SetMusicVolume(ClientSettings::Instance().fBossMusicVolume);
  }
}

// Unlike the boss warning, this one leaves the music alone.
void UIBattle::ShowWarning(int32_t durationMS) {
  if (UIBattleEffect* e = mUIBattleEff.Get()) e->InvokeWarning(durationMS);
}
void UIBattle::ShowWave(int32_t nWave) {
  if (UIBattleEffect* e = mUIBattleEff.Get()) e->InvokeWave(nWave);
}
void UIBattle::ShowFinalWave() {
  if (UIBattleEffect* e = mUIBattleEff.Get()) e->InvokeFinalWave();
}
// Uses the same announcement count-down as the numbers before a timed fight, but only displays it:
// nothing here starts a battle when it ends.
void UIBattle::ShowTimeCountdown(int32_t sec) {
  if (UIBattleEffect* e = mUIBattleEff.Get()) e->ShowCountdown(sec);
}
void UIBattle::ShowAbyssTitle(const std::string& sPic) {
  if (UIBattleEffect* e = mUIBattleEff.Get()) e->ShowAbyssTitle(sPic);
}
