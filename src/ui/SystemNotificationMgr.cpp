/*
 * Logs notification requests, with the time written out as text.
 */
#include "ui/SystemNotificationMgr.h"

#include <ctime>

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"

SystemNotificationMgr::SystemNotificationMgr() : sTitle(GameLang::GetText(404)) {}

void SystemNotificationMgr::ClearAll() { LogMgr::Log(LogMgr::LOG_SYSTEM, "ClearAll Local Notif"); }

void SystemNotificationMgr::AddNotif(int64_t dtTime, std::string_view title, std::string_view content) {
  std::time_t t = static_cast<std::time_t>(dtTime);
  std::tm tm{};
  // dtTime is already local time, so it is split as if it were UTC; localtime_r would add the zone
  // offset again. 0 gives "01/01/1970 00:00:00".
  gmtime_r(&t, &tm);
  char when[32];
  std::strftime(when, sizeof when, "%m/%d/%Y %H:%M:%S", &tm);
  LogMgr::Log(LogMgr::LOG_SYSTEM, TextFormat::Format("Add Local Notif {0}:{1}:{2}", std::string(title),
                                                     std::string(content), std::string(when)));
}
