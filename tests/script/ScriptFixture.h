/*
 * Swaps the engine's console sink for one that sorts each message into logs or errors for the
 * length of a test, then puts the old sink back. Tests search the two lists by substring, and a
 * fixture that overrides SetUp or TearDown has to call the base for the capture to work. Two
 * static helpers turn name and text pairs into script sources, either as loose text assets or as a
 * bundle written and reopened in memory.
 */
#pragma once
// Captures the engine console (where LogMgr writes) and builds script bundles.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfTextMgr.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Debug.h"

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink holds this, so it must not stay installed after the fixture is gone.
    mOld = engine::Debug::SetSink([this](engine::LogType t, std::string_view s) {
      (t == engine::LogType::Log ? logs : errors).emplace_back(s);
    });
  }
  void TearDown() override { engine::Debug::SetSink(mOld); }

  // Keeps the order given, while Bundle takes a map and so adds its texts sorted by name.
  static std::vector<TextAssetPtr> Sources(std::initializer_list<std::pair<const char*, std::string>> l) {
    std::vector<TextAssetPtr> out;
    for (auto& [n, t] : l) out.push_back(std::make_shared<const TextAsset>(TextAsset{n, t}));
    return out;
  }
  static std::unique_ptr<engine::AssetBundle> Bundle(const std::map<std::string, std::string>& texts) {
    engine::AssetBundleWriter w;
    for (auto& [n, t] : texts) w.Add(n, engine::AssetKind::Text, t);
    return engine::AssetBundle::LoadFromMemory(w.Finish(), nullptr);
  }
  size_t ErrorsWith(std::string_view s) const {
    size_t n = 0;
    // Each message adds 0 or 1, so one holding the text twice still counts once.
    for (auto& e : errors) n += e.find(s) != std::string::npos;
    return n;
  }
  bool LogsWith(std::string_view s) const {
    for (auto& e : logs)
      if (e.find(s) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> logs, errors;

 private:
  engine::Debug::Sink mOld;
};
