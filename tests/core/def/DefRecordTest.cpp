// The record contract on real records: golden encodings, parsing rules, merge, equality, hash,
// deep copy, the JSON text form, and parsing mutated bytes without harm.
#include "support/Hex.h"
#include "Def/Common.pb.h"
#include "Def/Counter.pb.h"
#include "Def/Event.pb.h"
#include "Def/Guild.pb.h"
#include "Def/Item.pb.h"
#include "Def/ItemGroup.pb.h"
#include "Def/Level.pb.h"
#include "Def/Mail.pb.h"
#include "Def/Quest.pb.h"
#include "Def/Rank.pb.h"
#include "Def/Role.pb.h"
#include "Def/Team.pb.h"
#include "Def/Variable.pb.h"
#include "core/def/DefRecord.h"

#include <google/protobuf/stubs/logging.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using google::protobuf::Message;

using testsupport::Hex;

// Turns hex text into raw bytes. Spaces may stand between pairs but not inside one, since two
// characters are taken at a time.
std::string Bytes(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') { ++i; continue; }
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

Def::Level PassedLevel() {
  // scene is field 1, star 3 and id 10, so the encoding starts with scene. 110101 splits into the
  // 7-bit groups 21, 92 and 6, lowest first; the top bit marks that more follow, giving 95 DC 06.
  Def::Level l;
  l.set_id(5);
  l.set_scene(110101);
  l.set_star(3);
  return l;
}

// make builds a new record on each call; hex must match the output format of Hex exactly, because
// the two are compared as text.
struct Golden {
  const char* what;
  std::function<std::unique_ptr<Message>()> make;
  const char* hex;
};

// T has to be named by the caller: it cannot be deduced from a lambda passed where a std::function
// is expected. Returning the base type lets one table hold records of different classes.
template <class T>
std::unique_ptr<Message> Make(std::function<void(T&)> fill) {
  auto rec = std::make_unique<T>();
  fill(*rec);
  return rec;
}

const std::vector<Golden>& Goldens() {
  // A tag is the field number times 8 plus the wire type, written as a varint. 82 01 is 2 + 128 =
  // 130 = 16 * 8 + 2, so field 16 with a length. Field numbers from 16 up therefore need two
  // bytes, and output follows field numbers, not the order of declaration.
  static const std::vector<Golden> cases = {
      {"Level: scene first, id (declared first) last",
       [] { return std::make_unique<Def::Level>(PassedLevel()); }, "08 95 DC 06 18 03 50 05"},
      {"Quest: prog_s and prog_c after status although declared before it",
       [] { return Make<Def::Quest>([](auto& q) { q.set_idx(20010); q.set_status(3); q.set_prog_s(1); q.set_prog_c(2); }); },
       "10 AA 9C 01 30 03 50 01 58 02"},
      {"Quest: true is written, false is not",
       [] { return Make<Def::Quest>([](auto& q) { q.set_deleted(true); q.set_arg(0); }); }, "48 01"},
      {"Item: present empty sub-record is tag and zero length",
       [] { return Make<Def::Item>([](auto& i) { i.mutable_rnd_attr(); }); }, "82 01 00"},
      {"Item: display-only record writes only what is set",
       [] { return Make<Def::Item>([](auto& i) { i.set_idx(201001); i.set_stack(3); }); }, "10 A9 A2 0C 20 03"},
      {"Item: string and bytes",
       [] { return Make<Def::Item>([](auto& i) { i.set_stamp_s("a"); i.set_rnd_attr_s(std::string("\0\1", 2)); }); },
       "62 01 61 7A 02 00 01"},
      {"ItemAttrContainer: field 19 takes a two-byte tag",
       [] { return Make<Def::ItemAttrContainer>([](auto& c) { c.add_dim()->set_type(10001); }); }, "9A 01 03 08 91 4E"},
      {"Counter: negative int32 is a ten-byte varint",
       [] { return Make<Def::Counter>([](auto& c) { c.set_num(-1); }); }, "20 FF FF FF FF FF FF FF FF FF 01"},
      {"Variable: negative int64",
       [] { return Make<Def::Variable>([](auto& v) { v.set_val_i64(-2); }); }, "30 FE FF FF FF FF FF FF FF FF 01"},
      {"Rank: stamp only",
       [] { return Make<Def::Rank>([](auto& r) { r.set_stamp(1000); }); }, "90 01 E8 07"},
      {"ItemGroup: no elements",
       [] { return Make<Def::ItemGroup>([](auto& g) { g.set_id(7); g.set_idx(3); }); }, "08 07 10 03"},
      {"ItemGroup: one element as tag 26",
       [] { return Make<Def::ItemGroup>([](auto& g) { auto* e = g.add_item(); e->set_idx(2); e->set_num(5); }); },
       "1A 04 10 02 18 05"},
      {"Event: no role tips, no field 21 or 22",
       [] { return Make<Def::Event>([](auto& e) { e.set_event(23); }); }, "20 17"},
      {"Event: one empty role tip",
       [] { return Make<Def::Event>([](auto& e) { e.mutable_role_tip_b(); }); }, "B2 01 00"},
      {"Coordinates: origin writes nothing",
       [] { return Make<Def::Coordinates>([](auto& c) { c.set_x(0); c.set_y(0); c.set_z(0); }); }, ""},
      {"Coordinates: float as four bytes",
       [] { return Make<Def::Coordinates>([](auto& c) { c.set_y(1.0f); }); }, "15 00 00 80 3F"},
      {"TeamContainer: a team advertisement",
       [] { return Make<Def::TeamContainer>([](auto& c) { auto* t = c.add_item(); t->set_id(9); t->set_type(50); }); },
       "0A 04 08 09 18 32"},
  };
  return cases;
}

TEST(DefRecord, GoldenEncodingsWriteSizeAndParseBack) {
  for (const auto& g : Goldens()) {
    SCOPED_TRACE(g.what);
    auto rec = g.make();
    std::string bytes = Def::ToByteArray(*rec);
    EXPECT_EQ(Hex(bytes), g.hex);
    // The size worked out in advance has to equal the bytes really written.
    EXPECT_EQ(rec->ByteSizeLong(), bytes.size());
    // New gives an empty record of the same class, so the loop needs no knowledge of the type.
    std::unique_ptr<Message> back(rec->New());
    Def::MergeFrom(*back, bytes);
    EXPECT_TRUE(Def::Equals(*back, *rec));
  }
}

TEST(DefRecord, ParsingAcceptsAnyFieldOrderAndWritesNumberOrder) {
  // id (50 05) comes first in the input. Reading accepts that, and writing puts it last again.
  auto level = Def::Parse<Def::Level>(Bytes("50 05 08 95 DC 06 18 03"));
  EXPECT_TRUE(Def::Equals(level, PassedLevel()));
  EXPECT_EQ(Hex(Def::ToByteArray(level)), "08 95 DC 06 18 03 50 05");
  EXPECT_EQ(Def::Parse<Def::Counter>(Bytes("20 FF FF FF FF FF FF FF FF FF 01")).num(), -1);
}

TEST(DefRecord, UndeclaredFieldsAreDroppedAtEveryDepth) {
  // Field 99 (varint), field 1 with the wrong wire type, and field 50 inside the sub-record.
  auto level = Def::Parse<Def::Level>(Bytes("08 95 DC 06 98 06 01 0A 01 41"));
  // 98 06 is 24 + 6 * 128 = 792 = 99 * 8, an undeclared number. 0A is field 1 with a length where
  // scene expects a varint, so that entry is dropped and the earlier scene value stands.
  EXPECT_EQ(level.scene(), 110101);
  EXPECT_EQ(Hex(Def::ToByteArray(level)), "08 95 DC 06");
  auto item = Def::Parse<Def::Item>(Bytes("82 01 03 90 03 07 10 02"));
  EXPECT_EQ(item.idx(), 2);
  // The undeclared field 50 was the sub-record's entire content. The sub-record stays present and
  // is written back with length 0.
  EXPECT_TRUE(item.has_rnd_attr());
  EXPECT_EQ(Hex(Def::ToByteArray(item)), "10 02 82 01 00");
  // A group of an undeclared field is skipped whole.
  EXPECT_EQ(Def::Parse<Def::Level>(Bytes("F3 01 08 01 F4 01 18 02")).star(), 2);
  // Any bytes at all read as the empty Common record.
  auto common = Def::Parse<Def::Common>(Bytes("08 01 12 01 41"));
  EXPECT_TRUE(Def::Equals(common, Def::Common()));
  EXPECT_EQ(Def::ToByteArray(common), "");
}

TEST(DefRecord, RepeatedOccurrencesFollowTheFieldKind) {
  // A scalar keeps its last value.
  EXPECT_EQ(Def::Parse<Def::Level>(Bytes("08 01 08 02")).scene(), 2);
  // A sub-record merges into the first occurrence.
  auto item = Def::Parse<Def::Item>(Bytes("82 01 02 10 05 82 01 02 18 07"));
  // The first occurrence carries src_idx and the second new_idx; both survive, so the second did
  // not replace the first.
  EXPECT_EQ(item.rnd_attr().src_idx(), 5);
  EXPECT_EQ(item.rnd_attr().new_idx(), 7);
  // A list collects every entry in order.
  auto role = Def::Parse<Def::Role>(Bytes("A2 01 02 10 01 A2 01 02 10 02 A2 01 00"));
  ASSERT_EQ(role.counter_size(), 3);
  EXPECT_EQ(role.counter(0).type(), 1);
  EXPECT_EQ(role.counter(1).type(), 2);
  // The last entry has length 0 and still counts as an element with default values.
  EXPECT_EQ(role.counter(2).type(), 0);
}

TEST(DefRecord, MalformedBytesFail) {
  // The low three bits of a tag are the wire type: 0E is field 1 with type 6, 0C field 1 with type
  // 4 (end of group) and 1B field 3 with type 3 (start of group).
  const char* cases[] = {
      "82 01 05 10",                       // length beyond the end
      "08 FF FF FF FF FF FF FF FF FF FF",  // varint of eleven bytes
      "08",                                // value missing
      "0E 01",                             // wire type 6
      "0C",                                // end of a group that never began
      "1B 08 01",                          // group never ended
  };
  for (const char* hex : cases) {
    SCOPED_TRACE(hex);
    EXPECT_THROW(Def::Parse<Def::Item>(Bytes(hex)), Def::ParseError);
  }
}

TEST(DefRecord, MergeReplacesSetScalarsMergesRecordsAppendsLists) {
  Def::Role a;
  a.set_name("a");
  a.set_lvl(3);
  a.mutable_attr()->set_hp(1);
  a.add_counter()->set_type(1);
  Def::Role b;
  b.set_combat(5);
  b.mutable_attr()->set_atk(2);
  // Creates an empty position. The merge has to carry over its presence even though it holds no
  // values.
  b.mutable_pos();
  b.add_counter()->set_type(2);
  // b leaves name and lvl at their defaults, which count as not set, so the values in a stay.
  // Merging does not reset a field to zero.
  a.MergeFrom(b);
  EXPECT_EQ(a.name(), "a");
  EXPECT_EQ(a.lvl(), 3);
  EXPECT_EQ(a.combat(), 5);
  EXPECT_EQ(a.attr().hp(), 1);
  EXPECT_EQ(a.attr().atk(), 2);
  EXPECT_TRUE(a.has_pos());
  ASSERT_EQ(a.counter_size(), 2);
  EXPECT_EQ(a.counter(1).type(), 2);
}

TEST(DefRecord, EqualityComparesValuesAndPresence) {
  Def::Item base;
  base.set_id(1);
  // The length is passed so that the constructor takes exactly two bytes.
  base.set_rnd_attr_s(std::string("\1\2", 2));
  struct Case {
    const char* what;
    // Applied to a copy of base, so a row differs from it in this one change.
    std::function<void(Def::Item&)> change;
    bool equal;
  };
  const Case cases[] = {
      {"copy", [](Def::Item&) {}, true},
      {"same bytes in another buffer", [](Def::Item& i) { i.set_rnd_attr_s(std::string("\1\2", 2)); }, true},
      {"other bytes content", [](Def::Item& i) { i.set_rnd_attr_s(std::string("\1\3", 2)); }, false},
      {"absent against present empty sub-record", [](Def::Item& i) { i.mutable_rnd_attr(); }, false},
      {"other scalar", [](Def::Item& i) { i.set_stack(1); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Def::Item other(base);
    c.change(other);
    EXPECT_EQ(Def::Equals(base, other), c.equal);
    // Equal records must have equal hashes. The reverse does not hold, so unequal rows are not
    // checked.
    if (c.equal) {
      EXPECT_EQ(Def::GetHashCode(base), Def::GetHashCode(other));
    }
  }
  // Lists compare element by element, in order.
  Def::Role r1, r2;
  // Both records hold the same two counters in opposite order.
  r1.add_counter()->set_type(1);
  r1.add_counter()->set_type(2);
  r2.add_counter()->set_type(2);
  r2.add_counter()->set_type(1);
  EXPECT_FALSE(Def::Equals(r1, r2));
  // Records of different classes are never equal, even when both are empty.
  EXPECT_FALSE(Def::Equals(Def::Level(), Def::LevelContainer()));
  EXPECT_TRUE(Def::Equals(base, base));
}

TEST(DefRecord, CopyIsDeep) {
  Def::Mail mail;
  mail.mutable_detail()->add_item()->set_idx(3);
  Def::Mail copy(mail);
  // Changes an element inside the nested list and then its length, to show that the copy shares
  // neither with the original.
  copy.mutable_detail()->mutable_item(0)->set_idx(4);
  copy.mutable_detail()->add_item();
  EXPECT_EQ(mail.detail().item_size(), 1);
  EXPECT_EQ(mail.detail().item(0).idx(), 3);
}

TEST(DefRecord, TextFormIsJsonInNumberOrder) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Message>()> make;
    const char* json;
  };
  // Names turn into lower camel case, zero values are left out and a present empty record prints
  // as {}. The bytes 01 02 become AQI= in Base64, and 64-bit numbers are quoted, as the protobuf
  // JSON mapping prescribes.
  const Case cases[] = {
      {"level: number order, 64-bit quoted", [] { return std::make_unique<Def::Level>(PassedLevel()); },
       R"({"scene":110101,"star":3,"id":"5"})"},
      {"quest: status before prog_s and prog_c",
       [] { return Make<Def::Quest>([](auto& q) { q.set_prog_c(2); q.set_prog_s(1); q.set_status(3); q.set_stamp_s("t"); }); },
       R"({"status":3,"stampS":"t","progS":1,"progC":2})"},
      {"item: bytes in Base64, nested record and list",
       [] {
         return Make<Def::Item>([](auto& i) {
           i.set_exp_lvl(7);
           i.set_rnd_attr_s(std::string("\1\2", 2));
           i.mutable_rnd_attr()->add_dim()->set_type(10001);
           i.mutable_cost();
         });
       },
       R"({"expLvl":7,"rndAttrS":"AQI=","rndAttr":{"dim":[{"type":10001}]},"cost":{}})"},
      {"event: names with underscores and digits",
       [] { return Make<Def::Event>([](auto& e) { e.set_arg_64(-3); e.set_log(true); e.mutable_role_tip_a()->set_name("n"); }); },
       R"({"log":true,"arg64":"-3","roleTipA":{"name":"n"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An exact text comparison, so spacing and field order count too.
    EXPECT_EQ(Def::ToString(*c.make()), c.json);
  }
}

// Valid encodings mutated under a fixed seed: each either fails with ParseError or gives a
// record that writes and reads back to itself.
TEST(DefRecord, MutatedBytesNeverHarm) {
  google::protobuf::LogSilencer quiet;  // the library reports bad UTF-8 on its log
  // The records mix nested lists, negative numbers, floats, multi-byte text and raw bytes, so the
  // mutations hit many kinds of field.
  Def::Role role;
  role.set_id(1234567890123);
  role.set_name("名字");
  role.set_lvl(30);
  role.mutable_attr()->set_hp(1000);
  role.mutable_attr()->set_hp_inc(1.5f);
  role.mutable_pos()->set_x(3.5f);
  role.add_attr_solo()->set_combat(9);
  role.add_counter()->set_num(-7);
  auto* item = role.add_item();
  item->set_id(77);
  item->mutable_rnd_attr()->add_dim()->mutable_attr_swap()->set_atk(5);
  item->mutable_rnd_attr()->mutable_base_attr()->set_val(3);
  role.add_quest()->set_prog_c(2);
  // The length is given because the content begins with a zero byte.
  role.set_brief(std::string("\0\xff", 2));
  Def::Guild guild;
  guild.set_name("g");
  auto* member = guild.add_member();
  member->mutable_role()->set_id(5);
  member->add_counter()->set_type(2031);
  Def::Mail mail;
  mail.set_title("t");
  mail.mutable_detail()->add_item()->set_event(3);
  Def::TeamContainer teams;
  teams.add_item()->add_member()->set_flower(-1);

  const std::vector<std::string> seeds = {Def::ToByteArray(role), Def::ToByteArray(guild),
                                          Def::ToByteArray(mail), Def::ToByteArray(teams)};
  // The mutated bytes are read as each of these types, so a record is also parsed as a class it
  // was not written from. Common declares no fields and has to drop whatever it is given.
  const std::vector<std::function<std::unique_ptr<Message>()>> kinds = {
      [] { return std::make_unique<Def::Role>(); }, [] { return std::make_unique<Def::Guild>(); },
      [] { return std::make_unique<Def::Mail>(); }, [] { return std::make_unique<Def::TeamContainer>(); },
      [] { return std::make_unique<Def::Common>(); }};

  std::mt19937 rng(20240501);
  int parsed = 0, failed = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string bytes = seeds[rng() % seeds.size()];
    int edits = 1 + static_cast<int>(rng() % 4);
    // Edits stop once the text is empty, because the modulo on the next line would divide by zero.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      size_t at = rng() % bytes.size();
      switch (rng() % 4) {
        case 0: bytes[at] = static_cast<char>(rng()); break;
        case 1: bytes.insert(bytes.begin() + at, static_cast<char>(rng())); break;
        case 2: bytes.erase(at, 1); break;
        // Cuts the text off at the position, which often leaves a length or value without its end.
        case 3: bytes.resize(at); break;
      }
    }
    for (const auto& make : kinds) {
      auto rec = make();
      try {
        Def::MergeFrom(*rec, bytes);
      } catch (const Def::ParseError&) {
        ++failed;
        continue;
      }
      ++parsed;
      // The comparison uses this first rewriting, not the mutated input, since reading drops
      // undeclared fields and writing restores number order. From then on, reading and writing
      // must change nothing.
      std::string again = Def::ToByteArray(*rec);
      auto back = make();
      ASSERT_NO_THROW(Def::MergeFrom(*back, again));
      ASSERT_TRUE(Def::Equals(*rec, *back));
      ASSERT_EQ(Def::ToByteArray(*back), again);
      ASSERT_TRUE(rec->GetReflection()->GetUnknownFields(*rec).empty());
    }
  }
  // Both outcomes have to occur, or the loop would have exercised one side alone.
  EXPECT_GT(parsed, 0);
  EXPECT_GT(failed, 0);
}

// Blanks every text at every depth, leaving what else the record holds.
void ClearTexts(Message& m) {
  const auto* r = m.GetReflection();
  std::vector<const google::protobuf::FieldDescriptor*> fields;
  // ListFields returns the fields that are set, so the MutableMessage call below does not create
  // sub-records that were absent.
  r->ListFields(m, &fields);
  for (const auto* f : fields) {
    // TYPE_STRING leaves out bytes fields, which must stay for the comparison. SetString works on
    // singular fields, so the records passed in must not hold a repeated string. In proto3 an
    // empty text equals one not set.
    if (f->type() == google::protobuf::FieldDescriptor::TYPE_STRING) r->SetString(&m, f, "");
    if (f->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) continue;
    if (!f->is_repeated()) ClearTexts(*r->MutableMessage(&m, f));
    else
      for (int i = 0; i < r->FieldSize(m, f); ++i) ClearTexts(*r->MutableRepeatedMessage(&m, f, i));
  }
}

// Bytes flipped inside texts leave the wire's structure whole, so the record must always be
// read: every text valid UTF-8 again, everything else as sent, the JSON form printable, and
// whatever the library itself accepts read exactly as the library reads it.
TEST(DefRecord, FlippedBytesInsideTextsNeverCostTheRecord) {
  google::protobuf::LogSilencer silence;  // the library's complaint about each refused text
  Def::Role role;
  role.set_id(77);
  // "~" marks the bytes that may be changed. The other fields must not produce that byte in the
  // encoding, or a flip could damage a tag or a length.
  role.set_name("~~~~~~~~~~~~");
  role.set_user("~~~~~~");
  role.set_lvl(40);
  role.mutable_attr()->set_hp(9);
  role.add_item()->set_stamp_s("~~~~~~~~~~~~~~~~");
  role.mutable_item(0)->set_idx(3);
  // Invalid as UTF-8, but this is a bytes field: it has to come through unchanged while texts are
  // repaired.
  role.mutable_item(0)->set_rnd_attr_s(std::string("\xff\xfe", 2));
  role.set_guild("~~~~~~~~~");
  Def::TeamContainer teams;
  auto* team = teams.add_item();
  // These names lie two levels down, so repair has to reach nested records in lists.
  team->add_member()->set_name("~~~~~~~~");
  team->add_member()->set_guild("~~~~~~~~~~~~");
  team->mutable_member(1)->set_lvl(5);
  const std::vector<const Message*> seeds = {&role, &teams};

  std::mt19937 rng(20240702);
  int refused = 0;  // by the library alone
  for (int round = 0; round < 1500; ++round) {
    const Message& seed = *seeds[rng() % seeds.size()];
    std::string bytes = Def::ToByteArray(seed);
    std::vector<size_t> texts;  // no other byte of these seeds is '~'
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '~') texts.push_back(i);
    const int flips = 1 + static_cast<int>(rng() % 5);
    // Bytes are overwritten in place, so the text lengths on the wire stay right. The same
    // position may be picked twice.
    for (int e = 0; e < flips; ++e) bytes[texts[rng() % texts.size()]] = static_cast<char>(rng());

    std::unique_ptr<Message> rec(seed.New());
    ASSERT_NO_THROW(Def::MergeFrom(*rec, bytes)) << Hex(bytes);
    std::unique_ptr<Message> strict(seed.New());
    // The library's own parser refuses a proto3 string that is not UTF-8, so its acceptance of the
    // rewritten record shows that the texts are valid again.
    ASSERT_TRUE(strict->ParseFromString(Def::ToByteArray(*rec))) << "a text is still not UTF-8: " << Hex(bytes);
    std::unique_ptr<Message> library(seed.New());
    // The flipped bytes can still form valid UTF-8. Then nothing needs repair and both readers
    // must agree exactly.
    if (library->ParseFromString(bytes)) {
      ASSERT_TRUE(Def::Equals(*library, *rec)) << Hex(bytes);
    } else {
      ++refused;
    }
    ASSERT_EQ(Def::ToString(*rec).front(), '{');
    std::unique_ptr<Message> sent(seed.New());
    // The seed is used again in later rounds, so its texts are blanked in a copy.
    sent->CopyFrom(seed);
    ClearTexts(*sent);
    ClearTexts(*rec);
    // With the texts blanked on both sides, the rest has to match: numbers, bytes, presence and
    // list lengths.
    ASSERT_TRUE(Def::Equals(*rec, *sent)) << Hex(bytes);
  }
  // If the library had refused nothing, no round would have tested the repair of a text.
  EXPECT_GT(refused, 0);
}

}  // namespace
