#include "core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "core/LogMgr.h"

ScheduleObj::~ScheduleObj() {
  for (auto& r : Scheduler::Instance().lstRun)
    if (r.obj == this) r.obj = nullptr;
}

void ScheduleObj::Schedule(float delay, std::string param) {
  Scheduler::Instance().lstRun.push_back({delay, this, std::move(param)});
}

void Scheduler::DoUpdate(float time) {
  // By index with the size read afresh: callbacks may append runs, which this pass visits.
  for (size_t i = 0; i < lstRun.size(); ++i) {
    lstRun[i].fTimeRemain -= time;
    if (lstRun[i].fTimeRemain > 0) continue;
    ScheduleObj* obj = lstRun[i].obj;
    if (!obj) continue;
    std::string param = lstRun[i].param;  // the list may grow (and move) during the call
    try {
      obj->OnScheduleOK(param);
    } catch (const std::exception& e) {
      LogMgr::LogException(e);
    } catch (...) {
      LogMgr::LogException(std::current_exception());
    }
  }
  std::erase_if(lstRun, [](const ScheduleRun& r) { return r.fTimeRemain <= 0 || !r.obj; });
}
