/*
 * Decides once a second which activity panels the hub shows and what their labels say. Start hides
 * the panels and runs a first RefreshAll, and Update repeats it whenever a second of frame time
 * has gathered. The break-through and the ruling battle share _RefreshTimed, while the world boss
 * and the guild panels follow rules of their own. In a refresh, panels other than the world boss's
 * are switched through _Show. Button messages enter through ReceiveMessage and end in the hub's
 * handlers or in a change to the guild hall.
 */
#include "features/standings/UIBattleActPush.h"

#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "features/quest/SysTimerConf.h"
#include "features/social/GuildManager.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "mode/GameMode.h"
#include "mode/StoryPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scene/SceneManager.h"

namespace {

constexpr int32_t kTownScene = 991000, kGuildHall = 991002;
// The world boss fight's length in minutes.
constexpr int32_t kWorldBossDuration = 520103;

const Def::Guild* ActPushGuild() {
  GuildManager* gm = GuildManager::Cur();
  return gm ? gm->CurGuild() : nullptr;
}

}  // namespace

std::string UIBattleActPush::MinSec(int32_t t) { return TextFormat::Format("{0:D2}:{1:D2}", t / 60, t % 60); }

// Hours are not wrapped into days: 3661 seconds give "01:01:01" and 90000 give "25:00:00".
std::string UIBattleActPush::HourMinSec(int32_t c) {
  return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", c / 3600, c % 3600 / 60, c % 60);
}

void UIBattleActPush::Start() {
  // With the panels hidden first, _Show sees a change for those already due, so the first refresh
  // logs them.
  for (auto* h : {&plBreakThrough, &plWorldBoss, &plRulingBattle, &goGuildDungeon, &goGuildWar})
    if (engine::GameObject* go = h->Get()) go->SetActive(false);
  RefreshAll();
}

void UIBattleActPush::Update() {
  fLastUpdateEllaps += engine().time().deltaTime;
  if (fLastUpdateEllaps < 1.0f) return;
  // The total restarts at zero and drops the remainder, so a single frame of 2.5 seconds causes
  // one refresh, not two.
  fLastUpdateEllaps = 0;
  RefreshAll();
}

void UIBattleActPush::RefreshAll() {
  const SysTimerConf& timers = SysTimerConf::Instance();
  const CounterConf& counters = CounterConf::Instance();
  _RefreshTimed(plBreakThrough.Get(), txtBreakThrough.Get(), timers.GetTimeBeforeBreakThroughStart(),
                counters.GetCounterValue(520130, 0), 735);
  _RefreshWorldBoss();
  _RefreshTimed(plRulingBattle.Get(), txtRulingBattle.Get(), timers.GetTimeBeforeDomanationStart(),
                counters.GetCounterValue(520216, 0), 737);
  _RefreshGuild();
  // Comes last so that the layout works on the panel states this pass has just set.
  if (UIWidgetRepositioner* g = ug.Get()) g->Reposition();
}

// Callers set the label's text first, because the log line reads it as the panel appears.
// Returning on an unchanged state keeps the repeated refresh from logging the same panel every
// second.
void UIBattleActPush::_Show(engine::GameObject* go, bool on, const widgets::Label* txt) {
  if (!go || go->activeSelf() == on) return;
  go->SetActive(on);
  if (on) LogMgr::Log(LogMgr::LOG_UI, "hud: activity " + go->name() + " " + (txt ? txt->text() : std::string()));
}

// t falls towards the start and is negative after it. From 899 down to 1 the label counts down,
// 899 giving "14:59"; a negative t shows the running text while part of the d minutes is left.
// With d 30, t -1799 still shows (-1799 + 1800 = 1) and -1800 hides. kNoStart is excluded by name
// so that it is not taken for a running activity, and the sum is 64-bit so that it cannot
// overflow.
void UIBattleActPush::_RefreshTimed(engine::GameObject* pl, widgets::Label* txt, int32_t t, int32_t d, int32_t nRunText) {
  bool shown = false;
  if (!StoryPlayer::IsStoryPlaying()) {
    if (t >= 1 && t <= 899) {
      if (txt) txt->SetText(GameLang::GetText(1300) + MinSec(t));
      shown = true;
    } else if (t != SysTimerConf::kNoStart && t < 0 && int64_t{t} + 60 * int64_t{d} >= 1) {
      if (txt) txt->SetText(GameLang::GetText(nRunText));
      shown = true;
    }
  }
  _Show(pl, shown, txt);
}

void UIBattleActPush::_RefreshWorldBoss() {
  engine::GameObject* pl = plWorldBoss.Get();
  if (!pl) return;
  if (StoryPlayer::IsStoryPlaying()) {
    pl->SetActive(false);
    return;
  }
  // Saved before the panel is hidden: each pass hides it first and lets the checks below bring it
  // back, so only this value tells a new appearance, which is logged, from a panel that was
  // already up.
  const bool was = pl->activeSelf();
  pl->SetActive(false);
  const SysTimerConf& timers = SysTimerConf::Instance();
  const int32_t t = timers.GetTimeBeforeWorldBossStart();
  const int64_t d = CounterConf::Instance().GetCounterValue(kWorldBossDuration, 0);
  // The time window alone does not show the panel: the count-down also needs status 0 and the
  // running text status 1.
  const int32_t s = timers.GetStatusWorldBoss();
  widgets::Label* txt = txtWorldBoss.Get();
  if (t >= 1 && t <= 899) {
    if (txt) txt->SetText(GameLang::GetText(1300) + MinSec(t));
    if (s == 0) pl->SetActive(true);
  } else if (t != SysTimerConf::kNoStart && t < 0 && int64_t{t} + 60 * int64_t{d} > 0) {
    if (txt) txt->SetText(GameLang::GetText(736));
    if (s == 1) pl->SetActive(true);
    const ServerVariableMgr& vars = ServerVariableMgr::Instance();
    const int64_t e = vars.GetVal(805002, -1);
    const int64_t l = e - int64_t{GameTime::CurServerTime()};
    // The world boss result form reads the same variable for the last blow. A name in it hides the
    // panel even while fight time is left; a missing entry counts as no name.
    const Def::Variable* killer = vars.GetByIndex(805101);
    const bool nameEmpty = !killer || killer->name().empty();
    const int32_t v = vars.GetVal(805000, 0);
    if (!(e != 0 && l != 0 && nameEmpty && v > 0)) pl->SetActive(false);
  }
  if (!was && pl->activeSelf())
    LogMgr::Log(LogMgr::LOG_UI, "hud: activity " + pl->name() + " " + (txt ? txt->text() : std::string()));
}

void UIBattleActPush::_RefreshGuild() {
  const Def::Guild* guild = ActPushGuild();
  if (!guild) return;
  if (engine::GameObject* go = goGuildDungeon.Get()) {
    GuildManager* gm = GuildManager::Cur();
    _Show(go, gm && gm->IsGuildDungeonEnded(), nullptr);
  }
  engine::GameObject* war = goGuildWar.Get();
  widgets::Label* txt = txtguildWar.Get();
  if (!war || !txt) return;
  const SysTimerConf& timers = SysTimerConf::Instance();
  const int32_t c = timers.CalcCountDownPreADay();
  const bool open = timers.IsGuildWarOpen();
  txt->SetText(c < 1 ? GameLang::GetText(737) : GameLang::GetText(1300) + HourMinSec(c));
  _Show(war, c > 0 || open, txt);
}

void UIBattleActPush::OnWorldBoss() {
  if (UILobby* hub = Lobby::UI(); hub && hub->mLuaClass()) hub->CallLuaMember("InvokeUIWorldBoss");
}

void UIBattleActPush::OnBreakThrough() { OnWorldBoss(); }

void UIBattleActPush::OnRulingBattle() {
  if (UILobby* hub = Lobby::UI(); hub && hub->mLuaClass()) hub->OnBtnFight();
}

// Shared by both guild buttons. The request needs a guild, whose sid is passed as the line, and
// goes out only from scene 991000; otherwise the click does nothing.
void UIBattleActPush::_GotoGuildHall() {
  const Def::Guild* guild = ActPushGuild();
  GameMode* mode = GameMode::Cur();
  if (!guild || !mode || mode->SceneIdx() != kTownScene) return;
  SceneManager::Instance().ReqChangeSceneAndLine(kGuildHall, guild->sid());
}

void UIBattleActPush::OnGotoGuildScene() { _GotoGuildHall(); }

void UIBattleActPush::OnGotoGuildWar() { _GotoGuildHall(); }

bool UIBattleActPush::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnWorldBoss") OnWorldBoss();
  else if (name == "OnBreakThrough") OnBreakThrough();
  else if (name == "OnRulingBattle") OnRulingBattle();
  else if (name == "OnGotoGuildScene") OnGotoGuildScene();
  else if (name == "OnGotoGuildWar") OnGotoGuildWar();
  else return false;
  return true;
}
