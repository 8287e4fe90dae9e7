#pragma once
// The hit-effect components that HitEffectMgr restarts on each spawn: EfHitBase keeps the
// life span and elapsed time; EfHitBlast sits on the target's point, EfHitLink stretches from
// the attacker's point to the target's. Each deactivates its object when its time is up, so
// the manager's scan can pool it. Follow points are kept by handle. Main thread only.
#include <vector>

#include "fx/hit/HitEffStartParam.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class EfHitBase : public engine::Component {
 public:
  float fLifeSpan = 1;
  float fTimeEllaps = 0;

  virtual void Init(const HitEffStartParam& hesp);
  virtual void Reset() {}
  bool IsEnded() const { return fTimeEllaps > fLifeSpan; }

  static void RegisterFields(engine::ComponentTypeBuilder<EfHitBase>& b) { Fields(b); }

 protected:
  template <class T>
  static void Fields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("fLifeSpan", &T::fLifeSpan);
  }
  void Update() override;
  // Plays the particle systems and animators of the object and its active descendants from
  // their start; the lists are gathered on first need.
  void RestartParts();

  std::vector<engine::Handle<engine::ParticleSystem>> arPS;
  std::vector<engine::Handle<engine::Animator>> arAnt;
  bool bPartsGathered = false;
};

class EfHitBlast : public EfHitBase {
 public:
  engine::Handle<engine::GameObject> trFollow;
  bool bKeepFollow = true;
  bool bFirstUpdate = true;

  void Init(const HitEffStartParam& hesp) override;
  static void RegisterFields(engine::ComponentTypeBuilder<EfHitBlast>& b) { Fields(b); }

 protected:
  void LateUpdate() override;
};

class EfHitLink : public EfHitBase {
 public:
  engine::Handle<engine::GameObject> trFollowStart;
  engine::Handle<engine::GameObject> trFollowTarg;
  bool bKeepFollow = false;
  bool bFirstUpdate = true;

  void Init(const HitEffStartParam& hesp) override;
  static void RegisterFields(engine::ComponentTypeBuilder<EfHitLink>& b) { Fields(b); }

 protected:
  void LateUpdate() override;
};
