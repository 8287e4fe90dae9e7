#pragma once
// One scene's event machine: queued inputs arm the matching rows, armed rows count down and
// fire into the output, and every fired action is fed back as an input. On a driving device
// arming and firing are reported as battle packets; a following device only mirrors them.
// It holds its scene's rows as they were at its start (shared with their table), so a new
// scene-event table delivered during the scene changes nothing here until the next scene.
// Owned by its scene object; main thread only. A scene without rows leaves it inert.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "Cfg/SceneEvent.pb.h"
#include "Msg/SetEvent.pb.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneEventOutput.h"

class SceneEventProc {
 public:
  using Row = Config::SceneEvent::Item;
  enum class eSceneEventRunStatus { none = 0, wait = 1, done = 2 };
  struct SceneEventRun {
    eSceneEventRunStatus stat = eSceneEventRunStatus::none;
    float trigger_countdown = 0;
    const Row* conf = nullptr;  // a row of mSceneEventCache
  };
  // Battle packet types for an armed and a fired row.
  static constexpr int32_t BS_SCENEEV_ACTV = 7;
  static constexpr int32_t BS_SCENEEV_TRIG = 8;

  // The battle-sync side of the current battle; none when no battle syncs.
  class SyncContext {
   public:
    virtual ~SyncContext() = default;
    virtual bool IsSyncActive() const = 0;
    virtual bool IsSyncPassive() const = 0;
    virtual void PushSceneEv(int32_t bstype, int32_t idx) = 0;
  };

  // Hooks of the process wiring: the current battle's sync side, and the game mode's handler
  // of every processed input.
  static inline std::function<SyncContext*()> CurSync;
  static inline std::function<void(int32_t, int32_t)> OnSceneEventTriggered;

  virtual ~SceneEventProc() = default;

  // Once per built scene: a second call for the same processor changes nothing.
  void DoInit(int32_t nSceneIdx, SceneEventOutput* output);
  void MsgInput(const Msg::SetEvent::Req& req) { qInputs.push_back(req); }
  void OnUpdate(float delta);
  void InvokeEventForce(const Msg::SetEvent::Req& req);
  void SyncEventActivate(int32_t idx);
  void SyncEventTrigger(int32_t idx);

  std::deque<Msg::SetEvent::Req> qInputs;
  std::vector<SceneEventRun> lstEvRun;
  SceneEventOutput* mOutput = nullptr;
  SceneEventConf::SceneGroup mSceneEventCache;

 protected:
  virtual SyncContext* _CurSync() const { return CurSync ? CurSync() : nullptr; }

 private:
  void _ProcInput(const Msg::SetEvent::Req& req);
  void _ProcOutput(const Row& conf);
  bool _Driving() const;
  bool _Following() const;
  SceneEventRun* _FindRun(int32_t idx);

  bool mInitDone = false;
};
