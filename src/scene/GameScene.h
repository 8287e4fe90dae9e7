#pragma once
// The logic object of the scene a game mode plays in: it has the engine switch to the
// loading scene "LoadLevel" (which loads the mode's engine scene), then, once that scene has
// loaded, finds the scene's fixed parts, instantiates the configured scene model, finds the
// model's logic part (static configuration, sections, entrance, trigger and blocker zones)
// and tells its build listeners; it answers bounds queries for characters and cameras.
// Scene kinds derive from it and override what they need; the base never loads, since its
// engine scene name is empty. Missing parts are reported (HUD and log) and building goes on
// as far as it can. Owned by its game mode; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "scene/SceneEventOutput.h"
#include "scene/SceneEventProc.h"
#include "scene/FakeLightMgr.h"

namespace engine {
class Template;
}

class GameMode;
class Player;
class Ground;
class MainCamDirector;
class SceneStaticConf;
class GameSceneModel;
class SceneSections;
class SceneZone;

class GameScene : public SceneEventOutput {
 public:
  class GameSceneBuildListener {
   public:
    virtual ~GameSceneBuildListener() = default;
    virtual void OnSceneComplete() = 0;
  };

  // Hooks of the process wiring. The current mode's scene, none without one.
  static inline std::function<GameScene*()> CurScene;
  // The client's step before a load starts.
  static inline std::function<void()> PreProcLoadLevel;
  // Hands the loading screen its target: scene index, engine scene name, model text.
  static inline std::function<void(int32_t, const std::string&, const std::string&)> SetLoadLevelTarget;

  // Restarts the act timelines of the owning mode's shown characters; assigned by the process
  // wiring once characters play acts.
  static inline std::function<void(GameMode*)> RestartActTimelines;
  // Stops the screen blur and grayscale; run by every Clear.
  static inline std::function<void()> StopScreenEffects;

  static constexpr const char* kLoadingSceneName = "LoadLevel";
  static constexpr const char* kSceneModelPrefix = "SceneModel:";
  static constexpr const char* kSceneObjFolder = "Prefab/SceneObj/";

  // The unique id comes from the reply's dsid when a reply is given.
  GameScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene);
  ~GameScene() override;
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // Appends unless already listed.
  void RegisterListener(GameSceneBuildListener* listener);
  void RemoveAllListeners() { m_listeners.clear(); }
  // Another row makes the scene load again on the next update.
  void SetSceneInfo(const Config::SceneBase::Item& conf);

  // Loads the scene when dirty: clears, runs the preload steps and asks for the loading
  // scene; a failure is logged and the scene is no longer dirty either way.
  virtual void Update();
  // After the frame's late updates: what a scene kind places last (its camera).
  virtual void DoLateUpdate() {}
  // Forgets the built content (the action-node root is kept).
  virtual void Clear();
  virtual void OnExit() {
    bExited = true;
    Clear();
  }
  virtual engine::Bounds GetMovableBounds();
  // Whether GetMovableBounds holds the characters yet: a town's once it has its sections.
  virtual bool MovableBoundsReady() const;
  virtual engine::Bounds GetTotalBounds();
  virtual engine::Bounds GetSpawnBounds() { return GetTotalBounds(); }
  virtual engine::Bounds GetCamBounds() { return GetTotalBounds(); }
  virtual std::string GetEngineSceneName() { return {}; }
  virtual bool HasFakeLight() { return mFakeLightMgr != nullptr; }
  virtual void OnMainRoleTriggerZone(SceneZone* /*sz*/) {}
  virtual int32_t MaxNonNPCPlayerNum() { return 9999; }
  // False (and an emptied output) without an active blocker.
  virtual bool GetBlockerBounds(engine::Bounds& bounds);
  virtual void ProcPlayerEnter(Player* /*pl*/) {}
  virtual void ProcPlayerMove(Player* /*pl*/, engine::Vector3 /*vpos*/) {}
  virtual void ProcPlayerLeave(int64_t /*pid*/) {}

  // The engine's scene-loaded event: builds once for this scene's engine scene, ignores the
  // others (the loading scene among them).
  void OnLevelWasLoaded(int level);
  // Instantiates the model named by the first ";"-separated key of res.
  void BuildSceneModel(const std::string& res);
  void DestroySceneModel();
  // Shows or hides the scene root; coming back from hidden restarts the characters' acts.
  void SetSceneActive(bool bActive);
  // On: the first blocker of that id becomes current (none found: unchanged). Off: only
  // the current blocker of that id goes.
  void SetBlockerZone(int32_t zid, bool bActive);
  // The object template of a scene object's model ("Prefab/SceneObj/" + model); none, and an
  // error logged, for a model name that could leave that folder (empty, "..", absolute, a
  // drive or a backslash) or that names no template.
  std::shared_ptr<engine::Template> LoadSceneObjTemplate(const std::string& model);
  // Scene objects: spawned through fnSpawnSceneObj (the fights' scene-object component) and
  // listed in lstSceneObj; none without the hook or when nothing was made.
  engine::Component* SpawnSceneObj(const Config::SceneNPC::Item& spw_item, const Config::RoleNPC::Item& roleconf);
  static inline std::function<engine::Component*(GameScene&, const Config::SceneNPC::Item&, const Config::RoleNPC::Item&)>
      fnSpawnSceneObj;
  std::vector<engine::Handle<engine::Component>> lstSceneObj;
  // The towns' entrance lookups over the trigger zones: `id` when a lobby entrance leads to
  // lobby `id` (else 0); the event id of the first battle entrance (else 0); where the zone of
  // event `id` stands (the origin without one).
  int32_t FindLobbyEntrance(int32_t id) const;
  int32_t FirstBattleEntrance() const;
  engine::Vector3 ZonePosition(int32_t id) const;
  // Value idx (0 or 1) of what the Lua function `method` returns for nParam; 0 otherwise.
  int32_t GetGuildDungeonData(const std::string& method, int32_t nParam, int32_t idx);
  // A fired scene-event row: the base runs the row's script; scene kinds act on the row first.
  void SceneEventOut(const Config::SceneEvent::Item& evout) override;

  GameMode* mOwner = nullptr;
  bool mDebugDraw = true;
  Config::SceneBase::Item mSceneConf;
  engine::Handle<Ground> mGround;
  engine::Handle<MainCamDirector> mMainCamDirector;
  engine::Handle<SceneStaticConf> mSceneStaticConf;
  engine::Handle<engine::GameObject> goSceneRoot;
  engine::Handle<GameSceneModel> mModelRoot;
  engine::Handle<engine::GameObject> goLogicRoot;
  engine::Handle<engine::GameObject> goForegroundRoot;
  engine::Handle<engine::GameObject> trPlayerRoot;  // the object whose transform characters go under
  engine::Handle<engine::GameObject> goActionNodeRoot;
  engine::Handle<SceneSections> mSections;
  engine::Handle<SceneZone> mEntrance;
  std::vector<engine::Handle<SceneZone>> arTriggerZones;
  std::vector<engine::Handle<SceneZone>> arBlockZones;
  engine::Handle<engine::Camera> camMain, camScene;  // kept by battle scenes; the base sets neither
  bool buildComplete = false;
  int64_t lSceneUniqueID = 0;
  engine::Handle<SceneZone> mCurBlocker;
  bool mDirty = true;
  bool bScenePlayerActive = false;
  std::vector<GameSceneBuildListener*> m_listeners;
  bool bExited = false;  // the owning mode has let the scene go
  SceneEventProc mSceneEventProc;  // initialised once the scene is built
  std::unique_ptr<FakeLightMgr> mFakeLightMgr = std::make_unique<FakeLightMgr>();  // the light grid

 protected:
  virtual void _BuildConcreteContent();
  virtual void _InitSceneLogicPart();
  virtual void _HandleResorecePreload() {}
  virtual void _InitMainCamera() {}
};
