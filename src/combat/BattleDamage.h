#pragma once
// Turns a contact in a fight into a resolved hit: checks that it can land, judges how (normal,
// against super armour, refused), picks the reaction, rolls the damage type, computes damage
// and MP, lets act and unit-state scripts change it, applies HP, unit states and the body's
// reaction, then notifies both sides, shows the hit and applies rebound and HP steal. Every
// hit resolves in a record of its own, so a hit started from a listener or script inside
// another hit leaves the outer record alone; no allocation per hit otherwise. Static service,
// main thread only, inside the fight's logic frame. Bad ids are logged and dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "actor/act/PlayerActConf.h"
#include "actor/PlayerHitResult.h"
#include "combat/PlayerHitPro.h"
#include "platform/engine/Math.h"

class CAABBCollider;
class PlayerMain;
class SkillItem;
class ShootObj;
class SceneObj;
class ShootAttackBox;
namespace engine {
class Transform;
}

struct BattlePlayerHitSceneObjResult {
  bool bMiss = false;
  float fDamage = 0;
  std::shared_ptr<const PlayerHitPro> HitPro;
  engine::Vector3 vHitPos;
};

class BattleDamage {
 public:
  // ---- hit and damage resolution ----
  static std::optional<PlayerHitResult> PlayerHitPlayer(PlayerMain* AttackerP, PlayerMain* TargetP, int nHitConfID,
                                                        SkillItem* psk, CAABBCollider* col_offbody,
                                                        const PlayerActAttackBoxConf* attboxconf);
  static std::optional<PlayerHitResult> PlayerHitPlayer(PlayerMain* AttackerP, PlayerMain* TargetP, int nHitConfID,
                                                        SkillItem* psk);
  static bool PlayerHitPlayer_ProcResult(PlayerHitResult& res);
  static bool PlayerHitByShoot(ShootObj* ShootSM, PlayerMain* TargetP, int nHitConfID, SkillItem* psk,
                               engine::Transform* trHit, ShootAttackBox* ab);
  static bool PlayerHitByShoot_ProcResult(ShootObj* ShootSM, PlayerMain* TargetP, PlayerHitResult& res);
  static bool PlayerHitSceneObj(PlayerMain* pl, SceneObj* so, int nHitConfID, engine::Vector3 vHitPos);
  static bool ShootHitSceneObj(ShootObj* shoot, SceneObj* so, int nHitConfID, SkillItem* sk, engine::Vector3 vHitPos);
  static bool PrecalcCanHit(const PlayerHitResult& res);
  static bool CalcPlayerHitResult(PlayerHitResult& res);
  static bool PostProcPlayerDamage(PlayerHitResult& res);
  static void PostProcPlayerDamage_Sync(PlayerHitResult& res);

  // ---- numbers ----
  static int _CalcDamageType(PlayerMain* AttackerP, PlayerMain* TargetP, SkillItem* psk, const PlayerHitPro* hitpro);
  static float _CalcPlayerDamage(PlayerMain* AttackerP, PlayerMain* TargetP, const PlayerHitPro* hitpro,
                                 SkillItem* psk, PlayerHitResult& hit_res);
  static void _CalcPlayerMPAdd(PlayerHitResult& res);
  static void ProcHitDamage(float fDamage, PlayerMain* AttackerP, PlayerMain* TargetP, PlayerHitResult& res);
  static void _ProcDamageReboundAndHPSteal(const PlayerHitResult& res);
  static bool _CalculatePlayerHitSceneObjResult(PlayerMain* AttackerP, SceneObj* so, int nHitConfID,
                                                engine::Vector3 vHitPos, BattlePlayerHitSceneObjResult& out);

  // ---- reactions and feedback ----
  static void ProcHitUstate(const PlayerHitPro* hitpro, PlayerMain* AttackerP, PlayerMain* TargetP,
                            SkillItem* psk_attacker, bool bIsPreProc, std::string& sUstateSpawnTip);
  static bool ProcPlayerDamageResult(PlayerHitResult& res);
  static bool ProcPlayerDamageResult_Shoot(ShootObj* ShootSM, PlayerMain* TargetP, PlayerHitResult& res);
  static void _ProcPlayerHitSlip(PlayerMain* att, PlayerMain* targ, engine::Vector3 vSlip, float frame,
                                 bool bPushAttacker, engine::Vector3& vSlipAtt_out);
  static void _ProcPlayerHitShake(PlayerMain* AttackerP, PlayerMain* TargetP, const PlayerActAttackBoxConf* aabc);
  static void _CalcPlayerHitLag_HitByPlayer(PlayerHitResult& res);
  static void _CalcPlayerHitLag(PlayerMain* AttackerP, PlayerMain* TargetP, const PlayerActHitLagConf* HitLagConf,
                                PlayerHitResult& res);
  static void ProcHitEffect_Player(const PlayerHitResult& res);
  static void ProcHitEffect_PlayerSceneObj(const PlayerHitPro* hitpro, PlayerMain* plAtt, SceneObj* so);
  static void ProcHitAudio(PlayerMain* AttackerP, PlayerMain* TargP, const PlayerHitPro* hitpro);
  // Reads the hit properties and the hit-sound tables now, as a fight's start does, instead of
  // at the first hit in the middle of the fight.
  static void LoadHitTables();

  // The record the synced receiver fills before PostProcPlayerDamage_Sync; own hits do not
  // use it.
  static inline PlayerHitResult hitres_default;
  // Hits on characters this process resolved and applied, announced ones included; never
  // reset (the run's summary reads it).
  static inline uint64_t nHitsApplied = 0;

  // ---- the fight above this layer, assigned by the process wiring; unassigned: absent ----
  // Whether the fight synchronises events, and this device's own character.
  static inline std::function<bool()> fnIsEventSync;
  static inline std::function<PlayerMain*()> fnGetSelfPlayer;
  // Whether the current fight is of the PVE family (its MP settings apply).
  static inline std::function<bool()> fnIsPVE;
  // The fight's HUD: the result of a hit, a bare number on a character.
  static inline std::function<void(PlayerMain*, PlayerMain*, const PlayerHitResult&)> fnShowHitResult;
  static inline std::function<void(PlayerMain*, float)> fnShowHitNumOnly;
  // The fight's statistics.
  static inline std::function<void(PlayerMain*, PlayerMain*, const PlayerHitResult&)> fnOnPlayerDamage;
  // The battle-sync events of a hit and a kill.
  static inline std::function<void(const PlayerHitResult&)> fnSendHit;
  static inline std::function<void(const PlayerHitResult&)> fnSendKill;
  // The fight's hit-effect manager and the screen blur.
  static inline std::function<void(const PlayerHitProEffectObjConf&, PlayerMain*, PlayerMain*, engine::Transform*)>
      fnAddHitEffect_Player;
  static inline std::function<void(const PlayerHitProEffectObjConf&, PlayerMain*, SceneObj*)>
      fnAddHitEffect_PlayerSceneObj;
  static inline std::function<void(float fRange, float fIn, float fOut)> fnPlayPostBlurHorizontal;
  static inline std::function<void(bool bOut, engine::Transform* anchor, bool bFollow, const PlayerActBlurConf&)>
      fnPlayPostBlurRadial;
  // Projectiles and scene objects (their classes live above this layer).
  struct ShootHooks {
    std::function<PlayerMain*(ShootObj*)> owner;
    std::function<SkillItem*(ShootObj*)> skill;
    std::function<engine::Vector3(ShootObj*, PlayerMain*)> attackDir;
    std::function<void(ShootObj*, PlayerMain*, const PlayerHitResult&)> postProcHitPlayer;
  };
  static inline ShootHooks fnShoot;
  struct SceneObjHooks {
    // hp, bCanBeHit, fMissProb
    std::function<bool(SceneObj*, float&, bool&, float&)> info;
    // May change the result's damage to what the object took.
    std::function<void(SceneObj*, PlayerMain*, BattlePlayerHitSceneObjResult&)> notifyBeHit;
    // Every landed hit costs the object exactly 1, a hit of no damage too.
    std::function<bool(SceneObj*)> forceOneDamage;
    std::function<engine::Vector3(SceneObj*)> pos;
  };
  static inline SceneObjHooks fnSceneObj;
};
