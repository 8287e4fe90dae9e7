#pragma once
// The engine component on a character's scene object: it creates and owns the character's
// parts and is the one place where they are stepped (logic step, visual step, late step, in
// a fixed order), keeps the character in the scene's bounds and on the ground, turns it,
// sets its actions, keeps count-downs and script variables, takes hits and state changes,
// and builds its attachments. Added by its owner Player during a build and destroyed with
// the scene object; the engine does not step it (its owner or the battle does). Parts of
// higher layers (unit states, AI, triggers, effects, sync, info board) are absent until
// their layers create them; every step tests a part for presence. Main thread only.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Def/Role.pb.h"
#include "actor/act/PlayerActConf.h"
#include "actor/PlayerBody.h"
#include "actor/PlayerHitResult.h"
#include "actor/act/PlayerStateMgr.h"
#include "item/Item.h"
#include "item/SkillItem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/lua/LuaState.h"
#include "scene/CAABBCollider.h"

class Player;
class PlayerInput;
class PlayerAttr;
class PlayerModel;
class PlayerMaterialControl;
class PlayerTargetMgr;
class PlayerBattleSkillMgr;
class PlayerAttackBoxMgr;
class PlayerGrab;
class PlayerSkillCDShakeCtrl;
class PlayerShadow;
class PlayerWeapon;
class PlayerWing;
class PetMain;
class RideMain;
class UstateMgr;
class PlayerAI;
class PlayerTriggerMgr;
class PlayerEffectMgr;
class PlayerGhostMgr;
class PlayerInfoBoard;
class PlayerInfoBoardContainer;
class ShootObj;
class PlayerBattleSyncStatus;
namespace engine {
class GameObject;
}

enum class ePlayerInSceneState : int { none = 0, normal = 1, born = 2, bound_push = 3, beyond_bound = 4 };

struct PlayerResistance {
  bool bBati = false, bNoHitFly = false, bNoHitBack = false, bNoGrab = false, bNoForceField = false,
       bFixPosition = false, bFixFace = false, bNoBounds = false;
};

struct PlayerAudioPlayer {
  engine::Handle<engine::AudioSource> audio;
  bool bInterupt = false;
};


struct PlayerStatus {
  engine::Vector3 pos;
  int32_t face = 0, team = 0;
  float hp = 0, hpmax = 0;
  int32_t state = 0, isnpc = 0, behitcombo = 0;
};

class PlayerMain : public engine::Component, public PlayerBody {
 public:
  struct PlVar {
    std::string name;
    std::any v;
  };
  struct CountDown {
    int32_t id = 0;
    float time = 0;
  };

  PlayerMain();
  ~PlayerMain() override;

  virtual std::string ToString() const;
  virtual void InitComponents();
  virtual void OnPlayerBuildComplete();

  void OnUpdate(float t) {
    OnUpdateLogic(t);
    OnUpdateVisual(t);
  }
  void OnUpdateLogic(float t);
  void OnUpdateVisual(float t);
  void OnLateUpdate();
  // False while the late step has nothing to do: it only steps a fight's sync and seats a rider.
  bool HasLateStep() const;
  // Asks, before the step, for what the frame step reads first, one level at a time over all
  // characters: 0 its own first lines, 1 the parts those lines point to.
  void FetchStep(int level) const;

  // Placement and movement.
  void RestrictWithGround() { _RestrictWithGround(); }
  engine::Vector3 GetPos() const final;
  void SetPos(float x, float y, float z) final;
  void SetOverallScale(float s);
  int GetFace() const final { return mStateMgr ? mStateMgr->eFaceDir : ePlayerFaceDir::none; }
  float GetFaceX() const { return GetFace() == ePlayerFaceDir::left ? -1.0f : 1.0f; }
  engine::Vector3 GetFaceVector() const { return {GetFaceX(), 0, 0}; }
  bool SetFace(int face) final;
  bool SetFaceForce(int face) final;
  bool SetFaceToPlayer(PlayerMain* other);
  void OnFaceChange(int face);
  // Relative vectors are (depth, up, forward).
  engine::Vector3 TransformPoint(engine::Vector3 rel) const final;
  engine::Vector3 TransformDir(engine::Vector3 rel) const;
  bool SetAction(int act);
  void SetActionForce(int act);
  float RoleHeight() const;
  engine::Vector3 GetBeHitPos() const;
  int64_t GetID() const;
  const Def::Role* GetRoleInfo() const final;
  int32_t GetLevel() const;

  // Count-downs and script variables.
  void SetCountDown(int32_t id, float time);
  float GetCountDown(int32_t id) const;
  void SetVar(const std::string& name, std::any v);
  const std::any* GetVar(const std::string& name) const;

  // Combat hooks.
  virtual void NotifyBornOK() {}
  virtual void NotifyHitOther(PlayerMain* target, const PlayerHitResult& hit);
  virtual void NotifyPrehitOther(PlayerMain* target, const PlayerHitResult& hit) {
    if (mTriggerMgr && fnTriggerNotifyHit) fnTriggerNotifyHit(this, 0, target, hit);
  }
  virtual void NotifyBeHit(PlayerMain* attacker, const PlayerHitResult& hit);
  virtual void NotifyBattleStart() {}
  virtual void OnHPZero();
  virtual void OnDeadOver();
  virtual bool OnPlayerStatePreChange(int state, int act, int& stateOverride, int& actOverride);
  virtual void OnPlayerStateChange(int oldState, int oldAct, int newState, int newAct);
  void NotifyUstateChanged();
  void NotifySkillStart(const std::shared_ptr<SkillItem>& skill);

  // Queries.
  bool CanBeHitBy(const PlayerBody* attacker) const final;
  int32_t Team() const final;
  std::shared_ptr<SkillItem> LastSkill() const final;
  virtual bool IsInScene() const { return true; }
  bool IsHPZero() const override;
  virtual bool CanStartSkill(bool bIgnorePassive) const;
  bool IsSyncActive() const;
  bool IsSyncPassive() const;
  bool IsValidTarget() const;
  PlayerStatus GetStatus() const;

  // The body as its parts see it.
  engine::Component& BodyComponent() final { return *this; }
  int CurStateType() const final;
  void DeltaMove(engine::Vector3 delta) final {
    if (mStateMgr) mStateMgr->DeltaMove(delta);
  }
  bool FightHoldsLogic() const final { return _IsBattle() && fnBattleHoldsLogic && fnBattleHoldsLogic(); }
  float MoveSpeed() const final;
  bool HasRole() const final { return mOwner != nullptr; }
  ItemBattleAttr RoleBattleAttr() const final;
  const PlayerSkillList* RoleSkills() const final;
  const PlayerUstateAttr* UstateAttr() const final;
  PlayerMain* Character() final { return this; }
  bool InFight() const final { return _IsBattle(); }
  bool LeavingLogic() const final;
  engine::GameObject* ModelObject() const final;
  engine::GameObject* WeaponObject() const final;
  bool HasUstates() const final { return mUstateMgr && fnAddUstate; }
  bool AddUstate(int32_t id, float dur, float str, int32_t overlap, PlayerBody* caster, int32_t skidx) final;
  PlayerStateMgr* StateMachine() final { return mStateMgr.get(); }
  PlayerGrab* GrabPart() final { return mGrab.get(); }
  PlayerTargetMgr* Targets() final { return mTargetMgr.get(); }

  // Script and AI operations.
  // Starts the AI named by an AI parameter id, or by "s/<class>" a script AI; without the
  // combat layer's AI (fnCreateAI) the character is left without AI.
  void StartAI(const std::string& sName);
  void StopAI();
  // Nothing in a passive state or without the battle skill part (chains come with it).
  void InvokeSkillChain(int nChain);
  // Fires the scripted hit of an attacker's skill; nothing for a passively synchronised one.
  void BeHit(int nHitProperty, int nSkillId, PlayerMain* attacker);

  // Attachments and effects.
  engine::GameObject* BuildWeapon(const ItemPtr& weapon);
  void ReleaseWeapon();
  engine::GameObject* BuildWing(const ItemPtr& wing);
  void ReleaseWing();
  PetMain* BuildPet(const ItemPtr& pet, PlayerMain* owner, bool bSingle);
  void ReleasePet();
  RideMain* BuildRide(const ItemPtr& ride, bool bSingle);
  void ReleaseRide();
  void _SeatOnRide();
  void ReplaceShadow(const std::string& sRes, bool bHideTemplateShadow);
  void SetRootHitCollider(bool bEnable);
  void SetHitCollider(const std::string& sChild, bool bEnable);
  void PlayActAudio(const PlayerActAudio& conf);
  void CloseAudioPlayer();
  // Shakes the model (PlayerShake) unless a shake already runs; the last request is kept.
  struct BodyShake {
    float fDuration = 0, fAmp = 0, fInterval = 0;
  };
  void ShakeBody(float fDuration, float fAmp, float fInterval) final;
  BodyShake mBodyShake;
  // A speech text on the over-head board for `time` seconds in bubble style `type`.
  void ShowDialogText(const std::string& text, float time, int type);
  // The over-head board: made at the build's end under the current view's board root (when
  // the build options ask for it), shown with the character and kept above its head every
  // frame (the modes' late steps call UpdateInfoBoard), destroyed with the character.
  void UpdateInfoBoard();
  // In the guild-dungeon lobby the board's second line titles an NPC by the script's counter
  // ("GuildDungeonCounter.GetTitle" of its id) and stays empty for the main role.
  void SetTitleForGuildDungeon();
  // The instance table of the character's script AI; empty without one.
  lua::LuaRef GetAITable() const { return fnGetAITable ? fnGetAITable(this) : lua::LuaRef{}; }
  // The script AI lives in the combat layer; assigned by the process wiring.
  static inline std::function<lua::LuaRef(const PlayerMain*)> fnGetAITable;
  // A projectile of kind nShootID fired by this character through the current fight's
  // projectile manager; none when synchronised passively, for an unknown kind or without fight.
  ShootObj* CreateShoot(int nShootID, const engine::Vector3& pos, const engine::Vector3& dir, PlayerMain* target) {
    if (IsSyncPassive() || !fnCreateShoot) return nullptr;
    return fnCreateShoot(this, nShootID, pos, dir, target, engine::Vector3{});
  }
  // The fight's projectiles and force fields, above this layer; assigned by the process wiring.
  // fnCreateShoot (owner, kind, start, direction, target, target position) gives the
  // projectile or none (unknown kind, no fight); fnCreateForceField (caster, conf, position,
  // facing).
  static inline std::function<ShootObj*(PlayerMain*, int, engine::Vector3, engine::Vector3, PlayerMain*, engine::Vector3)>
      fnCreateShoot;
  static inline std::function<void(PlayerMain*, const ForceFieldConf&, engine::Vector3, int)> fnCreateForceField;

  Player* mOwner = nullptr;
  std::unique_ptr<PlayerInput> mInput;
  std::unique_ptr<PlayerStateMgr> mStateMgr;
  std::unique_ptr<PlayerMaterialControl> mPlayerMtrlCtrl;
  std::unique_ptr<PlayerAttr> mPlayerAttr;
  UstateMgr* mUstateMgr = nullptr;
  PlayerAI* mAI = nullptr;
  std::unique_ptr<PlayerTargetMgr> mTargetMgr;
  PlayerTriggerMgr* mTriggerMgr = nullptr;
  // The act-effect manager (the effects layer's PlayerEffectMgr) on the child "EfManager".
  engine::Handle<engine::Component> mActEffectMgr;
  // The after-image maker on the child "EfManager"; none when the template has none.
  engine::Handle<PlayerGhostMgr> mGhostMgr;
  std::unique_ptr<PlayerSkillCDShakeCtrl> m_SkillCDShakeCtrl;
  std::unique_ptr<PlayerBattleSkillMgr> mBattleSkills;
  std::vector<PlayerAudioPlayer> arAudio;
  std::unique_ptr<PlayerModel> mModel;
  PlayerAttackBoxMgr* mAttBoxMgr = nullptr;
  engine::Handle<PlayerInfoBoard> mInfoBoard;
  // The character's battle-sync end; made when it completes in a fight.
  std::unique_ptr<PlayerBattleSyncStatus> mSync;
  // The body's passive hit box, added at build completion when the model has its sizes.
  engine::Handle<CPassiver> mHitBox;

  int32_t nBeHitCombo = 0;
  ePlayerInSceneState eInSceneState = ePlayerInSceneState::normal;
  PlayerResistance mResistance;
  engine::Handle<PlayerWeapon> mWeapon;
  engine::Handle<PlayerWing> mWing;
  engine::Handle<PetMain> mPet;
  engine::Handle<RideMain> mRide;
  engine::Handle<PlayerShadow> mShadow;
  engine::Handle<engine::GameObject> goOriShadow;
  engine::Handle<engine::GameObject> goShadowEffect;
  std::unique_ptr<PlayerGrab> mGrab;
  int64_t lSummonerID = 0;
  int32_t nShootIDGen = 1;
  bool bStarted = false;
  std::string sOldAnmName;
  std::vector<PlVar> lstVar;
  std::vector<CountDown> lstCountDown;

  // Reaching the fight above this layer; assigned by the process wiring. Unassigned: no
  // fight is current.
  static inline std::function<bool()> fnIsBattleCurrent;
  // Whether the current fight holds its logic (a cut-scene or a pause).
  static inline std::function<bool()> fnBattleHoldsLogic;
  // The current fight's state: 0 not started, 1 running, 2 ended.
  static inline std::function<int()> fnBattleState;
  // The scene's ground height at (x, z); none: the ground is at y = 0 nowhere (no lift).
  static inline std::function<bool(float x, float z, float& y)> fnGroundHeight;
  // The scene's movable bounds (min, max); false without a scene.
  static inline std::function<bool(engine::Vector3& vMin, engine::Vector3& vMax)> fnMovableBounds;
  // The scene's active blocker zone; false when none is active.
  static inline std::function<bool(engine::Bounds& bounds)> fnBlockerBounds;
  // The template of an effect resource path; none when missing.
  static inline std::function<engine::GameObject*(const std::string& sRes, engine::Transform* parent)> fnInstantiateEffect;
  // The act effects (effects layer), assigned by the process wiring: find the manager below
  // the character (`deep`: anywhere, else on the child "EfManager") and bind it to the
  // character; step it with the visual frame time; tell it of a facing and of a state change.
  static inline std::function<engine::Component*(PlayerMain& pl, bool deep)> fnBindActEffectMgr;
  static inline std::function<void(PlayerMain& pl, float t)> fnActEffectUpdate;
  static inline std::function<void(PlayerMain& pl, int face)> fnActEffectFaceChange;
  static inline std::function<void(PlayerMain& pl)> fnActEffectInterupt;
  // Starts the act effect of a template name, bound to "RootEff" (the level-up effect).
  static inline std::function<void(PlayerMain& pl, const std::string& sPrefab)> fnStartActEffectByName;
  // Creates the AI of a name on a character (the combat layer); false: no AI now.
  static inline std::function<bool(PlayerMain*, const std::string& sName)> fnCreateAI;
  // The AI component's logic step (told whether a fight holds the logic, as the character's
  // step has just asked), hit reaction, release and stop (combat layer); assigned by the
  // process wiring. The step is a plain function: every AI character calls it every frame.
  static inline void (*fnAIUpdate)(PlayerAI*, float t, bool bFightHoldsLogic) = nullptr;
  static inline std::function<void(PlayerAI*, PlayerMain* attacker, const PlayerHitResult& hit)> fnAIBeHit;
  static inline std::function<void(PlayerAI*)> fnAIRelease;
  static inline std::function<void(PlayerAI*)> fnAIStop;
  // The item battle triggers (combat layer): made among the parts, told of the build's end,
  // of hits (0 pre-hit on the target, 1 hit on the target, 2 hit taken from the attacker)
  // and of every state change's act.
  static inline std::function<void(PlayerMain*)> fnCreateTriggerMgr;
  static inline std::function<void(PlayerMain*)> fnTriggerBuildComplete;
  static inline std::function<void(PlayerMain* self, int nKind, PlayerMain* other, const PlayerHitResult& hit)> fnTriggerNotifyHit;
  static inline std::function<void(PlayerMain*, int nAct)> fnTriggerNotifyAct;
  // Unit states live in the combat layer; the process wiring sets these. Unassigned: a
  // character has no unit-state manager and nothing reaches one.
  static inline std::function<void(PlayerMain*)> fnCreateUstateMgr;
  static inline std::function<void(UstateMgr*, float t)> fnUpdateUstates;
  static inline std::function<void(UstateMgr*, PlayerMain* attacker, const PlayerHitResult& hit)> fnUstateBeHit;
  static inline std::function<void(UstateMgr*, int oldState, int newState)> fnUstateStateChanged;
  static inline std::function<void(UstateMgr*, int32_t id, float dur, float str, int32_t overlap, PlayerMain* caster,
                                   int32_t skidx)>
      fnAddUstate;
  // The board root of the current view (the town's, else the fight's); none: no board.
  // Assigned by the process wiring.
  static inline std::function<PlayerInfoBoardContainer*()> fnInfoBoardRoot;
  // The scene category of the current mode's scene; unset or 0 without a mode or scene.
  // Assigned by the process wiring.
  static inline std::function<int32_t()> fnCurSceneCate;
  // The fight's death bookkeeping of a character whose HP reached zero; assigned by the
  // process wiring.
  static inline std::function<void(Player*)> fnBattlePlayerDead;
  // The fight hears that a character's death has played out.
  static inline std::function<void(Player*)> fnBattlePlayerDeadOver;

 protected:
  void Awake() override;
  void OnEnable() override { sOldAnmName.clear(); }
  void Start() override;
  void OnDestroy() override;
  virtual void _RestrictWithGround();
  virtual void _RestrictWithMoveBounds();
  bool _IsCurPassive() const { return mStateMgr && mStateMgr->IsCurPassive(); }
  bool _IsBattle() const { return fnIsBattleCurrent && fnIsBattleCurrent(); }
  void _CreateInfoBoard();
  void _DestroyInfoBoard();
  engine::GameObject* _LoadAttachment(int eType, const std::string& sGroup, const std::string& sRes);
};
