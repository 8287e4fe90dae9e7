#pragma once
// The remote event log: an event with its parameter, the channel, role, device, gate, time
// since start-up and package version, as one JSON object for an HTTP endpoint. The public
// entry (PostLog) posts nothing; the poster (_PostLog_Quellby) builds the object and posts
// it, and the answer is not read. Single instance; main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Singleton.h"

class RemoteLog : public Singleton<RemoteLog> {
 public:
  // The channel SDK's platform name at construction (AppConfig's channel source).
  RemoteLog();

  std::string sPlatformName;
  bool bEnableLog = true;

  void PostLog(std::string_view /*sEv*/, std::string_view /*sParam*/) {}
  // Posts {"ch", "role", "device", "svr", "tm", "ver", "ev", "evp"} in this order to
  // sPostUrl; nothing without an address or a poster.
  void _PostLog_Quellby(std::string_view sEv, std::string_view sParam);

  // The endpoint of the remote event log, a setting of the build; empty: none.
  static inline std::string sPostUrl;
  // What the log needs from above this layer, assigned by the process wiring: the main
  // role's id and the current gate's id (0 for none), and the HTTP POST of a body.
  static inline std::function<int64_t()> fnMainRoleId;
  static inline std::function<int32_t()> fnGateId;
  static inline std::function<void(const std::string& url, const std::string& body)> fnPost;
};
