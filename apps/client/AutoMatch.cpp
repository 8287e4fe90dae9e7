/*
 * Runs the matchmaking forms as a state machine that Update advances frame by frame. The path goes
 * from a team room to an athletics room to the multiplayer queue, and each room must be left
 * before the next request is made. _Next is the single place where the stage changes; it restarts
 * mTime, so the times compared in Update count from the start of the current stage. _GiveUp jumps
 * from any waiting stage straight to done, which skips whatever is left.
 */
#include "AutoMatch.h"

#include "AutoForms.h"
#include "Def/Common.pb.h"
#include "actor/PlayerManager.h"
#include "battle/Battle_Duel.h"
#include "core/LogMgr.h"
#include "features/social/TeamMgr.h"
#include "features/social/UIAthleticsMatch.h"
#include "features/social/UIRulingBattleMatch.h"
#include "features/social/UITeamMatch.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"
#include "platform/widgets/Label.h"

namespace {
void MatchLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoMatch: " + text); }

// Counts both a missing team list and an empty one as being out of a team.
bool NoTeam() {
  const auto& t = TeamMgr::Instance().mTeam;
  return !t || t->empty();
}
}  // namespace

void AutoMatch::OnMatchUpdate() { MatchLog("the queue answered the request"); }

void AutoMatch::_Next(Stage s) {
  // The listener is held from the athletics request until the end, so OnMatchUpdate logs nothing
  // during the team stages.
  if (s == Stage::duel) RulingBattleMatchMgr::Instance().AddListener(this);
  if (s == Stage::done) RulingBattleMatchMgr::Instance().RemoveListener(this);
  mStage = s;
  mTime = 0;
}

void AutoMatch::_GiveUp(const std::string& what) {
  MatchLog("giving up: " + what);
  _Next(Stage::done);
}

void AutoMatch::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm()) {
        // Restarting the clock whenever a condition fails means the hub must stay bare for a full
        // second without a break before the first request.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      MatchLog("asks for a team stage's match");
      TeamMgr::Instance().SendBeginMatch(Def::SCENE_PVE_NORMAL_T);
      _Next(Stage::team);
      break;
    }
    case Stage::team: {
      // With no hub, for instance during a scene change, form is null and the stage keeps waiting
      // until its time runs out.
      UITeamMatch* form = hub ? ShownForm<UITeamMatch>(hub->mTeamMatch) : nullptr;
      if (form && form->tm) {
        MatchLog("team room of " + form->customName + " with " + std::to_string(form->tm->member_size()) +
                 " members, combat " + std::to_string(form->curCombat) + ", " +
                 (form->todaySurplusTime ? form->todaySurplusTime->text() : std::string()));
        MatchLog("advertises the team and sends a quick line");
        form->OnBtnMatch();
        form->startGame();
        _Next(Stage::teamRoom);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("no team room came");
      break;
    }
    case Stage::teamRoom: {
      // Stays two seconds in the room before leaving, which gives the advert and the quick line
      // time to go out.
      if (mTime < 2.0f) return;
      UITeamMatch* form = hub ? ShownForm<UITeamMatch>(hub->mTeamMatch) : nullptr;
      if (!form) return _GiveUp("the team room closed");
      MatchLog("leaves the team room");
      form->OnClose();
      _Next(Stage::teamLeft);
      break;
    }
    case Stage::teamLeft:
      // Waits for both the emptied team and the closed form. Asking for the next room while still
      // in this one would mix the two rooms' states, as both stages read the same team list.
      if (NoTeam() && hub && !hub->GetActiveNonModalForm()) {
        MatchLog("out of the team; asks for an athletics room");
        TeamMgr::Instance().SendBeginMatch(Def::SCENE_PVP_DUEL);
        _Next(Stage::duel);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("the leave was not answered");
      break;
    case Stage::duel: {
      UIAthleticsMatch* form = hub ? ShownForm<UIAthleticsMatch>(hub->mAthleticsMatch) : nullptr;
      // A shown form is not enough: front() below needs at least one team in the list.
      if (form && form->tm && !form->tm->empty()) {
        MatchLog("athletics room " + std::to_string(form->tm->front().id()) + " shown; matches at random");
        form->OnMathBattle();
        _Next(Stage::duelRoom);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("no athletics room came");
      break;
    }
    case Stage::duelRoom: {
      UIAthleticsMatch* form = hub ? ShownForm<UIAthleticsMatch>(hub->mAthleticsMatch) : nullptr;
      if (!form) return _GiveUp("the athletics room closed");
      // Three outcomes: a match is logged and the room closed at once; with no match at 14 seconds
      // the stage returns and keeps waiting; from 15 seconds it logs the failure and closes the
      // room too. Not finding a match therefore does not give the step up.
      if (Duel_Match::isMatch) {
        MatchLog("matched: the duel at " + Duel_Match::m_duel_ip + ":" + std::to_string(Duel_Match::m_duel_port) +
                 ", scene " + std::to_string(Duel_Match::sceneId));
      } else if (mTime < kStepSeconds) {
        return;
      } else {
        MatchLog("no match found");
      }
      // Closing leaves the room and, while searching, cancels the search.
      form->OnClose();
      MatchLog("closed the athletics room; battle buttons " +
               std::to_string(engine().prefs().GetInt("BattleBtnModel", 1)) + ", team model " +
               (TeamMgr::Instance().mTeam ? std::to_string(TeamMgr::Instance().mTeam->size()) + " teams" : "none"));
      _Next(Stage::duelLeft);
      break;
    }
    case Stage::duelLeft:
      // The same double test as after the team room, now guarding the entry into the queue.
      if (NoTeam() && hub && !hub->GetActiveNonModalForm()) {
        MatchLog("out of the room; joins the multiplayer queue");
        hub->InvokeMultiplayerMatchView();
        _Next(Stage::queue);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("the room's leave was not answered");
      break;
    case Stage::queue: {
      UIRulingBattleMatch* form = hub ? ShownForm<UIRulingBattleMatch>(hub->mUIBattleMatching) : nullptr;
      if (form) {
        // Keeps the form up for three seconds from the request. The logged time is the form's own
        // counter cut to whole seconds, so 3.7 is shown as 3.
        if (mTime < 3.0f) return;
        MatchLog("waited " + std::to_string(static_cast<int>(form->fSec)) + " s in the queue; leaves it");
        form->OnClose();
        _Next(Stage::queued);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("the queue's form did not show");
      break;
    }
    case Stage::queued:
      // Lets a second pass after closing before the turn is reported as done through IsDone().
      if (mTime < 1.0f) return;
      MatchLog("done");
      _Next(Stage::done);
      break;
    case Stage::done:
      break;
  }
}
