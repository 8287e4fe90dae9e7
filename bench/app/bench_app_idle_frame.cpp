// One idle frame of the client at the login panel: the process root brought up from the
// start-up scene against the loopback servers, then frames stepped with the login panel shown
// and nothing to do; beside an empty loop that reads the clock and calls one function.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "DevServers.h"
#include "app/CoreComponents.h"
#include "app/StartUp.h"
#include "login/ChannelConf.h"
#include "login/LoginScene.h"
#include "login/PlatformInterface.h"
#include "login/UIAutoUpdate.h"
#include "login/UILogin.h"
#include "platform/android/ChannelSdkStandIn.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 40;  // the login frame rate

bool AtLoginPanel() { return UILogin::Cur() && UILogin::Cur()->sStage == "login panel"; }

// The client brought up to the login panel, with its servers and persistent folder.
struct ClientAtLoginPanel {
  fs::path persist = fs::temp_directory_path() / ("bench_idle_frame_" + std::to_string(::getpid()));
  std::unique_ptr<devservers::DevServers> servers;
  std::unique_ptr<engine::Engine> eng;

  ClientAtLoginPanel() {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    fs::remove_all(persist);
    fs::create_directories(persist);
    servers = std::make_unique<devservers::DevServers>();
    servers->Start();
    engine::EngineOptions eo;
    eo.app.persistentDataPath = persist.string();
    eo.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    eng = std::make_unique<engine::Engine>(eo);
    RegisterCoreComponents(*eng);
    android::ChannelSdkStandIn::Install({});
    ChannelConf::SetCommandLine("gateUrl", servers->GateUrl());
    ChannelConf::SetCommandLine("ResUpdateUrl", servers->UpdateUrl());
    PlatformInterface::sAccountHost = servers->BaseUrl();
    UIAutoUpdate::bAutoConfirm = true;  // through the update screen; the player acts no further
    eng->scenes().RegisterScene("StartUp", 0,
                                [](engine::Engine& e) { e.CreateGameObject("StartUp")->AddComponent<StartUp>(); });
    eng->scenes().RegisterScene("Login", 1, [](engine::Engine& e) { BuildLoginScene(e); });
    eng->scenes().LoadScene(0);
    for (int i = 0; i < 2000 && !AtLoginPanel(); ++i) {
      eng->Step(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));  // the servers' threads answer
    }
    for (int i = 0; i < 200 && AtLoginPanel(); ++i) eng->Step(kFrame);  // the panel's own start settles
  }
  ~ClientAtLoginPanel() {
    eng.reset();
    servers->Stop();
    android::ChannelSdkStandIn::Uninstall();
    fs::remove_all(persist);
  }
};

void Subject(benchmark::State& state) {
  static ClientAtLoginPanel client;
  if (!AtLoginPanel()) {
    state.SkipWithError("the client is not at the login panel");
    return;
  }
  for (auto _ : state) client.eng->Step(kFrame);
  if (!AtLoginPanel()) state.SkipWithError("the login panel went away while stepping");
}
BENCHMARK(Subject)->Name("target/idle_frame/subject");

[[gnu::noinline]] void Tick(std::chrono::steady_clock::time_point t) { benchmark::DoNotOptimize(t); }

void Anchor(benchmark::State& state) {
  for (auto _ : state) Tick(std::chrono::steady_clock::now());
}
BENCHMARK(Anchor)->Name("target/idle_frame/anchor");

}  // namespace
