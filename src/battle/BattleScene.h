#pragma once
// The scene object of a fight: on top of GameScene it keeps the movable bounds of the
// side-scrolling fight as sections open (the left edge closes only as fast as the camera's
// left edge moves), drives the battle camera rig, carries out the fired scene-event rows
// (spawns, random branches, section opening, level end, pass and fail) and swaps the scene
// model for cut scenes. WorldBossBattleScene caps the other players shown; BattleSceneZone
// is the zone kind of fights. Owned by its Battle; main thread only. A missing camera rig
// or section is reported and its steps are skipped.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "scene/BattleMainCamCtrl.h"
#include "scene/GameScene.h"
#include "scene/SceneZone.h"

class Player;
class Battle;

class BattleScene : public GameScene {
 public:
  enum class eCameraPushState : int32_t { stay = 0, wait_push = 1, push = 2 };

  BattleScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene);

  // The fight's preload lists and a playing story's steps, until they reach this scene:
  // unset, nothing is listed or stepped.
  static inline std::function<void(BattleScene*)> fnPreload;
  static inline std::function<void()> fnStoryUpdate;
  static inline std::function<void()> fnStoryLateUpdate;

  void SceneEventOut(const Config::SceneEvent::Item& evout) override;
  void Update() override;
  // bbMove; the base's until a section has opened.
  engine::Bounds GetMovableBounds() override { return bMoveBoundsInited ? bbMove : GameScene::GetMovableBounds(); }
  engine::Bounds GetSpawnBounds() override { return GetMovableBounds(); }
  bool MovableBoundsReady() const override { return bMoveBoundsInited; }
  // bbMove with its x range cut to the camera's view; the base's without a camera rig.
  engine::Bounds GetCamBounds() override;
  // "Arena" for the arena, "PVP" for the duel, "PVE" for every other fight.
  std::string GetEngineSceneName() override;

  // Nothing for an index outside the sections.
  void SetOpenSection(int32_t i);
  // The first section whose x range holds pos.x; -1 when none.
  int32_t GetSectionIndexByPos(engine::Vector3 pos) const;
  void SetMainCamToMainPlayer(Player* pl);
  void StartCutScene(int32_t nSceneIdx, const std::string& sSceneModel, const std::string& sCutScene,
                     int32_t nStartSection);
  void OnCutSceneBuild(int32_t nSceneIdx, const std::string& sSceneModel, int32_t nStartSection);
  void TeleportSection(int32_t i);
  void RepositionCameraRef(float y, float z);
  void OnCutSceneEnd() {}
  void DoLateUpdate() override;
  // Runs after every opening and every frame.
  void _UpdateMoveBounds();

  eCameraPushState GetPushState() const { return ePushState; }
  void SetPushState(eCameraPushState s) { ePushState = s; }

  engine::Handle<BattleMainCamCtrl> mCamCtrl;
  eCameraPushState ePushState = eCameraPushState::stay;
  int32_t mCurMaxSceneSection = -1;
  bool bMoveBoundsInited = false;
  engine::Bounds bbMove;
  engine::Bounds bbMoveDest;

 protected:
  void _BuildConcreteContent() override;
  void _HandleResorecePreload() override;
  void _InitMainCamera() override;
  virtual void _ProcSceneEventSpawnNPC(const Config::SceneEvent::Item& evout);
  virtual void _ProcSceneEventSpawnNPCGroup(const Config::SceneEvent::Item& evout);
  // Destroys the model, instantiates sSceneModel, redoes the logic part and opens the section.
  void _RebuildSceneModel(const std::string& sSceneModel, int32_t nStartSection);
  Battle* _Battle() const;
};

class WorldBossBattleScene : public BattleScene {
 public:
  using BattleScene::BattleScene;
  int32_t MaxNonNPCPlayerNum() override { return nMaxPlayerModel; }
  // After the display-count preference changed: the new cap, the other players dropped.
  void NotifyModelNumSettingChanged();

  int32_t arModelNumForType[4] = {1, 1, 5, 10};
  int32_t nMaxPlayerModel = 10;
};

// A battle zone: the main role walking in does nothing.
class BattleSceneZone : public SceneZone {
 public:
  static void RegisterFields(engine::ComponentTypeBuilder<BattleSceneZone>& b) { SceneZone::RegisterFields(b); }

 protected:
  void _OnPlayerSelfEnterZone() override {}
};

// Registers the fight's component types: the battle zone, the HUD and the public-effect
// container.
void RegisterBattleComponents(engine::ComponentRegistry& reg);
