#include "actor/skill/PlayerTargetMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "actor/npc/NPC.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/RandomCached.h"
#include "platform/engine/GameObject.h"

namespace {

bool Valid(PlayerMain* p) { return p && p->IsValidTarget(); }

// Whether the character is an NPC whose role row has that type.
bool IsNPCOfType(const PlayerMain* p, const std::string& sType) {
  if (const auto* npc = dynamic_cast<const NPC*>(p->mOwner)) return npc->mNpcRoleConf.type() == sType;
  if (const auto* hidden = dynamic_cast<const NPCHidden*>(p->mOwner)) return hidden->mNpcRoleConf.type() == sType;
  return false;
}

void BattlePlayers(std::vector<PlayerMain*>& out) {
  if (PlayerTargetMgr::fnBattlePlayers) {
    PlayerTargetMgr::fnBattlePlayers(out);
    return;
  }
  out.clear();
  if (PlayerManager* pm = PlayerManager::Cur())
    for (int i = 0; i < pm->GetPlayerCount(); ++i)
      if (Player* pl = pm->GetPlayerByIndex(i)) out.push_back(pl->PlayerComponent());
}

// The scan's lists keep their room from one scan to the next (AIs scan every frame); a scan
// nested in another takes fresh lists. Emptied on leaving: no pointer outlives its scan.
struct ScanLists {
  std::vector<PlayerMain*> players, inRange;
  std::vector<float> dist;
};
class ScanRoom {
 public:
  ScanRoom() : lists(std::move(Shared())) {}
  ~ScanRoom() {
    lists.players.clear();
    lists.inRange.clear();
    lists.dist.clear();
    Shared() = std::move(lists);
  }
  ScanRoom(const ScanRoom&) = delete;
  ScanRoom& operator=(const ScanRoom&) = delete;
  ScanLists lists;

 private:
  static ScanLists& Shared() {
    static ScanLists s;
    return s;
  }
};

int32_t NextRandomIndex(int32_t count) {
  RandomCached* r = RandomCached::InstInMode();
  return r ? r->RangeI(0, count) : 0;
}

}  // namespace

uint32_t PlayerTargetSelectParam::TargetTeamToBitMask(int team, bool bInverse) {
  const uint32_t bit = (team >= 0 && team < 32) ? (1u << team) : 0u;
  return bInverse ? ~bit : bit;
}

bool PlayerTargetSelectParam::CheckTeam(int team) const {
  return team >= 0 && team < 32 && (nTeamBitMask & (1u << team)) != 0;
}

void PlayerTargetMgr::ScanTarget(const PlayerTargetSelectParam& param) {
  if (!m_Player || !m_Player->mOwner || !PlayerMain::fnIsBattleCurrent || !PlayerMain::fnIsBattleCurrent()) return;
  mTSPCache = param;
  if (!m_Player->IsValidTarget()) return;
  try {
    const engine::Vector3 own = m_Player->GetPos();
    const float fwdSign = m_Player->GetFace() == ePlayerFaceDir::left ? -1.0f : 1.0f;
    ScanRoom room;
    std::vector<PlayerMain*>& inRange = room.lists.inRange;
    std::vector<float>& dist = room.lists.dist;
    BattlePlayers(room.lists.players);
    // Only a sort looks past the first ones in range: a monster's scan that finds the hero, who
    // comes before every monster, reads no other character.
    const size_t nNeeded = param.nMaxNum >= 2                      ? static_cast<size_t>(param.nMaxNum)
                           : param.eSort == eTargetSort::eDefault ? 1
                                                                   : SIZE_MAX;
    for (PlayerMain* c : room.lists.players) {
      // The team first: most of a monster's scan passes over its own side, and the team is
      // one read where the validity check reads the character's object, owner and HP.
      if (!c || !c->mOwner || !param.CheckTeam(c->mOwner->nTeam) || !c->IsValidTarget()) continue;
      if (!param.sNPCType.empty() && !IsNPCOfType(c, param.sNPCType)) continue;
      const engine::Vector3 p = c->GetPos();
      const float fwd = (p.x - own.x) * fwdSign, depth = p.z - own.z;
      const TargetRect& r = param.rcRange;
      if (!(r.yMin() < fwd && fwd < r.yMax() && r.xMin() < depth && depth < r.xMax())) continue;
      inRange.push_back(c);
      dist.push_back(std::max(std::fabs(p.x - own.x), std::fabs(depth)));
      if (inRange.size() >= nNeeded) break;
    }
    if (param.nMaxNum >= 2) {
      const size_t n = std::min(inRange.size(), static_cast<size_t>(param.nMaxNum));
      m_listTarget.assign(inRange.begin(), inRange.begin() + static_cast<std::ptrdiff_t>(n));
      return;
    }
    if (inRange.empty()) {
      m_listTarget.clear();
      return;
    }
    PlayerMain* chosen = nullptr;
    if (param.eSort == eTargetSort::eRandom) {
      chosen = inRange[static_cast<size_t>(NextRandomIndex(static_cast<int32_t>(inRange.size())))];
    } else if (param.eSort == eTargetSort::eNearest) {
      float best = 999;
      for (size_t i = 0; i < inRange.size(); ++i)
        if (dist[i] < best) {
          best = dist[i];
          chosen = inRange[i];
        }
      if (!chosen) return;
    } else {
      chosen = inRange.front();
    }
    m_listTarget.assign(1, chosen);
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
  }
}

void PlayerTargetMgr::ScanTarget(float x, float z, float ex, float ez, const std::string& sMode) {
  PlayerTargetSelectParam p;
  p.nTeamBitMask =
      PlayerTargetSelectParam::TargetTeamToBitMask(m_Player && m_Player->mOwner ? m_Player->mOwner->nTeam : 0, true);
  p.rcRange = TargetRect{x - ex, z - ez, 2 * ex, 2 * ez};
  p.nMaxNum = 1;
  p.sNPCType = sTargetTypeFilter;
  p.eSort = sMode == "nearest"  ? eTargetSort::eNearest
            : sMode == "random" ? eTargetSort::eRandom
                                : eTargetSort::eDefault;
  ScanTarget(p);
}

void PlayerTargetMgr::ScanMultipleTarget(float x, float z, float ex, float ez, int count) {
  PlayerTargetSelectParam p;
  p.nTeamBitMask =
      PlayerTargetSelectParam::TargetTeamToBitMask(m_Player && m_Player->mOwner ? m_Player->mOwner->nTeam : 0, true);
  p.rcRange = TargetRect{x - ex, z - ez, 2 * ex, 2 * ez};
  p.nMaxNum = count;
  ScanTarget(p);
}

void PlayerTargetMgr::SetTargetTypeFilter(const std::string& f) {
  sTargetTypeFilter = f;
  if (mTSPCache) {
    PlayerTargetSelectParam p = *mTSPCache;
    p.sNPCType = f;
    ScanTarget(p);
  }
}

void PlayerTargetMgr::SetTarget(PlayerMain* pl) {
  m_listTarget.clear();
  if (Valid(pl)) m_listTarget.emplace_back(pl);
}

void PlayerTargetMgr::SetTarget(const std::vector<PlayerMain*>& arPl) {
  m_listTarget.clear();
  for (PlayerMain* p : arPl)
    if (Valid(p)) m_listTarget.emplace_back(p);
}

void PlayerTargetMgr::RemoveTarget(PlayerMain* pl) {
  std::erase_if(m_listTarget, [&](const engine::Handle<PlayerMain>& h) { return h.Get() == pl; });
}

uint64_t PlayerTargetMgr::_TargetChanges() {
  // Both counts only grow: their sum moves whenever either does.
  return engine::GameObject::HierarchyChanges() + PlayerAttr::sTargetStateChanges;
}

PlayerTargetMgr::SharedCheck PlayerTargetMgr::sShared;

PlayerTargetMgr::SharedChecks::~SharedChecks() {
  if (--sSharedDepth == 0) sShared = {};
}

bool PlayerTargetMgr::_Check(const PlayerMain* p) {
  if (sSharedDepth == 0) return p->IsValidTarget();
  const int id = p->GetInstanceID();
  if (sShared.id == id && sShared.at == _TargetChanges()) return sShared.valid;
  const bool valid = p->IsValidTarget();
  sShared = {id, _TargetChanges(), valid};
  return valid;
}

PlayerMain* PlayerTargetMgr::GetTargetByIndex(int nIndex) const {
  if (nIndex < 0 || nIndex >= TargetCount()) return nullptr;
  PlayerMain* p = m_listTarget[static_cast<size_t>(nIndex)].Get();
  if (!p) return nullptr;
  if (nIndex == 0 && mCheckedFirstID != 0 && p->GetInstanceID() == mCheckedFirstID && mCheckedAt == _TargetChanges())
    return p;
  return _Check(p) ? p : nullptr;
}

PlayerMain* PlayerTargetMgr::GetTargetByIndex_Wrap(int nIndex) const {
  if (nIndex < 0 || m_listTarget.empty()) return nullptr;
  return GetTargetByIndex(nIndex % TargetCount());
}

PlayerMain* PlayerTargetMgr::GetRandomTarget() const {
  if (!PlayerMain::fnIsBattleCurrent || !PlayerMain::fnIsBattleCurrent() || m_listTarget.empty()) return nullptr;
  return GetTargetByIndex_Wrap(NextRandomIndex(TargetCount()));
}

void PlayerTargetMgr::PopFirstTarget() {
  if (!m_listTarget.empty()) m_listTarget.erase(m_listTarget.begin());
}

void PlayerTargetMgr::WrapTarget() {
  if (m_listTarget.size() > 2) std::rotate(m_listTarget.begin(), m_listTarget.begin() + 1, m_listTarget.end());
}

void PlayerTargetMgr::SetLastHitPlayer(PlayerMain* pl) {
  if (Valid(pl)) {
    m_LastHitPlayer = pl;
    m_fLastHitPlayerEllaps = 0;
  } else {
    m_LastHitPlayer.Reset();
  }
}

PlayerMain* PlayerTargetMgr::GetLastHitPlayer() const { return m_LastHitPlayer.Get(); }

PlayerMain* PlayerTargetMgr::GetLastAttacker() const { return m_LastAttacker.Get(); }

PlayerBody* PlayerTargetMgr::GetTargetBody() const { return GetTarget(); }

PlayerBody* PlayerTargetMgr::GetLastHitBody() const { return GetLastHitPlayer(); }

void PlayerTargetMgr::SetLastAttacker(PlayerMain* pl) {
  if (Valid(pl))
    m_LastAttacker = pl;
  else
    m_LastAttacker.Reset();
}

void PlayerTargetMgr::ValidateTarget(float time) {
  // The last one hit is mostly the target itself: its answer, taken a moment ago with nothing
  // run in between, is not asked again.
  const PlayerMain* keptValid = nullptr;
  for (size_t i = m_listTarget.size(); i-- > 0;) {
    PlayerMain* p = m_listTarget[i].Get();
    if (!p) continue;
    if (_Check(p)) keptValid = p;
    else m_listTarget.erase(m_listTarget.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Every entry left that is not gone was found valid just now.
  mCheckedFirstID = 0;
  if (PlayerMain* first = m_listTarget.empty() ? nullptr : m_listTarget.front().Get()) {
    mCheckedFirstID = first->GetInstanceID();
    mCheckedAt = _TargetChanges();
  }
  if (PlayerMain* last = m_LastHitPlayer.Get()) {
    if (last == keptValid || _Check(last)) {
      m_fLastHitPlayerEllaps += time;
      return;
    }
  }
  m_LastHitPlayer.Reset();
  m_fLastHitPlayerEllaps = 0;
}
