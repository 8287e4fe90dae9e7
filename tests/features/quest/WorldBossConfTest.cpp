// The world boss's strength table and the two tables the client never holds, delivered by
// the server to the running client: lookups by boss level, the 64-bit HP, the wire forms of
// large values and two-byte tags, and damaged deliveries.
#include <gtest/gtest.h>

#include <string>

#include "../../app/ClientFixture.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CrusadeLevel.pb.h"
#include "Cfg/EventBase.pb.h"
#include "Cfg/WorldBoss.pb.h"
#include "core/def/RecordParser.h"
#include "data/AnyConfMgr.h"
#include "data/ServerConfigMgr.h"
#include "features/quest/WorldBossConf.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

// Gives each test a logged-in client whose world boss table starts out empty, and a way to push
// tables through the real message path. The configuration singleton outlives a test, so its table
// is dropped on both sides of each one; otherwise a table from an earlier test would already
// satisfy data_complete().
class WorldBossConfTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    LoginAsHero();
    WorldBossConf::Instance().mConf.reset();
  }
  void TearDown() override {
    WorldBossConf::Instance().mConf.reset();
    ClientTest::TearDown();
  }

  // One table as the server delivers it, under a version never delivered before.
  void Deliver(int type, const google::protobuf::Message& table) {
    // Static, so the count runs on across the tests of one process. The first delivery passes 0 to
    // Record and is stamped "wb.1", the second passes 1 and is stamped "wb.2".
    static int version = 0;
    Msg::GetConfig::Res res;
    *res.add_data() = itemtest::Record(type, table, version % 2);
    res.mutable_data(0)->set_md5("wb." + std::to_string(++version));
    Send("Msg.GetConfig.Res", res);
    Sync();
  }

  // Appends without looking for an equal level, which lets a test build duplicate rows. The attack
  // is a fixed filler that no expectation reads.
  static void Row(Config::WorldBoss& t, int32_t idx, int32_t level, int64_t hp, int32_t def) {
    auto* r = t.add_item();
    r->set_idx(idx);
    r->set_level(level);
    r->set_hp(hp);
    r->set_atk(7);
    r->set_def(def);
  }
};

TEST_F(WorldBossConfTest, LookupsTakeTheFirstRowOfALevelAndReadZeroWithoutOne) {
  const WorldBossConf& conf = WorldBossConf::Instance();
  EXPECT_FALSE(conf.data_complete());
  EXPECT_EQ(conf.GetHpByLvl(3), 0) << "before the table";
  Config::WorldBoss t;
  // 5000000000 does not fit in 32 bits: cut to 32 it would read 705032704, so a narrowed HP fails
  // the lookup below.
  Row(t, 1, 3, 5000000000LL, 40);
  Row(t, 2, 4, 900, 50);
  Row(t, 3, 3, 1, 60);  // a second row of level 3 loses to the first
  Deliver(507, t);
  ASSERT_TRUE(conf.data_complete());
  struct Case {
    int32_t level;
    int64_t hp;
    int32_t def;
  };
  for (const Case& c : {Case{3, 5000000000LL, 40}, Case{4, 900, 50}, Case{5, 0, 0}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(conf.GetHpByLvl(c.level), c.hp);
    EXPECT_EQ(conf.GetDefenseByLvl(c.level), c.def);
    // Non-zero HP stands for "a row exists" here, which works only while each delivered row has HP
    // above zero.
    EXPECT_EQ(conf.GetConfByLvl(c.level) != nullptr, c.hp != 0);
  }
  EXPECT_EQ(conf.GetConfByLvl(3)->idx(), 1);

  // The next delivery replaces the table whole.
  Config::WorldBoss next;
  Row(next, 9, 5, 77, 8);
  Deliver(507, next);
  // Level 3 came only from the first delivery, so a merge of old and new rows would still return
  // its HP.
  EXPECT_EQ(conf.GetHpByLvl(3), 0);
  EXPECT_EQ(conf.GetHpByLvl(5), 77);
}

TEST_F(WorldBossConfTest, LargeHPAndHighFieldNumbersKeepTheirWireForms) {
  Config::WorldBoss::Item boss;
  boss.set_hp(int64_t{1} << 32);
  // Tag 0x18 is field 3 as a varint. Four 0x80 bytes carry 28 zero bits, and the last byte 0x10
  // adds 16 x 2^28 = 2^32.
  EXPECT_EQ(boss.SerializeAsString(), std::string("\x18\x80\x80\x80\x80\x10", 6));
  Config::WorldBoss::Item back;
  ASSERT_TRUE(RecordParser::ParseFrom(back, boss.SerializeAsString()));
  EXPECT_EQ(back.hp(), int64_t{1} << 32);

  struct Case {
    const char* name;
    Config::EventBase::Item row;
    std::string bytes;
  };
  std::vector<Case> cases(4);
  // Field numbers from 16 up need a two-byte tag: C0 02 is 0x40 + 2 x 128 = 320 = 40 x 8 + 0,
  // field 40 as a varint.
  cases[0] = {"post_evt", {}, std::string("\xC0\x02\x05", 3)};
  cases[0].row.set_post_evt(5);
  cases[1] = {"post_arg_a", {}, std::string("\xD0\x02\x06", 3)};
  cases[1].row.set_post_arg_a(6);
  cases[2] = {"post_arg_b", {}, std::string("\xD8\x02\x07", 3)};
  cases[2].row.set_post_arg_b(7);
  // E2 02 is 354 = 44 x 8 + 2, a length-delimited field 44, so a length byte of 2 precedes the
  // text.
  cases[3] = {"post_arg_str", {}, std::string("\xE2\x02\x02hi", 5)};
  cases[3].row.set_post_arg_str("hi");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.row.SerializeAsString(), c.bytes);
    Config::EventBase::Item read;
    ASSERT_TRUE(RecordParser::ParseFrom(read, c.bytes));
    // Writing the parsed row out again compares it whole: a value lost or put in another field
    // would change the bytes.
    EXPECT_EQ(read.SerializeAsString(), c.bytes);
  }
}

// The event and crusade level tables have no holder: they arrive like any unheld table and
// leave the world boss's table alone.
TEST_F(WorldBossConfTest, EventAndCrusadeLevelTablesAreNotHeld) {
  EXPECT_EQ(ServerConfigMgr::FindHolder(914), nullptr);
  EXPECT_EQ(ServerConfigMgr::FindHolder(909), nullptr);
  ASSERT_NE(ServerConfigMgr::FindHolder(507), nullptr);
  Config::WorldBoss t;
  Row(t, 1, 2, 100, 1);
  // Delivered first, so that the final HP check would notice either later table disturbing it.
  Deliver(507, t);
  Config::EventBase ev;
  ev.add_item()->set_post_arg_str("next");
  Config::CrusadeLevel cl;
  cl.add_item()->set_scene(17001);
  Deliver(914, ev);
  Deliver(909, cl);
  EXPECT_NE(AnyConfMgr::Instance().GetConf(914), nullptr);
  EXPECT_NE(AnyConfMgr::Instance().GetConf(909), nullptr);
  EXPECT_EQ(WorldBossConf::Instance().GetHpByLvl(2), 100);
}

TEST_F(WorldBossConfTest, DamagedTablesLeaveTheHeldOneOrReplaceItWhole) {
  Config::WorldBoss t;
  // From the second row on (6000000000) the HP needs more than 32 bits.
  for (int i = 1; i <= 6; ++i) Row(t, i, i, int64_t{3000000000} * i, i * 10);
  // The callbacks apply a buffer directly, without a server message, expose the held table's
  // address, and check the lookups.
  testsupport::MutateDeliveries(
      {{507, t.SerializeAsString()}}, 507,
      [](int type, const std::string& b) { return ServerConfigMgr::SetConfigFromBuffer(type, b); },
      [](int) -> const void* { return WorldBossConf::Instance().mConf.get(); },
      [] {
        const WorldBossConf& conf = WorldBossConf::Instance();
        ASSERT_TRUE(conf.data_complete());
        for (int32_t lvl : {-1, 0, 1, 3, 6, 7}) {
          const Config::WorldBoss::Item* r = conf.GetConfByLvl(lvl);
          // Damage may alter a row and still parse, so the lookups are compared with the row
          // actually found, not with fixed numbers. Levels -1, 0 and 7 lie outside the undamaged 1
          // to 6.
          EXPECT_EQ(conf.GetHpByLvl(lvl), r ? r->hp() : 0);
          EXPECT_EQ(conf.GetDefenseByLvl(lvl), r ? r->def() : 0);
        }
      });
}

}  // namespace
}  // namespace clienttest
