#pragma once
// The escort lobby's mode, a sibling of the town mode: the carts of the running escorts of the
// main role's section walk across the scene as server time passes, a tap on one opens the
// robbery form, and a robbery answer leads into the robbery fight. Owned by the Client as its
// current mode; main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "Cfg/QuestDetail.pb.h"
#include "Def/Event.pb.h"
#include "Def/Role.pb.h"
#include "actor/MainRoleNotifier.h"
#include "actor/RoleRequestMgr.h"
#include "core/SceneInput.h"
#include "data/EventMgr.h"
#include "data/SetEventNotifier.h"
#include "mode/GameMode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class MainRole;
class Player;
class PlayerMain;
class UITransportLobby;

class TransportLobby : public GameMode,
                       public SceneInput::Listener,
                       public MainRoleNotifier::Listener,
                       public EventMgr::Listener,
                       public RoleRequestMgr::Listener,
                       public SetEventNotifier::Listener {
 public:
  using DetailRow = std::shared_ptr<const Config::QuestDetail::Item>;
  // Hooks of the process wiring (the quest tables are above the towns): the escort quest's
  // detail row by index, none when absent; the robbery form shown for a tapped cart's role.
  static inline std::function<DetailRow(int32_t)> fnQuestDetail;
  static inline std::function<void(UITransportLobby*, const Def::Role&)> fnShowRobbery;

  static constexpr int32_t EVENT_OPER_ESCORT = 100710;
  static constexpr int32_t EVENT_OPER_ESCORT_ROB = 100711;
  static constexpr int32_t EVENT_OPER_ESCORT_ROB_ANTI = 100712;
  static constexpr int32_t COUNTER_TRANSPORT_SECTION_LEVEL = 1020;
  static constexpr int32_t CONST_ESCORT_SAFE_TIME = 502801;
  static constexpr int32_t PLAYET_COUNT = 10;
  static constexpr float UPDATE_MOVE_INTERVAL = 5.0f;
  static inline int32_t ROB_SCENE_IDX = 210006;
  static inline int32_t ROB_BACK_SCENE_IDX = 210007;

  class RoberySession {
   public:
    enum class Status { none = 0, req_role = 1, fight = 2 };
    int64_t lRobDestId = 0;
    Def::Role roleDest;
    Def::Event evt;
    int32_t nDestSceneIdx = 0;
    Status eStatus = Status::none;
  };
  struct UstateStackNode {
    int32_t us = 0;
    int32_t stack = 0;
  };
  // The robbery being prepared; the robbery fight reads its target after this mode is gone.
  static inline std::optional<RoberySession> mRoberySession;

  TransportLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~TransportLobby() override;
  // The current mode when it is an escort lobby, else none; its hub form, else none.
  static TransportLobby* Cur();
  static UITransportLobby* UI();

  PlayerMain* GetSelfPlayer() const;
  void OnClickBG(engine::Vector2 vScreenPt);
  void OnPlayerClick(Player* player);
  bool IsEscortEnded(const Def::Event& evt) const;
  bool IsEscortLevelVisible(const Def::Event& evt) const;
  bool IsEscortInSafeTime(const Def::Event& evt) const;
  // The arena against `rival` (none: logged, nothing else).
  void StartArena(const Def::Role* rival);
  void IntractNPC(int32_t serial);
  void AddReliveUstate(int32_t idx);

  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  // Other roles come from the escort events, not from the role sync.
  void OnRecvSyncRoles(const Msg::SyncRoles::Res&) override {}
  void Release() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnModeExit(GameMode* next) override;
  std::string DebugOut() override { return "TransportLobby"; }

  void OnPress(int, engine::Vector2, bool, bool& bPassThrough) override { bPassThrough = true; }
  void OnClick(int, engine::Vector2, bool& bPassThrough) override { bPassThrough = true; }
  void OnDrag(int, engine::Vector2, engine::Vector2, bool& bPassThrough) override { bPassThrough = true; }
  void OnDragEnd(int) override {}
  void OnEventUpdate(const Def::Event& evt) override;
  void OnRecvRole(const Def::Role& role) override;
  void OnSetEvent(const Msg::SetEvent::Res& res) override;

  engine::Handle<UITransportLobby> uilobby;
  engine::Handle<engine::GameObject> goCamera;
  bool bMainRoleBuiltAlready = false;
  bool bSceneBuiltAlready = false;
  std::unordered_set<int64_t> hsRequestedID;
  float fLastUpdateMoveEllaps = 0;
  std::list<UstateStackNode> lstUsStack;

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
  void _CreateUILobby();
  void _InitSceneEventProc();

 private:
  void _BuildMainRole();
  void OnMainRoleEnter(MainRole* me);
  bool _IsShown(const Def::Event& evt) const;
  // Spawns or requests the shown escorts: `limit` stops at the free places, `spawnOwn` spawns
  // the main role's copy at once instead of asking for it.
  void _FillEscorts(bool limit, bool spawnOwn);
  void _RequestTransportPlayer(int64_t id);
  void _ProcSpawnTransport(const Def::Role& role);
  void _SpawnTransportPlayer(Def::Role role);
  Def::Role _MainRoleCopy() const;
  const Def::Event* _EscortOf(const Player& pl) const;
  void _DoPlayerMoveByTransportProgress(Player& pl, const Def::Event& evt, bool bTeleport);
  void _RefreshTransportPlayers();
  void _UpdatePlayerInfoBoard(Player& pl);
  void _StartRobbery(const Def::Event& evt);
  int32_t _Now() const;
};
