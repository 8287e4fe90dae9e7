#pragma once
// The bridge to the channel's account and payment SDK, carried by the engine object
// "Platform". For now it makes that object and keeps the initialised flag and platform name.
#include <string>

#include "platform/engine/Component.h"

class PlatformInterface : public engine::Component {
 public:
  // False until the SDK reports its initialisation.
  static inline bool bInited = false;
  static inline std::string sPlatformName;

  static std::string PlatformName() { return sPlatformName; }
  // Makes the object "Platform" (when missing), kept across scene loads, with this component.
  static void InitPlatformObject();
};
