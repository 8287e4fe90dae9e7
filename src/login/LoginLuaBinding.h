#pragma once
// What Lua sees of the channel SDK bridge: PlatformInterface with every operation and the
// fields bInited and mPlat, and the SDK component behind it. Publish describes them once per
// process and sets PlatformInterface's static table as a global of the host's environment.
// Main thread.
class LoginLuaBinding {
 public:
  static void Publish();
};
