#pragma once
// The runtime of one node-graph machine: triggers built from the configuration's trigger
// nodes start threads that walk the graph action by action, wait on time, conditions or
// wait objects, assign variables, follow links and fork. Errors of actions, link conditions,
// wait checks and repeat ranges are logged and contained; a thread that runs too many
// actions in one step yields until the next one, and a machine holds a bounded number of
// threads. Stepped by its owner once per frame on the main thread.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scene/ActionMachineDebug.h"
#include "scene/ExpressionNode.h"
#include "scene/MachineConfig.h"

namespace ActionNode {

class ActionMachine;
class MachineThread;
class GameFunctionMap;

// Something a thread can wait on; the base ends at once.
class ActionWaitObject {
 public:
  virtual ~ActionWaitObject() = default;
  float fTime = 0;
  MachineThread* thread = nullptr;
  virtual void OnStart(MachineThread* th) {
    thread = th;
    fTime = 0;
  }
  virtual void OnUpdate(float f) { fTime += f; }
  virtual bool IsEnded() { return true; }
  virtual void Release() {}
};

struct EventInputPin {
  int32_t nEventType = 0;
  int32_t nParam = 0;
  std::string sParam;
};

enum class eThreadStatus : int32_t { none = 0, wait = 1, waitstart = 2, ended = 3 };

class TriggerBase {
 public:
  virtual ~TriggerBase() = default;
  bool bOpen = true;
  const NodeConfig* mConf = nullptr;
};
class EventTrigger : public TriggerBase {};
class TimeTrigger : public TriggerBase {
 public:
  float fEllapsSinceLastTriggered = 0;
};

class EventTriggerMgr {
 public:
  static constexpr bool ENABLE_EVENT_FILTER = true;

  explicit EventTriggerMgr(ActionMachine* owner) : mOwner(owner) {}

  void AddTrigger(const NodeConfig* conf);
  void OnEvent(int32_t nEvent, int32_t nParam);
  void OnStringEvent(const std::string& sEvent, int32_t nParam);
  void DoUpdate(float fTime);
  void TriggerExecute(TriggerBase& tr);
  void EnableTriggerByName(const std::string& n);
  void DisableTriggerByName(const std::string& n);
  void EnableTrigger(const NodeConfig* tr);
  void DisableTrigger(const NodeConfig* tr);
  void EnableEventTrigger(EventTrigger& tr);
  void DisableEventTrigger(EventTrigger& tr);
  EventTrigger* FindEventTrigger(int32_t id);
  TimeTrigger* FindTimeTrigger(int32_t id);
  EventTrigger* FindEventTriggerByName(const std::string& name);
  TimeTrigger* FindTimeTriggerByName(const std::string& name);
  void Clear();

  ActionMachine* mOwner;
  std::vector<EventTrigger> lstEvTrigger;
  std::vector<TimeTrigger> lstTimeTrigger;
  std::set<int32_t> mapEventFilter;
  std::set<std::string> mapEventStrFilter;

 private:
  void _RebuildFilters();
  static bool _ParamPasses(const NodeConfig& c, int32_t param);
};

// Aligned to a cache line: the fields a waiting thread's step reads come first and share one.
class alignas(64) MachineThread {
 public:
  // Actions one thread may run in one step before it yields to the next frame.
  static constexpr int32_t MAX_ACTIONS_PER_STEP = 10000;

  MachineThread(ActionMachine* owner, int32_t id, const NodeConfig* start);
  // The context keeps the last stepped thread; a dropped thread must not stay there.
  ~MachineThread();
  MachineThread(const MachineThread&) = delete;
  MachineThread& operator=(const MachineThread&) = delete;

  eThreadStatus eStatus = eThreadStatus::waitstart;
  // The thread's place: the action at nCurActionNodeIdx of mCurNodeConf. Moved by its own steps
  // only, which keep mCurAction with them.
  int32_t nCurActionNodeIdx = -1;
 private:
  const ActionConf* mCurAction = nullptr;  // null when the place holds none

 public:
  float fWaitTime = 0;
  float fWaitTime_Total = 0;
  MachineVarTable tVarTable;  // its first variables are held in its first bytes
  const NodeConfig* mCurNodeConf;
  int32_t nUniqueID;
  int32_t nStartingNode;
  std::string sName;
  std::shared_ptr<ActionWaitObject> mWaitObject;

  void DoUpdate(float dt);

 private:
  friend class ActionMachine;
  const ActionConf* _CurAction() const { return mCurAction; }
  void _FindAction();
  bool _CheckWait(float dt);
  // The cold paths of a step, kept out of the loop that re-checks waiting threads.
  [[gnu::noinline]] bool _CheckWaitObject(float dt);
  [[gnu::noinline]] void _ReportActionError(const std::exception& e);
  [[gnu::noinline]] void _YieldRunaway(int32_t steps);
  void _DoAdvance();
  void _EnterNode(const NodeConfig* node);
  int32_t _ExecuteLinks();
  void _ExecuteAction();
  bool _LinkHolds(const LinkConfig& link);
  void _ReportError(const std::string& first, const std::exception& e, int32_t actionIdx);
  void _StartForks(const NodeConfig* node, int32_t from, int32_t to, bool withCounter);

  ActionMachine* mOwner;
  bool bGuardReported = false;
};

class ActionMachine {
 public:
  // More threads than this in one machine are refused (logged): a graph that keeps starting
  // threads within one frame would otherwise never end its step.
  static constexpr size_t MAX_THREADS = 5000;

  ActionMachine();

  std::shared_ptr<const MachineConfig> mConf;
  std::vector<std::shared_ptr<MachineThread>> lstThread;
  MachineVarTable mVarTable;
  EventTriggerMgr mTriggerMgr{this};
  std::unique_ptr<ActionMachineDebug> mDebug;
  std::string sLastLog;
  bool bPause = false;
  int32_t nThreadIDGen = 1;
  // Actions every machine of this process ran; never reset (the run's summary reads it).
  static inline uint64_t nActionsRun = 0;

  void SetConfig(std::shared_ptr<const MachineConfig> conf) { mConf = std::move(conf); }
  void DoStart();
  void DoUpdate(float fDeltaTime) {
    if (bPause) return;
    // Nothing to step or time: a town's machine waits for events most of its life.
    if (lstThread.empty() && mTriggerMgr.lstTimeTrigger.empty() && lstDropped.empty()) {
      ActionMachineContext::CurMachine = nullptr;
      return;
    }
    _Step(fDeltaTime);
  }
  void OnSceneEvent(int32_t ev, int32_t param) { mTriggerMgr.OnEvent(ev, param); }
  void OnStringEvent(const std::string& s, int32_t param) { mTriggerMgr.OnStringEvent(s, param); }
  void Release();
  void RefreshTriggerList();
  MachineThread* StartNewThread(const NodeConfig* nodeconf);
  MachineThread* FindThreadByStartNode(int32_t nodeid) const;
  MachineThread* FindThreadByNodeAction(int32_t nNode, int32_t nAction) const;
  bool StopThread(MachineThread* th);
  void OnTriggerExecute(TriggerBase& tr);

  void PrintLine(const std::string& s);
  void PrintErrorLine(const std::string& s);

  // Operations graphs call, on the machine and thread of the evaluation context.
  static void EnableTrigger(const std::string& name);
  static void DisableTrigger(const std::string& name);
  static void Print(const std::string& s);
  static void PrintError(const std::string& s);
  static void TriggerEvent(const MachineValue& ev, int32_t param);
  static int32_t CurThreadID();
  static void SetThreadName(const std::string& sName);
  static bool RemoveThread(const std::string& sName);

  static void BindGameFuncs(GameFunctionMap& map);

 private:
  void _InitTriggerList();
  void _Step(float fDeltaTime);
  // Drops threads from the list; while a step runs they stay alive until it ends, since the one
  // stepping may be among them.
  template <class Pred>
  void _DropThreads(Pred pred);

  int32_t nStepDepth = 0;
  // Set when a thread may have ended since the last drop: one ended in its own step, or another
  // thread's step ended or removed it. Threads end only so.
  bool bDropDue = false;
  std::vector<std::shared_ptr<MachineThread>> lstDropped;
};

}  // namespace ActionNode
