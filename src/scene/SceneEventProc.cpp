#include "scene/SceneEventProc.h"

#include <exception>
#include <string>

#include "core/LogMgr.h"
#include "data/GameLang.h"

namespace {
bool Matches(const SceneEventProc::Row& r, const Msg::SetEvent::Req& req) {
  return r.event_type() == req.evt() && r.event_arg() == req.arg_a();
}
// Divided, not multiplied by 0.001f: a whole number of seconds stays exact, so a row fires
// on the frame whose times reach its delay and not one frame later.
float Seconds(int32_t ms) { return static_cast<float>(ms) / 1000.f; }
}  // namespace

void SceneEventProc::DoInit(int32_t nSceneIdx, SceneEventOutput* output) {
  // A rebuild of the same scene must not list its rows twice.
  if (mInitDone) return;
  mInitDone = true;
  mSceneEventCache = SceneEventConf::Instance().GetByScene(nSceneIdx);
  if (!mSceneEventCache || mSceneEventCache->events.empty()) {
    mSceneEventCache = nullptr;
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(936) + std::to_string(nSceneIdx));
    return;
  }
  for (const Row* r : mSceneEventCache->events) lstEvRun.push_back({eSceneEventRunStatus::none, 0.f, r});
  mOutput = output;
}

bool SceneEventProc::_Driving() const {
  const SyncContext* s = _CurSync();
  return s && s->IsSyncActive();
}

bool SceneEventProc::_Following() const {
  const SyncContext* s = _CurSync();
  return s && s->IsSyncPassive();
}

void SceneEventProc::_ProcInput(const Msg::SetEvent::Req& req) {
  if (_Following()) return;
  const bool driving = _Driving();
  for (SceneEventRun& run : lstEvRun) {
    if (run.stat != eSceneEventRunStatus::none || !Matches(*run.conf, req)) continue;
    run.stat = eSceneEventRunStatus::wait;
    run.trigger_countdown = Seconds(run.conf->delay());
    if (driving) {
      if (SyncContext* s = _CurSync()) s->PushSceneEv(BS_SCENEEV_ACTV, run.conf->idx());
    }
  }
  if (OnSceneEventTriggered) OnSceneEventTriggered(req.evt(), req.arg_a());
}

void SceneEventProc::_ProcOutput(const Row& conf) {
  if (!mOutput) return;
  try {
    mOutput->SceneEventOut(conf);
  } catch (const std::exception& e) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("SceneEventOut:") + e.what());
  }
  Msg::SetEvent::Req fed;
  fed.set_evt(conf.action_type());
  fed.set_arg_a(conf.action_arg());
  _ProcInput(fed);
}

void SceneEventProc::OnUpdate(float delta) {
  if (!mInitDone) return;
  // A scene without rows still drains its inputs so they reach the mode and never pile up.
  while (!qInputs.empty()) {
    Msg::SetEvent::Req req = std::move(qInputs.front());
    qInputs.pop_front();
    _ProcInput(req);
  }
  // Once every row fired the scene has nothing to count down, and a sync check is no longer needed.
  if (!mOutput || lstEvRun.empty()) return;
  for (SceneEventRun& run : lstEvRun)
    if (run.stat == eSceneEventRunStatus::wait) run.trigger_countdown -= delta;
  if (!_Following()) {
    for (size_t i = 0; i < lstEvRun.size(); ++i) {
      if (lstEvRun[i].stat != eSceneEventRunStatus::wait || lstEvRun[i].trigger_countdown > 0) continue;
      lstEvRun[i].stat = eSceneEventRunStatus::done;
      const Row& conf = *lstEvRun[i].conf;
      _ProcOutput(conf);
      if (_Driving()) {
        if (SyncContext* s = _CurSync()) s->PushSceneEv(BS_SCENEEV_TRIG, conf.idx());
      }
    }
  }
  std::erase_if(lstEvRun, [](const SceneEventRun& r) { return r.stat == eSceneEventRunStatus::done; });
}

void SceneEventProc::InvokeEventForce(const Msg::SetEvent::Req& req) {
  // The outputs run scripts: the walk holds the rows it walks.
  const SceneEventConf::SceneGroup rows = mSceneEventCache;
  if (!rows) return;
  for (const Row* r : rows->events)
    if (Matches(*r, req)) _ProcOutput(*r);
}

SceneEventProc::SceneEventRun* SceneEventProc::_FindRun(int32_t idx) {
  for (SceneEventRun& run : lstEvRun)
    if (run.conf->idx() == idx) return &run;
  return nullptr;
}

void SceneEventProc::SyncEventActivate(int32_t idx) {
  if (SceneEventRun* run = _FindRun(idx)) {
    run->stat = eSceneEventRunStatus::wait;
    run->trigger_countdown = Seconds(run->conf->delay());
  }
}

void SceneEventProc::SyncEventTrigger(int32_t idx) {
  if (SceneEventRun* run = _FindRun(idx)) {
    run->stat = eSceneEventRunStatus::done;
    _ProcOutput(*run->conf);
  }
}
