#pragma once
// The error report on the game link: LogMgr hands each distinct error text once per process
// to this sender, which sends it as "Msg.LogEvent.Req" (event 201) while a role is logged in.
// Install once at start-up with the lookup of the logged-in main role (0 for none).
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Msg/LogEvent.pb.h"

class NetworkManager;

class LogEventSender {
 public:
  static constexpr int32_t EVENT_CLIENT_ERROR_ROLESYNC = 201;

  static void Install(std::function<NetworkManager*()> link, std::function<int64_t()> mainRoleId);
  static Msg::LogEvent::Req Build(const std::string& text, int64_t roleId, int32_t stamp);
};
