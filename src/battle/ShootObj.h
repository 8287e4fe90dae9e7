#pragma once
// A projectile: the component on an object made from "Prefab/Battle/Shoot" that runs the
// states of its kind (ShootConf): moves along the state's motion, opens attack boxes in frame
// windows, hits characters and scene objects through hit resolution, freezes in hit lag, runs
// action clusters (wall and ground contact, motion end or failure, frames, hit counts), leaves
// force fields, then fades and is removed by its ShootMgr. The manager steps it in the
// battle's logic frame (the engine does not). A replica (owner driven by another device)
// moves and looks the same but picks no targets and fires no sub-projectiles. Bad data never
// throws out of a step. Owner, target and hit characters are weak handles: a released owner
// leaves the projectile flying on without one (its hits then count as owner-less) under the
// name it was made with. A cluster whose script destroys the projectile ends the step there,
// with no further end or announcement. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "battle/ShootConf.h"
#include "battle/ShootMotion.h"
#include "item/SkillItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/SphereCollider.h"
#include "scene/CAABBCollider.h"

class Battle;
namespace engine {
class Engine;
}
class PlayerMain;
class SceneObj;
class ShootObj;
class ShootAttackBoxMgr;
class ShootMgr;

// The creation arguments of a projectile; the pointers are read within the creating call only.
struct ShootCreateParam {
  PlayerMain* mPlayer = nullptr;
  std::shared_ptr<const ShootConf> mPro;
  engine::Vector3 vInitPos;
  engine::Vector3 vDir;
  PlayerMain* mTarget = nullptr;
  engine::Vector3 vTargetPos;
  std::shared_ptr<SkillItem> mSkill;
};

// The hit-lag timer: above 0 duration while a lag runs.
class ShootTimeCtrl {
 public:
  // Adds time to the elapsed; past the duration the lag ends.
  void Update(float time);
  void SetHitLag(float fDuration, float fTimeScale);
  float TimeScale() const { return m_HitLagDuration > 0 ? m_HitLagTimeScale : 1.0f; }

  float m_HitLagDuration = 0;
  float m_HitLagEllaps = 0;
  float m_HitLagTimeScale = 1;
};

// Which box hit which character in the current state, in hit order.
class ShootHitHistory {
 public:
  struct HitRec {
    engine::Handle<PlayerMain> pl;
    int AttBoxID = 0;
  };
  void Add(PlayerMain* pl, int nAttBoxID);
  int GetHitCount() const { return static_cast<int>(lstHitRec.size()); }
  bool CheckHist(PlayerMain* pl, int nAttBoxID) const;
  void Clear() { lstHitRec.clear(); }
  const HitRec* GetLast() const { return lstHitRec.empty() ? nullptr : &lstHitRec.back(); }

  std::vector<HitRec> lstHitRec;
};

// The projectile's one attack box (a child object of the template); an active box on the
// "Player" and "SceneObj" layers.
class ShootAttackBox : public CAABBCollider {
 public:
  void SetConfig(const ShootAttackBoxConf* conf);
  void OnCustomTriggerEnter(CAABBCollider* other) override;
  static void RegisterFields(engine::ComponentTypeBuilder<ShootAttackBox>& b) { RegisterBoxFields(b); }

  ShootAttackBoxMgr* mOwner = nullptr;
  const ShootAttackBoxConf* m_Conf = nullptr;
  ShootObj* m_Shoot = nullptr;

 protected:
  void Start() override;
};

class ShootAttackBoxMgr : public engine::Component {
 public:
  // None clears the box; the same box again keeps it armed; another box re-arms it.
  void SetCurAttackBox(const ShootAttackBoxConf* conf);
  static void RegisterFields(engine::ComponentTypeBuilder<ShootAttackBoxMgr>& b);

  ShootObj* mShootObj = nullptr;
  engine::Handle<ShootAttackBox> mAttBox;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class ShootObj : public engine::Component, public engine::ContactReceiver {
 public:
  ShootObj();

  void Init(const ShootCreateParam& param, int nShootID);
  void OnUpdate(float time);
  void ChangeState(int nStateID);

  bool ExecuteActionList(const ShootActionClust* cluster);
  bool ExecuteShootAction(const ShootActionConf& action);

  void TriggerHitPlayer(PlayerMain* pl, ShootAttackBox* box, engine::Transform* trHitPoint);
  // Called back by hit resolution once a projectile hit on pl applied.
  void PostProcHitPlayer(PlayerMain* pl);
  void HandelHitSceneObj(SceneObj* obj, const ShootAttackBoxConf* conf, engine::Vector3 vHitPos);
  void HitDirect(PlayerMain* pl, int nHitProID);
  bool CheckCanHitPlayer(PlayerMain* pl, const ShootAttackBoxConf* conf) const;
  bool CheckBoxCanHitPlayer(PlayerMain* pl, const ShootAttackBoxConf* conf) const;

  PlayerMain* SelectTarget(PlayerDef::eTargetSort eSort, float fRadius);
  PlayerMain* SelectTargetExcept(PlayerDef::eTargetSort eSort, float fRadius, PlayerMain* plExcept);

  void DeactivateWaitDestroy();
  void DeactivateWaitDestroy_Imp();

  PlayerMain* GetTarget() const;
  PlayerMain* GetOwner() const;
  engine::Vector3 GetPos() const;
  engine::Vector3 GetDir() const;
  engine::Vector3 GetAttackDir(PlayerMain* pl) const;
  PlayerMain* GetLastHit() const;
  void EmitEffect(const std::string& sEff, engine::Vector3 vPos);
  static engine::Vector3 _DirToFaceDir(engine::Vector3 v) { return v.x < 0 ? engine::Vector3{-1, 0, 0} : engine::Vector3{1, 0, 0}; }
  float GetTimeScale() const { return mTimeCtrl ? mTimeCtrl->TimeScale() : 1.0f; }
  void SetTeam(int team) { nTeam = team; }
  // Whether this device decides for the projectile (not a replica).
  bool IsDecider() const;
  // The owner's id at creation, 0 without owner; kept when the owner goes, so that the
  // projectile's name (owner id, shot id) stays the same to the end.
  int64_t OwnerID() const { return mOwnerID; }


  void OnContactCollisionEnter(const engine::Collision& other) override;
  void OnContactTriggerEnter(const engine::Collision& other) override;

  std::shared_ptr<const ShootConf> mShootConf;
  ShootAttackBoxMgr* mAttBoxMgr = nullptr;
  engine::Handle<PlayerMain> mPlayer;
  std::shared_ptr<ShootMotion> mMotion;
  std::unique_ptr<ShootHitHistory> mHitHist;
  engine::Handle<PlayerMain> mTarget;
  std::shared_ptr<SkillItem> mSkill;
  engine::Vector3 vTargetPos;
  const ShootStateConf* mCurStateConf = nullptr;
  float fCurFrame = 0, fLastFrame = 0;
  std::vector<engine::Handle<engine::GameObject>> lstGoFlyEff;
  engine::Vector3 mvLastPos;
  engine::Vector3 vStartDir;
  int nTeam = 0;
  int nUniqueIDByPlayer = 0;
  std::unique_ptr<ShootTimeCtrl> mTimeCtrl;
  const ShootAttackBoxConf* mLastHitBoxConf = nullptr;
  bool m_bWaitDestroy = false;
  // The manager that made it (non-owning; cleared when the manager goes).
  ShootMgr* mMgr = nullptr;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool _CreateShootObjMotion(const ShootMotionConf* conf);
  void _ChangeFlyEffect(const std::string& sName);
  void _UpdateAttackBoxes();
  void _UpdateForceFields();
  void _RunTimeTriggers(bool bAtZero);
  void _RunHitTrigger();
  void _OnWallContact(const engine::Collision& other);
  void _EndOnFalse(bool ok);
  engine::Transform* _TargetTransform(const std::string& sTrackTarget) const;
  ShootMgr* Mgr() const;
  // Waiting to go, or destroyed already (by a script of its own clusters).
  bool _Ended() const { return m_bWaitDestroy || IsDestroyed(); }
  engine::RoutineHandle mWaitRoutine;
  int64_t mOwnerID = 0;
};

// The component types of projectiles, scene objects and force fields, the sphere collider,
// and the "Player" (8) and "SceneObj" (9) layers unless already named.
void RegisterShootComponents(engine::Engine& eng);
