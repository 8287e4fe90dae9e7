#pragma once
// The scene of the guild's town mode: in the guild dungeon its ten monsters come and go by the
// guild's counters and its bosses appear by the guild's rage; in the guild hall its trigger
// groups follow the dungeon's and the guild war's state and its entrances open the guild
// forms; in the guild war lobby the match zone starts a match that times out into the fight.
// Owned by its GuildLobby; main thread only.
#include <cstdint>
#include <vector>

#include "data/EventMgr.h"
#include "lobby/LobbyScene.h"
#include "platform/engine/Object.h"

class SceneZone;
namespace Def {
class Guild;
}

class GuildLobbyScene : public LobbyScene, public EventMgr::Listener {
 public:
  static constexpr int32_t kMonsterFirst = 12701, kMonsterLast = 12710;
  static constexpr int32_t kBossFirst = 12711, kBossLast = 12720;
  static constexpr int32_t kConfAbsence = 520300, kConfMatchTimeOut = 1311;
  static constexpr int32_t kMatchZoneEvent = 1010, kEventHallRefresh = 102546;
  static constexpr int32_t kGuildWarFightScene = 210005, kGuildWarFightCate = 26;

  GuildLobbyScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene);
  ~GuildLobbyScene() override;

  std::string GetEngineSceneName() override { return "GuildLobby"; }
  void Update() override;
  void OnExit() override;
  void OnMainRoleTriggerZone(SceneZone* sz) override;
  void OnEventUpdate(const Def::Event& evt) override;
  // The guild model's notices (through the process wiring's listener).
  void OnGuildUpdate(const Def::Guild* guild, int32_t oper);

  // The guild-war match form's cancel.
  void CancelMatch();
  void CheckSpwanBoss();

  const std::vector<engine::Handle<SceneZone>>& GetArGuildTriggerZones() const { return arGuildTriggerZones; }
  void SetArGuildTriggerZones(std::vector<engine::Handle<SceneZone>> zones) { arGuildTriggerZones = std::move(zones); }

  std::vector<engine::Handle<SceneZone>> arGuildTriggerZones;
  float fInterval = 0;
  bool bStartMatch = false;

 protected:
  void _HandleResorecePreload() override;
  void _InitSceneLogicPart() override;

 private:
  int32_t _Idx() const { return mSceneConf.idx(); }
  void _SpawnNpc();
  void _CheckSpwanNPC(const Def::Counter* counter, int32_t type);
  void _SpwanOrRemove(int32_t serial, bool remove);
  void _SetSceneZoneEff();
  bool bWatching = false;
};
