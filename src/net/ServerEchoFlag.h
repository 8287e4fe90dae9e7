#pragma once
// Echo barrier flags and the heartbeat age. A form sends its requests, then an echo with a
// code of its own, and waits until the answer clears the code's flag; the heartbeat is an
// echo with code 100 whose answer resets the age the reconnect watch reads. The answers of a
// code come in the order of its requests: an answer clears the flag only when no later echo
// of that code is still due, so the late answer of a wait that gave up does not end a newer
// wait. A new connection of the game link forgets what was due (a dropped link answers
// nothing). Process-wide, main thread only.
#include <cstdint>
#include <unordered_map>

#include "core/Singleton.h"

class ServerEchoFlag : public Singleton<ServerEchoFlag> {
 public:
  static constexpr int32_t ITEM_STR = 1;
  static constexpr int32_t SKILL_CHAIN_ARRANGE = 2;
  static constexpr int32_t SKILL_STR = 3;
  static constexpr int32_t HEART_BEAT = 100;

  bool GetFlag(int32_t f, bool bDefault) const;
  // Code 100 also resets the heartbeat age, whatever the flag.
  void SetFlag(int32_t f, bool bflag);
  void RequestEcho(int32_t f);
  // An echo answer of the code, from the game link.
  void EchoAnswered(int32_t f);
  void ForgetDueEchoes() { mapDue.clear(); }
  void SendHeartBeat();
  float GetLastHearbeatEllapse() const { return fHeartBeatEllaps; }
  void ResetLastHeatbeatEllapse() { fHeartBeatEllaps = 0; }
  void DoUpdateHeartBeat(float time) { fHeartBeatEllaps += time; }

  std::unordered_map<int32_t, bool> mapFlag;
  std::unordered_map<int32_t, int32_t> mapDue;  // echoes asked for and not answered, by code
  float fHeartBeatEllaps = 0;

 private:
  static void _SendEcho(int32_t code);
};
