#pragma once
// A character's current HP and MP and its battle attribute block, rebuilt from the role's
// base attributes (or a fixed override), the level's battle parameters, the skill chains (zero
// until the skill list sums them) and the unit states, all read through the character's body
// view. Created and owned by the character component. A missing parameter row, a non-positive divisor or a damage resistance of 1 or
// more is logged and leaves the affected values at zero. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "actor/PlayerBattleAttr.h"
#include "actor/PlayerUstateAttr.h"
#include "item/ItemDef.h"

class PlayerBody;
class PlayerMain;

class PlayerAttr {
 public:
  explicit PlayerAttr(PlayerBody* body);

  // The unit-state attributes of a character, or none while it has no unit-state manager.
  // The unit states live above this layer; the process wiring sets this.
  static inline const PlayerUstateAttr* (*UstateAttrOf)(const PlayerMain& player) = nullptr;
  // Counts the game's changes to what, besides the objects' active flags and lifetimes, decides
  // whether a character can be a target: HP, the unit states' fold, leaving the main logic. A
  // target check taken in a frame step is reused while neither this nor the hierarchy count moved.
  static inline uint64_t sTargetStateChanges = 0;

  void RefreshBattleAttr();

  float GetHP() const { return m_fHP; }
  float GetMP() const { return m_fMP; }
  float GetMaxHp() const { return m_BattleAttr->hpmax; }
  // Capped to [0, hpmax], then held inside the unit states' clamps.
  void SetHP(float v);
  void ChangeHPBy(float fDelta) { SetHP(GetHP() + fDelta); }
  void SetHPToMax() {
    m_fHP = m_BattleAttr->hpmax;
    ++sTargetStateChanges;
  }
  // No clamping: a world boss may hold more than its maximum.
  void SetWorldBoosHP(float v) {
    m_fHP = v;
    ++sTargetStateChanges;
  }
  void SetMP(float v);
  void ChangeMPBy(float fDelta) { SetMP(GetMP() + fDelta); }
  void SetMPToMax() { m_fMP = m_BattleAttr->mpmax; }
  float GetMoveSpeed() const { return m_BattleAttr->fMoveSpeedOri * m_BattleAttr->MoveSpeedRatio; }
  // Imposes fixed base attributes from now on, rebuilds and fills HP; MP is untouched.
  void OverrideBattleAttr(int32_t lvl, int64_t hp, int32_t atk, int32_t def, int32_t crir, int32_t criv, int32_t des);

  const ItemBattleAttr& GetPlayerAttrOri() const { return mAttrOri; }
  PlayerBattleAttr* BattleAttr() const { return m_BattleAttr.get(); }

  PlayerBody* mBody = nullptr;
  ItemBattleAttr mAttrOri;
  std::unique_ptr<PlayerBattleAttr> m_BattleAttr;
  float m_fHP = 0;
  float m_fMP = 0;
  std::optional<ItemBattleAttr> mRoleBAOverride;

 private:
  const PlayerUstateAttr* CurUstateAttr() const;
};
