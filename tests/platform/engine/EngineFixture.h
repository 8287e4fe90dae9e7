/*
 * Gives each test its own engine, its own data directories and a list of the warnings and errors
 * logged. SetUp creates the directories before MakeEngine passes their paths on. A derived fixture
 * that overrides SetUp must call this one, or eng stays null.
 */
#pragma once
// Shared test fixture: a fresh engine on the virtual clock, with engine console lines captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldSink = engine::Debug::SetSink([this](engine::LogType t, std::string_view s) {
      if (t != engine::LogType::Log) errors.emplace_back(s);
    });
    dir = std::filesystem::temp_directory_path() /
          ("engine_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "persist");
    MakeEngine();
  }
  void TearDown() override {
    // The engine goes first, while the sink and the directories it was given still exist.
    eng.reset();
    engine::Debug::SetSink(mOldSink);
    std::filesystem::remove_all(dir);
  }
  void MakeEngine() {
    // Without this reset the new engine would be built while the old one still lives. Object
    // pointers taken from the old engine dangle afterwards.
    eng.reset();
    engine::EngineOptions o;
    o.app.dataPath = (dir / "data").string();
    o.app.persistentDataPath = (dir / "persist").string();
    eng = std::make_unique<engine::Engine>(o);
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) eng->Step(dt);
  }

  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> eng;
  std::vector<std::string> errors;

 private:
  engine::Debug::Sink mOldSink;
};
