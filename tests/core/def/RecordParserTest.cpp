// The record parse as each family's own path takes it (a Def record from a buffer, a reply
// body from its frame, a delivered configuration table): a text cut inside a character costs
// only that character, malformed bytes still drop the reply, and undeclared fields are gone at
// every depth.
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/MonumentBase.pb.h"
#include "Def/Role.pb.h"
#include "Def/Team.pb.h"
#include "Msg/GameMaster.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/GetServers.pb.h"
#include "Msg/LoadUser.pb.h"
#include "core/RecordPlans.h"
#include "core/def/DefRecord.h"
#include "core/def/RecordParser.h"
#include "data/ConfTestSupport.h"
#include "net/Pack.h"

namespace {

using google::protobuf::Message;
using namespace conftest;

// "中文名" cut to eight bytes, in the middle of its last character, and how it reads.
const std::string kCut = "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90";
const std::string kCutRead = "\xE4\xB8\xAD\xE6\x96\x87\xEF\xBF\xBD";
// Stands for kCut while a record is built: same length, so no length changes when swapped.
const std::string kSlot = "@@@@@@@@";

std::string WithCutText(const Message& m) {
  std::string wire = m.SerializeAsString();
  const size_t at = wire.find(kSlot);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) wire.replace(at, kSlot.size(), kCut);
  return wire;
}

// A received frame carrying `body`, split as the link splits it.
Pack Frame(const std::string& name, const std::string& body) {
  Pack p(int32_t(4 + name.size() + body.size()));
  const uint32_t n = uint32_t(name.size());
  for (int i = 0; i < 4; ++i) p.buffer[size_t(i)] = uint8_t(n >> (8 * i));
  std::memcpy(p.buffer.data() + 4, name.data(), name.size());
  std::memcpy(p.buffer.data() + 4 + name.size(), body.data(), body.size());
  p.curRecSize = int32_t(p.buffer.size());
  EXPECT_TRUE(p.Parse(nullptr));
  return p;
}

// Parses `body` as a reply the way its handler does; none when the reply is dropped.
template <class T>
std::optional<T> Reply(const std::string& body) {
  const Pack p = Frame(T::descriptor()->full_name(), body);
  try {
    return p.ParseContent<T>();
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

Def::Role Candidate(int64_t id, const std::string& name) {
  Def::Role r;
  r.set_id(id);
  r.set_name(name);
  r.set_lvl(30);
  r.add_item()->set_idx(id * 10);
  r.mutable_item(0)->set_stamp_s("2024-05-01");
  return r;
}

class RecordParserTest : public ConfTest {
 protected:
  // The library's own complaint about each refused text would flood the output.
  google::protobuf::LogSilencer silence;
};

struct Family {
  const char* what;
  std::function<std::string()> wire;  // holds kCut in one text
  // What the client took from the bytes, one text per record; none when the reply is dropped.
  std::function<std::optional<std::vector<std::string>>(const std::string&)> read;
  std::vector<std::string> expect;
};

std::vector<Family> Families() {
  return {
      {"Msg: server list, the cut text in a server's name",
       [] {
         Msg::GetServers::Res res;
         res.set_cate("asia");
         for (const char* n : {"north", "@@@@@@@@", "south"}) {
           auto* a = res.add_app();
           a->set_name(n);
           a->set_ip("10.0.0.1");
           a->set_version("1.2");
         }
         return WithCutText(res);
       },
       [](const std::string& bytes) -> std::optional<std::vector<std::string>> {
         auto res = Reply<Msg::GetServers::Res>(bytes);
         if (!res) return std::nullopt;
         std::vector<std::string> out = {res->cate()};
         for (const auto& a : res->app()) out.push_back(a.name() + "|" + a.ip() + "|" + a.version());
         return out;
       },
       {"asia", "north|10.0.0.1|1.2", kCutRead + "|10.0.0.1|1.2", "south|10.0.0.1|1.2"}},
      {"Msg: candidate list, the cut text in a role's name",
       [] {
         Msg::GetCandidates::Res res;
         *res.add_candidate() = Candidate(1, "first");
         *res.add_candidate() = Candidate(2, kSlot);
         *res.add_candidate() = Candidate(3, "third");
         res.set_last(2);
         return WithCutText(res);
       },
       [](const std::string& bytes) -> std::optional<std::vector<std::string>> {
         auto res = Reply<Msg::GetCandidates::Res>(bytes);
         if (!res) return std::nullopt;
         std::vector<std::string> out = {std::to_string(res->last())};
         for (const auto& r : res->candidate())
           out.push_back(std::to_string(r.id()) + "|" + r.name() + "|" + std::to_string(r.item(0).idx()) + "|" +
                         r.item(0).stamp_s());
         return out;
       },
       {"2", "1|first|10|2024-05-01", "2|" + kCutRead + "|20|2024-05-01", "3|third|30|2024-05-01"}},
      {"Def: team list read from a chat buffer, the cut text in a member's name",
       [] {
         Def::TeamContainer teams;
         auto* team = teams.add_item();
         for (const char* n : {"lead", "@@@@@@@@"}) {
           auto* m = team->add_member();
           m->set_name(n);
           m->set_lvl(12);
         }
         teams.add_item()->add_member()->set_name("solo");
         return WithCutText(teams);
       },
       [](const std::string& bytes) -> std::optional<std::vector<std::string>> {
         Def::TeamContainer teams;
         try {
           teams = Def::Parse<Def::TeamContainer>(bytes);
         } catch (const Def::ParseError&) {
           return std::nullopt;
         }
         std::vector<std::string> out;
         for (const auto& team : teams.item())
           for (const auto& m : team.member()) out.push_back(m.name() + "|" + std::to_string(m.lvl()));
         return out;
       },
       {"lead|12", kCutRead + "|12", "solo|0"}},
      {"Cfg: result-code table of 300 rows delivered compressed, the cut text in row 150",
       [] {
         Config::ResCode table;
         for (int i = 1; i <= 300; ++i) {
           auto* r = table.add_item();
           r->set_code(i);
           r->set_info(i == 150 ? kSlot : "row " + std::to_string(i));
         }
         return WithCutText(table);
       },
       [](const std::string& bytes) -> std::optional<std::vector<std::string>> {
         ServerConfigMgr::mapMD5.clear();
         ResCodeConf::Instance().mConf.reset();
         // A version of its own, so that no cached copy of an earlier delivery stands in.
         ServerConfigMgr::ApplyDelivered(Record(999, bytes, std::to_string(std::hash<std::string>{}(bytes)), 0));
         const auto& t = ResCodeConf::Instance().mConf;
         if (!t || ServerConfigMgr::mapMD5.count(999) == 0) return std::nullopt;
         std::vector<std::string> out;
         for (const auto& r : t->item()) out.push_back(std::to_string(r.code()) + "|" + r.info());
         return out;
       },
       [] {
         std::vector<std::string> rows;
         for (int i = 1; i <= 300; ++i) rows.push_back(std::to_string(i) + "|" + (i == 150 ? kCutRead : "row " + std::to_string(i)));
         return rows;
       }()},
  };
}

TEST_F(RecordParserTest, ATextCutInsideACharacterCostsOnlyThatCharacter) {
  for (const Family& f : Families()) {
    SCOPED_TRACE(f.what);
    const std::string wire = f.wire();
    EXPECT_EQ(f.read(wire), f.expect);

    // The three malformed inputs are still dropped, the cut text notwithstanding.
    const size_t cut = wire.find(kCut);
    ASSERT_NE(cut, std::string::npos);
    const std::string truncated = wire.substr(0, cut + 4);  // lengths run past the end
    const std::string badVarint = wire + std::string("\x08\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 11);
    const std::string badWireType = wire + std::string("\x0E\x01", 2);
    EXPECT_EQ(f.read(truncated), std::nullopt) << "truncated length";
    EXPECT_EQ(f.read(badVarint), std::nullopt) << "varint of eleven bytes";
    EXPECT_EQ(f.read(badWireType), std::nullopt) << "wire type 6";
  }
}

TEST_F(RecordParserTest, EachIllFormedSequenceReadsAsOneReplacementCharacter) {
  const std::string R = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string bytes, read;
  };
  const Case cases[] = {
      {"three-byte character cut after two", "ab\xE4\xB8", "ab" + R},
      {"cut character before more text", "\xE4\xB8" "c", R + "c"},
      {"four-byte character cut after three", "\xF0\x9F\x98", R},
      {"stray continuation bytes", "a\x80\x80z", "a" + R + R + "z"},
      {"byte never used in UTF-8", "\xFF", R},
      {"overlong encoding of '/'", "\xC0\xAF", R + R},
      {"encoded surrogate", "\xED\xA0\x80", R + R + R},
      {"valid text with a real replacement character", "\xE4\xB8\xAD" + R, "\xE4\xB8\xAD" + R},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Def::RoleTip tip;
    tip.set_name(c.bytes);
    tip.set_lvl(7);
    tip.set_guild("g");
    const auto back = Def::Parse<Def::RoleTip>(tip.SerializeAsString());
    EXPECT_EQ(back.name(), c.read);
    EXPECT_EQ(back.lvl(), 7);
    EXPECT_EQ(back.guild(), "g");
  }
}

TEST_F(RecordParserTest, ARecordWithARepairedTextStillPrintsAsJsonInALogLine) {
  Msg::LoadUser::Res res;
  res.mutable_user()->set_name(kSlot);
  res.mutable_user()->set_id(42);
  const auto got = Reply<Msg::LoadUser::Res>(WithCutText(res));
  ASSERT_TRUE(got);
  LogMgr::Log(LogMgr::LOG_FUNCTION, "user loaded: " + Def::ToString(got->user()));
  EXPECT_TRUE(ConsoleHas("user loaded: {\"id\":\"42\",\"name\":\"" + kCutRead + "\""));
}

// ---- undeclared fields ----

// A role with records at four depths below it, lists among them.
Def::Role DeepRole() {
  Def::Role r = Candidate(9, "deep");
  r.mutable_attr()->set_hp(100);
  for (int i = 0; i < 3; ++i) {
    Def::Item* item = r.add_item();
    item->set_idx(100 + i);
    for (int d = 0; d < 2; ++d) item->mutable_rnd_attr()->add_dim()->mutable_attr_swap()->set_atk(d + 1);
    item->mutable_rnd_attr()->mutable_base_attr()->set_val(3);
  }
  r.add_quest()->set_idx(5);
  return r;
}

using Path = std::function<Message&(Message&)>;

void MarkUndeclared(Message& m) {
  auto* unknown = m.GetReflection()->MutableUnknownFields(&m);
  unknown->AddVarint(900, 7);
  unknown->AddLengthDelimited(901, "undeclared");
}

// Each family's own path drops what a schema does not declare, at every depth of its records.
void ExpectUndeclaredDroppedAtEveryDepth() {
  struct Where {
    const char* what;
    Path path;
  };
  const auto role = [](Message& m) -> Def::Role& { return static_cast<Def::Role&>(m); };
  const std::vector<Where> inRole = {
      {"the record itself", [](Message& m) -> Message& { return m; }},
      {"a sub-record", [=](Message& m) -> Message& { return *role(m).mutable_attr(); }},
      {"the last entry of a list", [=](Message& m) -> Message& { return *role(m).mutable_item(2); }},
      {"a sub-record of a list entry", [=](Message& m) -> Message& { return *role(m).mutable_item(1)->mutable_rnd_attr(); }},
      {"a list entry two records down",
       [=](Message& m) -> Message& { return *role(m).mutable_item(1)->mutable_rnd_attr()->mutable_dim(1); }},
      {"four records down",
       [=](Message& m) -> Message& { return *role(m).mutable_item(1)->mutable_rnd_attr()->mutable_dim(1)->mutable_attr_swap(); }},
  };

  struct Route {
    const char* what;
    std::function<std::unique_ptr<Message>()> make;
    std::vector<Where> where;
    std::function<std::string(const std::string&)> readBack;  // the kept record, written again
  };
  const auto candidates = [] {
    auto res = std::make_unique<Msg::GetCandidates::Res>();
    *res->add_candidate() = Candidate(1, "first");
    *res->add_candidate() = DeepRole();
    return res;
  };
  const auto inCandidate = [](const Path& p) -> Path {
    return [p](Message& m) -> Message& { return p(*static_cast<Msg::GetCandidates::Res&>(m).mutable_candidate(1)); };
  };
  std::vector<Where> inReply = {{"the reply itself", [](Message& m) -> Message& { return m; }}};
  for (const Where& w : inRole) inReply.push_back({w.what, inCandidate(w.path)});

  const std::vector<Route> routes = {
      {"Def record", [] { return std::make_unique<Def::Role>(DeepRole()); }, inRole,
       [](const std::string& b) { return Def::ToByteArray(Def::Parse<Def::Role>(b)); }},
      {"Msg reply", candidates, inReply,
       [](const std::string& b) { return Def::ToByteArray(Reply<Msg::GetCandidates::Res>(b).value()); }},
      {"Cfg table",
       [] {
         auto t = std::make_unique<Config::ResCode>();
         for (int i = 1; i <= 3; ++i) t->add_item()->set_code(i);
         return t;
       },
       {{"the table itself", [](Message& m) -> Message& { return m; }},
        {"its last row", [](Message& m) -> Message& { return *static_cast<Config::ResCode&>(m).mutable_item(2); }}},
       [](const std::string& b) {
         EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(999, b));
         return Def::ToByteArray(*ResCodeConf::Instance().mConf);
       }},
      // A reply type without sub-records, whose check looks at its own level only.
      {"Msg reply without sub-records",
       [] {
         auto res = std::make_unique<Msg::GameMaster::Res>();
         res->set_code(3);
         res->set_data("payload");
         return res;
       },
       {{"the reply itself", [](Message& m) -> Message& { return m; }}},
       [](const std::string& b) { return Def::ToByteArray(Reply<Msg::GameMaster::Res>(b).value()); }},
      // Enough rows that the table's list is walked as a table, not entry by entry.
      {"Cfg table of many rows",
       [] {
         auto t = std::make_unique<Config::ResCode>();
         for (int i = 1; i <= 40; ++i) t->add_item()->set_code(i);
         return t;
       },
       {{"the table itself", [](Message& m) -> Message& { return m; }},
        {"its first row", [](Message& m) -> Message& { return *static_cast<Config::ResCode&>(m).mutable_item(0); }},
        {"a middle row", [](Message& m) -> Message& { return *static_cast<Config::ResCode&>(m).mutable_item(17); }},
        {"its last row", [](Message& m) -> Message& { return *static_cast<Config::ResCode&>(m).mutable_item(39); }}},
       [](const std::string& b) {
         EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(999, b));
         return Def::ToByteArray(*ResCodeConf::Instance().mConf);
       }},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.what);
    const std::string clean = Def::ToByteArray(*r.make());
    EXPECT_EQ(r.readBack(clean), clean);
    auto everywhere = r.make();
    for (const Where& w : r.where) {
      SCOPED_TRACE(w.what);
      auto rec = r.make();
      MarkUndeclared(w.path(*rec));
      MarkUndeclared(w.path(*everywhere));
      const std::string dirty = rec->SerializeAsString();
      ASSERT_GT(dirty.size(), clean.size());
      EXPECT_EQ(r.readBack(dirty), clean);
    }
    EXPECT_EQ(r.readBack(everywhere->SerializeAsString()), clean) << "undeclared fields at every depth at once";
  }
}

TEST_F(RecordParserTest, UndeclaredFieldsAreDroppedAtEveryDepth) { ExpectUndeclaredDroppedAtEveryDepth(); }

// The running client registers the checks written from the schemas: they must find the same
// fields, and checking must build no descriptor, which is what they are for.
TEST_F(RecordParserTest, TheChecksWrittenFromTheSchemasDropTheSameAndBuildNoDescriptor) {
  RegisterRecordPlans();
  ExpectUndeclaredDroppedAtEveryDepth();

  // A table no other test here reads, so that nothing else loaded its schema file.
  Config::MonumentBase table;
  for (int i = 1; i <= 20; ++i) table.add_item()->set_type(i);
  Config::MonumentBase got;
  ASSERT_TRUE(RecordParser::ParseFrom(static_cast<Message&>(got), table.SerializeAsString()));
  ASSERT_TRUE(RecordParser::ParseFrom(got, table.SerializeAsString()));
  EXPECT_EQ(got.SerializeAsString(), table.SerializeAsString());
  EXPECT_FALSE(google::protobuf::DescriptorPool::generated_pool()->InternalIsFileLoaded("Cfg/MonumentBase.proto"));
  // A dirty one is swept, which may build it.
  Config::MonumentBase dirty = table;
  MarkUndeclared(*dirty.mutable_item(19));
  ASSERT_TRUE(RecordParser::ParseFrom(got, dirty.SerializeAsString()));
  EXPECT_EQ(got.SerializeAsString(), table.SerializeAsString());
}

}  // namespace
