#pragma once
// The effects bound to a character's body while its ustates run: instantiated from their
// templates, parented to the character and following a tag point, faded out when their
// ustate ends and destroyed once finished (at most one per update). Owns the effect objects
// it made. A missing tag point, template or persistent-effect part leaves the ustate without
// that effect. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "combat/PlayerBindEffectConf.h"
#include "platform/engine/GameObject.h"

class PlayerMain;
class Ustate;

class UstateEffectMgr {
 public:
  struct EffItem {
    int32_t ustate_id = 0;
    engine::Handle<engine::GameObject> efobj;
  };

  explicit UstateEffectMgr(PlayerMain* player) : mPlayer(player) {}
  ~UstateEffectMgr();

  void AddEffect(Ustate* ust, const PlayerBindEffectConf& conf);
  void DelEffect(Ustate* ust);
  // Most characters have no bound effect: nothing to look at.
  void DoUpdate(float time) {
    if (!lstEffect.empty()) _DoUpdate(time);
  }

  // The persistent-effect part of an effect instance: start it following `follow` (false: the
  // instance has no such part), start its fade-out, and whether it has ended. The process
  // wiring sets these once the effect components exist; until then no instance counts as a
  // persistent effect, so no ustate shows one.
  static inline std::function<bool(engine::GameObject* ef, engine::Transform* follow)> fnStartPersist;
  static inline std::function<void(engine::GameObject* ef)> fnFadeOutPersist;
  static inline std::function<bool(engine::GameObject* ef)> fnPersistEnded;
  // The transform of the character's act-effect manager, the anchor of effects without a tag
  // point; unassigned or none: such effects are not bound.
  static inline std::function<engine::Transform*(PlayerMain* pl)> fnActEffectAnchor;

  PlayerMain* mPlayer = nullptr;
  std::vector<EffItem> lstEffect;

 private:
  void _DoUpdate(float time);
};
