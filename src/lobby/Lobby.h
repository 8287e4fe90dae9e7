#pragma once
// The town mode of the world towns: scene built, hub form, main role placed at its arrival
// zone, its position broadcast, the town's machine and Lua hooks, touch input. Owned by the
// Client as its current mode; main thread only.
#include <string>

#include <cstdint>
#include <functional>

#include "actor/MainRole.h"
#include "actor/MainRoleNotifier.h"
#include "core/SceneInput.h"
#include "mode/GameMode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class UILobby;
class LobbyFunctionOpenMgr;

class Lobby : public GameMode, public SceneInput::Listener, public MainRoleNotifier::Listener {
 public:
  // Hooks of the process wiring (areas above the towns): whether the tutorial's form blocks
  // input, the guide's per-frame step and its resume on a town change.
  static inline std::function<bool()> IsGuideBlockingInput;
  static inline std::function<void(float)> GuideOnUpdate;
  static inline std::function<void()> GuideNotifyLobbyChange;
  // The guild refresh of a role without a guild; the arena rival holder (false: no rival could
  // be made, the arena start is abandoned); tapping a scene NPC by serial; the client's return
  // to login on a dropped link.
  static inline std::function<void()> SendGuildRefresh;
  static inline std::function<bool(const Def::Role&)> SetArenaRival;
  static inline std::function<void(Lobby*, int32_t)> InteractSceneNPC;
  static inline std::function<void()> DisconnectAndReturnToLogin;
  // The team model's town entry: the team left over from before is left.
  static inline std::function<void(MainRole*)> TeamOnEnterLobby;

  Lobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~Lobby() override;
  // The current mode when it is a Lobby (a GuildLobby included), else none.
  static Lobby* Cur();
  // The current town's hub form, none outside a town.
  static UILobby* UI();
  // The client's feature unlock manager, whatever the mode.
  static LobbyFunctionOpenMgr* FunctionLimitMgr();

  void StartArena(const Def::Role* rival);
  // What scripts reach of the town, in the current town (nothing elsewhere):
  // "Lobby.StartArena(rival)" with the rival's role record, and "Lobby.DoAutoLevel(idx)", one
  // sweep clear of a level paid with premium currency.
  static void PublishToLua();
  void IntractNPC(int32_t serial);
  void DoAutoLevel(int32_t nSceneIdx);

  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void Release() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnModeExit(GameMode* next) override;
  void OnDisconnect() override;
  void OnReconnectSucc() override;
  std::string DebugOut() override { return "Lobby"; }

  void OnPress(int nTouchID, engine::Vector2 vScreenPt, bool bDown, bool& bPassThrough) override;
  void OnClick(int nTouchID, engine::Vector2 vScreenPt, bool& bPassThrough) override;
  void OnDrag(int nTouchID, engine::Vector2 vScreenPtCur, engine::Vector2 vScreenPtDelta, bool& bPassThrough) override;
  void OnDragEnd(int nTouchID) override;
  void OnClickBG(engine::Vector2 vScreenPt);
  virtual void OnPressBG(bool bPressed, engine::Vector2 vScreenPt);
  virtual void OnPlayerClick(Player* player);

  // The next town entry counts as the first.
  static inline bool bFirstEnterLobby = true;
  // Town entries of this process's main roles; never reset (the run's summary reads it).
  static inline uint64_t nEntered = 0;
  engine::Handle<UILobby> uilobby;  // the hub form, none until the scene is built or once it is gone
  engine::Handle<engine::GameObject> goCamera;
  bool bMainRoleBuiltAlready = false;
  bool bSceneBuiltAlready = false;
  float fMainRoleLastSyncTime = 0;

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
  virtual void _CreateUILobby();
  virtual void _BuildMainRole();
  virtual void _InitSceneEventProc();
  // The main role's entry into this town; `first` for the first since login.
  void _OnMainRoleEnter(MainRole* mainRole, bool first);
  void _OnFirstEnterLobby(MainRole* mainRole);
};

// The town modes' shared steps: the log line of a mode's step ("<class>.<step> scene=<idx>"),
// and one sweep clear of a passed level paid with premium currency (type 1).
void LogModeStep(GameMode& mode, const char* step);
void LobbySendAutoLevel(int32_t nSceneIdx);
