#pragma once
// Echo barrier flags and the heartbeat age. Stand-in until the echo messages land: the
// heartbeat is counted, not sent. Main thread only.
#include "core/Singleton.h"

class ServerEchoFlag : public Singleton<ServerEchoFlag> {
 public:
  static constexpr int HEART_BEAT = 100;

  void SendHeartBeat() { ++nHeartBeatSent; }
  float GetLastHearbeatEllapse() const { return fHeartBeatEllaps; }
  void ResetLastHeatbeatEllapse() { fHeartBeatEllaps = 0; }
  void DoUpdateHeartBeat(float time) { fHeartBeatEllaps += time; }

  float fHeartBeatEllaps = 0;
  int nHeartBeatSent = 0;  // stand-in record
};
