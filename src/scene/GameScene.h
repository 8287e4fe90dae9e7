#pragma once
// A mode's scene object: its configuration row and the unique id of the scene instance.
// Stand-in until the scene objects land: nothing is loaded or built; the calls the game modes
// make are kept. Owned by its game mode; main thread only.
#include <cstdint>

#include "Cfg/SceneBase.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "platform/engine/Math.h"

class GameMode;
class Player;

class GameScene {
 public:
  class GameSceneBuildListener {
   public:
    virtual ~GameSceneBuildListener() = default;
    virtual void OnSceneComplete() = 0;
  };

  // The unique id comes from the reply's dsid when a reply is given.
  GameScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene) : mSceneConf(conf) {
    if (change_scene) lSceneUniqueID = change_scene->dsid();
  }
  virtual ~GameScene() = default;

  virtual void Update() {}
  virtual void OnExit() { bExited = true; }
  virtual void OnLevelWasLoaded(int /*buildIndex*/) {}
  virtual void ProcPlayerEnter(Player* /*pl*/) {}
  virtual void ProcPlayerLeave(int64_t /*pid*/) {}
  virtual void ProcPlayerMove(Player* /*pl*/, engine::Vector3 /*vpos*/) {}

  Config::SceneBase::Item mSceneConf;
  int64_t lSceneUniqueID = 0;
  GameMode* mOwner = nullptr;
  bool bExited = false;
};
