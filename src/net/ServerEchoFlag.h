#pragma once
// Echo barrier flags and the heartbeat age. Stand-in until the echo barrier lands: the
// heartbeat and its age only. Main thread only.
#include "core/Singleton.h"

class ServerEchoFlag : public Singleton<ServerEchoFlag> {
 public:
  static constexpr int HEART_BEAT = 100;

  // Sends "Msg.Echo.Req" with code 100 on the game link when it exists.
  void SendHeartBeat();
  float GetLastHearbeatEllapse() const { return fHeartBeatEllaps; }
  void ResetLastHeatbeatEllapse() { fHeartBeatEllaps = 0; }
  void DoUpdateHeartBeat(float time) { fHeartBeatEllaps += time; }

  float fHeartBeatEllaps = 0;
};
