#pragma once
// The player characters of the current game mode and the main role, kept sorted by role id
// (the main role is appended unsorted; the next spawn or removal sorts it). Owned by the
// client for the process, emptied on return to login; the modes spawn into it, step it in
// the towns and keep only the main role on each mode change. Non-player characters live in
// the mode's NPC roster. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Def/Role.pb.h"
#include "actor/ActorSpawner.h"
#include "actor/MainRole.h"
#include "actor/Player.h"

class GameMode;

class PlayerManager : public ActorSpawner {
  static inline PlayerManager* sCur = nullptr;

 public:
  PlayerManager() { bEnableIDSort = true; }
  ~PlayerManager() override;

  // The logged-in client's characters, set by their owner (the client); null without one.
  static PlayerManager* Cur() { return sCur; }
  static void SetCur(PlayerManager* players) { sCur = players; }
  // The current manager's main role and its character component; none without them.
  static MainRole* CurMainRole() { return sCur ? sCur->m_MainRole : nullptr; }
  static PlayerMain* CurMainRoleComponent();

  void RemovePlayer(int64_t playerId) override;
  // Forgets the main role, then releases every character.
  void RemoveAllPlayer() override;
  void RemoveAllPlayerExceptMainRole();
  std::vector<Player*> GetAllPlayerExceptMainRole() const;
  // The character of the record's id (its items added again), else a new one; none when the
  // scene's limit of players is reached.
  Player* Spawn(const Def::Role& role, GameMode* mode) override;
  // The login's main-role spawn: merges into the main role when there is one.
  MainRole* SpawnMainRole(const Def::Role& role);
  // Every character is rebuilt in the completed scene where it stands.
  void OnSceneComplete();
  void LateUpdate() { OnLateUpdate(); }

  MainRole* m_MainRole = nullptr;

  // The current game mode and whether a mode is a town; assigned by the process wiring.
  static inline std::function<GameMode*()> fnCurMode;
  static inline std::function<bool(const GameMode*)> fnIsTownMode;
  // The current scene's limit of non-NPC players; unassigned: 9999.
  static inline std::function<int()> fnMaxNonNPCPlayerNum;
  // The effect manager's environment check on scene completion; unassigned: none.
  static inline std::function<void()> fnCheckEnvironment;
};
