#pragma once
// Delayed calls counted down by the per-frame loop: a ScheduleObj schedules a run with a
// delay and a text, and receives OnScheduleOK(text) once when the delay has elapsed.
// Runs fire in the order they were scheduled; a run scheduled from a callback is visited
// in the same pass. A callback that throws is logged and its run dropped; the other runs
// of the pass still fire. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"

class ScheduleObj {
 public:
  ScheduleObj() = default;
  // Pending runs of a destroyed receiver are dropped rather than called.
  virtual ~ScheduleObj();
  ScheduleObj(const ScheduleObj&) = delete;
  ScheduleObj& operator=(const ScheduleObj&) = delete;

  // A delay of 0 or less fires on the next pass.
  void Schedule(float delay, std::string param);
  virtual void OnScheduleOK(const std::string& /*param*/) {}
};

class Scheduler : public Singleton<Scheduler> {
 public:
  struct ScheduleRun {
    float fTimeRemain;
    ScheduleObj* obj;
    std::string param;
  };

  // One pass: counts every run down by `time` (the scaled frame time) and fires those
  // that reach 0 or less, then removes them.
  void DoUpdate(float time);

  const std::vector<ScheduleRun>& Runs() const { return lstRun; }

 private:
  friend class ScheduleObj;
  std::vector<ScheduleRun> lstRun;
};
