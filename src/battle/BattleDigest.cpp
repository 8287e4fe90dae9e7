/*
 * Reduces a running fight to 64-bit hashes and short texts that devices can compare. ComputeFields
 * walks the characters and then the scene objects, feeding one running hash per field, and Combine
 * folds the finished fields into one value. ComputeOutcome and EndHPText gather less and sort it
 * first, so roster order does not show in their results. The order and number of Add calls are
 * part of a hash: adding, dropping or moving one changes the digest for the same fight.
 */
#include "battle/BattleDigest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/npc/NPC.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerSkillChain.h"
#include "battle/Battle.h"
#include "battle/SceneObj.h"
#include "platform/engine/GameObject.h"
#include "scene/GameScene.h"
#include "combat/Ustate.h"
#include "combat/UstateMgr.h"

namespace {

// FNV-1a over the little-endian bytes of each value: stable across builds and processes.
class Fnv64 {
 public:
  // Takes the bytes by shifting the value, not by reading memory, so the machine's byte order does
  // not matter. The xor has to stay before the multiply, as FNV-1a defines it.
  void Add(int64_t v) {
    auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
      h ^= (u >> (8 * i)) & 0xFF;
      h *= 0x100000001B3ull;
    }
  }
  // Rounded to 1/scale; NaN and infinities hash as fixed markers instead of undefined casts.
  void AddScaled(float v, float scale) {
    // Plus infinity, minus infinity and NaN get three different markers, so they also differ from
    // each other.
    if (!std::isfinite(v)) return Add(std::isnan(v) ? INT64_MIN : (v > 0 ? INT64_MAX : INT64_MIN + 1));
    // With scale 1000, 1.2346 becomes 1234.6 and hashes as 1235. Tiny differences mostly vanish,
    // but two values on either side of a rounding step still hash differently.
    double d = std::rint(static_cast<double>(v) * scale);
    // The bounds lie just inside the int64_t range of about 9.22e18; casting a larger double would
    // be undefined.
    if (d >= 9.2e18) d = 9.2e18;
    if (d <= -9.2e18) d = -9.2e18;
    Add(static_cast<int64_t>(d));
  }
  uint64_t h = 0xCBF29CE484222325ull;
};

// The order must follow the Field enum, because FieldName and FieldsText index this table by field
// number.
constexpr std::string_view kFieldNames[BattleDigest::kFieldCount] = {
    "rand", "pos", "face", "hp", "mp", "hpzero", "act", "ustates", "cd", "props"};

}  // namespace

BattleDigest::Fields BattleDigest::ComputeFields(const Battle& btt) {
  std::array<Fnv64, kFieldCount> f;
  int32_t seed = 0, ri = 0;
  btt.mRandCache.GetInternalState(seed, ri);
  f[rand].Add(seed);
  f[rand].Add(ri);
  btt.ForEachCharacter([&](Player* p) {
    if (!p) return;
    const auto* npc = dynamic_cast<const NPC*>(p);
    // Serial 0 stands both for a character that is no NPC and for an NPC without a scene row.
    const int64_t serial = npc && npc->mSceneNPCConf ? npc->mSceneNPCConf->serial() : 0;
    PlayerMain* pm = p->PlayerComponent();
    // Who is where in the roster is part of every field.
    for (size_t i = pos; i < kFieldCount; ++i) {
      // The loop starts at pos, so rand stays free of the roster while props takes it too: a
      // missing character changes each field but rand.
      f[i].Add(p->i64ID());
      f[i].Add(serial);
      // A character without its PlayerMain leaves this mark and returns before the -2 below.
      if (!pm) f[i].Add(-1);
    }
    if (!pm) return;
    const engine::Vector3 at = pm->GetPos();
    f[pos].AddScaled(at.x, 1000);
    f[pos].AddScaled(at.y, 1000);
    f[pos].AddScaled(at.z, 1000);
    f[face].Add(pm->GetFace());
    f[hp].AddScaled(pm->mPlayerAttr ? pm->mPlayerAttr->GetHP() : 0.0f, 1);
    f[mp].AddScaled(pm->mPlayerAttr ? pm->mPlayerAttr->GetMP() : 0.0f, 1);
    f[hpzero].Add(pm->IsHPZero() ? 1 : 0);
    if (const PlayerStateMgr* sm = pm->mStateMgr.get()) {
      // The state parameter counts even when no timeline runs; sub-act and frame are added just
      // when there is one.
      f[act].Add(sm->m_curStateParam);
      if (sm->curState && sm->curState->mTimeLine) {
        f[act].Add(sm->curState->mTimeLine->nSubActIndex);
        f[act].AddScaled(sm->curState->mTimeLine->fCurFrame, 1000);
      }
    }
    if (pm->mUstateMgr)
      for (const auto& us : pm->mUstateMgr->lstUstate) {
        if (!us) continue;
        f[ustates].Add(us->mStartParam.nUstateID);
        f[ustates].AddScaled(us->TimeEllapsed(), 1000);
        f[ustates].AddScaled(us->mStartParam.fDuration, 1000);
        f[ustates].Add(us->mStartParam.nOverlap);
        f[ustates].AddScaled(us->mStartParam.fStrength, 10000);
      }
    if (PlayerBattleSkillMgr* sk = pm->mBattleSkills.get())
      for (int i = 0; i < sk->ChainCount(); ++i)
        if (const PlayerSkillChain* c = sk->GetChainByIndex(i)) {
          f[cd].Add(c->mCurStage);
          f[cd].AddScaled(c->GetCoolDownRemain(), 1000);
          f[cd].AddScaled(c->m_fMuteRemain, 1000);
          f[cd].AddScaled(c->m_fTimeEllaps, 1000);
        }
    // Closes the variable-length lists, so one character's ustates or chains cannot run into the
    // next character's values.
    for (size_t i = pos; i < kFieldCount; ++i) f[i].Add(-2);  // ends this character
  });
  if (const GameScene* scene = btt.GetScene())
    for (const auto& h : scene->lstSceneObj)
      if (const auto* so = dynamic_cast<const SceneObj*>(h.Get())) {
        // Handles that are empty or hold something other than a SceneObj fail the cast and add
        // nothing.
        f[props].Add(so->Serial());
        f[props].Add(so->gameObject() && so->gameObject()->activeSelf() ? 1 : 0);
        f[props].AddScaled(so->GetHP(), 1);
        f[props].Add(so->mCurStateConf ? so->mCurStateConf->id : -1);
        f[props].AddScaled(so->mCurStateTime, 1000);
      }
  Fields out{};
  for (size_t i = 0; i < kFieldCount; ++i) out[i] = f[i].h;
  return out;
}

uint64_t BattleDigest::Combine(const Fields& fields) {
  Fnv64 f;
  for (uint64_t v : fields) f.Add(static_cast<int64_t>(v));
  return f.h;
}

std::string_view BattleDigest::FieldName(size_t i) { return i < kFieldCount ? kFieldNames[i] : std::string_view(); }

std::string BattleDigest::FieldsText(const Fields& fields) {
  std::string out;
  for (size_t i = 0; i < kFieldCount; ++i) {
    // Eight hex digits and the terminating zero.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(fields[i] & 0xFFFFFFFFu));
    if (i) out += ' ';
    out += kFieldNames[i];
    out += '=';
    out += buf;
  }
  return out;
}

uint64_t BattleDigest::ComputeOutcome(const Battle& btt) {
  std::vector<std::pair<int64_t, int64_t>> roles;
  std::vector<int64_t> livingNPCs;
  btt.ForEachCharacter([&](Player* p) {
    if (!p) return;
    PlayerMain* pm = p->PlayerComponent();
    // A role without its PlayerMain counts as not alive.
    const bool alive = pm && !pm->IsHPZero();
    if (const auto* npc = dynamic_cast<const NPC*>(p)) {
      // Dead NPCs are left out altogether, whereas a dead role stays in the list with flag 0.
      if (alive) livingNPCs.push_back(npc->mSceneNPCConf ? npc->mSceneNPCConf->serial() : -1);
    } else {
      roles.emplace_back(p->i64ID(), alive ? 1 : 0);
    }
  });
  std::sort(roles.begin(), roles.end());
  std::sort(livingNPCs.begin(), livingNPCs.end());
  Fnv64 f;
  f.Add(static_cast<int64_t>(btt.mState));
  for (const auto& [id, alive] : roles) {
    f.Add(id);
    f.Add(alive);
  }
  f.Add(-3);  // ends the roles
  for (int64_t serial : livingNPCs) f.Add(serial);
  return f.h;
}

std::string BattleDigest::EndHPText(const Battle& btt) {
  std::vector<std::pair<int64_t, long long>> roles, npcs;
  btt.ForEachCharacter([&](Player* p) {
    if (!p) return;
    PlayerMain* pm = p->PlayerComponent();
    const float v = pm && pm->mPlayerAttr ? pm->mPlayerAttr->GetHP() : 0.0f;
    // Clamping keeps llround inside the range of long long; a value that is not finite is written
    // as 0.
    const long long hp = std::isfinite(v) ? std::llround(std::clamp(v, -1e15f, 1e15f)) : 0;
    if (const auto* npc = dynamic_cast<const NPC*>(p))
      npcs.emplace_back(npc->mSceneNPCConf ? npc->mSceneNPCConf->serial() : -1, hp);
    else
      roles.emplace_back(p->i64ID(), hp);
  });
  std::sort(roles.begin(), roles.end());
  std::sort(npcs.begin(), npcs.end());
  std::string out;
  for (const auto& [id, hp] : roles) out += (out.empty() ? "" : " ") + std::to_string(id) + "=" + std::to_string(hp);
  // An NPC without a scene row appears as "npc-1". The leading space is dropped when no role was
  // written before it.
  for (const auto& [sn, hp] : npcs)
    out += (out.empty() ? "npc" : " npc") + std::to_string(sn) + "=" + std::to_string(hp);
  return out;
}

std::string BattleDigest::ToHex(uint64_t digest) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}
