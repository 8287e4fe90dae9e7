#pragma once
// A placed prop of a fight: the component on an object made from "Prefab/SceneObj/<model>"
// for a scene NPC row of type "obj". It has HP from the NPC attribute tables, takes hits
// through hit resolution (NotifyBeHit), moves between the states of its configuration by HP
// ratio, runs their actions, and feeds the scene-event machine its HP-zero (23) and
// main-role approach (24) inputs; in a lockstep fight the fight steps it in its logic frames and
// every role's approach counts, as each device has its own main role. The deciding device announces state changes
// (BattleSync SceneObjSt, code 11); a passive device only applies received ones. Without
// configuration it stays inert. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "actor/npc/NPCRoleConf.h"
#include "battle/SceneObjConf.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SphereCollider.h"

class GameScene;
class PlayerMain;
struct PlayerHitResult;
namespace BattleSync {
class SceneObjSt;
}

class SceneObj : public engine::Component, public engine::ContactReceiver {
 public:
  void DoInit(const Config::SceneNPC::Item& spw, const Config::RoleNPC::Item& role);
  // Decided here and announced; refused (false) on a passive device.
  bool SetState(int nStateID);
  bool _SetStateSynced(int nStateID);
  void RecvSetState(const BattleSync::SceneObjSt& packet);
  bool ExecuteActionList(const std::vector<SceneObjActionConf>* actions);
  bool ExecuteSceneObjAction(const SceneObjActionConf& action);
  bool CanBeHitBy(PlayerMain* attacker) const;
  // The hit's damage (1 with ForceOneDamage, which also rewrites fDamage); attacker may be
  // none (an owner-less projectile).
  void NotifyBeHit(PlayerMain* attacker, float& fDamage);
  bool CheckTag(const std::string& tag) const;
  float GetHP() const { return mHP; }
  // Maximum HP: the attribute row's hp, 1 without a row or when that is not above 0.
  float GetMaxHP() const;
  const SceneObjConf* GetConf() const { return mConf.get(); }
  engine::Vector3 GetPos() const;
  int32_t Serial() const { return mSceneNPCConf.serial(); }

  // The scene's spawn of a scene object (GameScene::SpawnSceneObj): the model's template at
  // the row's point, set up; none (logged) without template or component.
  static SceneObj* SpawnInScene(GameScene& scene, const Config::SceneNPC::Item& spw, const Config::RoleNPC::Item& role);

  void OnContactTriggerEnter(const engine::Collision& other) override;
  // A lockstep fight's step of this object in a logic frame of dt seconds: its state's timed
  // actions, and the approach of any of the fight's roles (in their order) into its box, judged
  // by their positions there and not by the frame's contacts, which devices see at other times.
  void StepLogic(float dt, const std::vector<PlayerMain*>& roles);
  static void RegisterFields(engine::ComponentTypeBuilder<SceneObj>& b);

  // Overrides of the current battle's sync manager: whether this device follows another's
  // announcements, and where announcements go.
  static inline std::function<bool()> fnSyncPassive;
  static inline std::function<void(int32_t, const google::protobuf::MessageLite&)> fnPushBS;

  engine::Transform* trHit = nullptr;
  Config::SceneNPC::Item mSceneNPCConf;
  Config::RoleNPC::Item mRoleNPCConf;
  NPCRoleConf::StPtr mAttr;
  std::shared_ptr<const SceneObjConf> mConf;
  const SceneObjStateConf* mCurStateConf = nullptr;
  engine::Handle<engine::Animation> mChildAnim;
  float mHP = 0;
  float mCurStateTime = 0;
  bool mbTemp = false;
  std::vector<int64_t> lstInside;  // lockstep: the roles within the box at the last logic frame
  // Scene objects this process saw broken (HP down to zero); never reset (the run's summary
  // reads it).
  static inline uint64_t nBroken = 0;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void _OnHPChange();
  void _OnHPZero();
  void _StepState(float dt);
  static bool _InLockstep();
  void _FeedSceneEvent(int32_t evt);
  void _Hide();
};

void RegisterSceneObjComponents(engine::ComponentRegistry& reg);
