#pragma once
// A character's targets: the ordered list that its acts aim at, filled by scans of the
// current battle's characters in a rectangle before it, plus the character it hit last and
// its last attacker. Targets are held by handle: one whose component is gone reads as none.
// A failing scan is logged and keeps the targets. Owned by its PlayerMain; main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

class PlayerBody;
class PlayerMain;

enum class eTargetSort : int { eDefault = 0, eNearest = 1, eRandom = 2 };

struct TargetRect {
  float x = -9999, y = -9999, width = 19999, height = 19999;
  float xMin() const { return x; }
  float xMax() const { return x + width; }
  float yMin() const { return y; }
  float yMax() const { return y + height; }
};

struct PlayerTargetSelectParam {
  uint32_t nTeamBitMask = 0xFFFFFFFFu;
  // x axis: depth offset; y axis: forward offset (by facing).
  TargetRect rcRange;
  eTargetSort eSort = eTargetSort::eDefault;
  int nMaxNum = 1;
  std::string sNPCType;

  static uint32_t TargetTeamToBitMask(int team, bool bInverse);
  static uint32_t InverseTeamBitMask(uint32_t nBTM) { return ~nBTM; }
  bool CheckTeam(int team) const;
};

class PlayerTargetMgr {
 public:
  explicit PlayerTargetMgr(PlayerMain* owner) : m_Player(owner) {}

  void ScanTarget(const PlayerTargetSelectParam& param);
  void ScanTarget(float x, float z, float ex, float ez, const std::string& sMode);
  void ScanMultipleTarget(float x, float z, float ex, float ez, int count);
  void SetTargetTypeFilter(const std::string& f);
  void SetTarget(PlayerMain* pl);
  void SetTarget(const std::vector<PlayerMain*>& arPl);
  void ClearTarget() { m_listTarget.clear(); }
  void RemoveTarget(PlayerMain* pl);
  int TargetCount() const { return static_cast<int>(m_listTarget.size()); }
  bool TargetExist() const { return !m_listTarget.empty(); }
  PlayerMain* GetTargetByIndex(int nIndex) const;
  PlayerMain* GetTargetByIndex_Wrap(int nIndex) const;
  PlayerMain* GetDefaultTarget() const { return GetTargetByIndex(0); }
  PlayerMain* GetTarget() const { return GetTargetByIndex(0); }
  PlayerMain* GetRandomTarget() const;
  void PopFirstTarget();
  void WrapTarget();
  void SetLastHitPlayer(PlayerMain* pl);
  PlayerMain* GetLastHitPlayer() const;
  float GetLastHitPlayerEllaps() const { return m_fLastHitPlayerEllaps; }
  void SetLastAttacker(PlayerMain* pl);
  PlayerMain* GetLastAttacker() const;
  // The first target and the last one hit as bodies, for parts that see characters as bodies.
  PlayerBody* GetTargetBody() const;
  PlayerBody* GetLastHitBody() const;
  void ValidateTarget(float time);
  // Ends the character's frame step: the first target's check taken by ValidateTarget is not
  // reused after it.
  void EndFrameStep() { mCheckedFirstID = 0; }

  // Open around a battle's walk over its characters' steps, where characters change only
  // through the game's counted paths (HP, unit-state fold, main-logic exit, active flags,
  // lifetimes): meanwhile the last target check taken serves the next validations of the same
  // target while neither change count moved, since monsters mostly all check the same hero.
  // Outside every walk each validation checks anew. Nests; main thread only.
  class SharedChecks {
   public:
    SharedChecks() { ++sSharedDepth; }
    ~SharedChecks();
    SharedChecks(const SharedChecks&) = delete;
    SharedChecks& operator=(const SharedChecks&) = delete;
  };

  PlayerMain* m_Player;
  engine::Handle<PlayerMain> m_LastHitPlayer;
  float m_fLastHitPlayerEllaps = 0;
  engine::Handle<PlayerMain> m_LastAttacker;

 private:
  // The first target (by instance id, 0 for none) as ValidateTarget found it valid, with the
  // change counts then; asked for again in the same frame step while the target is the same
  // and no count moved, the check is not taken again (an AI asks for its target several times a
  // frame).
  int mCheckedFirstID = 0;
  uint64_t mCheckedAt = 0;
  static uint64_t _TargetChanges();
  // The check of p, a character read through a live handle, shared inside a walk.
  static bool _Check(const PlayerMain* p);
  struct SharedCheck {
    int id = 0;  // instance ids are never reused; 0 for none
    uint64_t at = 0;
    bool valid = false;
  };
  static inline int sSharedDepth = 0;
  static SharedCheck sShared;

  // Room for the few targets a list mostly holds, inside the manager: every frame's target
  // check reads the list, and a block of its own was one more cache miss per character. A
  // longer list takes its blocks from the heap.
  static constexpr size_t kTargetRoom = 4;
  alignas(engine::Handle<PlayerMain>) std::array<std::byte, kTargetRoom * sizeof(engine::Handle<PlayerMain>)> mTargetRoom{};
  std::pmr::monotonic_buffer_resource mTargetPool{mTargetRoom.data(), mTargetRoom.size()};

 public:
  std::pmr::vector<engine::Handle<PlayerMain>> m_listTarget{&mTargetPool};
  std::string sTargetTypeFilter;
  std::optional<PlayerTargetSelectParam> mTSPCache;

  // Fills `out` (emptied first) with the current battle's characters in its order; unassigned:
  // the player roster's. A list kept by the caller keeps its room from scan to scan.
  static inline std::function<void(std::vector<PlayerMain*>& out)> fnBattlePlayers;
};
