/*
 * Compares HP between the two devices of a frame-synced fight. TickFrame picks the check frames
 * and the role: the host stores notes, the other side sends reports. RecvHPSync compares a report
 * at once when notes for its frame exist, or holds it until _SaveHPRec reaches that frame. A
 * matched note is removed, so a second report for the same character and frame finds nothing to
 * compare with.
 */
#include "battle/BattleSyncHPCheck.h"

#include <cmath>
#include <string>

#include "BattleSync/BSType.pb.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "battle/BattleSyncMgr.h"
#include "battle/FrameSync.h"
#include "core/LogMgr.h"

namespace {
// A missing player or attribute object counts as 0 HP.
float HPOf(const PlayerMain* pl) { return pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetHP() : 0.0f; }
}  // namespace

int32_t BattleSyncHPCheck::Interval() { return FrameSync::FramesPer(SYNC_HP_INTERVAL); }

void BattleSyncHPCheck::TickFrame(int32_t f) {
  if (!btt || !btt->mSync || btt->mSync->nGSyncMode != SyncDef::SYNCM_SYNCFRAME) return;
  PlayerMain* me = btt->GetSelfPlayer();
  if (!me) return;
  if (f <= 0 || f % Interval() != 0) return;
  if (me->mSync && me->mSync->IsHost())
    _SaveHPRec(f);
  else
    _UploadHPRec(f);
}

void BattleSyncHPCheck::_SaveHPRec(int32_t f) {
  {
    // This reference is confined to its own block because _Expire and _Compare below can erase map
    // entries.
    std::vector<BattleSync::SyncHP>& notes = lstHPRec[f];
    for (PlayerMain* pl : btt->GetAllPlayers()) {
      if (!pl || !pl->gameObject()) continue;
      BattleSync::SyncHP& n = notes.emplace_back();
      n.set_pid(pl->GetID());
      n.set_hp(HPOf(pl));
      n.set_frame(f);
    }
  }
  // Set before the early reports are handled, so that from here on RecvHPSync no longer holds new
  // reports for this frame.
  nLastNoted = f;
  _Expire(f);
  // Reports that came first are compared now; matching the last note removes the frame's entry.
  if (auto it = lstEarly.find(f); it != lstEarly.end()) {
    // The reports are moved out and their entry erased first, so the loop does not depend on
    // lstEarly while _Compare runs.
    const std::vector<BattleSync::SyncHP> early = std::move(it->second);
    lstEarly.erase(it);
    for (const BattleSync::SyncHP& r : early) _Compare(r);
  }
  // Indexing the map created an entry even when no player had a game object; an empty one is
  // removed here.
  if (auto it = lstHPRec.find(f); it != lstHPRec.end() && it->second.empty()) lstHPRec.erase(it);
}

void BattleSyncHPCheck::_UploadHPRec(int32_t f) {
  PlayerMain* me = btt->GetSelfPlayer();
  if (!me || !btt->mSync) return;
  BattleSync::SyncHP r;
  r.set_pid(me->GetID());
  r.set_hp(HPOf(me));
  r.set_frame(f);
  btt->mSync->PushBS(BattleSync::FS_SYNCHP, r);
  // The second report carries the host's HP as this device sees it, with the same frame number, so
  // both characters are checked on the host.
  if (PlayerMain* host = btt->GetPlayerByID(btt->mSync->lHostID); host && host != me) {
    r.set_pid(host->GetID());
    r.set_hp(HPOf(host));
    btt->mSync->PushBS(BattleSync::FS_SYNCHP, r);
  }
}

void BattleSyncHPCheck::RecvHPSync(const BattleSync::SyncHP& shp) {
  // A NaN would pass the comparison as a match, since NaN > 1 is false, and use up the note.
  if (!std::isfinite(shp.hp()) || shp.frame() <= 0) return;
  if (lstHPRec.count(shp.frame())) {
    _Compare(shp);
    return;
  }
  // Early: the host has not reached that check yet. Far ahead or long past, nothing waits for it.
  const int32_t window = kKeepChecks * Interval();
  // With an interval of 40 frames and the last note at 80, the window is 200 and only frames 120,
  // 160, 200, 240 and 280 are held.
  if (shp.frame() <= nLastNoted || shp.frame() > nLastNoted + window || shp.frame() % Interval() != 0) return;
  std::vector<BattleSync::SyncHP>& held = lstEarly[shp.frame()];
  if (held.size() < kMaxPerFrame) held.push_back(shp);
}

bool BattleSyncHPCheck::_Compare(const BattleSync::SyncHP& shp) {
  auto it = lstHPRec.find(shp.frame());
  if (it == lstHPRec.end()) return false;
  std::vector<BattleSync::SyncHP>& notes = it->second;
  int found = -1;
  bool mismatch = false;
  for (size_t i = 0; i < notes.size(); ++i) {
    if (notes[i].pid() != shp.pid()) continue;
    found = static_cast<int>(i);
    // A difference of exactly 1 still matches: 100 against 99 passes, 100 against 98.5 does not.
    mismatch = mismatch || std::fabs(notes[i].hp() - shp.hp()) > 1;
  }
  if (found < 0) return false;
  if (mismatch)
    LogMgr::Log(LogMgr::LOG_FUNCTION, "HP check mismatch at sync frame " + std::to_string(shp.frame()) + " for " +
                                          std::to_string(shp.pid()) + ": " + std::to_string(notes[size_t(found)].hp()) +
                                          " here, " + std::to_string(shp.hp()) + " there");
  // The log above reads the note, so it has to come before this erase. Once the map entry is
  // erased too, notes and it are no longer valid.
  notes.erase(notes.begin() + found);
  if (notes.empty()) lstHPRec.erase(it);
  if (mismatch) {
    ++nMismatch;
    // The resync is asked for after the maps are up to date, and a mismatch is counted even
    // without an owner.
    if (mOwner) mOwner->InvokeResync();
  }
  return true;
}

void BattleSyncHPCheck::_Expire(int32_t f) {
  // With an interval of 40 and f at 400, oldest is 200: upper_bound removes the entries up to and
  // including 200, and 240 onwards stay.
  const int32_t oldest = f - kKeepChecks * Interval();
  lstHPRec.erase(lstHPRec.begin(), lstHPRec.upper_bound(oldest));
  lstEarly.erase(lstEarly.begin(), lstEarly.upper_bound(oldest));
}
