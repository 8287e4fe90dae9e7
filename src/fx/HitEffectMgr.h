#pragma once
// The fight's hit effects: spawns the effect objects a landed hit names, within a budget that
// thins new ones as more are on screen, reuses played-out ones by template name through an
// EffectPool, and returns the inactive ones to it on a 0.1 s scan. Owned by each battle, which
// steps it every rendered frame and tells it of completed scene loads. Objects are kept by
// handle. Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "fx/hit/EffectPool.h"
#include "fx/hit/HitEffStartParam.h"

class PlayerMain;

class HitEffectMgr {
 public:
  HitEffectMgr();
  virtual ~HitEffectMgr() = default;
  HitEffectMgr(const HitEffectMgr&) = delete;
  HitEffectMgr& operator=(const HitEffectMgr&) = delete;

  std::list<engine::Handle<engine::GameObject>> lstActiveHitEff;
  EffectPool epInactiveEff;
  float fLastCheckInActiveEllaps = 0;

  // What this manager did since it was made, for the fight's closing line.
  struct Counts {
    int64_t nSpawned = 0;    // handed out, new or reused
    int64_t nReused = 0;     // of those, taken from the pool
    int64_t nDestroyed = 0;  // ended while the pool was full
    int nPoolPeak = 0;       // most objects the pool held at once
  };
  const Counts& GetCounts() const { return mCounts; }
  // "hit effects: <spawned> spawned, <reused> reused from the pool, <destroyed> destroyed, pool peak <n>"
  std::string CountsLine() const;

  void Update(float fTime);
  // One effect entry of a landed hit of `plAtt` (may be missing) on `plTarg`.
  void AddHitEffect_Player(const HitEffObjConf& effconf, PlayerMain* plAtt, PlayerMain* plTarg,
                           engine::Transform* trHit);
  // The same for a hit on a scene object, given by its hit point (nothing without one).
  void AddHitEffect_PlayerSceneObj(const HitEffObjConf& effconf, PlayerMain* plAtt,
                                   engine::Transform* trSceneObjHit);
  // Forgets both lists; their objects go with the old scene.
  void NotifySceneChanged();

 protected:
  virtual bool _CheckAddHitEffect();

 private:
  void _AddHitEffect(const HitEffStartParam& param);
  engine::GameObject* _CreateNewHitEffect(const HitEffStartParam& param);
  void _RestartHitEffect(engine::GameObject* go, const HitEffStartParam& param, bool bFromPool);
  void _CheckEffectInActivate();
  static engine::Vector3 _Direction(const HitEffObjConf& conf, PlayerMain* plAtt);

  Counts mCounts;
};
