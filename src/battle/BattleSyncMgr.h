#pragma once
// The fight's battle-sync sender and receiver. Stand-ins until battle synchronisation lands:
// no host is ever known, so this client is neither sync-active nor sync-passive, events are
// queued and dropped at the frame's end, and the receiver takes nothing. Owned by the
// Battle; main thread only.
#include <cstdint>
#include <string>
#include <vector>

class Battle;

class BattleSyncMgr {
 public:
  explicit BattleSyncMgr(Battle* owner) : mOwner(owner) {}

  bool IsSyncActive() const { return false; }
  bool IsSyncPassive() const { return false; }
  // Whether a sync host is set (the sender is in use).
  bool IsInUse() const { return false; }
  void BeginFrame(float /*fTime*/) {}
  // Sends the frame's queued events in a multiplayer fight; the stand-in drops them.
  void EndFrame() { lstQueued.clear(); }
  // One queued battle event, by its packet type.
  void Push(int32_t bstype) { lstQueued.push_back(bstype); }

  Battle* mOwner = nullptr;
  std::vector<int32_t> lstQueued;
};

class BattleSyncRecv {
 public:
  explicit BattleSyncRecv(Battle* owner) : mOwner(owner) {}
  void Release() {}

  Battle* mOwner = nullptr;
};
