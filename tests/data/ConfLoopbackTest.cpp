// The configuration delivery against the test game server on loopback: the catalogue walk
// one type per frame on the login view, requests and deliveries over the real link, the
// device cache across logins of one process and across processes.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "ConfTestSupport.h"
#include "net/LinkSettings.h"
#include "net/NetworkManager.h"
#include "net/Pack.h"
#include "support/TestGameServer.h"
#include "platform/engine/Component.h"

namespace {

using namespace conftest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Polls the game link in the component phase of each frame, before routines run, as the
// process root does.
class LinkPoller : public engine::Component {
 public:
  NetworkManager* net = nullptr;

 protected:
  void Update() override { net->Update(0.02f); }
};
class LoginView : public engine::Component {};

class LoopbackTest : public ConfTest {
 protected:
  void SetUp() override {
    ConfTest::SetUp();
    link = std::make_unique<NetworkManager>();
    net = link.get();
    NetworkManager::SetCur(net);
    // The delivery handler alone, on a bare link: the client's router is tested in tests/app.
    net->m_handler.RegisterHandler("Msg.GetConfig.Res", [](const Pack& p) {
      DataMsgHandler::_GetConfig(p.ParseContent<Msg::GetConfig::Res>());
    });
    eng->CreateGameObject("Link")->AddComponent<LinkPoller>()->net = net;
    view = eng->CreateGameObject("LoginView")->AddComponent<LoginView>();
    DataMsgHandler::OnRecvManifest = [this](std::shared_ptr<const Msg::GetConfig::Res> cat) {
      walk = view->StartCoroutine(ServerConfigMgr::crRequestConfig(std::move(cat)));
    };
    // The server's tables: every login type, version "v<type>", a small result-code table.
    for (int t : ServerConfigMgr::LOGIN_LIST) Offer(t, "v" + std::to_string(t), ResCodeTable({{t, "row" + std::to_string(t)}}), 0);
  }
  void TearDown() override {
    net->Exit();
    NetworkManager::SetCur(nullptr);
    link.reset();
    ConfTest::TearDown();
  }

  void Offer(int type, const std::string& md5, const std::string& table, int serialize_type) {
    store[type] = Record(type, table, md5, serialize_type);
  }
  Msg::GetConfig::Res Catalogue() const {
    Msg::GetConfig::Res res;
    res.set_list(true);
    for (auto& [t, rec] : store) {
      auto* c = res.add_data();
      c->set_type(t);
      c->set_md5(rec.md5());
    }
    return res;
  }

  void Connect() {
    net->Exit();
    net->ConnectToServer("127.0.0.1", server.Port(), false);
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!net->IsConnected() && std::chrono::steady_clock::now() < deadline) {
      eng->Step(0.02f);
      std::this_thread::sleep_for(200us);
    }
    ASSERT_TRUE(net->IsConnected());
    ASSERT_TRUE(server.Accept());
  }

  // The requests that reached the server so far.
  std::vector<Msg::GetConfig::Req> Drain(std::chrono::milliseconds wait = 20ms) {
    std::vector<Msg::GetConfig::Req> out;
    while (auto f = server.NextFrame(wait)) {
      EXPECT_EQ(f->name, "Msg.GetConfig.Req");
      Msg::GetConfig::Req r;
      EXPECT_TRUE(r.ParseFromString(f->body));
      out.push_back(r);
      wait = 1ms;
    }
    return out;
  }
  void Deliver(std::vector<Msg::GetConfig::Config> recs) {
    Msg::GetConfig::Res res;
    for (auto& r : recs) *res.add_data() = r;
    server.Send("Msg.GetConfig.Res", res);
  }
  // A frame in which whatever the server sent has surely arrived.
  void SettledFrame() {
    std::this_thread::sleep_for(1ms);
    eng->Step(0.02f);
  }

  // One login: the catalogue goes out, the walk runs to its end, and the server answers
  // every request at once from its store (or with `answer` where given). Returns the requests.
  std::vector<Msg::GetConfig::Req> RunLogin(const std::map<int, Msg::GetConfig::Config>& answer = {}) {
    Connect();
    server.Send("Msg.GetConfig.Res", Catalogue());
    std::vector<Msg::GetConfig::Req> all;
    SettledFrame();
    for (int frame = 0; frame < 80 && (walk.IsRunning() || frame == 0); ++frame) {
      for (auto& r : Drain(1ms)) {
        all.push_back(r);
        auto it = answer.find(r.type());
        Deliver({it != answer.end() ? it->second : store.at(r.type())});
      }
      SettledFrame();
    }
    EXPECT_FALSE(walk.IsRunning());
    SettledFrame();  // the last answers
    return all;
  }
  static std::vector<int> Types(const std::vector<Msg::GetConfig::Req>& reqs) {
    std::vector<int> v;
    for (auto& r : reqs) v.push_back(r.type());
    return v;
  }

  testnet::TestGameServer server{LinkSettings::GeniusNumber()};
  std::unique_ptr<NetworkManager> link;
  NetworkManager* net = nullptr;
  LoginView* view = nullptr;
  engine::RoutineHandle walk;
  std::map<int, Msg::GetConfig::Config> store;
};

TEST_F(LoopbackTest, CatalogueIsCheckedOneTypePerFrame) {
  Connect();
  server.Send("Msg.GetConfig.Res", Catalogue());
  // Every frame checks one entry of the list; no answers come, so 105 is asked twice.
  std::vector<int> seen;
  SettledFrame();
  for (size_t frame = 0; frame < ServerConfigMgr::LOGIN_LIST.size(); ++frame) {
    auto reqs = Drain(50ms);
    ASSERT_EQ(reqs.size(), 1u) << "frame " << frame;
    EXPECT_EQ(reqs[0].type(), ServerConfigMgr::LOGIN_LIST[frame]);
    EXPECT_EQ(reqs[0].md5(), "");
    seen.push_back(reqs[0].type());
    SettledFrame();
  }
  EXPECT_FALSE(walk.IsRunning());
  EXPECT_TRUE(Drain(5ms).empty());
  EXPECT_EQ(seen, ServerConfigMgr::LOGIN_LIST);
}

TEST_F(LoopbackTest, CacheAcrossLoginsAndProcesses) {
  // First login of a new install: everything requested, delivered, applied and cached.
  auto first = RunLogin();
  std::set<int> types(ServerConfigMgr::LOGIN_LIST.begin(), ServerConfigMgr::LOGIN_LIST.end());
  const auto firstTypes = Types(first);
  EXPECT_EQ(std::set<int>(firstTypes.begin(), firstTypes.end()), types);
  EXPECT_EQ(first.size(), 66u);  // 105's answer arrives within four frames: asked once
  for (int t : types) {
    EXPECT_EQ(ServerConfigMgr::mapMD5[t], "v" + std::to_string(t));
    ASSERT_TRUE(ServerConfigMgr::ReadConfigFromFile(t)) << t;
  }
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(999), "row999");

  // A second login in the same process with unchanged versions sends nothing.
  EXPECT_TRUE(RunLogin().empty());

  // A new process: nothing applied, the cache current except for two changed tables.
  ResetTables();
  Offer(999, "v999b", ResCodeTable({{1, "changed"}}), 1);
  Offer(250, "v250b", Config::LocaleMessage().SerializeAsString(), 0);
  auto third = RunLogin();
  ASSERT_EQ(third.size(), 2u);
  for (auto& r : third) EXPECT_EQ(r.md5(), r.type() == 999 ? "v999" : "v250");  // the stale versions
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(1), "changed");
  EXPECT_EQ(ServerConfigMgr::ReadConfigFromFile(999)->md5(), "v999b");
  EXPECT_EQ(ServerConfigMgr::ReadConfigFromFile(999)->serialize_type(), 1);
  EXPECT_TRUE(CounterConf::Instance().data_complete());  // applied from the cache
}

TEST_F(LoopbackTest, CorruptDeliveryIsAskedForAgainAndTornCacheIgnored) {
  auto corrupt = store.at(999);
  corrupt.set_cfg(corrupt.cfg().substr(0, corrupt.cfg().size() / 2));
  auto lzf = Record(250, Config::LocaleMessage().SerializeAsString(), "v250", 1);
  RunLogin({{999, corrupt}, {250, lzf}});
  EXPECT_EQ(ServerConfigMgr::mapMD5.count(999), 0u);
  EXPECT_FALSE(ServerConfigMgr::ReadConfigFromFile(999));
  EXPECT_FALSE(ResCodeConf::Instance().data_complete());
  EXPECT_TRUE(ConsoleHas("_GetConfig null 999"));
  EXPECT_TRUE(LocalMessageConf::Instance().data_complete());
  EXPECT_EQ(ServerConfigMgr::ReadConfigFromFile(250)->serialize_type(), 1);

  // The next login asks for it again, and this time it arrives whole.
  auto again = RunLogin();
  ASSERT_EQ(Types(again), std::vector<int>{999});
  EXPECT_EQ(again[0].md5(), "");
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(999), "row999");

  // A torn cache file counts as none: asked with an empty version, then rewritten.
  std::string whole;
  {
    std::ifstream f(CacheFile(999), std::ios::binary);
    whole.assign((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  std::ofstream(CacheFile(999), std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 3);
  ServerConfigMgr::mapMD5.clear();
  auto torn = RunLogin();
  ASSERT_EQ(Types(torn), std::vector<int>{999});
  EXPECT_EQ(torn[0].md5(), "");
  EXPECT_TRUE(ServerConfigMgr::ReadConfigFromFile(999));
}

// An offer without a version matches the empty version of a type never applied: nothing is
// asked for. A current cache record that does not decode is asked for whole, and the table
// that comes is applied and cached.
TEST_F(LoopbackTest, AnOfferWithoutVersionIsNotAskedForAndADamagedCurrentCacheIsAskedWhole) {
  Offer(250, "", Config::LocaleMessage().SerializeAsString(), 0);
  auto damaged = store.at(999);
  damaged.set_cfg("not a table");
  ServerConfigMgr::SaveConfigToFile(999, damaged);
  auto reqs = RunLogin();
  std::vector<int> types = Types(reqs);
  EXPECT_EQ(std::count(types.begin(), types.end(), 250), 0);
  ASSERT_EQ(std::count(types.begin(), types.end(), 999), 1);
  for (const auto& r : reqs)
    if (r.type() == 999) { EXPECT_EQ(r.md5(), "") << "the damaged copy is not offered as a stale one"; }
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(999), "row999");
  EXPECT_EQ(ServerConfigMgr::ReadConfigFromFile(999)->cfg(), store.at(999).cfg());
}

TEST_F(LoopbackTest, CatalogueWithoutALoginViewIsDropped) {
  DataMsgHandler::OnRecvManifest = {};
  Connect();
  server.Send("Msg.GetConfig.Res", Catalogue());
  for (int i = 0; i < 5; ++i) SettledFrame();
  EXPECT_TRUE(Drain(5ms).empty());
}

TEST_F(LoopbackTest, WalkEndsWithItsView) {
  Connect();
  server.Send("Msg.GetConfig.Res", Catalogue());
  SettledFrame();
  SettledFrame();
  eng->Destroy(view->gameObject());
  for (int i = 0; i < 5; ++i) SettledFrame();
  EXPECT_FALSE(walk.IsRunning());
  EXPECT_LE(Drain().size(), 3u);
}

TEST_F(LoopbackTest, ThrowingHolderDoesNotStopTheWalk) {
  ServerConfigMgr::RegisterHolder<Config::ResCode>(410, "Thrower", [](std::shared_ptr<Config::ResCode>) {
    throw std::runtime_error("holder refused");
  });
  ServerConfigMgr::SaveConfigToFile(410, store.at(410));
  auto reqs = RunLogin();
  ServerConfigMgr::UnregisterHolder(410);
  EXPECT_TRUE(ConsoleHas("holder refused"));
  EXPECT_EQ(ServerConfigMgr::mapMD5.count(410), 0u);
  EXPECT_EQ(reqs.size(), 65u);  // 410 applied (and refused) from the cache, the rest asked
  EXPECT_EQ(ServerConfigMgr::mapMD5.size(), 65u);
}

}  // namespace
