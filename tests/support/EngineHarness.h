#pragma once
// An engine for tests on the virtual clock: its packaged folder (data/) and persistent folder
// (persist/) under one TempDir, the console captured for the harness's whole life, and
// stepping helpers. The engine is made by Start, so that a fixture can first reset what its
// boot must not see, and may be made again with other options; Stop drops it, before the
// folders go.
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "support/LogSink.h"
#include "support/TempDir.h"

class EngineHarness {
 public:
  explicit EngineHarness(std::string_view prefix) : mDir(prefix) {
    std::filesystem::create_directories(DataDir());
    std::filesystem::create_directories(PersistDir());
  }
  ~EngineHarness() { Stop(); }
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  // A fresh engine, any earlier one dropped first. Folder paths left empty in `o` are the
  // harness's own.
  engine::Engine& Start(engine::EngineOptions o = {}) {
    eng.reset();
    if (o.app.dataPath.empty()) o.app.dataPath = DataDir().string();
    if (o.app.persistentDataPath.empty()) o.app.persistentDataPath = PersistDir().string();
    eng = std::make_unique<engine::Engine>(o);
    return *eng;
  }
  void Stop() { eng.reset(); }

  const std::filesystem::path& Dir() const { return mDir.path(); }
  std::filesystem::path DataDir() const { return mDir / "data"; }
  std::filesystem::path PersistDir() const { return mDir / "persist"; }

  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) eng->Step(dt);
  }
  // Frames of `dt` until `done` (asked before each frame), for at most `seconds` of the
  // virtual clock, with a short real pause per frame for sockets and threads.
  bool StepUntil(const std::function<bool()>& done, float seconds, float dt,
                 std::chrono::microseconds pause = std::chrono::microseconds(500)) {
    for (float t = 0; t < seconds; t += dt) {
      if (done()) return true;
      eng->Step(dt);
      std::this_thread::sleep_for(pause);
    }
    return done();
  }
  // Frames of `dt` until `done` (asked after each frame), for at most `limit` of real time.
  bool PumpUntil(const std::function<bool()>& done, float dt, std::chrono::milliseconds limit = std::chrono::seconds(5),
                 std::chrono::microseconds pause = std::chrono::microseconds(200)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      eng->Step(dt);
      if (done()) return true;
      std::this_thread::sleep_for(pause);
    }
    return false;
  }

  // A scene file in the packaged folder, registered under its build index.
  void WriteScene(const std::string& name, int idx, const std::string& text) {
    std::filesystem::create_directories(DataDir() / "scenes");
    std::ofstream(DataDir() / "scenes" / (name + ".json"), std::ios::binary) << text;
    eng->scenes().RegisterScene(name, idx, "scenes/" + name + ".json");
  }

  // A packaged bundle of templates (name to JSON) under the data folder, as the client loads
  // form bundles: the bundle's name in lower case.
  void WriteTemplateBundle(const std::string& name, const std::map<std::string, std::string>& templates) {
    engine::AssetBundleWriter w;
    for (const auto& [n, json] : templates) w.Add(n, engine::AssetKind::Template, json);
    const auto dir = DataDir() / "Resources" / "Bundles" / "android";
    std::filesystem::create_directories(dir);
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ofstream(dir / (lower + ".bytes"), std::ios::binary) << w.Finish();
  }

  // Whether any captured line holds `part`.
  bool Logged(std::string_view part) const {
    for (const ConsoleLine& l : console.lines)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }

  // Declared before the engine, so that it sees the engine's last lines.
  ConsoleCapture console;
  std::unique_ptr<engine::Engine> eng;

 private:
  TempDir mDir;
};
