/*
 * Runs the steps one after another in a single coroutine and keeps their outcome for the summary,
 * beside the waiting helpers the steps share. For each step _Run makes a fresh RoadRun, hands it
 * to the step's routine and reads it once that routine has ended: a reason in sGaveUp files the
 * step as given up, an empty one as done. The helpers measure game time and look again each frame.
 */
#include "AutoRoad.h"

#include <algorithm>

#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "ui/UIForm.h"
#include "platform/engine/Engine.h"

namespace {
void RoadLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "road: " + text); }

std::string RoadNameList(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s.empty() ? "none" : s;
}
}  // namespace

void RoadRun::GiveUp(const std::string& why) {
  if (!sWho.empty()) LogMgr::Log(LogMgr::LOG_SYSTEM, sWho + ": " + why);
  // GaveUp only tests for a non-empty string, so an empty reason is replaced by a text.
  if (sGaveUp.empty()) sGaveUp = why.empty() ? "no reason told" : why;
}

// The run is held by reference and must outlive the wait. The predicate is tested before the
// clock: one that holds already costs no frame, and one that turns true on the deadline frame
// still wins.
engine::Routine RoadAwait(RoadRun& run, std::function<bool()> pred, std::string why) {
  const double until = run.eng->time().time + kRoadAnswerSeconds;
  while (!pred()) {
    if (run.eng->time().time >= until) {
      run.GiveUp(why);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

engine::Routine RoadWait(RoadRun& run, std::function<bool()> pred) {
  const double until = run.eng->time().time + kRoadAnswerSeconds;
  while (!pred() && run.eng->time().time < until) co_await engine::NextFrame();
}

bool RoadInTown() {
  const Lobby* town = Lobby::Cur();
  return town && town->bMainRoleBuiltAlready && Lobby::UI() && PlayerManager::CurMainRole();
}

engine::Routine RoadHubTurn(RoadRun& run, std::string who, std::string form) {
  const double from = run.eng->time().time;
  std::string open;
  for (;;) {
    UILobby* hub = Lobby::UI();
    UIForm* up = hub ? hub->GetActiveNonModalForm() : nullptr;
    open = up ? up->gameObject()->name() : std::string();
    // Time counts from the start of the turn, not from a form's closing: a form closed after 3 s
    // ends the wait at once, one left open holds it for 8 s.
    if (run.eng->time().time - from >= (open.empty() ? kRoadSettleSeconds : kRoadAnswerSeconds)) break;
    co_await engine::NextFrame();
  }
  if (!open.empty())
    LogMgr::Log(LogMgr::LOG_SYSTEM, who + ": the hub still shows " + open + "; the " + form + " opens over it");
}

std::vector<std::string> AutoRoad::Names() const {
  std::vector<std::string> out;
  for (const RoadStep& s : steps) out.push_back(s.name);
  return out;
}

void AutoRoad::Start() { StartCoroutine(_Run()); }

engine::Routine AutoRoad::_Run() {
  size_t first = 0;
  if (!sFrom.empty()) {
    while (first < steps.size() && steps[first].name != sFrom) ++first;
    if (first == steps.size()) {
      RoadLog("no step named " + sFrom + "; the road is not played");
      bEnded = true;
      co_return;
    }
    mFirst = first;
    RoadLog("playing from " + sFrom + "; " + std::to_string(first) + " steps before it are not played");
  }
  for (size_t i = first; i < steps.size(); ++i) {
    // This reference lives across the awaits, so the step list must not change while the road
    // plays.
    const RoadStep& s = steps[i];
    // This wait has no time limit; kRoadAnswerSeconds only starts to matter inside the step.
    if (s.ready) co_await engine::WaitUntil(s.ready);
    mRun = std::make_shared<RoadRun>();
    mRun->sName = s.name;
    mRun->eng = &engine();
    RoadLog(s.name + " begins");
    co_await s.step(mRun);
    if (mRun->GaveUp()) {
      mGivenUp.push_back(s.name);
      mWhy.push_back(mRun->sGaveUp);
      RoadLog(s.name + " given up: " + mRun->sGaveUp);
    } else {
      mDone.push_back(s.name);
      RoadLog(s.name + " done");
    }
  }
  bEnded = true;
  RoadLog("the road ends");
}

std::vector<std::string> AutoRoad::SummaryLines() const {
  const size_t played = mDone.size() + mGivenUp.size();
  // With 10 steps, 3 skipped by sFrom, 4 done and 1 given up, 10 - 8 = 2 are left. A step still
  // running counts among them.
  const size_t left = steps.size() - std::min(steps.size(), mFirst + played);
  std::string givenUp;
  for (size_t i = 0; i < mGivenUp.size(); ++i)
    givenUp += (i ? ", " : "") + mGivenUp[i] + " (" + mWhy[i] + ")";
  return {"summary: road steps done " + std::to_string(mDone.size()) + ", given up " + std::to_string(mGivenUp.size()) +
              ", not played " + std::to_string(mFirst) + ", not reached " + std::to_string(left),
          "summary: road steps done: " + RoadNameList(mDone),
          "summary: road steps given up: " + (givenUp.empty() ? std::string("none") : givenUp)};
}
