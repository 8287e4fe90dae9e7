#pragma once
// The lockstep fight's drift check: every two seconds of sync frames the host notes each
// player character's HP and the other device reports its own; a difference above 1 HP makes
// the host send its whole state as a refill. Notes and early reports are kept by sync frame
// and expire, so a report may arrive before the host's note. Owned by FrameSync; main thread.
#include <cstdint>
#include <map>
#include <vector>

#include "BattleSync/SyncHP.pb.h"

class Battle;
class FrameSync;

class BattleSyncHPCheck {
 public:
  static constexpr float SYNC_HP_INTERVAL = 2;
  // Checks older than this many intervals behind the host are forgotten.
  static constexpr int32_t kKeepChecks = 5;
  // Reports held per sync frame; a sender that floods is cut off there.
  static constexpr size_t kMaxPerFrame = 8;

  BattleSyncHPCheck(FrameSync* owner, Battle* btt_) : btt(btt_), mOwner(owner) {}

  void TickFrame(int32_t f);
  void RecvHPSync(const BattleSync::SyncHP& shp);
  void _SaveHPRec(int32_t f);
  void _UploadHPRec(int32_t f);
  // Sync frames between two checks.
  static int32_t Interval();

  Battle* btt = nullptr;
  FrameSync* mOwner = nullptr;
  // The host's notes not yet matched, by sync frame.
  std::map<int32_t, std::vector<BattleSync::SyncHP>> lstHPRec;
  // Reports that came before the host's note of their frame.
  std::map<int32_t, std::vector<BattleSync::SyncHP>> lstEarly;
  int32_t nMismatch = 0;

 private:
  // Compares a report with the notes; false when no note of its frame and role exists.
  bool _Compare(const BattleSync::SyncHP& shp);
  void _Expire(int32_t f);
  int32_t nLastNoted = 0;
};
