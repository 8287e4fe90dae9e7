/*
 * Extends the battle HUD with a clock, a rival's HP panel, start effects and the gains kept for
 * the result forms. _BattleUpdate drives both time displays: while fTimeToWait is above zero it
 * runs the pre-start count, and otherwise it refreshes the remaining time. A battle is started
 * from here either when that count runs out or when the duel effect ends, and both check that it
 * has not started yet. While enabled, the view listens for item and counter changes and records
 * them in GoldItem and Addpoint.
 */
#include "battle/UIBattlePVP.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "battle/BattleUISkill.h"
#include "battle/BattleUISkillBtn.h"
#include "battle/Battle_Dragon.h"
#include "battle/Battle_Duel.h"
#include "battle/Battle_GuildWar.h"
#include "battle/Battle_TransportRob.h"
#include "battle/UIBattleDuelEffect.h"
#include "battle/UIBattleEffect.h"
#include "battle/UIPlayerHPPanels.h"
#include "core/LogMgr.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "ui/UIFormRes.h"

void UIBattlePVP::RegisterFields(engine::ComponentTypeBuilder<UIBattlePVP>& b) {
  RegisterHUDFields(b);
  b.Field("mUIRivalHP", &UIBattlePVP::mUIRivalHP).Field("txtCountDown", &UIBattlePVP::txtCountDown);
}

UIBattlePVP* UIBattlePVP::Load(engine::Transform* parent) {
  UIBattlePVP* ui = LoadView<UIBattlePVP>("UIBattlePVP", parent);
  if (!ui) return nullptr;
  ui->fBattleResultDelay = 1;  // the one-rival fights show their result sooner
  ui->_Note("Load UIBattlePVP");
  return ui;
}

void UIBattlePVP::OnEnable() {
  _instance = this;
  Addpoint = 0;
  // Subscriptions still held are kept as they are, so enabling twice does not join the notifiers
  // twice.
  if (!mWhileEnabled.Empty()) return;
  mWhileEnabled.JoinInstance<ItemOPNotifier>(this);
  mWhileEnabled.JoinInstance<MainRoleNotifier>(this);
}

void UIBattlePVP::OnDisable() {
  // Another view may have become the current one meanwhile; only this view's own entry is cleared.
  if (_instance.Get() == this) _instance.Reset();
  mWhileEnabled.LeaveAll();
}

void UIBattlePVP::SetRivalHP(PlayerMain* pl) {
  mRival = pl;
  if (UISelfPlayerHP* hp = mUIRivalHP.Get()) hp->SetPlayer(pl);
  _Note(pl ? "RivalHP.SetPlayer" : "RivalHP.SetPlayer none");
}

void UIBattlePVP::OnMainRoleCreated() {
  UIBattle::OnMainRoleCreated();
  // The three ultra buttons of the 15-key layout have no place in these fights.
  if (BattleUISkill* sk = mUISkill.Get())
    for (BattleUISkillBtn* btn : sk->AllButtons())
      if (btn && btn->InputCode() >= 9 && btn->InputCode() <= 11) btn->gameObject()->SetActive(false);  // chains 8-10
}

// Shows the first number at once and leaves the rest to _BattleUpdate. For 3 the player sees 3
// now, 2 and 1 after one and two seconds, nothing new at the third, and the battle starts on the
// update after that.
void UIBattlePVP::ShowDragonEffect(int nSec) {
  bCountDownEnable = true;
  fTimeToWait = static_cast<float>(nSec);
  fInterval = 0;
  _Note("ShowDragonEffect " + std::to_string(nSec));
  _ShowStartCount(nSec);
}

void UIBattlePVP::_ShowStartCount(int nSec) {
  if (UIBattleEffect* eff = mUIBattleEff.Get()) eff->ShowCountdown(nSec);
  // Without the announcements the log still shows the count.
  else LogMgr::Log(LogMgr::LOG_UI, "countdown: " + std::to_string(nSec) + " s");
}

// Rounds to the nearest second before splitting: 59.6 gives "01:00" and 75 gives "01:15".
std::string UIBattlePVP::ClockText(float left) {
  const int sec = std::max(0, static_cast<int>(std::nearbyint(left)));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", sec / 60, sec % 60);
  return buf;
}

// The kind of battle selects the total: 12.3 s into a duel leaves 47.7 of 60, shown as "00:48".
// For any other kind the label is left untouched.
void UIBattlePVP::_ShowRemainingTime() {
  widgets::Label* txt = txtCountDown.Get();
  Battle* b = GetBattle();
  if (!txt || !b) return;
  float total = 0;
  if (dynamic_cast<Battle_Duel*>(b)) total = kDuelTotalTime;
  else if (dynamic_cast<Battle_GuildWar*>(b)) total = Battle_GuildWar::TOTAL_TIME;
  else if (dynamic_cast<Battle_TransportRob*>(b)) total = Battle_TransportRob::TOTAL_TIME;
  else if (dynamic_cast<Battle_Dragon*>(b)) total = kDragonTotalTime;
  else return;
  txt->SetText(ClockText(total - b->mBattleTimeEllaps));
}

void UIBattlePVP::_BattleUpdate(float dt) {
  UIBattle::_BattleUpdate(dt);
  if (fTimeToWait <= 0) {
    _ShowRemainingTime();
    if (!bCountDownEnable) return;
    // Cleared before the start so that one count starts a battle at most once.
    bCountDownEnable = false;
    if (Battle* b = GetBattle(); b && b->mState == Battle::State::not_start) b->BattleStart();
    return;
  }
  fInterval += dt;
  // One update takes off at most one second, however long the frame was, so no number is skipped.
  if (fInterval < 1) return;
  fInterval = 0;
  fTimeToWait -= 1;
  if (fTimeToWait >= 1) _ShowStartCount(static_cast<int>(std::nearbyint(fTimeToWait)));
}

void UIBattlePVP::ShowDuelStartEffect() {
  _Note("ShowDuelStartEffect");
  // The wait notice goes even when the effect is already there; the check below then stops a
  // second one from being loaded.
  HideUISyncWait();
  if (mStartEff.Get()) return;
  if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIBattleDuelEffect", trAnchorForm))
    mStartEff = go->GetComponent<UIBattleDuelEffect>();
  if (UIBattleDuelEffect* eff = mStartEff.Get()) {
    eff->mOwner = this;
    eff->DoStart();
  }
}

// If the battle is already under way when the effect ends, nothing happens.
void UIBattlePVP::OnStartEffectEnd() {
  if (Battle* b = GetBattle(); b && b->mState == Battle::State::not_start) b->BattleStart();
}

void UIBattlePVP::ShowKillEffect() {
  _Note("ShowKillEffect");
  StartCoroutine(crShowKillEffect());
}

engine::Routine UIBattlePVP::crShowKillEffect() {
  co_await engine::WaitForSeconds(0.2f);
  // Looked up after the wait, not before it, because the spawner may have gone in those 0.2 s.
  UIEffectObjSpawn* spawn = mEfObjSpawn.Get();
  if (!spawn) co_return;
  // The spawner keeps the effect it made last: another path needs a new one.
  if (spawn->sEffectPath != kKillEffect) {
    spawn->ClearEffect();
    spawn->sEffectPath = kKillEffect;
  }
  spawn->PlayEffect();
  LogMgr::Log(LogMgr::LOG_UI, std::string("hud: effect ") + kKillEffect + (spawn->IsPlaying() ? " plays" : " is missing"));
}

void UIBattlePVP::OnBattleWinShow(UIBattleWin* ui) {
  UIBattle::OnBattleWinShow(ui);
  if (UIBattleDuelEffect* eff = mStartEff.Get()) engine().Destroy(eff->gameObject());
  // An empty handle lets ShowDuelStartEffect load a new effect later.
  mStartEff = {};
  HideUISyncWait();
}

void UIBattlePVP::_HideUIOnBattleEnd() {
  UIBattle::_HideUIOnBattleEnd();
  if (UISelfPlayerHP* hp = mUIRivalHP.Get()) hp->gameObject()->SetActive(false);
}

void UIBattlePVP::HideLuaUIBattle() {
  bLuaUIBattleShown = false;
  _Note("HideLuaUIBattle");
}

void UIBattlePVP::OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t) {
  if (lstDelta.empty()) return;
  // Only the first entry of a change is kept, and a later change replaces it; an empty list leaves
  // the last one standing.
  GoldItem = Item::CreateTempItem(lstDelta.front().idx, lstDelta.front().num);
}

void UIBattlePVP::OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) {
  const int32_t line = Battle_GuildWar::fnGuildWarLine ? Battle_GuildWar::fnGuildWarLine() : 0;
  if (cnt.type() != 9980 && cnt.type() != 11000300 + line) return;
  // A counter seen for the first time gives its whole number. After that the largest single rise
  // is kept, not the sum: 120 to 150 gives 30, and a later rise of 10 leaves it at 30.
  if (!oldCnt) Addpoint = cnt.num();
  else Addpoint = std::max(Addpoint, cnt.num() - oldCnt->num());
}
