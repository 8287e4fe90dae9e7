// Wire forms and generated behaviour of the deployment records (application set-up, bot
// run, application, database, version and server rows) and of the timer, gift-code and GM
// command rows: absent sub-messages, skipped tags, merges, two-byte tags and long varints,
// read the way the client reads every record.
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <string>
#include <vector>

#include "Cfg/AppBase.pb.h"
#include "Cfg/AppDB.pb.h"
#include "Cfg/AppSetup.pb.h"
#include "Cfg/AppVersion.pb.h"
#include "Cfg/BotSetup.pb.h"
#include "Cfg/GMCommand.pb.h"
#include "Cfg/ServerBase.pb.h"
#include "Cfg/SysCDKey.pb.h"
#include "Cfg/SysTimer.pb.h"
#include "core/def/RecordParser.h"
#include "support/Hex.h"

namespace {

using google::protobuf::util::MessageDifferencer;
using testsupport::Hex;

// Taking ints lets a case list bytes above 0x7F without a narrowing error. Each one is appended
// singly, so a zero byte stays in the string, where building from a C string would stop at it:
// {0x32, 0x00} gives two bytes.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

TEST(DeploySchema, AppSetupWithAnEmptyNetIsTwoBytesAndStaysPresent) {
  Config::AppSetup setup;
  EXPECT_FALSE(setup.has_server() || setup.has_servers() || setup.has_db() || setup.has_log() || setup.has_net());
  // mutable_net() alone makes the sub-message present. Zero is the field's default and is not
  // written, so only the tag 0x32 (6 << 3 | 2) and the length 0 go out.
  setup.mutable_net()->set_encrypt(0);
  EXPECT_EQ(Hex(setup.SerializeAsString()), "32 00");
  Config::AppSetup back;
  ASSERT_TRUE(RecordParser::ParseFrom(back, setup.SerializeAsString()));
  EXPECT_TRUE(back.has_net());
  EXPECT_TRUE(MessageDifferencer::Equals(back, setup));
  // The differencer counts presence as content: an empty net and no net at all are unequal,
  // although every scalar reads the same in both.
  EXPECT_FALSE(MessageDifferencer::Equals(back, Config::AppSetup())) << "absent equals only absent";
}

TEST(DeploySchema, AppSetupWritesItsFiveSubMessagesInFieldOrder) {
  Config::AppSetup setup;
  // The sub-messages are filled from the last field to the first, so the expected bytes can only
  // come out sorted if the writer goes by field number and not by the order of the calls.
  setup.mutable_net()->set_encrypt(1);
  setup.mutable_log()->set_idx(2);
  setup.mutable_db()->set_idx(3);
  setup.mutable_servers()->add_server()->set_idx(4);
  setup.mutable_server()->set_idx(5);
  EXPECT_EQ(Hex(setup.SerializeAsString()), "0A 02 08 05 12 04 12 02 08 04 1A 02 08 03 22 02 08 02 32 02 08 01");
}

TEST(DeploySchema, UnknownAndMisplacedTagsAreSkipped) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string again;  // what the parsed record writes back
  };
  // Tag 0x2A is 5 << 3 | 2, a number the set-up does not define, so its two-byte body is passed
  // over and net after it is still read. In the second case the unknown tag lies inside servers:
  // the entry is lost, but servers itself stays present and writes "12 00". The expected hex also
  // shows that skipped bytes are dropped and not carried along to the next write.
  const std::vector<Case> cases = {
      {"field 5 of the set-up", Bytes({0x2A, 0x02, 0x08, 0x01, 0x32, 0x00}), "32 00"},
      {"a server entry under tag 0x0A", Bytes({0x12, 0x04, 0x0A, 0x02, 0x08, 0x01}), "12 00"},
      {"entries under tag 0x12 are kept", Bytes({0x12, 0x04, 0x12, 0x02, 0x08, 0x07}), "12 04 12 02 08 07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config::AppSetup read;
    ASSERT_TRUE(RecordParser::ParseFrom(read, c.bytes));
    EXPECT_EQ(Hex(read.SerializeAsString()), c.again);
  }
}

TEST(DeploySchema, EqualDatabaseRecordsParseIntoTwoSeparateRecords) {
  Config::AppSetup setup;
  setup.mutable_db()->set_name("game");
  setup.mutable_db()->set_port(3306);
  *setup.mutable_log() = setup.db();
  // The log was assigned from the db, so both have one type and equal content here. Parsing must
  // still give each its own object, or the rename below would show through in the db.
  Config::AppSetup read;
  ASSERT_TRUE(RecordParser::ParseFrom(read, setup.SerializeAsString()));
  ASSERT_TRUE(MessageDifferencer::Equals(read.db(), read.log()));
  read.mutable_log()->set_name("log");
  EXPECT_EQ(read.db().name(), "game");
  EXPECT_NE(&read.db(), &read.log());
}

TEST(DeploySchema, MergeFillsPresentSubMessagesAndKeepsWhatZeroWouldClear) {
  Config::AppSetup target;
  target.mutable_db()->set_name("old");
  target.mutable_db()->set_port(1);
  target.mutable_servers()->add_server()->set_idx(1);
  Config::AppSetup source;
  source.mutable_db()->set_user("root");  // name and port stay: empty and 0 do not merge
  source.mutable_servers()->add_server()->set_idx(2);
  source.mutable_net();  // absent in the target: created empty
  // The merge descends into sub-messages present on both sides and copies only scalars that differ
  // from their default, so port 1 survives the source's 0. Lists are appended, never matched by
  // idx.
  target.MergeFrom(source);
  EXPECT_EQ(target.db().name(), "old");
  EXPECT_EQ(target.db().port(), 1);
  EXPECT_EQ(target.db().user(), "root");
  ASSERT_EQ(target.servers().server_size(), 2) << "a merge appends the entries";
  EXPECT_EQ(target.servers().server(1).idx(), 2);
  EXPECT_TRUE(target.has_net());
  // Sub-messages absent on both sides must stay absent; a merge does not create them.
  EXPECT_FALSE(target.has_log() || target.has_server());

  // The same from the wire, into the existing sub-messages.
  Config::AppSetup wire;
  wire.mutable_db()->set_name("old");
  // The serialized source carries no name for the db, because an empty string is not written.
  // Nothing on the wire can therefore overwrite "old".
  ASSERT_TRUE(RecordParser::MergeFrom(wire, source.SerializeAsString()));
  EXPECT_EQ(wire.db().name(), "old");
  EXPECT_EQ(wire.db().user(), "root");
}

TEST(DeploySchema, SingleRecordsAndRowsWithDefaultsWriteNothing) {
  Config::BotSetup bot;
  EXPECT_EQ(bot.SerializeAsString(), "");
  // The accessor ends in an underscore because `case` is a C++ keyword.
  bot.set_case_("smoke");
  bot.set_refresh_rate(30);
  // 0x20 is field 4 as a varint (0x1E = 30) and 0x2A is field 5 with five bytes of text, so the
  // rate comes first although it was set last.
  EXPECT_EQ(Hex(bot.SerializeAsString()), "20 1E 2A 05 73 6D 6F 6B 65");
  EXPECT_EQ(Config::AppDB::Item().SerializeAsString(), "");
  EXPECT_EQ(Config::AppVersion::Item().SerializeAsString(), "");
  Config::ServerBase::Item server;
  server.set_remark("r");  // number 9 is skipped
  // 0x52 is 10 << 3 | 2, which puts the remark at number 10.
  EXPECT_EQ(Hex(server.SerializeAsString()), "52 01 72");
}

// Rows whose high field numbers take two-byte tags, with one field set at a time.
TEST(DeploySchema, TwoByteTagsOfTheApplicationTimerAndGMRows) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string hex;
  };
  // A tag is the varint of number << 3 | wire type and needs a second byte from number 16 on. For
  // example, 16 << 3 | 2 = 130 is written 82 01, while 15 << 3 | 2 = 122 still fits in the single
  // byte 7A.
  std::vector<Case> cases;
  // Each call starts from a fresh row, so the bytes hold one field and nothing left over from the
  // case before. The setter is a generic lambda, which lets the three helpers share one shape
  // across different row types.
  auto app = [&](const char* what, auto set, const char* hex) {
    Config::AppBase::Item r;
    set(r);
    cases.push_back({what, r.SerializeAsString(), hex});
  };
  app("update_time_s", [](auto& r) { r.set_update_time_s("t"); }, "82 01 01 74");
  app("version", [](auto& r) { r.set_version("v"); }, "A2 01 01 76");
  app("servers", [](auto& r) { r.set_servers("s"); }, "AA 01 01 73");
  app("db", [](auto& r) { r.set_db(3); }, "B0 01 03");
  app("platform", [](auto& r) { r.set_platform("p"); }, "BA 01 01 70");
  app("status", [](auto& r) { r.set_status(2); }, "C0 01 02");
  app("remark", [](auto& r) { r.set_remark("ok"); }, "CA 01 02 6F 6B");
  app("create_time_s", [](auto& r) { r.set_create_time_s("c"); }, "7A 01 63");
  auto timer = [&](const char* what, auto set, const char* hex) {
    Config::SysTimer::Item r;
    set(r);
    cases.push_back({what, r.SerializeAsString(), hex});
  };
  timer("evt_s_trigger", [](auto& r) { r.set_evt_s_trigger(1); }, "88 01 01");
  timer("evt_s_limit", [](auto& r) { r.set_evt_s_limit(true); }, "A0 01 01");
  // A false flag is the default and writes nothing, so it cannot be told from a flag that was
  // never set.
  timer("evt_s_limit false", [](auto& r) { r.set_evt_s_limit(false); }, "");
  timer("evt_e_arg_b", [](auto& r) { r.set_evt_e_arg_b(9); }, "B8 01 09");
  timer("evt_e_limit", [](auto& r) { r.set_evt_e_limit(true); }, "C0 01 01");
  timer("life", [](auto& r) { r.set_life(30); }, "78 1E");
  auto gm = [&](const char* what, auto set, const char* hex) {
    Config::GMCommand::Item r;
    set(r);
    cases.push_back({what, r.SerializeAsString(), hex});
  };
  gm("arg_64", [](auto& r) { r.set_arg_64(1); }, "80 01 01");
  gm("num_a", [](auto& r) { r.set_num_a(4); }, "A8 01 04");
  gm("expired", [](auto& r) { r.set_expired(5); }, "D8 01 05");
  gm("remark", [](auto& r) { r.set_remark("x"); }, "F2 01 01 78");
  gm("status", [](auto& r) { r.set_status(6); }, "78 06");
  Config::SysCDKey::Item key;
  key.set_evt_limit(2);  // number 9 is skipped
  cases.push_back({"gift code evt_limit", key.SerializeAsString(), "68 02"});
  for (const Case& c : cases) EXPECT_EQ(Hex(c.bytes), c.hex) << c.what;
}

TEST(DeploySchema, OnlyTheSetUpImportsTheApplicationRecord) {
  // The descriptor leads to the schema file it was generated from, whose dependencies are its
  // direct imports.
  const auto* setup = Config::AppSetup::descriptor();
  ASSERT_EQ(setup->file()->dependency_count(), 1);
  EXPECT_EQ(setup->file()->dependency(0)->name(), "Def/App.proto");
  // Nested types are indexed in the order the schema declares them, so reordering the declarations
  // fails here even if the wire form stays the same.
  ASSERT_EQ(setup->nested_type_count(), 3);
  EXPECT_EQ(setup->nested_type(0)->name(), "Server");
  EXPECT_EQ(setup->nested_type(1)->name(), "DB");
  EXPECT_EQ(setup->nested_type(2)->name(), "Net");
  for (const auto* d : {Config::AppBase::descriptor(), Config::AppDB::descriptor(), Config::AppVersion::descriptor(),
                        Config::ServerBase::descriptor(), Config::BotSetup::descriptor(), Config::SysTimer::descriptor(),
                        Config::SysCDKey::descriptor(), Config::GMCommand::descriptor()})
    EXPECT_EQ(d->file()->dependency_count(), 0) << d->full_name();
}

TEST(DeploySchema, ANegativeGMArgumentIsATenByteVarintAndReadsBack) {
  Config::GMCommand::Item r;
  // A negative value is sent as its 64-bit two's complement without zigzag. At seven bits a byte,
  // 64 bits take ten bytes, and field 16 adds the two-byte tag 80 01.
  r.set_arg_64(-5);
  const std::string bytes = r.SerializeAsString();
  EXPECT_EQ(bytes.size(), 12u) << "two tag bytes and ten varint bytes";
  Config::GMCommand::Item back;
  ASSERT_TRUE(RecordParser::ParseFrom(back, bytes));
  EXPECT_EQ(back.arg_64(), -5);
}

}  // namespace
