// Gate-list documents, the automatic and explicit gate choice, and the channel
// configuration with its per-platform overrides.
#include <gtest/gtest.h>

#include <random>

#include "core/LogMgr.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "platform/engine/Debug.h"
#include "login/ChannelConf.h"
#include "login/GameServerMgr.h"
#include "platform/engine/Engine.h"

namespace {

// Feeds hand-written JSON and XML to GameServerMgr and ChannelConf and checks which gates, stored
// choice and addresses come out. Both keep process-wide state, so the gates are cleared before and
// after each test and the channel configuration is reset after it. Gates builds an input list and
// Ids reads the parsed one back. The engine member supplies the prefs in which the gate choice is
// stored.
class GateListTest : public ::testing::Test {
 protected:
  void SetUp() override { GameServerMgr::Instance().Clear(); }
  void TearDown() override {
    GameServerMgr::Instance().Clear();
    ChannelConf::Reset();
  }
  // Keeps the list's order, so a comparison checks the order of the gates as well as which ones
  // are there.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const auto& g : GameServerMgr::Instance().lstGateInfo) ids.push_back(g.id);
    return ids;
  }
  // Gates({1, 2}) gives {"candidates":[{"id":1,"name":"G1"},{"id":2,"name":"G2"}]}; an empty list
  // gives an empty array.
  static std::string Gates(std::initializer_list<int> ids) {
    std::string s = R"({"candidates":[)";
    for (int id : ids) s += R"({"id":)" + std::to_string(id) + R"(,"name":"G)" + std::to_string(id) + R"("},)";
    // Each element was written with a trailing comma, which JSON forbids after the last one. With
    // no ids the last character is the opening bracket, which must stay.
    if (ids.size()) s.pop_back();
    return s + "]}";
  }
  engine::Engine eng;
};

TEST_F(GateListTest, OneGateWithDefaultsForMissingKeys) {
  ASSERT_TRUE(GameServerMgr::Instance().ParseGateConfJson(
      R"({"candidates":[{"id":3,"port":9000,"status":1,"name":"Three","ip":"10.0.0.1","ver":null}]})"));
  ASSERT_EQ(GameServerMgr::Instance().lstGateInfo.size(), 1u);
  const GameGateInfo& g = GameServerMgr::Instance().lstGateInfo[0];
  EXPECT_EQ(g.id, 3);
  EXPECT_EQ(g.port, 9000);
  // The document holds the number 1; the reader keeps it as text.
  EXPECT_EQ(g.status, "1");
  EXPECT_EQ(g.name, "Three");
  EXPECT_EQ(g.ip, "10.0.0.1");
  // An explicit null reads like an absent key: both leave the string empty.
  EXPECT_EQ(g.ver, "");
  EXPECT_EQ(g.APIHost, "");
}

// The rows share one manager and depend on their order: a document that fails must leave {5} from
// the second row. A wrong type inside the array is no failure: reading stops at that element,
// gates before it are kept, and the later id 3 is never reached.
TEST_F(GateListTest, DocumentsThatParseReplaceTheGatesOthersChangeNothing) {
  struct Case {
    const char* what;
    std::string text;
    bool parses;
    std::vector<int32_t> ids;
  } cases[] = {
      {"first list", Gates({1, 2}), true, {1, 2}},
      {"a second list replaces", Gates({5}), true, {5}},
      {"not json", "oops", false, {5}},
      {"no candidates", R"({"gates":[]})", false, {5}},
      {"candidates null", R"({"candidates":null})", false, {5}},
      {"an array", "[1,2]", false, {5}},
      {"wrong type ends at that element", R"({"candidates":[{"id":1},{"id":"2"},{"id":3}]})", true, {1}},
      {"a name as a number", R"({"candidates":[{"id":1},{"id":2,"name":7}]})", true, {1}},
      {"empty list", R"({"candidates":[]})", true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameServerMgr::Instance().ParseGateConfJson(c.text), c.parses) << c.what;
    EXPECT_EQ(Ids(), c.ids) << c.what;
  }
}

// With no stored choice the last gate is taken and stored. A stored id that is no longer listed
// also falls back to the last gate, but the prefs keep it: 9 stays stored while gate 2 is current.
TEST_F(GateListTest, AutomaticAndExplicitChoice) {
  struct Case {
    const char* what;
    std::string gates;
    std::optional<int> stored;
    int32_t current;
    int32_t storedAfter;
  } cases[] = {
      {"no stored choice takes the last", Gates({1, 2, 3}), std::nullopt, 3, 3},
      {"the stored choice", Gates({1, 2, 3}), 2, 2, 2},
      {"a stored gate no longer listed", Gates({1, 2}), 9, 2, 9},
  };
  for (const Case& c : cases) {
    GameServerMgr::Instance().Clear();
    // The previous row leaves its choice in the prefs; the first one stores 3, which the next
    // would otherwise start from.
    eng.prefs().DeleteKey("gate");
    if (c.stored) eng.prefs().SetInt("gate", *c.stored);
    ASSERT_TRUE(GameServerMgr::Instance().ParseGateConfJson(c.gates));
    GameServerMgr::Instance().AutoSelGate();
    // Stops here when there is no current gate, because the next check dereferences it.
    ASSERT_TRUE(GameServerMgr::Instance().mCurGate) << c.what;
    EXPECT_EQ(GameServerMgr::Instance().mCurGate->id, c.current) << c.what;
    EXPECT_EQ(eng.prefs().GetInt("gate"), c.storedAfter) << c.what;
  }
  // The list still holds gates 1 and 2. An explicit choice of an unlisted id is stored all the
  // same, but leaves no current gate.
  GameServerMgr::Instance().SelGate(7);
  EXPECT_FALSE(GameServerMgr::Instance().mCurGate);
  EXPECT_EQ(eng.prefs().GetInt("gate"), 7);
  GameServerMgr::Instance().Clear();
  // With an empty list there is no last gate to fall back on, even though 7 is still stored.
  GameServerMgr::Instance().AutoSelGate();
  EXPECT_FALSE(GameServerMgr::Instance().mCurGate);
}

TEST_F(GateListTest, TheXmlFormAndServerLookUp) {
  ASSERT_TRUE(GameServerMgr::Instance().ParseGateConf(
      R"(<r><GameGate id="4" name="Four" ip="1.2.3.4" port="77"/><x><GameGate name="NoNumbers"/></x></r>)"));
  // The second gate sits one level deeper and is found too; its missing id reads as 0.
  EXPECT_EQ(Ids(), (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(GameServerMgr::Instance().lstGateInfo[0].port, 77);
  Def::App a, b;
  a.set_idx(5);
  a.set_name("first");
  b.set_idx(5);
  b.set_name("second");
  // Both servers carry index 5, and the look-up returns the first in list order.
  GameServerMgr::Instance().lstServers = {a, b};
  ASSERT_NE(GameServerMgr::Instance().GetServerByID(5), nullptr);
  EXPECT_EQ(GameServerMgr::Instance().GetServerByID(5)->name(), "first");
  EXPECT_EQ(GameServerMgr::Instance().GetServerByID(6), nullptr);
}

TEST_F(GateListTest, ChannelConfigurationAndOverrides) {
  ChannelConf::Load(R"({"DefaultGateUrl":"http://gate/","BroadcastUrl":"http://n/{0}/{1}","ResUpdateUrl":"http://u/",
    "ResUpdateTestUrl":"http://t/","Android":{"zorvik_gh":{"gateUrl":"","ResUpdateUrl":"http://u2/","isBT":"1",
    "isReview":2,"ChargeContent":{"5":"five"}}}})");
  // The platform entry's gateUrl is empty, so it does not override the default; its non-empty
  // ResUpdateUrl does.
  EXPECT_EQ(ChannelConf::GetGateURL(), "http://gate/");
  EXPECT_EQ(ChannelConf::GetResUpdatetUrl(), "http://u2/");
  EXPECT_EQ(ChannelConf::GetResUpdatetTestUrl(), "http://t/");
  // The placeholders come back unfilled.
  EXPECT_EQ(ChannelConf::GetBroadcastUrl(), "http://n/{0}/{1}");
  EXPECT_EQ(ChannelConf::isBT(), "1");
  EXPECT_EQ(ChannelConf::isReview(), 2);
  EXPECT_EQ(ChannelConf::GetChargeConfByIdx("5"), "five");
  // Each level that can be absent has its own text: the index within ChargeContent here,
  // ChargeContent itself next, and at last the whole platform entry.
  EXPECT_EQ(ChannelConf::GetChargeConfByIdx("6"), "charge str is null");
  ChannelConf::Reset();
  ChannelConf::Load(R"({"DefaultGateUrl":"http://gate/","Android":{"zorvik_gh":{}}})");
  EXPECT_EQ(ChannelConf::GetChargeConfByIdx("5"), "chargeContent is null");
  EXPECT_EQ(ChannelConf::isBT(), "");
  ChannelConf::Reset();
  ChannelConf::Load(R"({"DefaultGateUrl":"http://gate/"})");
  EXPECT_EQ(ChannelConf::GetChargeConfByIdx("5"), "m_ChannelJson is null");
  EXPECT_EQ(ChannelConf::isReview(), 0);
  // A command line value wins over the address in the loaded document.
  ChannelConf::SetCommandLine("gateUrl", "http://127.0.0.1:1/gate");
  EXPECT_EQ(ChannelConf::GetGateURL(), "http://127.0.0.1:1/gate");
}

// Mutated gate lists never crash the reader; what it keeps is well formed.
TEST_F(GateListTest, MutatedListsAreReadSafely) {
  const std::string seed =
      R"({"candidates":[{"id":1,"name":"A","ver":"1","ip":"127.0.0.1","port":9000,"status":1,"api_host":"h"},)"
      R"({"id":2,"name":"B","port":9001}]})";
  std::mt19937 rng(777);
  // Mostly JSON punctuation, digits and the letters of null, so that edits tend to hit the
  // structure of the document.
  const std::string alphabet = "{}[]\":,0123456789abcnul -";
  // The filter is static and outlives the test, so its value is put back after the loop.
  uint32_t before = LogMgr::nFilter;
  LogMgr::nFilter = 0;
  for (int i = 0; i < 2000; ++i) {
    std::string s = seed;
    int edits = 1 + static_cast<int>(rng() % 5);
    // Erasing can use up the text, and a remainder by a size of zero is undefined.
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t pos = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[pos] = alphabet[rng() % alphabet.size()]; break;
        // The position is always inside the string, and erase cuts a count that runs past the end.
        case 1: s.erase(pos, 1 + rng() % 3); break;
        default: s.insert(pos, 1, alphabet[rng() % alphabet.size()]); break;
      }
    }
    // The result is ignored, since a mutated text may parse or not.
    GameServerMgr::Instance().ParseGateConfJson(s);
    EXPECT_LE(GameServerMgr::Instance().lstGateInfo.size(), 2u) << s;
    GameServerMgr::Instance().AutoSelGate();
    // The same mutations on the XML form and on the channel document.
    std::string x = R"(<r><GameGate id="1" name="A" ip="127.0.0.1" port="9000"/><GameGate id="2"/></r>)";
    for (int e = 0; e < edits; ++e) x.insert(rng() % x.size(), 1, alphabet[rng() % alphabet.size()]);
    GameServerMgr::Instance().ParseGateConf(x);
    ChannelConf::Reset();
    // Half of the mutated list becomes the value of the address key, so the document breaks off
    // inside a value.
    ChannelConf::Load(R"({"DefaultGateUrl":)" + s.substr(0, s.size() / 2) + "}");
    ChannelConf::GetGateURL();
    ChannelConf::GetChargeConfByIdx("1");
  }
  LogMgr::nFilter = before;
}

}  // namespace

namespace {

// The channel document is a text of the configuration bundle, as shipped in the sample data;
// without it every address stays empty and the error is logged.
TEST(ChannelConfDocument, TheShippedDocumentIsReadFromTheConfigurationTexts) {
  ChannelConf::Reset();
  ConfigMgr::Instance().RemoveConfigText("ChannelConf");
  engine::EngineOptions o;
  o.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
  engine::Engine eng(o);
  std::vector<std::string> errors;
  // The sink writes into a local vector, so the old one must be back before the test returns.
  auto old = engine::Debug::SetSink([&](engine::LogType t, std::string_view s) {
    if (t != engine::LogType::Log) errors.emplace_back(s);
  });
  EXPECT_EQ(ChannelConf::GetGateURL(), "");
  EXPECT_EQ(errors, std::vector<std::string>{"Channel Conf is Wrong, Please Check it!"});
  errors.clear();
  ChannelConf::Reset();
  auto conf = BundleUtils::BundleFromFile("conf.bytes", true);
  ASSERT_TRUE(conf);
  ConfigMgr::Instance().LoadAssetList(conf.get());
  // There is no Load call here: the getter itself finds the document among the configuration
  // texts.
  EXPECT_EQ(ChannelConf::GetGateURL(), "http://127.0.0.1:8090/gate");
  EXPECT_EQ(ChannelConf::GetResUpdatetUrl(), "http://127.0.0.1:8090/update/");
  EXPECT_EQ(ChannelConf::GetBroadcastUrl(), "http://127.0.0.1:8090/notice?platform={0}&gate={1}");
  EXPECT_EQ(ChannelConf::isBT(), "0");
  EXPECT_TRUE(errors.empty());
  engine::Debug::SetSink(old);
  ChannelConf::Reset();
  ConfigMgr::Instance().RemoveConfigText("ChannelConf");
}

}  // namespace
