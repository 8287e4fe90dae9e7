#pragma once
// Shared pieces of the configuration tests: payload encoders, record builders and a fixture
// with an engine on a temporary persist folder (support/EngineHarness.h) and every
// process-wide table state reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Cfg/ResCode.pb.h"
#include "Msg/GetConfig.pb.h"
#include "core/LogMgr.h"
#include "data/AnyConfMgr.h"
#include "data/CounterConf.h"
#include "data/DataMsgHandler.h"
#include "data/GameLang.h"
#include "data/LocalMessageConf.h"
#include "data/ResCodeConf.h"
#include "data/ServerConfigMgr.h"
#include "platform/engine/Engine.h"
#include "support/Compress.h"
#include "support/EngineHarness.h"

namespace conftest {

using testsupport::Lzf;
using testsupport::Zlib;

inline std::string Encode(const std::string& table, int serialize_type) {
  return serialize_type == 0 ? Zlib(table) : serialize_type == 1 ? Lzf(table) : table;
}

// A result-code table whose rows are (code, info).
inline std::string ResCodeTable(const std::vector<std::pair<int, std::string>>& rows) {
  Config::ResCode t;
  for (auto& [c, i] : rows) {
    auto* r = t.add_item();
    r->set_code(c);
    r->set_info(i);
  }
  return t.SerializeAsString();
}

inline Msg::GetConfig::Config Record(int type, const std::string& table, const std::string& md5,
                                     int serialize_type = 0) {
  Msg::GetConfig::Config c;
  c.set_type(type);
  c.set_cfg(Encode(table, serialize_type));
  c.set_md5(md5);
  c.set_len(static_cast<int>(table.size()));
  c.set_serialize_type(serialize_type);
  return c;
}

// Bytes that are no protocol buffer: a row record whose length runs past the end.
inline const std::string kBadTable = std::string("\x0A\x05\x08", 3);

class ConfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.console.onLine = [this](const ConsoleLine& l) { console.push_back(l.text); };
    h.Start();
    LogMgr::nFilter = 0xFFFFFFFFu;
    LogMgr::nLogOutType = LogMgr::LOGTARG_CONSOLE;
    ResetState();
    ServerConfigMgr::ShowErrorMsg = [this](const std::string& s) { hud.push_back(s); };
    for (int32_t n : {938, 1061, 1064}) LanguageManager::codesTxtDic[n] = "T" + std::to_string(n) + ":";
    DataMsgHandler::OnRecvErrorCode = [this](const std::string& ctx, int32_t code) {
      errorCodes.push_back(ctx + std::to_string(code));
    };
  }
  void TearDown() override {
    ResetState();
    h.Stop();
    h.console.onLine = nullptr;
  }
  // What a new process starts with: no table applied and no holder filled.
  static void ResetTables() {
    ServerConfigMgr::mapMD5.clear();
    AnyConfMgr::Instance().lstConfs.clear();
    ResCodeConf::Instance().mConf.reset();
    LocalMessageConf::Instance().mConf.reset();
    auto& cc = CounterConf::Instance();
    cc.mCounterBase.reset();
    cc.mCounterVIP.reset();
    cc.mCounterInc.reset();
    cc.mCounterGuild.reset();
  }
  static void ResetState() {
    ResetTables();
    ServerConfigMgr::nMaxDecodedSize = size_t{64} << 20;
    ServerConfigMgr::ShowErrorMsg = {};
    LanguageManager::codesTxtDic.clear();
    DataMsgHandler::OnRecvErrorCode = {};
    DataMsgHandler::OnRecvManifest = {};
    DataMsgHandler::HideWaitBlock = {};
  }
  std::filesystem::path PersistDir() const { return dir / "persist" / "001"; }
  std::filesystem::path CacheFile(int type) const { return PersistDir() / (std::to_string(type) + ".pb2"); }
  bool ConsoleHas(const std::string& part) const {
    for (auto& l : console)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // The first row's info of the held result-code table, or "<none>".
  static std::string HeldResCode() {
    auto& t = ResCodeConf::Instance().mConf;
    if (!t) return "<none>";
    return t->item_size() ? t->item(0).info() : "<empty>";
  }

  std::vector<std::string> console;
  std::vector<std::string> hud;
  std::vector<std::string> errorCodes;
  EngineHarness h{"conf_test"};
  std::filesystem::path dir = h.Dir();
  std::unique_ptr<engine::Engine>& eng = h.eng;
};

}  // namespace conftest
