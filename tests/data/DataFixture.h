#pragma once
// A fresh engine over a temporary packaged folder and persist folder, with the console
// captured, and helpers that write configuration bundles in the real format.
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldSink = engine::Debug::SetSink([this](engine::LogType t, std::string_view s) {
      (t == engine::LogType::Log ? logs : errors).emplace_back(s);
    });
    dir = std::filesystem::temp_directory_path() /
          ("data_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(PackagedDir());
    std::filesystem::create_directories(PersistDir());
    engine::EngineOptions o;
    o.app.dataPath = (dir / "data").string();
    o.app.persistentDataPath = (dir / "persist").string();
    eng = std::make_unique<engine::Engine>(o);
  }
  void TearDown() override {
    eng.reset();
    engine::Debug::SetSink(mOldSink);
    std::filesystem::remove_all(dir);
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

  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> eng;
  std::vector<std::string> logs, errors;

 private:
  engine::Debug::Sink mOldSink;
};
