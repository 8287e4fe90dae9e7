// The client: starts the engine on the start-up scene and runs frames until quit or until
// the frame budget of the options is spent.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ClientOptions.h"
#include "platform/engine/Engine.h"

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

  engine::EngineOptions eo;
  eo.app.dataPath = opts->dataPath;
  eo.app.persistentDataPath = opts->persistPath;
  eo.virtualClock = opts->unpaced;
  engine::Engine eng(eo);
  eng.scenes().RegisterScene("StartUp", 0, [](engine::Engine&) {});
  eng.scenes().LoadScene(0);

  engine::RunOptions ro;
  ro.maxFrames = opts->frames;
  ro.maxSeconds = opts->seconds;
  ro.paced = !opts->unpaced;
  int frames = eng.Run(ro);
  std::printf("client: ran %d frames, exiting\n", frames);
  return 0;
}
