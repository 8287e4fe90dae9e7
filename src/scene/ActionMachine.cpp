/*
 * Runs node graphs as cooperative threads that events and timers start. A matching trigger calls
 * back into the machine, which starts, skips or restarts a thread by the node's repeat setting.
 * _Step updates the time triggers first and the threads after them, so a thread that a timer
 * starts is updated in the same step. A thread runs actions until one waits, and at the end of a
 * node follows the first link that holds, or ends. Expressions reach the running machine and
 * thread through ActionMachineContext.
 */
#include "scene/ActionMachine.h"

#include <algorithm>
#include <iterator>

#include "core/LogMgr.h"
#include "scene/ActionNodeUtils.h"
#include "scene/GameFunctionMap.h"

namespace ActionNode {

// ---- triggers

void EventTriggerMgr::AddTrigger(const NodeConfig* conf) {
  // Nodes of other types fall through, so _InitTriggerList can pass in all of them. The trigger
  // keeps the bare pointer, so the config must outlive it.
  if (!conf) return;
  if (conf->eType == eNodeType::time_trigger) {
    TimeTrigger t;
    t.mConf = conf;
    t.bOpen = conf->bStartActive;
    lstTimeTrigger.push_back(t);
  } else if (conf->eType == eNodeType::event_trigger) {
    EventTrigger t;
    t.mConf = conf;
    t.bOpen = conf->bStartActive;
    lstEvTrigger.push_back(t);
    if (t.bOpen) _RebuildFilters();
  }
}

// Both sets are built afresh because several triggers may share an event, and taking out one key
// would cut off the others. Closed triggers are included: the filter only says that some trigger
// names the event, and bOpen still decides. A trigger goes into one set only, by string if it has
// one.
void EventTriggerMgr::_RebuildFilters() {
  mapEventFilter.clear();
  mapEventStrFilter.clear();
  for (const EventTrigger& t : lstEvTrigger) {
    if (!t.mConf->sEvent.empty()) mapEventStrFilter.insert(t.mConf->sEvent);
    else mapEventFilter.insert(t.mConf->nEvent);
  }
}

bool EventTriggerMgr::_ParamPasses(const NodeConfig& c, int32_t param) {
  switch (c.eCheck) {
    case eInputParamCheck::alwayse: return true;
    case eInputParamCheck::value: return param == c.nParamMin;
    case eInputParamCheck::range: return param < c.nParamMin || param > c.nParamMax;
    default: return false;
  }
}

void EventTriggerMgr::OnEvent(int32_t nEvent, int32_t nParam) {
  if (ENABLE_EVENT_FILTER && !mapEventFilter.contains(nEvent)) return;
  for (size_t i = 0; i < lstEvTrigger.size(); ++i) {
    EventTrigger& t = lstEvTrigger[i];
    // A trigger with a string event may also hold a number, so the empty test keeps it from
    // answering to numeric events.
    if (t.bOpen && t.mConf->sEvent.empty() && t.mConf->nEvent == nEvent && _ParamPasses(*t.mConf, nParam))
      TriggerExecute(t);
  }
}

void EventTriggerMgr::OnStringEvent(const std::string& sEvent, int32_t nParam) {
  // An empty sEvent marks a numeric trigger, so an empty name must not get to the comparison
  // below, where it would match all of those.
  if (sEvent.empty() || (ENABLE_EVENT_FILTER && !mapEventStrFilter.contains(sEvent))) return;
  for (size_t i = 0; i < lstEvTrigger.size(); ++i) {
    EventTrigger& t = lstEvTrigger[i];
    if (t.bOpen && t.mConf->sEvent == sEvent && _ParamPasses(*t.mConf, nParam)) TriggerExecute(t);
  }
}

void EventTriggerMgr::DoUpdate(float fTime) {
  for (size_t i = 0; i < lstTimeTrigger.size(); ++i) {
    TimeTrigger& t = lstTimeTrigger[i];
    // A closed trigger counts no time but keeps what it has counted, and goes on from there when
    // opened again.
    if (!t.bOpen) continue;
    t.fEllapsSinceLastTriggered += fTime;
    if (t.fEllapsSinceLastTriggered >= t.mConf->fTimerTriggerInterval) {
      // The remainder is dropped, so a trigger fires at most once per update and its period is
      // rounded up to whole steps: an interval of 0.5 with steps of 0.2 fires every 0.6.
      t.fEllapsSinceLastTriggered = 0;
      TriggerExecute(t);
    }
  }
}

void EventTriggerMgr::TriggerExecute(TriggerBase& tr) {
  if (!mOwner) return;
  // The filter needs no rebuild here: the event may still pass it, but the bOpen test stops the
  // trigger.
  if (tr.mConf->bCloseAfterTrigger) tr.bOpen = false;
  mOwner->OnTriggerExecute(tr);
}

// The pointer leads into the list itself, so don't keep it across AddTrigger or Clear.
EventTrigger* EventTriggerMgr::FindEventTrigger(int32_t id) {
  for (auto& t : lstEvTrigger)
    if (t.mConf->nodeID == id) return &t;
  return nullptr;
}
TimeTrigger* EventTriggerMgr::FindTimeTrigger(int32_t id) {
  for (auto& t : lstTimeTrigger)
    if (t.mConf->nodeID == id) return &t;
  return nullptr;
}
EventTrigger* EventTriggerMgr::FindEventTriggerByName(const std::string& name) {
  for (auto& t : lstEvTrigger)
    if (t.mConf->sName == name) return &t;
  return nullptr;
}
TimeTrigger* EventTriggerMgr::FindTimeTriggerByName(const std::string& name) {
  for (auto& t : lstTimeTrigger)
    if (t.mConf->sName == name) return &t;
  return nullptr;
}

void EventTriggerMgr::EnableEventTrigger(EventTrigger& tr) {
  tr.bOpen = true;
  _RebuildFilters();
}
void EventTriggerMgr::DisableEventTrigger(EventTrigger& tr) {
  tr.bOpen = false;
  _RebuildFilters();
}
void EventTriggerMgr::EnableTriggerByName(const std::string& n) {
  // Event triggers win when both kinds have the name. A time trigger just flips its flag, since
  // the filters cover events alone.
  if (EventTrigger* e = FindEventTriggerByName(n)) EnableEventTrigger(*e);
  else if (TimeTrigger* t = FindTimeTriggerByName(n)) t->bOpen = true;
}
void EventTriggerMgr::DisableTriggerByName(const std::string& n) {
  if (EventTrigger* e = FindEventTriggerByName(n)) DisableEventTrigger(*e);
  else if (TimeTrigger* t = FindTimeTriggerByName(n)) t->bOpen = false;
}
void EventTriggerMgr::EnableTrigger(const NodeConfig* tr) {
  if (!tr) return;
  if (EventTrigger* e = FindEventTrigger(tr->nodeID)) EnableEventTrigger(*e);
  else if (TimeTrigger* t = FindTimeTrigger(tr->nodeID)) t->bOpen = true;
}
void EventTriggerMgr::DisableTrigger(const NodeConfig* tr) {
  if (!tr) return;
  if (EventTrigger* e = FindEventTrigger(tr->nodeID)) DisableEventTrigger(*e);
  else if (TimeTrigger* t = FindTimeTrigger(tr->nodeID)) t->bOpen = false;
}

void EventTriggerMgr::Clear() {
  lstEvTrigger.clear();
  lstTimeTrigger.clear();
  mapEventFilter.clear();
}

// ---- threads

MachineThread::MachineThread(ActionMachine* owner, int32_t id, const NodeConfig* start)
    : mCurNodeConf(start), nUniqueID(id), nStartingNode(start ? start->nodeID : 0), mOwner(owner) {}

MachineThread::~MachineThread() {
  // Keeps the context from pointing at a destroyed thread, which CurThreadID and SetThreadName
  // would read.
  if (ActionMachineContext::CurThread == this) ActionMachineContext::CurThread = nullptr;
}

// Caches the action at the present node and index, so it has to run after either of them changes.
// An index outside the list gives null, which _CheckWait takes as nothing to wait for.
void MachineThread::_FindAction() {
  if (!mCurNodeConf || nCurActionNodeIdx < 0 || nCurActionNodeIdx >= static_cast<int32_t>(mCurNodeConf->listActions.size()))
    mCurAction = nullptr;
  else
    mCurAction = mCurNodeConf->listActions[nCurActionNodeIdx].get();
}

// Each pass asks whether the present action still waits; if not, it advances and executes the next
// one. Actions that don't wait therefore follow one another within a single frame.
void MachineThread::DoUpdate(float dt) {
  if (eStatus == eThreadStatus::ended) return;
  ActionMachineContext::CurThread = this;
  // The first node is entered here, not in StartNewThread, so a thread that starts on a fork node
  // starts its branches and ends in this call.
  if (eStatus == eThreadStatus::waitstart) {
    eStatus = eThreadStatus::wait;
    _EnterNode(mCurNodeConf);
    if (eStatus == eThreadStatus::ended) return;
  }
  for (int32_t steps = 0;; ++steps) {
    // A thread at an action has a node: the node is read only between actions.
    if (!mCurAction && !mCurNodeConf) {
      eStatus = eThreadStatus::ended;
      return;
    }
    // The count covers this call only; a thread stopped by it resumes at the same action in the
    // next update.
    if (steps >= MAX_ACTIONS_PER_STEP) {
      _YieldRunaway(steps);
      return;
    }
    fWaitTime += dt;
    if (_CheckWait(dt)) {
      eStatus = eThreadStatus::wait;
      return;
    }
    fWaitTime = 0;
    _DoAdvance();
    if (eStatus == eThreadStatus::ended) return;
    const ActionConf* a = _CurAction();
    // Returning here keeps this frame's dt out of the new wait. Otherwise, with dt = 0.1, a wait
    // of 0.1 would be over in the very next pass. It also means that a wait of zero lasts until
    // the next update.
    if (a && a->tp == static_cast<int32_t>(eActionType::waittime)) {
      eStatus = eThreadStatus::wait;
      return;
    }
  }
}

void MachineThread::_YieldRunaway(int32_t steps) {
  // A cycle without a waiting action: go on next frame instead of never ending this one.
  if (!bGuardReported) {
    bGuardReported = true;
    mOwner->PrintErrorLine("Thread " + std::to_string(nUniqueID) + " ran " + std::to_string(steps) +
                           " actions in one step at node " + std::to_string(mCurNodeConf->nodeID) +
                           "; continuing next frame");
  }
  eStatus = eThreadStatus::wait;
}

void MachineThread::_ReportError(const std::string& first, const std::exception& e, int32_t actionIdx) {
  // The exception text is printed last, so it is what sLastLog holds afterwards.
  if (!first.empty()) mOwner->PrintErrorLine(first);
  mOwner->PrintErrorLine(e.what());
  if (mOwner->mDebug && mCurNodeConf)
    mOwner->mDebug->RecordErrorInNode(nUniqueID, {eStepRecType::node, mCurNodeConf->nodeID, actionIdx}, e.what());
}

// Returns true while the thread has to stay at its present action.
bool MachineThread::_CheckWait(float dt) {
  const ActionConf* a = _CurAction();
  if (!a) return false;
  switch (static_cast<eActionType>(a->tp)) {
    case eActionType::waittrue:
      if (!a->exp) {
        mOwner->PrintErrorLine("Null expression, cant check wait");
        return true;
      }
      try {
        return !a->exp->EvalBool();
      } catch (const std::exception& e) {
        // A failing condition keeps the thread waiting; it is checked again next frame.
        _ReportActionError(e);
        return true;
      }
    case eActionType::waittime: return fWaitTime < fWaitTime_Total;
    case eActionType::waitobject: return _CheckWaitObject(dt);
    default: return false;
  }
}

bool MachineThread::_CheckWaitObject(float dt) {
  if (!mWaitObject) return false;
  // This copy keeps the object alive through the calls below, even if one of them replaces
  // mWaitObject.
  std::shared_ptr<ActionWaitObject> w = mWaitObject;
  try {
    w->OnUpdate(dt);
    if (!w->IsEnded()) return true;
    w->Release();
  } catch (const std::exception& e) {
    // A failing wait object is dropped: the thread goes on as if the wait had ended.
    _ReportActionError(e);
  }
  mWaitObject.reset();
  return false;
}

void MachineThread::_ReportActionError(const std::exception& e) {
  _ReportError("Error in node " + std::to_string(mCurNodeConf ? mCurNodeConf->nodeID : 0) + " action " +
                   std::to_string(nCurActionNodeIdx),
               e, nCurActionNodeIdx);
}

// Goes to the next action or, past the last one, through a link to action 0 of another node. With
// two actions the index runs 0, 1, and at 2 the links are tried. A node with no actions executes
// nothing on arrival, and the next pass moves on to its links.
void MachineThread::_DoAdvance() {
  if (!mCurNodeConf) {
    eStatus = eThreadStatus::ended;
    return;
  }
  ++nCurActionNodeIdx;
  _FindAction();
  if (nCurActionNodeIdx >= static_cast<int32_t>(mCurNodeConf->listActions.size())) {
    int32_t target = _ExecuteLinks();
    // Zero is what _ExecuteLinks returns when no link holds, so a node with id 0 can't be reached
    // by a link.
    if (target == 0) {
      eStatus = eThreadStatus::ended;
      mCurNodeConf = nullptr;
      _FindAction();
      return;
    }
    const NodeConfig* next = mOwner->mConf ? mOwner->mConf->GetNodeConfigFromID(target) : nullptr;
    if (!next) {
      eStatus = eThreadStatus::ended;
      return;
    }
    mCurNodeConf = next;
    nCurActionNodeIdx = 0;
    _FindAction();
    // Entered before its first action runs, because a fork node ends the thread on entry and its
    // own actions must not execute.
    _EnterNode(next);
    if (eStatus == eThreadStatus::ended) return;
  }
  _ExecuteAction();
}

bool MachineThread::_LinkHolds(const LinkConfig& link) {
  // A link without an expression is unconditional. One whose expression throws counts as not
  // holding, so the links after it still get their turn.
  if (!link.expression) return true;
  try {
    return link.expression->EvalBool();
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
    mOwner->PrintErrorLine(e.what());
    if (mOwner->mDebug) mOwner->mDebug->RecordErrorInLink(nUniqueID, link.linkID, e.what());
    return false;
  }
}

// List order is priority: the first link that holds is taken and the rest are not evaluated. A
// link id that isn't in the config is reported and passed over.
int32_t MachineThread::_ExecuteLinks() {
  const MachineConfig* conf = mOwner->mConf.get();
  if (!conf) return 0;
  for (int32_t id : mCurNodeConf->listLinkIDs) {
    const LinkConfig* link = conf->GetLinkConfigFormID(id);
    if (!link) {
      mOwner->PrintErrorLine("Node " + std::to_string(mCurNodeConf->nodeID) + " names no link " + std::to_string(id));
      continue;
    }
    if (_LinkHolds(*link)) {
      if (mOwner->mDebug) mOwner->mDebug->AddStepRecLink(nUniqueID, link->linkID);
      return link->nextNodeID;
    }
  }
  return 0;
}

// Unlike _ExecuteLinks this follows all the links that hold, and starts one thread per counter
// value for each. A range of 1 to 3 with two such links gives six threads.
void MachineThread::_StartForks(const NodeConfig* node, int32_t from, int32_t to, bool withCounter) {
  const MachineConfig* conf = mOwner->mConf.get();
  if (!conf) return;
  for (int32_t id : node->listLinkIDs) {
    const LinkConfig* link = conf->GetLinkConfigFormID(id);
    if (!link) {
      mOwner->PrintErrorLine("Node " + std::to_string(node->nodeID) + " names no link " + std::to_string(id));
      continue;
    }
    if (!_LinkHolds(*link)) continue;
    const NodeConfig* target = conf->GetNodeConfigFromID(link->nextNodeID);
    if (!target) continue;
    // The counter is wider than the bounds: if `to` is the largest int32, a 32-bit counter would
    // overflow on its last increment.
    for (int64_t i = from; i <= to; ++i) {
      MachineThread* th = mOwner->StartNewThread(target);
      // Null means the thread limit is reached, so trying the remaining ones would only repeat the
      // error line.
      if (!th) return;
      // The new thread has not run yet, so its first expression already sees the value. It goes
      // into the thread's own table, which gives each branch its own number.
      if (withCounter) th->tVarTable.Set("@i", static_cast<int32_t>(i));
    }
  }
}

void MachineThread::_EnterNode(const NodeConfig* node) {
  if (!node) return;
  if (mOwner->mDebug) mOwner->mDebug->AddStepRecAction(nUniqueID, {eStepRecType::node, node->nodeID, 0});
  if (node->eType == eNodeType::fork) {
    // The forking thread ends here; the branches are new threads that begin at the link targets.
    eStatus = eThreadStatus::ended;
    _StartForks(node, 0, 0, false);
  } else if (node->eType == eNodeType::forkrepeat) {
    eStatus = eThreadStatus::ended;
    int32_t from = 0, to = 0;
    try {
      from = node->expRepeatStart ? node->expRepeatStart->Eval().ToInt() : 0;
      to = node->expRepeatEnd ? node->expRepeatEnd->Eval().ToInt() : 0;
    } catch (const std::exception& e) {
      // A range that does not evaluate starts nothing.
      _ReportError("Error in node " + std::to_string(node->nodeID) + " repeat range", e, 0);
      return;
    }
    // Both bounds are included: 3 to 2 starts nothing, while 0 to 0, the result of leaving out
    // both expressions, starts one thread per link.
    if (to < from) return;
    _StartForks(node, from, to, true);
  }
}

void MachineThread::_ExecuteAction() {
  const ActionConf* a = _CurAction();
  if (!a) return;
  ++ActionMachine::nActionsRun;
  try {
    switch (static_cast<eActionType>(a->tp)) {
      case eActionType::normal:
        if (a->exp) (void)a->exp->Eval();
        break;
      case eActionType::waittrue:
        // The result is dropped, and _CheckWait evaluates the condition again in the next pass. An
        // expression with side effects therefore runs at least twice.
        if (a->exp) (void)a->exp->Eval();
        break;
      case eActionType::waittime: fWaitTime_Total = a->exp ? a->exp->Eval().ToFloat() : 0.0f; break;
      case eActionType::assign: {
        MachineValue v = a->exp ? a->exp->Eval() : MachineValue();
        if (a->varname.empty()) {
          mOwner->PrintErrorLine("Var Name is null, cant assign!");
        } else if (a->varname.front() == '@') {
          tVarTable.Set(a->varname, std::move(v));
        } else {
          mOwner->mVarTable.Set(a->varname, std::move(v));
        }
        break;
      }
      case eActionType::waitobject: {
        MachineValue v = a->exp ? a->exp->Eval() : MachineValue();
        // Any other value, or a null pointer, leaves mWaitObject as it is; with none set, the
        // thread goes on without waiting. OnStart comes before the assignment, so an object that
        // fails to start is not waited on.
        if (const auto* w = v.As<std::shared_ptr<ActionWaitObject>>(); w && *w) {
          (*w)->OnStart(this);
          mWaitObject = *w;
        }
        break;
      }
      default: break;
    }
  } catch (const std::exception& e) {
    // The failure stays within this action: it is reported and the thread carries on from here.
    _ReportActionError(e);
  }
}

// ---- machine

ActionMachine::ActionMachine() = default;

void ActionMachine::_InitTriggerList() {
  mTriggerMgr.Clear();
  if (!mConf) return;
  for (const auto& n : mConf->listNodeConfig) mTriggerMgr.AddTrigger(n.get());
}

void ActionMachine::DoStart() {
  _InitTriggerList();
  // Threads started by this event only join the list; they first run in the next step.
  mTriggerMgr.OnStringEvent("Start", 0);
}

void ActionMachine::RefreshTriggerList() { _InitTriggerList(); }

template <class Pred>
void ActionMachine::_DropThreads(Pred pred) {
  // Outside a step the threads can be destroyed at once. During one, the thread being dropped may
  // be running further up the call stack, so it is moved to lstDropped instead. The partition is
  // stable because list order is the order of updates and searches.
  if (nStepDepth == 0) {
    std::erase_if(lstThread, pred);
    return;
  }
  auto keep = std::stable_partition(lstThread.begin(), lstThread.end(), [&](const auto& t) { return !pred(t); });
  std::move(keep, lstThread.end(), std::back_inserter(lstDropped));
  lstThread.erase(keep, lstThread.end());
}

void ActionMachine::_Step(float fDeltaTime) {
  ActionMachineContext::CurMachine = this;
  ++nStepDepth;
  mTriggerMgr.DoUpdate(fDeltaTime);
  // A thread removed while it steps stays alive in lstDropped until the step ends.
  for (size_t i = 0; i < lstThread.size(); ++i) {
    // Refers to the thread, not to its slot in the list, which may move when the list grows.
    MachineThread& th = *lstThread[i];
    th.DoUpdate(fDeltaTime);
    if (th.eStatus == eThreadStatus::ended) bDropDue = true;
  }
  // Lowered before the drop below, so the outermost step erases ended threads directly.
  --nStepDepth;
  // Most steps end no thread: the list is walked again only when one may have ended.
  if (bDropDue) {
    bDropDue = false;
    _DropThreads([](const auto& t) { return t->eStatus == eThreadStatus::ended; });
  }
  if (nStepDepth == 0) lstDropped.clear();
  ActionMachineContext::CurMachine = nullptr;
}

void ActionMachine::Release() {
  // If this is called from inside a step, the list becomes empty and the loop in _Step ends at its
  // next test.
  _DropThreads([](const auto&) { return true; });
  mTriggerMgr.Clear();
}

// Only adds the thread; its first DoUpdate enters the node. Ended threads still in the list count
// towards the limit. The list owns the thread, so the returned pointer is good only until it is
// dropped.
MachineThread* ActionMachine::StartNewThread(const NodeConfig* nodeconf) {
  if (lstThread.size() >= MAX_THREADS) {
    PrintErrorLine("Too many threads in the machine; node " + std::to_string(nodeconf ? nodeconf->nodeID : 0) +
                   " not started");
    return nullptr;
  }
  int32_t id = nThreadIDGen;
  nThreadIDGen = WrapAdd(nThreadIDGen, 1);
  auto th = std::make_shared<MachineThread>(this, id, nodeconf);
  if (mDebug) mDebug->AddStepRecAction(id, {eStepRecType::node, th->nStartingNode, 0});
  lstThread.push_back(th);
  return th.get();
}

MachineThread* ActionMachine::FindThreadByStartNode(int32_t nodeid) const {
  for (const auto& t : lstThread)
    if (t->nStartingNode == nodeid) return t.get();
  return nullptr;
}

MachineThread* ActionMachine::FindThreadByNodeAction(int32_t nNode, int32_t nAction) const {
  for (const auto& t : lstThread)
    if (t->mCurNodeConf && t->mCurNodeConf->nodeID == nNode && t->nCurActionNodeIdx == nAction) return t.get();
  return nullptr;
}

bool ActionMachine::StopThread(MachineThread* th) {
  if (!th) return false;
  // Searching by address means a pointer to a thread that has already left the list gives false
  // and is never dereferenced.
  auto it = std::find_if(lstThread.begin(), lstThread.end(), [th](const auto& t) { return t.get() == th; });
  if (it == lstThread.end()) return false;
  if (nStepDepth > 0) {
    // The threads after it move down one place, and the step goes past the next one.
    lstDropped.push_back(std::move(*it));
    bDropDue = true;
  }
  lstThread.erase(it);
  return true;
}

// The repeat setting decides what happens when a thread from this node is still listed: start
// another beside it, leave it alone, or replace it. Replacing stops the first one found, so others
// from the same node go on.
void ActionMachine::OnTriggerExecute(TriggerBase& tr) {
  const NodeConfig* node = tr.mConf;
  switch (node->eRepeatOP) {
    case eTriggerRepeatType::normal: StartNewThread(node); break;
    case eTriggerRepeatType::skip:
      if (!FindThreadByStartNode(node->nodeID)) StartNewThread(node);
      break;
    case eTriggerRepeatType::restart:
      if (MachineThread* old = FindThreadByStartNode(node->nodeID)) {
        if (mDebug) mDebug->RemoveThread(old->nUniqueID);
        StopThread(old);
      }
      StartNewThread(node);
      break;
    default: break;
  }
}

void ActionMachine::PrintLine(const std::string& s) {
  ActionNodeUtils::log(s);
  sLastLog = s;
}
void ActionMachine::PrintErrorLine(const std::string& s) {
  ActionNodeUtils::logError(s);
  sLastLog = s;
}

void ActionMachine::EnableTrigger(const std::string& name) {
  if (ActionMachine* m = ActionMachineContext::CurMachine) m->mTriggerMgr.EnableTriggerByName(name);
}
void ActionMachine::DisableTrigger(const std::string& name) {
  if (ActionMachine* m = ActionMachineContext::CurMachine) m->mTriggerMgr.DisableTriggerByName(name);
}
void ActionMachine::Print(const std::string& s) {
  if (ActionMachine* m = ActionMachineContext::CurMachine) m->PrintLine(s);
  else ActionNodeUtils::log(s);
}
void ActionMachine::PrintError(const std::string& s) {
  if (ActionMachine* m = ActionMachineContext::CurMachine) m->PrintErrorLine(s);
  else ActionNodeUtils::logError(s);
}
void ActionMachine::TriggerEvent(const MachineValue& ev, int32_t param) {
  ActionMachine* m = ActionMachineContext::CurMachine;
  if (!m) return;
  // The type held in the value picks the route: a string goes to string triggers, an int32 to
  // numeric ones, and anything else is ignored.
  if (const std::string* s = ev.As<std::string>()) m->OnStringEvent(*s, param);
  else if (const int32_t* i = ev.As<int32_t>()) m->OnSceneEvent(*i, param);
}
int32_t ActionMachine::CurThreadID() {
  MachineThread* th = ActionMachineContext::CurThread;
  return th ? th->nUniqueID : -1;
}
void ActionMachine::SetThreadName(const std::string& sName) {
  if (MachineThread* th = ActionMachineContext::CurThread) th->sName = sName;
}
// Marks all threads of that name as ended and leaves the erasing to the end of a step, so neither
// this loop nor the one in _Step loses its place. True means that a machine was current, not that
// a name matched.
bool ActionMachine::RemoveThread(const std::string& sName) {
  ActionMachine* m = ActionMachineContext::CurMachine;
  if (!m) return false;
  for (const auto& t : m->lstThread)
    if (t->sName == sName) {
      t->eStatus = eThreadStatus::ended;
      m->bDropDue = true;
    }
  return true;
}

void ActionMachine::BindGameFuncs(GameFunctionMap& map) {
  // Wraps a function without a result so that it fits the bound signature and returns a default
  // value.
  auto none = [](auto f) {
    return [f](const MachineValue&, const Args& a) {
      f(a);
      return MachineValue();
    };
  };
  // The bindings dereference what As returns, so they rely on being called with the types they
  // read: a string first, and for TriggerEvent an int32 second.
  map.BindImpl("ActionMachine.EnableTrigger", none([](const Args& a) { EnableTrigger(*a[0].As<std::string>()); }));
  map.BindImpl("ActionMachine.DisableTrigger", none([](const Args& a) { DisableTrigger(*a[0].As<std::string>()); }));
  map.BindImpl("ActionMachine.Print", none([](const Args& a) { Print(*a[0].As<std::string>()); }));
  map.BindImpl("ActionMachine.PrintError", none([](const Args& a) { PrintError(*a[0].As<std::string>()); }));
  map.BindImpl("ActionMachine.TriggerEvent", none([](const Args& a) { TriggerEvent(a[0], *a[1].As<int32_t>()); }));
  map.BindImpl("ActionMachine.CurThreadID", [](const MachineValue&, const Args&) { return MachineValue(CurThreadID()); });
  map.BindImpl("ActionMachine.SetThreadName", none([](const Args& a) { SetThreadName(*a[0].As<std::string>()); }));
  map.BindImpl("ActionMachine.RemoveThread",
               [](const MachineValue&, const Args& a) { return MachineValue(RemoveThread(*a[0].As<std::string>())); });
}

}  // namespace ActionNode
