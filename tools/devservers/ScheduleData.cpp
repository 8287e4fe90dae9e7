/*
 * Builds the timer rows from a fixed list and returns them serialised.
 */
#include "ScheduleData.h"

#include "Cfg/SysTimer.pb.h"

namespace devservers {

std::string ScheduleTable(const Options& o, int32_t type) {
  // The empty string stands both for another table type and for the option being off.
  if (!o.bTownEntry || type != 600) return {};
  struct Timer {
    int32_t idx, wday, hour, min, life;
  };
  // The days are written out one row each, so an activity on three days takes three rows with
  // their own idx. The hero hall's life of 24 * 60 = 1440 is in minutes and covers a whole day
  // from 0:00.
  static const Timer kTimers[] = {
      {130105, -1, 20, 0, 0},                                                    // world boss
      {130106, 2, 20, 30, 0},  {130107, 4, 20, 30, 0}, {130108, 7, 20, 30, 0},   // domination
      {130110, 1, 21, 0, 0},   {130111, 3, 21, 0, 0},  {130112, 5, 21, 0, 0},    // break-through
      {130113, -1, 12, 0, 120},                                                  // rush challenge
      {130125, -1, 23, 50, 0},                                                   // guild war
      {500003, -1, 0, 0, 24 * 60},                                               // hero hall
  };
  Config::SysTimer t;
  for (const Timer& k : kTimers) {
    auto* r = t.add_item();
    r->set_idx(k.idx);
    r->set_wday(k.wday);
    r->set_hour(k.hour);
    r->set_min(k.min);
    r->set_life(k.life);
  }
  return t.SerializeAsString();
}

}  // namespace devservers
