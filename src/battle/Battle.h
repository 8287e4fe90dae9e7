#pragma once
// The fight modes: Battle, the PVE family (Battle_PVE and its kinds, which own the drop
// manager) and the PVP kinds. Stand-ins until the fights land: each builds its scene object
// and logs the steps it is given, under its class name (DebugOut). Owned by the Client as its
// current mode; main thread only.
#include <optional>
#include <string>

#include "Def/Role.pb.h"
#include "Msg/PassLevel.pb.h"
#include "battle/ItemDropMgr.h"
#include "item/ItemContainer.h"
#include "mode/GameMode.h"

class PlayerMain;

class Battle : public GameMode {
 public:
  Battle(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  // The current mode when it is a fight, else none.
  static Battle* Cur();

  void OnModeExit(GameMode* next) override;
  void Release() override;
  void OnDisconnect() override;
  void OnReconnectSucc() override;
  // The server's level result and what it added to the bag, for the result display; the
  // gains are the caller's for the call.
  virtual void OnBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstPassGain);
  std::string DebugOut() override { return "Battle"; }
  // Whether a character of another team stands in the way of pl's move of fDeltaMove along x
  // (within fMoveMargin beyond it, |dy| < 2, |dz| <= fHalfWidth); fDistance is the least free
  // gap to such a character, 99999 when none. Moves of 0.001 or less never collide. Only the
  // player roster is searched until the fight's NPC roster exists.
  bool CheckCollideWithPlayer(PlayerMain* pl, float fHalfWidth, float fMoveMargin, float fDeltaMove, float& fDistance);

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
};

class Battle_PVE : public Battle {
 public:
  using Battle::Battle;
  std::string DebugOut() override { return "Battle_PVE"; }

  ItemDropMgr mItemDropMgr;
  // The friend chosen to assist in the next PVE fight.
  static inline std::optional<Def::Role> mCurFriend;
};

class Battle_Abyss : public Battle_PVE {
 public:
  using Battle_PVE::Battle_PVE;
  std::string DebugOut() override { return "Battle_Abyss"; }
};

class Battle_WorldBoss : public Battle_PVE {
 public:
  using Battle_PVE::Battle_PVE;
  std::string DebugOut() override { return "Battle_WorldBoss"; }
};

class Battle_Crusade : public Battle_PVE {
 public:
  using Battle_PVE::Battle_PVE;
  std::string DebugOut() override { return "Battle_Crusade"; }
};

class Battle_Guild : public Battle_PVE {
 public:
  using Battle_PVE::Battle_PVE;
  std::string DebugOut() override { return "Battle_Guild"; }
};

class Battle_PVETeam : public Battle_PVE {
 public:
  using Battle_PVE::Battle_PVE;
  std::string DebugOut() override { return "Battle_PVETeam"; }
};

class Battle_PVEBreakThrough : public Battle_PVE {
 public:
  using Battle_PVE::Battle_PVE;
  std::string DebugOut() override { return "Battle_PVEBreakThrough"; }
};

class Battle_PVESecretRoom : public Battle_PVE {
 public:
  using Battle_PVE::Battle_PVE;
  std::string DebugOut() override { return "Battle_PVESecretRoom"; }
};

class Battle_Arena : public Battle {
 public:
  using Battle::Battle;
  std::string DebugOut() override { return "Battle_Arena"; }
};

class Battle_Duel : public Battle {
 public:
  using Battle::Battle;
  std::string DebugOut() override { return "Battle_Duel"; }
};

class Battle_Dragon : public Battle {
 public:
  using Battle::Battle;
  std::string DebugOut() override { return "Battle_Dragon"; }
};

class Battle_GuildWar : public Battle {
 public:
  using Battle::Battle;
  std::string DebugOut() override { return "Battle_GuildWar"; }
};

class Battle_TransportRob : public Battle {
 public:
  using Battle::Battle;
  std::string DebugOut() override { return "Battle_TransportRob"; }
};
