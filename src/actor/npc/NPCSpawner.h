#pragma once
// The roster of a game mode's non-player characters, in spawn order, and the spawns from
// scene NPC rows: the row becomes a role record with level, attributes and a grounded
// position and is spawned and built as an NPC or a PVP-fighting NPCP. Removal only takes a
// character out of the list: releasing it is the remover's business. Missing rows are
// logged as errors and spawn nothing. Owned by its mode; main thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "actor/ActorSpawner.h"
#include "platform/engine/Math.h"

class NPC;

class NPCSpawner : public ActorSpawner {
 public:
  NPCSpawner(int32_t nSpawnerID, GameMode* mode);
  ~NPCSpawner() override;

  // The NPC roster of a mode while it lives, whichever part of the mode holds it; none
  // without one.
  static NPCSpawner* OfMode(const GameMode* mode);

  // The NPC of the id when there is one (none when the id holds another character), else a
  // new unbuilt NPC of team 2 (team 1 for type "5").
  NPC* Spawn(const Def::Role& role, const Config::RoleNPC::Item& npcConf, const Config::SceneNPC::Item* sceneConf);
  using ActorSpawner::Spawn;
  NPC* SpawnByCmd(const engine::Vector3& pos, const Config::SceneNPC::Item& row);
  NPC* SpawnNPCP(const Config::SceneNPC::Item& row, const engine::Vector3& pos);
  int32_t GetAliveNPCCountInGroup(int32_t group) const;
  std::vector<Player*> GetAllNPCs() const;
  void RemovePlayer(int64_t id) override;

  int32_t mSpawnerID = 0;
  GameMode* mParent = nullptr;
  // Non-player characters this process spawned, in every mode; never reset (the run's summary
  // reads it).
  static inline uint64_t nSpawned = 0;

 private:
  // Characters taken out of the list stay alive for their remover until the roster dies.
  std::vector<std::unique_ptr<Player>> mRemoved;
  static inline std::map<const GameMode*, NPCSpawner*> sByMode;
};
