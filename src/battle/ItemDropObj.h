#pragma once
// The objects the drop manager spawns and steps: the scene's drop root, a drop that flies
// out, lands, waits to be touched and opens (gold releases a homing pickup instead), and the
// flying pickup that also carries unit-state orbs. Display only; stepped by the drop manager
// on the main thread, never by the engine's frame call (the pickup's launch wait excepted).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Animation;
class ComponentRegistry;
class GameObject;
class Transform;
}  // namespace engine
class Player;
class PlayerMain;

class ItemDropRoot : public engine::Component {
 public:
  struct SpawnParam {
    engine::Vector3 vSpawnSpeed{3, 0, 0};
    engine::Vector3 vSpawnSpeedRand{2, 0, 0.5f};
    float fRotYMin = -5;
    float fRotYMax = 5;
  };
  SpawnParam mGoldSpawn;
  SpawnParam mBox1Spawn;
  SpawnParam mWpnSpawn;
};

class ItemDropObj : public engine::Component {
 public:
  enum class Status : int32_t { drop = 0, ground = 1, collect = 2 };

  virtual void DoStart(engine::Vector3 vspeed);
  virtual void _Collect();
  virtual void _UpdateOpen(float time);
  virtual void ForceCollect();
  void DoUpdate(float time);

  void _UpdateFlight(float timeD);
  void _HitGround();
  void _UpdateGround(float time);
  void _CheckCollidePlayer();
  void _ForwardToIconSpawn();
  void PlayAnm(const char* clip);

  ItemDropRoot* mRoot = nullptr;
  engine::Animation* anmModel = nullptr;
  int32_t nItemIdx = 0;
  int32_t nItemNum = 0;
  Status eStatus = Status::drop;
  float fDropFlyTimeSpan = 0.54f;
  float fDropCollectTime = 0.64f;
  float fDropTimeSpan = 1.0f;
  engine::Vector3 vSpeed;
  float fSpeedDamping = 0.03f;
  float fSpeedDampingGround = 0.1f;
  float fCollectTimeSpan = 0.7f;
  float fSpawnUIIconTime = 0.7f;
  engine::Transform* trUISpawnRef = nullptr;
  std::string sUISpawnObjPath;
  bool bIsEnded = false;
  // Looked up again each step: the main role may be rebuilt while the drop lies.
  Player* mPlayer = nullptr;
  float fDropEllaps = 0;
  float fGroundEllaps = 0;
  float fOpenEllaps = 0;
  float fStartHeight = 0;
  bool bHasSpawnUIIcon = false;
};

class GoldDropObj : public ItemDropObj {
 public:
  void DoStart(engine::Vector3 vspeed) override;
  void _Collect() override;
  void ForceCollect() override;
};

class WeaponDropObj : public ItemDropObj {
 public:
  void DoStart(engine::Vector3 vspeed) override;
  void _InitModelAndEff();

  engine::GameObject* goEffBlue = nullptr;
  engine::GameObject* goEffPurple = nullptr;
  engine::GameObject* goEffOrange = nullptr;
  engine::Transform* trWeaponModel = nullptr;
};

class WeaponDropObjEffBind : public engine::Component {
 public:
  // Keeps the effect on its bind transform.
  void LateUpdate() override;

  std::string sBindName;
  engine::Transform* trBindPos = nullptr;
};

struct PickFlyEndParam {
  engine::Handle<PlayerMain> plTarget;
  int32_t nUstateID = 0;
  float fUstateDur = 0;
  float fUstateStr = 0;
  int32_t nUstateStack = 0;
};

class PickFlyObj : public engine::Component {
 public:
  struct ValueRange {
    float fMin = 0;
    float fMax = 0;
  };
  // The launch: runs on the engine's start call, after the creator has set trFollow.
  void Start() override;
  // Counts the attract wait down in engine-scaled time, as the launch routine does.
  void Update() override;
  void DoUpdate(float deltaTime);
  void _Collect();
  // Sets trFollow and watches its object: a target that goes leaves the pickup where it is.
  void SetFollow(engine::Transform* tr);
  engine::Transform* Follow();

  float fRandAngleY = 0;
  ValueRange frSpeed;
  ValueRange frAttractTime;
  float fAttractForce = 1;
  float fDamping = 0.02f;
  engine::Transform* trFollow = nullptr;
  float fCollectRadius = 0.5f;
  std::optional<PickFlyEndParam> mEndParam;
  bool bTracking = false;
  engine::Vector3 vCurSpeed;
  bool bIsEnded = false;
  // The launch wait left; below 0 when none runs.
  float fAttractLeft = -1;
  engine::Handle<engine::GameObject> mFollowOwner;
};

// The component types and template fields of the drop objects.
void RegisterDropComponents(engine::ComponentRegistry& reg);
