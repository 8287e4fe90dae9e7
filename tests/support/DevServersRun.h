#pragma once
// A client run from its start-up scene against the dev servers, as a fresh process starts it
// with --auto: the fixture starts the servers, points the login road at them, registers the
// start-up and login scenes and leaves the rest of the boot (more scenes, the first load) to
// the test. Tests using it link devservers_lib.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../apps/client/AutoPlay.h"
#include "DevServers.h"
#include "app/Client.h"
#include "app/CoreComponents.h"
#include "app/StartUp.h"
#include "data/ServerConfigMgr.h"
#include "item/DungeonConf.h"
#include "login/ChannelConf.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginScene.h"
#include "login/PlatformInterface.h"
#include "login/RoleNameGen.h"
#include "login/UIAutoUpdate.h"
#include "login/UILogin.h"
#include "platform/android/ChannelSdkStandIn.h"
#include "platform/engine/Engine.h"
#include "support/EngineHarness.h"
#include "support/FeedbackProbe.h"

class DevServersRunTest : public ::testing::Test {
 protected:
  explicit DevServersRunTest(const char* sHarness) : h(sHarness) {}

  void TearDown() override {
    if (servers) servers->Stop();
    android::ChannelSdkStandIn::Uninstall();
    UIAutoUpdate::bAutoConfirm = false;
    PlatformInterface::sAccountHost = mAccountHost;
    ChannelConf::Reset();
  }

  // The servers, then the client's engine on the packaged data with the start-up and login
  // scenes registered; nothing loaded yet.
  engine::Engine& StartClient(devservers::Options o, int nLevelsFirst = 0) {
    servers = std::make_unique<devservers::DevServers>(std::move(o));
    servers->Start();
    engine::EngineOptions eo;
    eo.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    h.Start(eo);
    if (Client* c = Client::Cur()) c->ClearCurrentRoleData();
    FeedbackProbe::Reset();
    PlatformInterface::Reset();
    LoginFeedback::Clear();
    GameServerMgr::Instance().Clear();
    ServerConfigMgr::mapMD5.clear();
    DungeonConf::Instance().Clear();  // the preload waits for its tables again
    RoleNameGen::Instance().Clear();
    RegisterCoreComponents(*h.eng);
    android::ChannelSdkStandIn::Install({});
    ChannelConf::SetCommandLine("gateUrl", servers->GateUrl());
    ChannelConf::SetCommandLine("ResUpdateUrl", servers->UpdateUrl());
    PlatformInterface::sAccountHost = servers->BaseUrl();
    UIAutoUpdate::bAutoConfirm = true;
    engine::Engine& e = *h.eng;
    // The play driver logs in and picks the role, then hands the town over, as --auto adds it.
    AddPlayDriver(e, nLevelsFirst);
    e.scenes().RegisterScene("StartUp", 0, [](engine::Engine& en) { en.CreateGameObject("StartUp")->AddComponent<StartUp>(); });
    e.scenes().RegisterScene("Login", 1, [](engine::Engine& en) { BuildLoginScene(en); });
    return e;
  }

  std::unique_ptr<devservers::DevServers> servers;
  EngineHarness h;

 private:
  const std::string mAccountHost = PlatformInterface::sAccountHost;
};
