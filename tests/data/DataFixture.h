#pragma once
// A fresh engine over a temporary packaged folder and persist folder, with the console
// captured (support/EngineHarness.h), and helpers that write configuration bundles in the
// real format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AppConfig.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "support/EngineHarness.h"

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.console.onLine = [this](const ConsoleLine& l) {
      (l.type == engine::LogType::Log ? logs : errors).push_back(l.text);
    };
    std::filesystem::create_directories(PackagedDir());
    std::filesystem::create_directories(PersistDir());
    h.Start();
  }
  void TearDown() override {
    h.Stop();
    h.console.onLine = nullptr;
  }

  std::filesystem::path PackagedDir() const { return dir / "data" / "Resources" / "Bundles" / "android"; }
  std::filesystem::path PersistDir() const { return dir / "persist" / AppConfig::sPackageVer; }

  static std::string Container(const std::map<std::string, std::string>& texts) {
    engine::AssetBundleWriter w;
    for (auto& [n, t] : texts) w.Add(n, engine::AssetKind::Text, t);
    return w.Finish();
  }
  static std::string Enciphered(const std::map<std::string, std::string>& texts) {
    return *EncryptUtil::Instance().EncryptStringToBytes_Aes(Container(texts));
  }
  static void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  bool ErrorsContain(std::string_view s) const {
    for (auto& e : errors)
      if (e.find(s) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> logs, errors;
  EngineHarness h{"data_test"};
  std::filesystem::path dir = h.Dir();
  std::unique_ptr<engine::Engine>& eng = h.eng;
};
