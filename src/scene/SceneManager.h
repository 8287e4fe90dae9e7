#pragma once
// Scene-change requests to the game server. Main thread only.
#include <cstdint>
#include <string>

#include "Msg/ChangeScene.pb.h"
#include "core/LogMgr.h"
#include "core/Singleton.h"
#include "net/NetworkManager.h"

class SceneManager : public Singleton<SceneManager> {
 public:
  void ReqChangeScene(int32_t sceneidx) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "Send ChangeScene:" + std::to_string(sceneidx));
    _Send(sceneidx, 0);
  }
  void ReqChangeSceneAndLine(int32_t sceneidx, int32_t line) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "Send ChangeScene: " + std::to_string(sceneidx) + "," + std::to_string(line));
    _Send(sceneidx, line);
  }

  // Scene configurations come with the scene tables and bundles: there is nothing to load.
  bool LoadConfig(const std::string& /*strConfigPath*/) { return true; }

  int32_t m_changeDestSceneId = 0;

 private:
  void _Send(int32_t sceneidx, int32_t line) {
    m_changeDestSceneId = sceneidx;
    Msg::ChangeScene::Req req;
    req.set_scene_id(sceneidx);
    req.set_line(line);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.ChangeScene.Req", req);
  }
};
