#pragma once
// The characters no player drives, on the character build of Player with single steps
// replaced: NPC (towns and fights: monsters, bosses, allies, town figures; built from its
// RoleNPC row and usually a SceneNPC row), NPCP (fights like a player class with weapon,
// class skills and a PVP brain) and NPCHidden (no model: an invisible caster of battle
// code). Owned by a roster (NPCSpawner) or the battle; never rebuilt by Update. Missing rows,
// templates or effects leave their step out (logged). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Cfg/RoleNPC.pb.h"
#include "Cfg/RoleNPCP.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "actor/Player.h"

class PlayerMain;

class NPC : public Player {
 public:
  NPC(const Def::Role& role, const Config::RoleNPC::Item& npcConf, GameMode* mode);

  void Build() override;
  void Update(float fDeltaTime) override;
  void Release(bool bAfterImage = false) override;
  engine::GameObject* BuildPlayerForGUIDisplay() override;
  // Group: the model text's first three characters, only when they can name a bundle
  // (letters and digits); else both names are empty and nothing is loaded.
  void GetRoleModelFileName(std::string& sGroup, std::string& sFile, bool& bIsNPC) const override;
  int32_t GetActType() const override { return mNpcRoleConf.actid(); }
  bool IsNPC() const override { return true; }

  bool IsBoss() const;
  // The model number ÷ 10: the NPC animation set; 0 when the model is no number.
  int32_t GetAnmIdx() const;
  // A level a fight script computed that an NPC can take: a number within the int range (NaN,
  // infinities and larger numbers are none).
  static bool IsLevel(float fLevel) { return fLevel >= -2147483648.0f && fLevel < 2147483648.0f; }
  void ResetLevel(float fLevel);
  void ResetLevelAndAttrRef(float fLevel, float fAttrRef);
  void InitBornUstate();

  Config::RoleNPC::Item mNpcRoleConf;
  // The spawn row, when the NPC came from one (a copy: a new delivery may replace the table).
  std::optional<Config::SceneNPC::Item> mSceneNPCConf;

  // Reaching the layers above; assigned by the process wiring. Unassigned: nothing happens.
  // The born effect of a name on the character object; false: no such configuration.
  static inline std::function<bool(engine::GameObject* go, const std::string& sBornEff)> fnInitBornEffect;
  // Re-folds the unit states' attributes after a level change.
  static inline std::function<void(PlayerMain* comp)> fnRefreshUstateAttrForce;

 protected:
  void _BuildPlayerBaseObj() override;
  void _BuildPlayerMainComp() override;
  void _BuildPlayerWeapon(PlayerMain* comp) override;
  void _BuildWing(PlayerMain* comp) override;
  // Adds the NPC component of the type, with NPC input and the row's move speed.
  void _SetUpNPCMainComp(bool bPlainComponent, float fMoveSpeedOri);
};

class NPCP : public NPC {
 public:
  NPCP(const Def::Role& role, const Config::RoleNPC::Item& npcConf, const Config::RoleNPCP::Item& npcpConf,
       GameMode* mode);

  void Build() override;
  // Flag false; group and file are the class id followed by "1".
  void GetRoleModelFileName(std::string& sGroup, std::string& sFile, bool& bIsNPC) const override;

  Config::RoleNPCP::Item mNPCPConf;

 protected:
  void _BuildPlayerMainComp() override;
  void _BuildPlayerWeapon(PlayerMain* comp) override;
  void _BuildWing(PlayerMain* comp) override;
  void _InitSkills();
};

class NPCHidden : public Player {
 public:
  NPCHidden(const Def::Role& role, const Config::RoleNPC::Item& npcConf);

  void Build() override;
  void Update(float /*fDeltaTime*/) override {}
  void GetRoleModelFileName(std::string& sGroup, std::string& sFile, bool& bIsNPC) const override;

  Config::RoleNPC::Item mNpcRoleConf;
  std::optional<Config::SceneNPC::Item> mSceneNPCConf;
};
