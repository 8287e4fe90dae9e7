// The client: starts the engine on the start-up scene, whose StartUp component makes the
// process root ("GameFramework") and loads "Login", and runs frames until quit or until
// the frame budget of the options is spent; then it prints what the play reached.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AutoPlay.h"
#include "AutoRoad.h"
#include "ClientOptions.h"
#include "ConsoleLog.h"
#include "app/CoreComponents.h"
#include "app/PlaySummary.h"
#include "app/StartUp.h"
#include "core/LogMgr.h"
#include "login/ChannelConf.h"
#include "login/LoginScene.h"
#include "login/PlatformInterface.h"
#include "login/UIAutoUpdate.h"
#include "login/UILogin.h"
#include "platform/android/ChannelSdkStandIn.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

// Applied after the root's set-up, which puts the log on the console with its start filter.
void ApplyLogOptions(const ClientOptions& o) {
  if (o.logLevel == "debug") LogMgr::SetFilter(LogMgr::LOG_DEBUG | LogMgr::LOG_BATTLE, true);
  if (o.logLevel == "warning" || o.logLevel == "error") LogMgr::SetFilter(LogMgr::LOGL_NORM, false);
  if (o.logLevel == "error") LogMgr::SetFilter(LogMgr::LOGL_WARN, false);
  if (o.logFile) LogMgr::nLogOutType = LogMgr::LOGTARG_FILE;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string err;
  auto opts = ParseClientOptions(args, &err);
  if (!opts) {
    std::fprintf(stderr, "client: %s\n%s", err.c_str(), ClientUsage().c_str());
    return 2;
  }
  if (opts->help) {
    std::fputs(ClientUsage().c_str(), stdout);
    return 0;
  }
  std::error_code ec;
  std::filesystem::create_directories(opts->persistPath, ec);
  LogMgr::sLogFilePath = opts->persistPath + "/LogMgr.txt";
  const bool road = opts->console == "road";
  // The road console's file is this run's whole log.
  if (road) std::filesystem::remove(LogMgr::sLogFilePath, ec);
  // Static: the sink may still be called while statics go.
  static ConsoleLog console(road ? ConsoleLog::Mode::road : ConsoleLog::Mode::all);
  engine::Debug::SetSink([](engine::LogType t, std::string_view text) { console.Line(t, text); });

  engine::EngineOptions eo;
  eo.app.dataPath = opts->dataPath;
  eo.app.persistentDataPath = opts->persistPath;
  // Real time follows the wall clock also in unpaced runs: what waits on the network counts
  // it, so that an unpaced run ends where a paced one does.
  eo.virtualClock = false;
  using engine::NetworkReachability;
  eo.app.internetReachability = opts->network == "carrier" ? NetworkReachability::ReachableViaCarrierDataNetwork
                                : opts->network == "none"  ? NetworkReachability::NotReachable
                                                           : NetworkReachability::ReachableViaLocalAreaNetwork;
  engine::Engine eng(eo);
  RegisterCoreComponents(eng);
  eng.scenes().RegisterScene("StartUp", 0, [&](engine::Engine& e) {
    e.CreateGameObject("StartUp")->AddComponent<StartUp>();
    ApplyLogOptions(*opts);
  });
  // The desktop stand-in of the channel SDK, and where the login road goes.
  android::ChannelSdkOptions sdk;
  if (!opts->sdkUser.empty()) sdk.sUserId = opts->sdkUser;
  android::ChannelSdkStandIn::Install(sdk);
  if (!opts->gateUrl.empty()) ChannelConf::SetCommandLine("gateUrl", opts->gateUrl);
  if (!opts->updateUrl.empty()) ChannelConf::SetCommandLine("ResUpdateUrl", opts->updateUrl);
  if (!opts->accountUrl.empty()) PlatformInterface::sAccountHost = opts->accountUrl;
  UIAutoUpdate::bAutoConfirm = opts->autoPlay;
  eng.scenes().RegisterScene("Login", 1, [](engine::Engine& e) { BuildLoginScene(e); });
  RegisterPackagedScenes(eng);
  // The play driver logs in and picks the role; before the unattended player it also takes the
  // quest guide into the first level and fights it; the town after that is the player's.
  if (opts->autoPlay) AddPlayDriver(eng, opts->script.empty() && !opts->idle ? 1 : 0);
  // Idle: what a fleet of standing clients costs.
  if (opts->autoPlay && !opts->script.empty()) AddScriptedAccount(eng, opts->script);
  else if (opts->autoPlay && !opts->idle) AddAutoPlayer(eng, opts->from);
  eng.scenes().LoadScene(0);

  engine::RunOptions ro;
  ro.maxFrames = opts->frames;
  ro.maxSeconds = opts->seconds;
  ro.paced = !opts->unpaced;
  int frames = eng.Run(ro);
  console.Say("client: ran " + std::to_string(frames) + " frames, exiting");
  for (const std::string& line : PlaySummary::Lines(PlaySummary::Read())) console.Say(line);
  for (const AutoRoad* r : eng.FindObjectsOfType<AutoRoad>())
    for (const std::string& line : r->SummaryLines()) console.Say(line);
  if (road) std::printf("client: the whole log is in %s\n", LogMgr::sLogFilePath.c_str());
  return 0;
}
