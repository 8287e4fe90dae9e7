// The small utilities: the 16-character MD5 text, JSON look-ups, dumps into the persistent
// data folder and members by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/CommonFun.h"
#include "core/GameDump.h"
#include "core/JsonUtils.h"
#include "core/LogMgr.h"
#include "core/ReflectionUtils.h"
#include "platform/engine/Engine.h"
#include "support/LogSink.h"

namespace {

TEST(CommonFun, Md5_16IsTheMiddleOfTheHexDigest) {
  // Digests from the published MD5 test suite.
  EXPECT_EQ(CommonFun::Md5_16(""), std::string("d41d8cd98f00b204e9800998ecf8427e").substr(8, 16));
  // The hex digest has 32 characters. Skipping 8 and taking 16 leaves off the first and last 8, in
  // lower case.
  EXPECT_EQ(CommonFun::Md5_16("abc"), std::string("900150983cd24fb0d6963f7d28e17f72").substr(8, 16));
  EXPECT_EQ(CommonFun::Md5_16("message digest"), "7cb7938d525a2f31");  // f96b697d7cb7938d525a2f31aaf161d0
}

TEST(JsonUtils, LookUpsGiveNoneWhereTheShapeDiffers) {
  engine::Engine eng;
  ConsoleCapture console;
  // Empty text gives none without logging, so the single line counted below comes from the
  // truncated object.
  EXPECT_FALSE(JsonUtils::ParseString(""));
  EXPECT_FALSE(JsonUtils::ParseString("{\"a\":"));
  ASSERT_EQ(console.lines.size(), 1u);  // the failure, logged as an exception
  EXPECT_EQ(console.lines[0].type, engine::LogType::Error);

  auto doc = JsonUtils::ParseString(R"({"code": 0, "name": "gate", "event": {"arg_str": "t"}, "list": [1, 2],
                                        "notices": [{"id": 1}, {"id": 2}]})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(JsonUtils::GetValue(&*doc, "name"), "gate");
  // Values that are not texts are returned as compact JSON: the number 0 becomes "0", and the list
  // loses the space it had in the source.
  EXPECT_EQ(JsonUtils::GetValue(&*doc, "code"), "0");
  EXPECT_EQ(JsonUtils::GetValue(&*doc, "list"), "[1,2]");
  EXPECT_FALSE(JsonUtils::GetValue(&*doc, "missing"));
  EXPECT_EQ(JsonUtils::GetValue(JsonUtils::GetChild(&*doc, "event"), "arg_str"), "t");
  // The key "0" is not taken as an index into the list, so the look-up gives null. Null is also
  // accepted as the parent, which lets look-ups be chained without a check in between.
  EXPECT_EQ(JsonUtils::GetChild(JsonUtils::GetChild(&*doc, "list"), "0"), nullptr);  // not an object
  EXPECT_EQ(JsonUtils::GetChild(nullptr, "a"), nullptr);
  // Picks the last entry of "notices", here the one with id 2.
  const JsonUtils::JsonData* latest = JsonUtils::ParseCastWithLatestOne(&*doc);
  ASSERT_NE(latest, nullptr);
  EXPECT_EQ(JsonUtils::GetValue(latest, "id"), "2");
  // In turn: an empty list, an object where a list is expected, no "notices" key, and a root that
  // is not an object.
  for (const char* text : {R"({"notices": []})", R"({"notices": {"id": 1}})", R"({"other": 1})", "[1]"}) {
    auto d = JsonUtils::ParseString(text);
    ASSERT_TRUE(d) << text;
    EXPECT_EQ(JsonUtils::ParseCastWithLatestOne(&*d), nullptr) << text;
  }
  EXPECT_EQ(JsonUtils::ParseCastWithLatestOne(nullptr), nullptr);
}

TEST(GameDump, TheFileIsReplacedWhole) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("core_dump_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::EngineOptions o;
  // Must be set before the Engine is built from these options, as the dump names below are
  // relative to this folder.
  o.app.persistentDataPath = dir.string();
  engine::Engine eng(o);
  ASSERT_TRUE(GameDump::DumpToFile("dump.txt", "a long first text"));
  std::ostringstream sb;
  sb << "listeners:\n";
  // Adds one line per listener, indented by a tab, after whatever the stream already holds.
  GameDump::_DumpListeners(std::vector<std::string>{"one", "two"}, sb);
  // Written to the same name again. The exact comparison below would fail if any of the first text
  // were left in the file.
  ASSERT_TRUE(GameDump::DumpToFile("dump.txt", sb.str()));
  std::ifstream in(dir / "dump.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "listeners:\n\tone\n\ttwo\n");
  EXPECT_EQ(GameDump::_Indent2String(3), "\t\t\t");
  EXPECT_EQ(GameDump::_Indent2String(0), "");
  // Created only now, so the one line counted belongs to the failed dump. Missing folders are not
  // created: the call returns false and logs.
  ConsoleCapture console;
  EXPECT_FALSE(GameDump::DumpToFile("no/such/folder/dump.txt", "x"));
  EXPECT_EQ(console.lines.size(), 1u);
  std::filesystem::remove_all(dir);
}

namespace game {
// The virtual destructor makes the class polymorphic, which is what allows the real class to be
// found through a Base pointer.
struct Base {
  virtual ~Base() = default;
  int32_t nLevel = 3;
};
struct Hero : Base {
  std::string sName = "hero";
  float fSpeed = 1.5f;
  bool bAlive = true;
};
struct Plain {
  int64_t lId = 7;
};
}  // namespace game

TEST(ReflectionUtils, MembersOfDescribedClassesByName) {
  // Has to run before the look-ups, which know only what is registered here. nLevel is declared in
  // Base but is registered under Hero, so inherited members are listed explicitly. A method is
  // given by name alone, so it can be asked about but there is nothing to call.
  ReflectionUtils::Describe<game::Hero>()
      .Field("sName", &game::Hero::sName)
      .Field("fSpeed", &game::Hero::fSpeed)
      .Field("bAlive", &game::Hero::bAlive)
      .Field("nLevel", &game::Hero::nLevel)
      .Method("Attack");
  game::Hero hero;
  const game::Base* asBase = &hero;
  EXPECT_EQ(ReflectionUtils::TypeName(asBase), "Hero");  // the dynamic class, without namespace
  EXPECT_EQ(ReflectionUtils::TypeName(static_cast<const game::Base*>(nullptr)), "");
  EXPECT_TRUE(ReflectionUtils::ObjectHasMethod(asBase, "Attack"));
  // Fields and methods are looked up separately: a field's name is not found as a method, nor the
  // reverse.
  EXPECT_FALSE(ReflectionUtils::ObjectHasMethod(asBase, "sName"));
  EXPECT_TRUE(ReflectionUtils::ObjectHasField(asBase, "nLevel"));
  EXPECT_FALSE(ReflectionUtils::ObjectHasField(asBase, "Attack"));
  EXPECT_EQ(std::get<std::string>(ReflectionUtils::ObjectGetMember(asBase, "sName")), "hero");
  EXPECT_EQ(std::get<int32_t>(ReflectionUtils::ObjectGetMember(asBase, "nLevel")), 3);
  EXPECT_EQ(std::get<bool>(ReflectionUtils::ObjectGetMember(asBase, "bAlive")), true);
  // An unknown member reads as the empty alternative of the variant and does not raise.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ReflectionUtils::ObjectGetMember(asBase, "none")));

  // Numbers convert between kinds, so the integer 4 is stored as 4.0f. Between numbers and texts
  // there is no conversion in either direction: "9" is refused for nLevel, which keeps its 3.
  EXPECT_TRUE(ReflectionUtils::ObjectSetMember(&hero, "fSpeed", ReflectionUtils::Value(int64_t{4})));
  EXPECT_EQ(hero.fSpeed, 4.0f);
  EXPECT_TRUE(ReflectionUtils::ObjectSetMember(&hero, "sName", ReflectionUtils::Value(std::string("x"))));
  EXPECT_EQ(hero.sName, "x");
  EXPECT_FALSE(ReflectionUtils::ObjectSetMember(&hero, "sName", ReflectionUtils::Value(1.0)));  // not a text
  EXPECT_FALSE(ReflectionUtils::ObjectSetMember(&hero, "nLevel", ReflectionUtils::Value(std::string("9"))));
  EXPECT_FALSE(ReflectionUtils::ObjectSetMember(&hero, "none", ReflectionUtils::Value(1)));
  EXPECT_EQ(hero.nLevel, 3);

  // A class that is not described has a name and no members.
  game::Plain plain;
  EXPECT_EQ(ReflectionUtils::TypeName(&plain), "Plain");
  EXPECT_FALSE(ReflectionUtils::ObjectHasField(&plain, "lId"));
  EXPECT_FALSE(ReflectionUtils::ObjectSetMember(&plain, "lId", ReflectionUtils::Value(int64_t{1})));
  EXPECT_EQ(plain.lId, 7);
}

}  // namespace
