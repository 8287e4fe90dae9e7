#pragma once
// The escort lobby's scene object: loads the engine scene "TransportLobby", lets carts run the
// whole scene width, limits the shown players by the "LobbyModelNum" setting (its own table),
// sets up the side-scrolling camera and spreads other players over the grid. Owned by its
// escort mode; main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "actor/MainRoleNotifier.h"
#include "lobby/LobbyMainCamCtrl.h"
#include "lobby/LobbyScenePlayerPosMgr.h"
#include "platform/engine/Object.h"
#include "scene/GameScene.h"

class TransportLobbyScene : public GameScene, public MainRoleNotifier::Listener {
 public:
  enum class ePlayerModelNumType { very_few = 0, few = 1, mid = 2, many = 3 };

  TransportLobbyScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene);
  ~TransportLobbyScene() override;

  // Re-reads "LobbyModelNum" (missing: `mid`; outside 0-3: clamped).
  void NotifyModelNumSettingChanged();
  int32_t GetEntranceIDByLobbyID(int32_t id);
  int32_t GetAPveEntrance();
  engine::Vector3 GetEntrancePos(int32_t id);
  // After the frame: the camera place, then the main camera director.
  void DoLateUpdate() override;

  void SceneEventOut(const Config::SceneEvent::Item& evout) override;
  void Update() override;
  void OnExit() override;
  engine::Bounds GetMovableBounds() override;
  engine::Bounds GetCamBounds() override;
  std::string GetEngineSceneName() override { return "TransportLobby"; }
  void OnMainRoleTriggerZone(SceneZone*) override {}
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
  // Row actions: one scene NPC by the row's serial, or the NPC group it names.
  void _ProcSceneEventSpawnNPC(const Config::SceneEvent::Item& evout);
  void _ProcSceneEventSpawnNPCGroup(const Config::SceneEvent::Item& evout);
};
