#pragma once
// One battle's projectiles: creates them from "Prefab/Battle/Shoot", announces creations
// (BattleSync Shoot, code 9) and ends (ShootDie, code 16) when this device decides, steps them
// once per logic frame in creation order (projectiles made during the pass are stepped in the
// same pass) and removes ended ones. Owned by its battle; the manager of a battle is found
// with ForBattle. A missing template or kind creates nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "battle/ShootObj.h"

class Battle;
class PlayerMain;
namespace BattleSync {
class Shoot;
class ShootDie;
}  // namespace BattleSync

class ShootMgr {
 public:
  explicit ShootMgr(Battle* battle);
  ~ShootMgr();
  ShootMgr(const ShootMgr&) = delete;
  ShootMgr& operator=(const ShootMgr&) = delete;

  // The manager of that battle, none without one.
  static ShootMgr* ForBattle(const Battle* battle);
  // The battle's manager, made on first use and kept until another battle asks for its own
  // (one fight runs at a time); none without a battle.
  static ShootMgr* Obtain(Battle* battle);
  // The current battle's manager.
  static ShootMgr* Cur();

  // Every character of the current game mode, in its enumeration order.
  static std::vector<PlayerMain*> ModeCharacters();

  ShootObj* CreateShoot(const ShootCreateParam& param);
  // A projectile another device announced: made, not announced again.
  ShootObj* SyncCreateShoot(const ShootCreateParam& param);
  ShootObj* _CreateShootImp(const ShootCreateParam& param);
  void OnUpdate(float time);
  // Hides the projectile; the next step removes it.
  void DestroyShoot(ShootObj* shoot);
  // Destroys every projectile object now, without announcements.
  void Clear();
  void NotifyShootDeactivate(ShootObj* shoot);
  void RecvShootDie(const BattleSync::ShootDie& packet);
  // Builds the creation arguments of a received Shoot packet (owner, kind, target, skill are
  // looked up in the current game mode) and creates the replica; none for an unknown kind.
  ShootObj* RecvShoot(const BattleSync::Shoot& packet);
  ShootObj* GetShootByPlayerAndID(int64_t lPlayerID, int nShootID) const;

  // The battle's outgoing events (code, packet): fnPushBS when set, else the battle's sync
  // manager.
  void PushBS(int32_t code, const google::protobuf::MessageLite& packet);
  std::function<void(int32_t, const google::protobuf::MessageLite&)> fnPushBS;
  // Whether the battle's sync side is active (announces owner-less projectiles) or passive
  // (a replica of another device): the override when set, else the battle's sync manager.
  std::function<bool()> fnBattleSyncActive, fnBattleSyncPassive;
  bool BattleSyncActive() const;
  bool BattleSyncPassive() const;

  Battle* mBattle;
  // A manager made by Obtain lives with the fight's scene: this marker object goes with it.
  engine::Handle<engine::GameObject> goSceneMark;
  bool bSceneBound = false;
  // Creation order; a destroyed object reads as missing until the next step drops it.
  std::vector<engine::Handle<ShootObj>> lstShoot;
  // Shot ids of owner-less projectiles without a battle (a battle counts its own, from 0).
  int32_t nShootIDGen = 0;

  // This process's projectiles made and their hits on characters, over every battle; never
  // reset (the run's summary reads them).
  static inline uint64_t nShootsMade = 0;
  static inline uint64_t nShootHits = 0;
};
