#pragma once
// The game-server responses that feed this area: configuration deliveries and the
// catalogue ("Msg.GetConfig.Res"), server variables ("Msg.GetVariables.Res") and event
// results ("Msg.SetEvent.Res"), each taken parsed from the client's response router, which
// registers the names. The response error path, the wait overlay and the login view's
// catalogue receiver belong to higher layers and are plugged in here.
// Main thread only; every handler runs inside the network poll.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Msg/GetConfig.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/SetEvent.pb.h"

class DataMsgHandler {
 public:
  static void _GetConfig(const Msg::GetConfig::Res& res);
  static void _GetVariables(const Msg::GetVariables::Res& res);
  static void _HandleSetEvent(const Msg::SetEvent::Res& res);

  // The response error path: context text and non-zero code.
  static inline std::function<void(const std::string&, int32_t)> OnRecvErrorCode;
  static inline std::function<void()> HideWaitBlock;
  // The current login view's catalogue receiver; empty: a catalogue is dropped.
  static inline std::function<void(std::shared_ptr<const Msg::GetConfig::Res>)> OnRecvManifest;
};
