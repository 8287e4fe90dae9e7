#pragma once
// The guild's town mode (guild hall, guild dungeon, guild war lobby): a town whose scene
// buttons call the Lua object "GuildLobbyLua", whose NPC taps lead into guild-dungeon fights
// (a dungeon monster is asked of the server first), whose hub form depends on the scene, and
// whose scene carries the guild's notification marks. Owned by the Client as its current mode;
// main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Def/Common.pb.h"
#include "data/SetEventNotifier.h"
#include "lobby/Lobby.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class GuildLobbyScene;
class Player;
class SceneButton;
class ScriptObject;
class UIGuildLobby;

class GuildLobby : public Lobby, public SetEventNotifier::Listener {
 public:
  static constexpr int32_t kGuildScene = 991002, kGuildDungeonScene = 991003, kTownScene = 991000;
  static constexpr int32_t EVENT_GUILD_DUNGEON_FIGHT = 102545;
  static constexpr int32_t kDungeonCounterFirst = 12700, kDungeonCounterLast = 12710;

  // The guild model, the schedule, the guide and the battle HUD are above the towns; the
  // process wiring assigns these. Unassigned: no guild, nothing scheduled, nothing shown.
  struct Hooks {
    std::function<bool()> fnHasGuild;
    std::function<const Def::Counter*(int32_t type)> fnGuildCounter;
    std::function<int32_t()> fnGuildSid;            // the current guild's number, 0 without one
    std::function<bool()> fnDungeonRunning;         // the guild dungeon runs now
    std::function<bool()> fnDungeonCanOpen;         // the role may open the dungeon now
    std::function<int32_t()> fnDungeonCountDown;    // seconds left of the dungeon
    std::function<int32_t()> fnGuildWarSceneId;
    std::function<int32_t()> fnGuildWarLine;        // -1 without one
    std::function<bool()> fnHideOthers;
    std::function<void(bool)> fnSetHideOthers;
    std::function<void()> fnResetGuildWar;          // the war line and the used war pets
    std::function<void(int32_t nMode)> fnSendCancelMatch;
    // Adds (true) or removes the scene from the guild model's listeners.
    std::function<void(GuildLobbyScene*, bool)> fnWatchGuild;
    std::function<bool()> fnIsGuildWarOpen;
    std::function<int32_t()> fnSecondsBeforeGuildWar;  // today's; < 1 when none is ahead
    std::function<int32_t()> fnGuildWarCountDown;      // seconds left of the running war
    std::function<void()> fnHideGuideBlocker;
    // The guild's notification marks under a scene model, and their refresh.
    std::function<engine::Component*(engine::GameObject* root)> fnFindGuildNotif;
    std::function<void(engine::Component*)> fnSetGuildNotif;
    // The hub's own HP panel follows the character.
    std::function<void(engine::GameObject* panel, Player* pl)> fnBindPlayerHP;
  };
  static inline Hooks hooks;

  GuildLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~GuildLobby() override;
  // The current mode when it is a GuildLobby, else none.
  static GuildLobby* Cur();
  std::string DebugOut() override { return "GuildLobby"; }

  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnModeExit(GameMode* next) override;
  void OnPlayerClick(Player* player) override;
  void OnSetEvent(const Msg::SetEvent::Res& res) override;
  // A press on the scene's buttons (layer "SceneBGDyn"); the hub's background passes it on.
  void OnPressBG(bool bPressed, engine::Vector2 vScreenPt) override;
  void ClickSceneBtn(SceneButton* btn);
  // Refreshes the guild marks of the scene model; the guild model calls it too.
  void RefreshGuildNotif();

  std::vector<engine::Handle<SceneButton>> arSceneBtns;
  std::unique_ptr<ScriptObject> mScrObj;  // made by "GuildLobbyLua.new"
  engine::Handle<SceneButton> mLastPressBtn;
  engine::Handle<engine::Component> mGuildNotif;
  engine::Handle<UIGuildLobby> uiGuildLobby;
  // The mode's scene as the guild scene it is; none before it is made.
  GuildLobbyScene* GuildScene() const;
  // The NPC whose dungeon fight waits for the server's yes, by id; 0 for none.
  int64_t mPlayer = 0;

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
  void _CreateUILobby() override;

 private:
  void _ChangeToBattleScene();
};
