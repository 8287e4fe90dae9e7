#pragma once
// The characters of the scene and the main role, owned by the client. Stand-in until the
// character spawner lands: characters are records with a mode, nothing is built in the scene.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "Def/Role.pb.h"
#include "actor/Player.h"

class GameMode;

class PlayerManager {
  static inline PlayerManager* sCur = nullptr;

 public:
  virtual ~PlayerManager() = default;

  // The logged-in client's characters, set by their owner (the client); null without one.
  static PlayerManager* Cur() { return sCur; }
  static void SetCur(PlayerManager* players) { sCur = players; }

  Player* GetPlayer(int64_t lID) const;
  int GetPlayerCount() const { return static_cast<int>(mPlayers.size()); }
  Player* GetPlayerByIndex(int i) const;
  virtual void RemovePlayer(int64_t playerId);
  void RemoveAllPlayer();
  void RemoveAllPlayerExceptMainRole();
  // Spawns a character of the record into the mode.
  Player* Spawn(const Def::Role& role, GameMode* mode);
  // The login's main-role spawn: the record becomes the main role.
  MainRole* SpawnMainRole(const Def::Role& role);
  void OnSceneComplete() {}
  void Update(float /*dt*/) {}
  void LateUpdate() {}

  MainRole* m_MainRole = nullptr;

 private:
  std::vector<std::unique_ptr<Player>> mPlayers;
};
