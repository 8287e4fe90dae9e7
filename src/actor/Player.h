#pragma once
// A character's logic object (Player) and the player's own character (MainRole): the role
// record, its counters and the mode the character belongs to. Stand-in until the character
// objects land: only what the client core reads and writes. Owned by the PlayerManager.
#include <cstdint>
#include <vector>

#include "Def/Role.pb.h"
#include "actor/PlayerSkillList.h"
#include "item/EquipmentList.h"

class GameMode;

class Player {
 public:
  explicit Player(Def::Role role) : mRoleInfo(std::move(role)) {}
  virtual ~Player() = default;

  // The role record's id; 0 without a record.
  int64_t i64ID() const { return mRoleInfo.id(); }
  // Updates a known character from a sync record.
  void SetRoleInfoPub(const Def::Role& role);
  const Def::Counter* GetCounter(int32_t nCounterType) const;
  int32_t GetCounterNum(int32_t nCounterType, int32_t nDefaultNum) const;
  // Replaces the role's counter of the same type (appended at the end).
  virtual void UpdateCounter(const Def::Counter& cnt);

  Def::Role mRoleInfo;
  EquipmentList mEquipList;
  PlayerSkillList mSkills;
  GameMode* mParentMode = nullptr;
  // Whether the character's scene object exists.
  bool mPlayerGO = false;
};

class MainRole : public Player {
 public:
  using Player::Player;

  virtual void UpdateRoleAttr(int32_t nCombat, const Def::RoleAttr& attr, const std::vector<Def::RoleAttr>& attr_solo);

  // The scene id of the last town the player left; 0 when none.
  int32_t m_lastLobbyScene = 0;
};
