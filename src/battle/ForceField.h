#pragma once
// Force fields: short-lived world-aligned boxes on the battle ground that push the characters
// standing in them toward an attract point or along the field's facing, once per logic step.
// ForceFieldMgr (one per battle, found with ForBattle) makes them from
// "Prefab/Battle/ForceField", ages them, pushes, and removes at most one expired field per
// step. A missing template makes nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "actor/tables/ForceFieldConf.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Template.h"

class Battle;
class PlayerMain;

class ForceField : public engine::Component {
 public:
  void Init(PlayerMain* caster, std::shared_ptr<const ForceFieldConf> conf, int eFace);
  // Ages the field; past its duration the object is hidden.
  void DoUpdate(float time);
  int GetFaceDir() const { return mFace; }
  engine::Bounds GetBounds() const { return bbCache; }
  engine::Vector3 GetAttrCenter() const { return vAttractCenterCache; }
  PlayerMain* Caster() const;

  // The caster may go while the field lasts.
  engine::Handle<PlayerMain> mCaster;
  std::shared_ptr<const ForceFieldConf> mDFConf;
  float fCurTime = 0;
  int mFace = 2;
  engine::Bounds bbCache;
  engine::Vector3 vAttractCenterCache;

  // Shows the debug box of every field (the battle debug setting).
  static inline int nShowDebug = 0;
  static void RegisterFields(engine::ComponentTypeBuilder<ForceField>&) {}

 protected:
  void Start() override;
};

class ForceFieldMgr {
 public:
  struct ForceFieldCreateParam {
    PlayerMain* mCaster = nullptr;
    std::shared_ptr<const ForceFieldConf> mConf;
    engine::Vector3 vPos;
    int eFace = 2;
  };

  explicit ForceFieldMgr(Battle* owner);
  ~ForceFieldMgr();
  ForceFieldMgr(const ForceFieldMgr&) = delete;
  ForceFieldMgr& operator=(const ForceFieldMgr&) = delete;
  static ForceFieldMgr* ForBattle(const Battle* battle);
  // The battle's manager, made on first use and kept until another battle asks for its own.
  static ForceFieldMgr* Obtain(Battle* battle);
  static ForceFieldMgr* Cur();

  ForceField* CreateForceField(const ForceFieldCreateParam& param);
  void OnUpdate(float time);
  void HandelForceFieldCollision(ForceField* ff, float time);
  void _HandelForceFieldHitPlayer(ForceField* ff, PlayerMain* pl, float time);

  Battle* mOwner;
  // A manager made by Obtain lives with the fight's scene: this marker object goes with it.
  engine::Handle<engine::GameObject> goSceneMark;
  bool bSceneBound = false;
  std::vector<engine::Handle<ForceField>> lstFF;
  std::shared_ptr<engine::Template> pfForceFieldObj;
  // Force fields this process made, over every battle; never reset (the run's summary reads
  // it).
  static inline uint64_t nMade = 0;
};

void RegisterForceFieldComponents(engine::ComponentRegistry& reg);
