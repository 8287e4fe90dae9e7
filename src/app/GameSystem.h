#pragma once
// The process root: owns the game-server link, the per-login client and the form manager,
// and runs the fixed per-frame order. Created on first use (by EngineFramework) and never
// replaced or destroyed. Main thread only.
//
// Per frame (GameSystem::Update): NetworkManager.Update, Client.Update, Scheduler.DoUpdate
// with the frame time, CamSlowMotionMgr.Update, CamShakeMgr.Update, ScriptMgr.Update.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class Client;
class EngineFramework;
class NetworkManager;
class UIFormManager;

class GameSystem {
 public:
  static GameSystem& Instance();

  std::unique_ptr<Client> mClient;
  std::unique_ptr<NetworkManager> mNetworkManager;
  std::unique_ptr<UIFormManager> mUIFormManager;
  engine::Handle<EngineFramework> mEngineFramework;
  int32_t oldModel = 1;

  void Awake();
  void Start();
  void Update();
  void LateUpdate();
  void GCAtChangeScene();
  void Exit();
  // Runs a routine on the EngineFramework component, for objects that are not components.
  engine::RoutineHandle StartChildCoroutine(engine::Routine r);

  // Diagnostics: when set, told the name of each step of the frame as it runs.
  using FrameTrace = std::function<void(std::string_view step)>;
  static void SetFrameTrace(FrameTrace trace);
  static void Trace(std::string_view step);

  ~GameSystem();

 private:
  GameSystem();
  GameSystem(const GameSystem&) = delete;
  GameSystem& operator=(const GameSystem&) = delete;
};
