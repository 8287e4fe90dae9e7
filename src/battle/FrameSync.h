#pragma once
// The lockstep fight's frame clock: it follows the battle server's frame, schedules the start,
// files each received input and refill under the sync frame it arrived in and applies them
// when the local simulation reaches that frame, pings and keeps the latency samples, and
// drives the host's HP check. Owned by the duel; main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "BattleSync/Refill.pb.h"
#include "Msg/BS.pb.h"

class Battle;
class BattleSyncHPCheck;
class PlayerMain;

// Round-trip samples in seconds; the summary covers the last ten.
class FrameSyncLaterncySt {
 public:
  static constexpr size_t kWindow = 10;
  void Add(float v) { lstLaterncy.push_back(v); }
  float Average() const;
  float Min() const;
  float Max() const;
  // "[av=..,-+=..,..]" in whole milliseconds.
  std::string GetOutput() const;

  std::vector<float> lstLaterncy;
};

class FrameSync {
 public:
  struct EventAndFrame {
    int32_t frame = 0;
    Msg::BS::Event ev;
  };
  static constexpr float SYNCFRAME_WAIT_SEC = 3;

  explicit FrameSync(Battle* btt_);
  ~FrameSync();
  FrameSync(const FrameSync&) = delete;
  FrameSync& operator=(const FrameSync&) = delete;

  void RecvFrame(int32_t nFrameRecv) {
    nServerFrame = nFrameRecv;
    dLastRecvTime = RealTimeSinceStartup();
  }
  // One received event of the role `peer`; events of a sender that may not send them are dropped.
  void ProcPacket(const Msg::BS::Event& ev, int64_t peer);
  void ScheduleStart(const BattleSync::FSStart& fst);
  int32_t GameMaxSyncFrame() const { return nServerFrame - nGameStartServerFrame; }
  void ProcQueuedEventInFrame();
  void TickClientSyncFrame();
  // The host's snapshot as a refill of the current sync frame, queued for everyone.
  void InvokeResync();
  // The start the host announces: SYNCFRAME_WAIT_SEC ahead of the latest server frame.
  BattleSync::FSStart MakeStart() const;

  // The two ways a host's snapshot is applied: lightly at the start (positions, facing, HP and
  // MP) and in full (acts, timelines, unit states and skill chains as well). Records naming
  // characters this fight lacks are skipped.
  static void RefillBattlePlayers(Battle* btt, const BattleSync::BState& bst);
  static void ProcBattleRefill(Battle* btt, const BattleSync::BState& bst);
  static void ProcPlayerRefill(Battle* btt, PlayerMain* pl, const BattleSync::BState::Player& plsrc);

  // Settings read once the client settings are loaded (validated there).
  static float SecPerFSPack();
  static int32_t LogicFramePerFSPack();
  // Sync frames per `sec` seconds, at least 1.
  static int32_t FramesPer(float sec);
  // The real time since start the pings carry, from the engine's clock.
  static double RealTimeSinceStartup();

  Battle* btt = nullptr;
  FrameSyncLaterncySt mLatercySt;
  int32_t nServerFrame = 0;
  int32_t nGameStartServerFrame = 0;
  int32_t nClientSyncFrame = 0;
  int32_t nClientLogicFrame = 0;
  float fPingInterval = 2;
  std::deque<EventAndFrame> qEv;
  std::unique_ptr<BattleSyncHPCheck> mHPChecker;
  int32_t nDropped = 0;  // events refused, for the log and the tests
  double dLastRecvTime = -1;  // real time of the latest envelope; -1 before the first

 private:
  void _ApplyQueued(const Msg::BS::Event& ev);
  int64_t _Host() const;
};
