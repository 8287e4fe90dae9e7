#pragma once
// Machine documents written with small JSON builders, and a fixture that ships them in an
// enciphered machine bundle under a temporary packaged folder, loads it into the machine
// store the way the login view does, and captures the console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/LogMgr.h"
#include "data/BundleUtils.h"
#include "data/EncryptUtil.h"
#include "platform/engine/AssetBundle.h"
#include "scene/ActionMachine.h"
#include "scene/ConfANMgr.h"
#include "scene/GameFunctionMap.h"
#include "support/EngineHarness.h"

namespace machinetest {

// Writes the machine bundle as shipped (enciphered) into the data folder and loads it into the
// store.
inline void ShipMachineBundle(const std::filesystem::path& dataDir, const std::map<std::string, std::string>& docs) {
  engine::AssetBundleWriter w;
  for (const auto& [name, text] : docs) w.Add(name, engine::AssetKind::Text, text);
  std::string bytes = *EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish());
  std::filesystem::path p = dataDir / "Resources" / "Bundles" / "android" / "conan.bytes";
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  auto asb = BundleUtils::BundleFromFile("conan.bytes", true);
  ASSERT_TRUE(asb);
  ActionNode::ConfANMgr::Instance().LoadAssetList(asb.get());
}

using ActionNode::Json;

inline Json Cons(Json v) { return {{"tp", "cons"}, {"cons", std::move(v)}}; }
inline Json Var(const std::string& n) { return {{"tp", "var"}, {"var", n}}; }
inline Json Op(const std::string& op, std::vector<Json> ps = {}) {
  Json j = {{"tp", "op"}, {"op", op}};
  j["params"] = Json::array();
  for (auto& p : ps) j["params"].push_back(std::move(p));
  return j;
}
inline Json Act(int tp, Json exp = nullptr, const std::string& var = {}) {
  Json j = {{"tp", tp}};
  if (!exp.is_null()) j["exp"] = std::move(exp);
  if (!var.empty()) j["var"] = var;
  return j;
}
inline Json Assign(const std::string& var, Json exp) { return Act(3, std::move(exp), var); }
inline Json WaitTime(float s) { return Act(2, Cons(s)); }
// n = n + 1 on the machine (or thread, for "@n") table.
inline Json Count(const std::string& var) { return Assign(var, Op("+", {Var(var), Cons(1)})); }

inline Json Node(int id, int type, std::vector<int> links, std::vector<Json> acts, Json extra = Json::object()) {
  Json j = {{"id", id}, {"name", "n" + std::to_string(id)}, {"pos", "10,20,200,300"}, {"type", type}};
  for (auto& [k, v] : extra.items()) j[k] = v;
  j["links"] = links;
  j["actions"] = Json::array();
  for (auto& a : acts) j["actions"].push_back(std::move(a));
  return j;
}
inline Json EventNode(int id, Json event, std::vector<int> links, std::vector<Json> acts, int check = 0, int rep = 0) {
  return Node(id, 1, std::move(links), std::move(acts),
              {{"event", std::move(event)}, {"eventrep", rep}, {"evpcheck", check}, {"evpmin", 1}, {"evpmax", 2},
               {"startactive", 1}, {"closeaftertrigger", 0}});
}
inline Json StartNode(int id, std::vector<int> links, std::vector<Json> acts) {
  return EventNode(id, "Start", std::move(links), std::move(acts));
}
inline Json Link(int id, int pre, int next, Json exp = nullptr) {
  Json j = {{"id", id}, {"prenode", pre}, {"nextnode", next}, {"startp", "1.0000,2.0000"}, {"endp", "3.0000,4.0000"}};
  if (!exp.is_null()) j["expression"] = std::move(exp);
  return j;
}
inline Json Doc(std::vector<Json> nodes, std::vector<Json> links = {}) {
  Json j = Json::object();
  j["nodes"] = Json::array();
  for (auto& n : nodes) j["nodes"].push_back(std::move(n));
  j["links"] = Json::array();
  for (auto& l : links) j["links"].push_back(std::move(l));
  return j;
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.console.onLine = [this](const ConsoleLine& l) { lines.push_back(l.text); };
    h.Start();
    mFilter = LogMgr::nFilter;
    LogMgr::nFilter = 0xFFFFFFFFu;
  }
  void TearDown() override {
    ActionNode::ConfANMgr::Instance().SetAssetList({});
    LogMgr::nFilter = mFilter;
    h.Stop();
    h.console.onLine = nullptr;
  }

  // Writes the machine bundle as shipped (enciphered) and loads it into the store.
  void Ship(const std::map<std::string, std::string>& docs) {
    ShipMachineBundle(h.DataDir(), docs);
  }

  // Ships one document as "M" and starts a machine on it.
  ActionNode::ActionMachine& Run(const Json& doc) {
    Ship({{"M", doc.dump()}});
    auto conf = ActionNode::ConfANMgr::Instance().GetConfig("M");
    EXPECT_TRUE(conf);
    m = std::make_unique<ActionNode::ActionMachine>();
    m->SetConfig(conf);
    m->DoStart();
    return *m;
  }
  ActionNode::MachineValue V(const std::string& name) const { return m->mVarTable.Get(name); }
  int LinesWith(std::string_view s) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(s) != std::string::npos;
    return n;
  }

  EngineHarness h{"machine_test"};
  std::vector<std::string> lines;
  std::unique_ptr<ActionNode::ActionMachine> m;
  uint32_t mFilter = 0;
};

}  // namespace machinetest
