#pragma once
// The entry point for device notifications at a given time. This client schedules none: each
// call writes a log line on the system channel. Called from Lua; process-wide; main thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Singleton.h"

class SystemNotificationMgr : public Singleton<SystemNotificationMgr> {
 public:
  std::string sTitle;

  SystemNotificationMgr();
  void ClearAll();
  // dtTime: local time in seconds since the epoch, written as "MM/dd/yyyy HH:mm:ss".
  void AddNotif(int64_t dtTime, std::string_view title, std::string_view content);
};
