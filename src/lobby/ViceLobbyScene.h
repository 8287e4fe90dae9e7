#pragma once
// The domination lobby's scene: loads the engine scene "ViceLobby", limits the shown players
// by the "LobbyModelNum" setting with its own table, runs the town camera and the player
// spreading, and turns its battle entrances into the ruling-battle match while the domination
// runs (a refusal text before and after). Owned by its mode; main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "actor/MainRoleNotifier.h"
#include "lobby/LobbyMainCamCtrl.h"
#include "lobby/LobbyScenePlayerPosMgr.h"
#include "platform/engine/Object.h"
#include "scene/GameScene.h"

class ViceLobbyScene : public GameScene, public MainRoleNotifier::Listener {
 public:
  enum class ePlayerModelNumType { very_few = 0, few = 1, mid = 2, many = 3 };

  // Seconds until today's domination start, negative after it, -1000000 without a timer row
  // today; the system timers sit above the towns, the process wiring sets this.
  static inline std::function<int32_t()> fnTimeBeforeDomanationStart;

  // Where the domination stands now: its server state (801322), its length in minutes
  // (520216) and the seconds before today's start.
  struct Domination {
    int32_t state = 0, length = 0, before = -1000000;
    bool NotStarted() const { return state == 0 && before >= 0; }
    // The seconds to the end, in 64 bits for a length from the tables.
    int64_t SecondsLeft() const { return int64_t{length} * 60 + before; }
    bool Running() const { return state == 1 && SecondsLeft() >= 0; }
  };
  static Domination DominationNow();

  ViceLobbyScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene);
  ~ViceLobbyScene() override;

  // Reads "LobbyModelNum" (missing: the middle entry; outside 0-3: the nearest end).
  void NotifyModelNumSettingChanged();
  int32_t GetEntranceIDByLobbyID(int32_t id);
  int32_t GetAPveEntrance();
  engine::Vector3 GetEntrancePos(int32_t id);
  void DoLateUpdate() override;

  void SceneEventOut(const Config::SceneEvent::Item& evout) override;
  void Update() override;
  void OnExit() override;
  engine::Bounds GetMovableBounds() override { return GetTotalBounds(); }
  engine::Bounds GetCamBounds() override;
  std::string GetEngineSceneName() override { return "ViceLobby"; }
  void OnMainRoleTriggerZone(SceneZone* sz) override;
  int32_t MaxNonNPCPlayerNum() override { return nMaxPlayerModel; }
  void ProcPlayerEnter(Player* pl) override;
  void ProcPlayerMove(Player* pl, engine::Vector3 vpos) override;
  void ProcPlayerLeave(int64_t pid) override;
  void OnLevelChange(int32_t nOld, int32_t nCur) override;

  std::array<int32_t, 4> arModelNumForType{3, 5, 10, 15};
  int32_t nMaxPlayerModel = 10;
  engine::Handle<LobbyMainCamCtrl> mCamCtrl;
  std::unique_ptr<LobbyScenePlayerPosMgr> mPlayerPosMgr;

 protected:
  void _BuildConcreteContent() override;
  void _InitMainCamera() override;
  void RefreshSceneZone();
};
