#pragma once
// The fight's pooled hit effects. Stand-in until hit effects land: it keeps no effect; the
// battle steps it and tells it of scene changes. Owned by the Battle; main thread only.
class HitEffectMgr {
 public:
  void Update(float /*fTime*/) {}
  void OnSceneChanged() {}
};
