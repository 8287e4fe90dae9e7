#pragma once
// A character's logic object: the role record of a player, bot or non-player character, its
// class row, worn items, skills, team and build options, and the scene object carrying its
// PlayerMain, which it builds in a fixed order, rebuilds when dirty, steps in the towns and
// releases. Owned by a roster (PlayerManager, NPC spawner); the scene object is owned by the
// player. Main thread only; a missing template, row or part leaves that step out (logged).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Cfg/ItemBase.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "Def/Role.pb.h"
#include "actor/skill/PlayerSkillList.h"
#include "item/EquipmentList.h"
#include "item/ItemDef.h"
#include "platform/engine/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class GameMode;
class PlayerMain;
class BattleStatisticForPlayer;

// Build options of a character.
struct PlayerCreateParamEx {
  // Where the scene object goes; none: the current scene's player root.
  engine::Transform* trPlayerRoot = nullptr;
  bool bShowUIInfo = true;
  bool bShowPet = true;
  bool bShowRide = false;
};

class Player {
 public:
  // Rebuilds the weapon, wing, pet or mount when the worn item of that kind changes.
  class EquipListener : public EquipmentList::Listener {
   public:
    explicit EquipListener(Player* parent) : _parent(parent) {}
    void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
    Player* _parent;
  };

  // A display-only character for forms: never dirty, items worn without notice.
  explicit Player(const Def::Role& role);
  // A character of a scene: dirty, placed at the record's position.
  Player(const Def::Role& role, GameMode* mode);
  virtual ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  int64_t i64ID() const { return bHasRole ? mRoleInfo.id() : 0; }
  void SetDirty();
  void SetPlayerTeam(int32_t team) { nTeam = team; }

  virtual void Build();
  virtual void SetRoleInfoPub(const Def::Role& role);
  void SetRoleInfo(const Def::Role& role);
  virtual void UpdateRoleAttr(int32_t nCombat, const Def::RoleAttr& attr, const std::vector<Def::RoleAttr>& attr_solo);
  virtual void Update(float fDeltaTime);
  virtual void OnLateUpdate();
  void RefreshInfoBoard();

  const Def::Counter* GetCounter(int32_t nCounterType) const { return FindCounterByType(nCounterType); }
  virtual const Def::Counter* FindCounterByType(int32_t nCounterType) const;
  int32_t GetCounterNum(int32_t nCounterType, int32_t nDefaultNum) const;
  // Replaces the role's counter of the same type (appended at the end).
  virtual void UpdateCounter(const Def::Counter& cnt);
  void UpdateCounterValue(int32_t nType, int32_t nNum, bool bNotify);
  virtual void UpdateCounterPostProc(const Def::Counter& /*cnt*/) {}

  virtual int32_t GetActType() const { return mRoleBaseInfo ? mRoleBaseInfo->act_id() : 0; }
  // Asked every frame by the stand state: cheaper than a cast.
  virtual bool IsNPC() const { return false; }
  virtual void GetRoleModelFileName(std::string& sGroup, std::string& sFile, bool& bIsNPC) const;
  std::shared_ptr<const Config::ItemBase::Item> GetInitCurDressItem() const;
  ItemPtr GetCurDressItem() const;
  ItemPtr GetPetItem() const;
  ItemPtr GetRideItem() const;

  virtual engine::GameObject* BuildPlayerForGUIDisplay();
  engine::GameObject* BuildPetModelForGUIDisplay(const ItemPtr& pet);

  ItemBattleAttr CalculatePlayerBattleAttr() const;
  static Def::RoleAttr CloneAttr(const Def::RoleAttr& attr);
  const Def::RoleAttr& GetRoleAttrSafe() const { return mRoleInfo.attr(); }

  virtual void Release(bool bAfterImage = true);

  // The scene object and its component while they live.
  engine::GameObject* PlayerGO() const { return mPlayerGO.Get(); }
  PlayerMain* PlayerComponent() const;

  Def::Role mRoleInfo;
  // The class row, sharing its table: a delivery of the class table meanwhile leaves it alive
  // and unchanged; each build looks it up again, so a build after a delivery takes the new row.
  std::shared_ptr<const Config::RoleBase::Item> mRoleBaseInfo;
  int32_t nTeam = 0;
  std::unique_ptr<EquipmentList> mEquipList;
  std::unique_ptr<EquipListener> m_EquipListener;
  std::unique_ptr<PlayerSkillList> mSkills;
  engine::Handle<engine::GameObject> mPlayerGO;
  engine::Handle<PlayerMain> mPlayerComponent;
  engine::Vector3 vInitPos;
  bool bDirty = false;
  bool bRemoveFromMainLogic = false;
  PlayerCreateParamEx mParamEx;
  GameMode* mParentMode = nullptr;
  std::shared_ptr<BattleStatisticForPlayer> mStatistics;
  bool bChangeEquipBuild = false;

  // Reaching the modes above this layer; assigned by the process wiring.
  // Whether a mode is a fight (fight animations are built there).
  static inline std::function<bool(const GameMode*)> fnIsBattleMode;
  // The player root of the current mode's scene; none without one.
  static inline std::function<engine::Transform*()> fnScenePlayerRoot;
  // A new statistics record for a character; none leaves it without one.
  static inline std::function<std::shared_ptr<BattleStatisticForPlayer>(Player*)> fnNewStatistics;

 protected:
  virtual void _BuildPlayerBaseObj();
  virtual void _BuildPlayerMainComp();
  virtual void _BuildPlayerWeapon(PlayerMain* comp);
  virtual void _BuildWing(PlayerMain* comp);
  virtual void _BuildPet(PlayerMain* comp, bool bSingle);
  virtual void _BuildRide(PlayerMain* comp, bool bSingle);
  virtual void _FinishBuildPlayer();
  virtual void _OnRoleLevelChanged(int32_t nOld, int32_t nNew);
  void _BuildPlayerModel(PlayerMain* comp, bool bIncludeFight);
  // Merges a newer record field by field.
  void _UpdateRoleInfo(const Def::Role& role);
  // The class row of the table held now; the row held so far when the table has none.
  void _RefreshRoleBaseInfo();
  // Where built characters go: the build option, else the scene's player root.
  engine::Transform* _PlayerParent() const;
  // The shared steps of the component set-up; the input and base move speed differ.
  void _SetUpMainComp(bool bSelfInput, float fMoveSpeedOri);

  // Whether a role record is held (the record is a value: an empty one stands for none).
  bool bHasRole = false;

 private:
  void _Init(const Def::Role& role, bool bScene);
};
