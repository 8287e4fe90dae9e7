#pragma once
// The player characters of the current game mode and the main role, kept sorted by role id
// (the main role is appended unsorted; the next spawn or removal sorts it). Owned by the
// client for the process, emptied on return to login; the modes spawn into it, step it in
// the towns and keep only the main role on each mode change. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Def/Role.pb.h"
#include "actor/MainRole.h"
#include "actor/Player.h"

class GameMode;

class PlayerManager {
  static inline PlayerManager* sCur = nullptr;

 public:
  virtual ~PlayerManager();

  // The logged-in client's characters, set by their owner (the client); null without one.
  static PlayerManager* Cur() { return sCur; }
  static void SetCur(PlayerManager* players) { sCur = players; }

  Player* GetPlayer(int64_t lID) const;
  int GetPlayerCount() const { return static_cast<int>(mSpawneActors.size()); }
  Player* GetPlayerByIndex(int i) const;
  int GetActivePlayerCount() const;
  virtual void RemovePlayer(int64_t playerId);
  // Forgets the main role, then releases every character.
  void RemoveAllPlayer();
  void RemoveAllPlayerExceptMainRole();
  std::vector<Player*> GetAllPlayerExceptMainRole() const;
  // The character of the record's id (its items added again), else a new one; none when the
  // scene's limit of players is reached.
  Player* Spawn(const Def::Role& role, GameMode* mode);
  // The login's main-role spawn: merges into the main role when there is one.
  MainRole* SpawnMainRole(const Def::Role& role);
  // Every character is rebuilt in the completed scene where it stands.
  void OnSceneComplete();
  // Steps every character not leaving, then removes those that leave.
  void Update(float dt);
  void LateUpdate();

  MainRole* m_MainRole = nullptr;
  bool bEnableIDSort = true;

  // The current game mode and whether a mode is a town; assigned by the process wiring.
  static inline std::function<GameMode*()> fnCurMode;
  static inline std::function<bool(const GameMode*)> fnIsTownMode;
  // The current scene's limit of non-NPC players; unassigned: 9999.
  static inline std::function<int()> fnMaxNonNPCPlayerNum;

 private:
  void _Sort();
  std::vector<std::unique_ptr<Player>> mSpawneActors;
};
