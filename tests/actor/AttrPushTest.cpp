// The main role's attribute push and the battle envelope on the game link, in the running
// client: the breakdown by source replaced in order, error and role-less pushes dropped,
// envelopes outside a receiving battle dropped, and damaged bodies never taken half-parsed.
#include <array>
#include <random>

#include <filesystem>
#include <fstream>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "ActorTestSupport.h"
#include "CharacterTestSupport.h"
#include "Def/Common.pb.h"
#include "Msg/BS.pb.h"
#include "Msg/UpdateAttrs.pb.h"
#include "actor/MainRoleNotifier.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "battle/BattleSyncRecv.h"
#include "core/def/RecordParser.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

// A push whose source at position p carries hp 100 + p and atk p.
Msg::UpdateAttrs::Res Push(int32_t combat, int sources) {
  Msg::UpdateAttrs::Res res;
  res.set_combat(combat);
  res.mutable_attr()->set_hp(5000);
  res.mutable_attr()->set_crir(500);
  for (int p = 0; p < sources; ++p) {
    Def::RoleAttr* a = res.add_attr_solo();
    a->set_hp(100 + p);
    a->set_atk(p);
  }
  return res;
}

class AttrPushTest : public ClientTest {
 protected:
  std::string Stored() {
    Def::Role r = me()->mRoleInfo;
    Msg::UpdateAttrs::Res view;
    view.set_combat(r.combat());
    *view.mutable_attr() = r.attr();
    *view.mutable_attr_solo() = r.attr_solo();
    return view.SerializeAsString();
  }
  static std::string Expected(const Msg::UpdateAttrs::Res& res) {
    Msg::UpdateAttrs::Res view;
    view.set_combat(res.combat());
    *view.mutable_attr() = res.attr();
    *view.mutable_attr_solo() = res.attr_solo();
    return view.SerializeAsString();
  }
};

TEST_F(AttrPushTest, PushReplacesTotalsCombatAndTheBreakdownBySource) {
  LoginAsHero();
  // Every source position through the total: class base at 0, wings at 11, total at 21.
  Send("Msg.UpdateAttrs.Res", Push(777, Def::ROLE_ATTR_SOLO_TOTAL + 1));
  Sync();
  const Def::Role& r = me()->mRoleInfo;
  EXPECT_EQ(r.combat(), 777);
  EXPECT_EQ(r.attr().hp(), 5000);
  EXPECT_EQ(r.attr().crir(), 500);
  ASSERT_EQ(r.attr_solo_size(), Def::ROLE_ATTR_SOLO_TOTAL + 1);
  for (int p : {int(Def::ROLE_ATTR_SOLO_CLASS), int(Def::ROLE_ATTR_SOLO_WING), 15, int(Def::ROLE_ATTR_SOLO_TOTAL)}) {
    EXPECT_EQ(r.attr_solo(p).hp(), 100 + p) << p;
    EXPECT_EQ(r.attr_solo(p).atk(), p) << p;
  }

  struct Step {
    const char* what;
    Msg::UpdateAttrs::Res res;
    int32_t combat;
    int solo;
    int32_t hp;
  };
  Msg::UpdateAttrs::Res refused = Push(1, 3);
  refused.set_code(10200001);
  Msg::UpdateAttrs::Res bare;  // code 0, nothing else: totals and breakdown empty
  const Step steps[] = {
      {"a refused push keeps what was there, silently", refused, 777, 22, 5000},
      {"a shorter breakdown replaces the whole list", Push(900, 12), 900, 12, 5000},
      {"an empty push empties totals and breakdown", bare, 0, 0, 0},
  };
  for (const Step& s : steps) {
    ClearNotices();
    Send("Msg.UpdateAttrs.Res", s.res);
    Sync();
    EXPECT_EQ(me()->mRoleInfo.combat(), s.combat) << s.what;
    EXPECT_EQ(me()->mRoleInfo.attr_solo_size(), s.solo) << s.what;
    EXPECT_EQ(me()->mRoleInfo.attr().hp(), s.hp) << s.what;
    EXPECT_TRUE(Notices().empty()) << s.what;
  }
}

// Each accepted push tells the main role's listeners the totals and combat power before and
// after; the second push's old values are the first's new ones.
TEST_F(AttrPushTest, EveryAcceptedPushIsAnnouncedWithItsOldAndNewValues) {
  LoginAsHero();
  struct Heard : MainRoleNotifier::Listener {
    std::vector<std::array<int64_t, 4>> got;
    void OnAttrChanged(const Def::RoleAttr& o, const Def::RoleAttr& n, int32_t oc, int32_t nc) override {
      got.push_back({o.hp(), n.hp(), oc, nc});
    }
  } heard;
  MainRoleNotifier::Instance().AddListener(&heard);
  Msg::UpdateAttrs::Res first = Push(100, 2), second = Push(250, 0), refused = Push(9, 1);
  second.mutable_attr()->set_hp(6000);
  refused.set_code(3);
  for (const auto* m : {&first, &refused, &second}) Send("Msg.UpdateAttrs.Res", *m);
  Sync();
  MainRoleNotifier::Instance().RemoveListener(&heard);
  // The login's record held 1000 HP.
  EXPECT_EQ(heard.got, (std::vector<std::array<int64_t, 4>>{{1000, 5000, 0, 100}, {5000, 6000, 100, 250}}));
}

TEST_F(AttrPushTest, PushBeforeTheMainRoleIsDropped) {
  LoginOnly();
  Send("Msg.UpdateAttrs.Res", Push(777, 3));
  Sync();
  EXPECT_EQ(me(), nullptr);
  Msg::SetCurrentRole::Res cur;
  cur.set_id(kHero);
  cur.mutable_role()->set_id(kHero);
  Send("Msg.SetCurrentRole.Res", cur);
  Sync();
  ASSERT_NE(me(), nullptr);
  EXPECT_EQ(me()->mRoleInfo.combat(), 0);
  EXPECT_EQ(me()->mRoleInfo.attr_solo_size(), 0);
  EXPECT_TRUE(net().IsConnected());
}

TEST_F(AttrPushTest, EnvelopesOnTheGameLinkAreDroppedWithoutAReceivingBattle) {
  LoginAsHero();
  Msg::BS::Req req;
  req.set_peer(7);
  req.set_frame(3);
  req.add_content()->set_ev(1);
  req.add_content()->set_ev(2);
  struct Where {
    int32_t scene;
    const char* mode;
    bool taken;  // the fight has a receiver of battle events
  };
  for (const Where& w : {Where{100, "Lobby", false}, Where{122, "Battle_PVE", false}, Where{119, "Battle_PVETeam", true}}) {
    ChangeScene(w.scene, w.scene);
    ASSERT_EQ(ModeName(), w.mode);
    Send("Msg.BS.Req", req);
    Send("Msg.BS.Req", Msg::BS::Req());  // an empty batch is valid
    Sync();
    EXPECT_TRUE(net().IsConnected()) << w.mode;
    Battle* b = Battle::Cur();
    EXPECT_EQ(b && b->mSyncRecv ? b->mSyncRecv->nRecvPackCount : 0, w.taken ? 2 : 0) << w.mode;
  }
}

// Damaged bodies: a body that parses is taken whole (or, with an error code, not at all), one
// that does not leaves the previous attributes; the link stays up and a sound push still lands.
TEST_F(AttrPushTest, DamagedPushesAndEnvelopesAreTakenWholeOrNotAtAll) {
  LoginAsHero();
  std::mt19937 rng(1227);
  const std::string validPush = Push(4321, 14).SerializeAsString();
  Msg::BS::Req env;
  env.set_frame(9);
  env.add_content()->set_buf("xyz");
  const std::string validEnv = env.SerializeAsString();
  std::string expected = Stored();
  for (int batch = 0; batch < 12; ++batch) {
    // The second half arrives inside a fight, where envelopes get further before they are dropped.
    if (batch == 6) {
      ChangeScene(122, 122);
      ASSERT_NE(Battle::Cur(), nullptr);
    }
    for (int i = 0; i < 40; ++i) {
      const std::string bad = testsupport::Mutate(validPush, rng);
      server.SendBytes(server.Frame("Msg.UpdateAttrs.Res", bad, server.Keyed()));
      Msg::UpdateAttrs::Res res;
      if (RecordParser::ParseFrom(res, bad) && res.code() == 0) expected = Expected(res);
      server.SendBytes(server.Frame("Msg.BS.Req", testsupport::Mutate(validEnv, rng), server.Keyed()));
    }
    Sync();
    ASSERT_TRUE(net().IsConnected()) << batch;
    ASSERT_EQ(Stored(), expected) << batch;
  }
  Send("Msg.UpdateAttrs.Res", Push(4321, 14));
  Sync();
  EXPECT_EQ(me()->mRoleInfo.combat(), 4321);
  EXPECT_EQ(me()->mRoleInfo.attr_solo_size(), 14);
}

// The main role built in a town takes its battle attributes from its role record and the
// delivered damage table: level 250 divides by the row of 199.
class AttrBuildTest : public AttrPushTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterTemplate(h.DataDir(), R"({"name": "Player", "components": [{"type": "CharacterController"}]})");
    AttrPushTest::SetUp();
  }
};

TEST_F(AttrBuildTest, TheBuiltMainRoleDividesByItsLevelsDeliveredParameters) {
  LoginOnly();
  Config::RoleDamage dam;
  actortest::DamRow(dam, 10, 1000, 1000, 1000);
  actortest::DamRow(dam, 199, 2000, 4000, 500);
  Msg::GetConfig::Res delivery;
  *delivery.add_data() = itemtest::Record(418, dam, 1);
  Send("Msg.GetConfig.Res", delivery);
  Msg::SetCurrentRole::Res cur;
  cur.set_id(kHero);
  Def::Role& r = *cur.mutable_role();
  r.set_id(kHero);
  r.set_name("Hero");
  r.set_cls(101);
  r.set_lvl(250);
  r.mutable_attr()->set_hp(5000);
  r.mutable_attr()->set_crir(500);
  r.mutable_attr()->set_criv(2000);
  r.mutable_attr()->set_des(100);
  r.mutable_attr()->set_damaddr(2500);
  Send("Msg.SetCurrentRole.Res", cur);
  Sync();
  ASSERT_NE(me(), nullptr);
  engine::GameObject* root = eng->CreateGameObject("PlayerRoot");
  eng->DontDestroyOnLoad(root);
  ChangeScene(100, 9001);
  ASSERT_TRUE(PumpUntil([&] { return eng->Find("PlayerSelf") != nullptr; }));
  PlayerAttr* attr = eng->Find("PlayerSelf")->GetComponent<PlayerMain>()->mPlayerAttr.get();
  ASSERT_NE(attr, nullptr);
  const PlayerBattleAttr& b = *attr->BattleAttr();
  EXPECT_FLOAT_EQ(b.crir, 0.25f);
  EXPECT_FLOAT_EQ(b.criv, 0.5f);
  EXPECT_FLOAT_EQ(b.des, 0.2f);
  EXPECT_FLOAT_EQ(b.damaddr, 0.25f);
  EXPECT_FLOAT_EQ(b.hpmax, 5000);
  EXPECT_FLOAT_EQ(attr->GetHP(), 5000);
  EXPECT_EQ(attr->GetPlayerAttrOri().lvl, 250);
}

}  // namespace
}  // namespace clienttest
