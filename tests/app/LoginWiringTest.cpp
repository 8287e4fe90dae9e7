// The login road's parts as the running client wires them, against the test game server:
// the catalogue walk lives on the login view, the role-name tables come on demand, the
// current-role answer hands items and quests over, scripts send requests by name.
#include <zlib.h>

#include "Cfg/ItemBase.pb.h"
#include "Cfg/RoleName.pb.h"
#include "ClientFixture.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetServers.pb.h"
#include "features/quest/RoleQuestMgr.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "login/RoleNameGen.h"

namespace clienttest {
namespace {

std::string Deflate(const std::string& raw) {
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                     uLong(raw.size())),
            Z_OK);
  out.resize(size);
  return out;
}

std::vector<int32_t> RequestedTypes(const std::vector<ClientFrame>& frames) {
  std::vector<int32_t> types;
  for (const auto& f : frames) {
    if (f.name != "Msg.GetConfig.Req") continue;
    Msg::GetConfig::Req req;
    EXPECT_TRUE(req.ParseFromString(f.body));
    types.push_back(req.type());
  }
  return types;
}

class LoginWiringTest : public ClientTest {
 protected:
  void SendCatalogue(std::initializer_list<int32_t> types) {
    Msg::GetConfig::Res list;
    list.set_list(true);
    for (int32_t t : types) {
      auto* c = list.add_data();
      c->set_type(t);
      c->set_md5("v1");
    }
    Send("Msg.GetConfig.Res", list);
  }
  void SendNames(int32_t type, std::vector<std::string> names, const std::string& md5 = "n1") {
    Config::RoleName table;
    for (auto& n : names) table.add_item()->set_name(n);
    Msg::GetConfig::Res res;
    auto* c = res.add_data();
    c->set_type(type);
    c->set_md5(md5);
    c->set_cfg(Deflate(table.SerializeAsString()));
    c->set_serialize_type(0);
    Send("Msg.GetConfig.Res", res);
  }
};

// The walk checks one table a frame; it goes on while the login view lives and stops with it.
TEST_F(LoginWiringTest, TheCatalogueWalkRunsOnTheLoginViewAndEndsWithIt) {
  ConnectToGate();
  const int frames = int(ServerConfigMgr::LOGIN_LIST.size()) + 2;
  SendCatalogue({410, 912});
  EXPECT_EQ(RequestedTypes(Sync()), std::vector<int32_t>{410});  // the first check runs at once
  Frames(frames);
  EXPECT_EQ(RequestedTypes(Sync()), std::vector<int32_t>{912});

  SendCatalogue({410, 912});
  EXPECT_EQ(RequestedTypes(Sync()), std::vector<int32_t>{410});
  eng->Destroy(view->gameObject());
  Frames(frames);
  EXPECT_FALSE(view);
  EXPECT_TRUE(RequestedTypes(Sync()).empty());
}

TEST_F(LoginWiringTest, TheRoleNameTablesAreAskedForTogetherAndCompleteTogether) {
  ConnectToGate();
  RoleNameGen& names = RoleNameGen::Instance();
  ASSERT_FALSE(names.data_complete());
  view->ShowUICreateRole();
  EXPECT_EQ(RequestedTypes(Sync()), (std::vector<int32_t>{700, 702, 701, 703}));
  EXPECT_EQ(WaitText(), GameLang::GetText(799));
  // One table alone leaves the names incomplete, and the routine waiting.
  SendNames(703, {});
  Sync();
  EXPECT_FALSE(names.data_complete());
  SendNames(700, {"Ash"});
  SendNames(701, {"Bran"});
  SendNames(702, {"Cora"});
  Sync();
  ASSERT_TRUE(names.data_complete());
  EXPECT_EQ(names.GenName(true), "Bran·Ash");
  EXPECT_EQ(names.GenName(false), "Cora·Ash");
  Frames(3);
  EXPECT_FALSE(WaitShown());
  // With the tables held nothing is asked for again, and nothing is waited for.
  console.lines.clear();
  view->ShowUICreateRole();
  EXPECT_TRUE(RequestedTypes(Sync()).empty());
  EXPECT_FALSE(Logged("wait: " + GameLang::GetText(799)));
}

// A table without rows leaves its part out; the middle dot always joins.
TEST_F(LoginWiringTest, AnEmptyNameTableLeavesItsPartOutOfTheProposal) {
  ConnectToGate();
  RoleNameGen& names = RoleNameGen::Instance();
  int delivery = 0;
  struct Case {
    std::vector<std::string> first, male, female;
    const char* wantMale;
    const char* wantFemale;
  };
  for (const Case& c : {Case{{"Ash"}, {"Bran"}, {}, "Bran·Ash", "·Ash"}, Case{{}, {"Bran"}, {"Cora"}, "Bran·", "Cora·"},
                        Case{{}, {}, {}, "·", "·"}, Case{{""}, {"Bran"}, {""}, "Bran·", "·"}}) {
    const std::string md5 = "n" + std::to_string(++delivery);
    SendNames(700, c.first, md5);
    SendNames(701, c.male, md5);
    SendNames(702, c.female, md5);
    SendNames(703, {}, md5);
    Sync();
    ASSERT_TRUE(names.data_complete());
    EXPECT_EQ(names.GenName(true), c.wantMale);
    EXPECT_EQ(names.GenName(false), c.wantFemale);
  }
}

TEST_F(LoginWiringTest, TheCurrentRoleAnswerHandsItemsAndQuestsToTheirOwners) {
  LoginAsHero();
  MainRole* hero = me();
  // The items' base row, as the item table delivery would give it.
  auto base = std::make_shared<Config::ItemBase>();
  auto* row = base->add_item();
  row->set_idx(101001);
  row->set_type(3);
  ItemProMgr::Instance().SetConf(base);
  auto answer = [](int64_t id, int64_t item, int64_t quest) {
    Msg::SetCurrentRole::Res cur;
    cur.set_id(id);
    cur.mutable_role()->set_id(id);
    Def::Item* held = cur.mutable_role()->add_item();
    held->set_id(item);
    held->set_idx(101001);
    held->set_stack(1);
    cur.mutable_role()->add_item();  // no id: no item
    cur.mutable_role()->add_quest()->set_id(quest);
    return cur;
  };
  auto quests = [&](int64_t id) {
    size_t n = 0;
    for (const RoleQuest& q : client().mQuestMgr->GetAllQuests()) n += q.src.id() == id;
    return n;
  };
  // The role that is already the main role only takes its items and quests.
  Send("Msg.SetCurrentRole.Res", answer(kHero, 77, 88));
  Sync();
  EXPECT_EQ(me(), hero);
  EXPECT_EQ(client().mPackage->Count(), 1u);
  EXPECT_EQ((client().mPackage->FindByID(77) ? 1u : 0u), 1u);
  EXPECT_EQ(quests(88), 1u);
  // Another role becomes the main role afresh: the old role's data is cleared first.
  Send("Msg.SetCurrentRole.Res", answer(kHero + 1, 79, 89));
  Sync();
  ASSERT_NE(me(), nullptr);
  EXPECT_EQ(me()->i64ID(), kHero + 1);
  EXPECT_EQ((client().mPackage->FindByID(77) ? 1u : 0u), 0u);
  EXPECT_EQ((client().mPackage->FindByID(79) ? 1u : 0u), 1u);
  EXPECT_EQ(quests(88), 0u);
  EXPECT_EQ(quests(89), 1u);
  ItemProMgr::Instance().Clear();
}

TEST_F(LoginWiringTest, ScriptsSendRequestsByName) {
  ConnectToGate();
  struct Case {
    const char* call;
    bool sent;
    const char* logged;
  } cases[] = {
      {R"(SendPack("Msg.GetServers.Req", {cate = "main"}))", true, nullptr},
      {R"(SendPack("Msg.NoSuch.Req", {}))", false, "SendPack: no message Msg.NoSuch.Req"},
      {R"(SendPack("Msg.GetServers.Req", {cate = 5}))", false, "Msg.GetServers.Req.cate"},
      {R"(SendPack("Msg.GetServers.Req", "cate"))", false, "the message is no table"},
      {R"(SendPack("Msg.GetServers.Req", nil))", false, nullptr},
  };
  for (const Case& c : cases) {
    console.lines.clear();
    lua::LuaValue ok;
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        std::string("return ScriptInterface.NetworkScriptInterface.") + c.call, &ok))
        << c.call;
    EXPECT_EQ(ok, lua::LuaValue(c.sent)) << c.call;
    const auto sent = Sync();
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.call;
    if (c.sent) {
      EXPECT_EQ(sent[0].name, "Msg.GetServers.Req");
      Msg::GetServers::Req req;
      ASSERT_TRUE(req.ParseFromString(sent[0].body));
      EXPECT_EQ(req.cate(), "main");
    }
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged)) << c.call;
    }
  }
}

}  // namespace
}  // namespace clienttest
