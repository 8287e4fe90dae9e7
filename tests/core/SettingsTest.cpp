/*
 * Loads small XML texts into the static ClientSettings and checks which settings change, which
 * keep their value and what gets logged. The settings are process-wide, so the fixture restores
 * the defaults before and after each test and captures console output for the error checks. One
 * test goes through ConfigMgr to cover the case of no registered text, and a seeded mutation test
 * compares whole states through Snapshot. A last test covers AppConfig's currency text and zone
 * name, which depends on a stored preference.
 */
#include "core/ClientSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "support/LogSink.h"
#include "core/AppConfig.h"
#include "core/LogMgr.h"
#include "data/ConfigMgr.h"
#include "platform/engine/Engine.h"

namespace {

using CS = ClientSettings;

// The engine and the console capture are members, so they exist before SetUp and outlive TearDown.
// The ConfigMgr text is removed as well, because it would otherwise be found by a later test that
// expects none.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { CS::RestoreDefaults(); }
  void TearDown() override {
    CS::RestoreDefaults();
    ConfigMgr::Instance().RemoveConfigText("ClientSettings");
  }
  engine::Engine eng;
  ConsoleCapture console;
};

TEST_F(SettingsTest, BuiltInDefaults) {
  EXPECT_EQ(CS::nLoginFrameRate, 40);
  EXPECT_EQ(CS::nBattlePVPFrameRate, 80);
  EXPECT_EQ(CS::nTimeZone, 8);
  EXPECT_EQ(CS::fConnectTimeout, 5.0f);
  EXPECT_EQ(CS::fFrameSyncLagSecM1, -0.05f);
  EXPECT_EQ(CS::lBotID, 100000000000000000);
  EXPECT_EQ(CS::clErrorMsg, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(CS::MaxVIP(), 15);
  EXPECT_EQ(CS::MaxLevel(), 100);
  EXPECT_TRUE(CS::mFlags.lstParam.empty());
  EXPECT_TRUE(CS::sLoginMusic.empty());
}

TEST_F(SettingsTest, ElementsAreFoundAnywhereAndOnlyTheFirstCounts) {
  CS::LoadConfFromText(R"(<Root>
      <Group><Inner><Visual LoginFPS="30" UIFPS="25"/></Inner></Group>
      <Visual LoginFPS="99"/>
      <Network ConnectTimeout="7.5" TipBusyTime="" />
      <Misc BotID="123456789012" BotCls="3" JoyStickSegments="16"/>
      <Time zone="9"/>
      <CorvelleUrl/>
      <UI NotifyMsgColor="0.5,0.25,1" ErrorMsgColor="1,2" WaitBlockDelay="0.75"/>
    </Root>)");
  EXPECT_EQ(CS::nLoginFrameRate, 30);
  EXPECT_EQ(CS::nUIFrameRate, 25);
  EXPECT_EQ(CS::nLobbyFrameRate, 40);  // attribute missing: unchanged
  EXPECT_EQ(CS::fConnectTimeout, 7.5f);
  EXPECT_EQ(CS::fNetworkTipBusy, 5.0f);  // empty: unchanged
  EXPECT_EQ(CS::lBotID, 123456789012);
  EXPECT_EQ(CS::nBotClassCount, 3);
  EXPECT_EQ(CS::nJoyStickSegments, 16);
  EXPECT_EQ(CS::nTimeZone, 9);
  EXPECT_EQ(CS::csdkChargeUrl, "");
  // Three parts give the red, green and blue values, and alpha is filled in as 1.
  EXPECT_EQ(CS::clNotifyMsg, (engine::Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(CS::clErrorMsg, (engine::Color{0, 0, 0, 1}));  // not three parts: black
  EXPECT_EQ(CS::fWaitBlockDelay, 0.75f);
  EXPECT_TRUE(console.lines.empty());
}

// Unlike most attributes, a missing one here does not keep the earlier value. Once the element is
// present, absent attributes take the fallback, so 0.9 goes back to 0.2 and 12 goes back to 10.
// Without the element nothing is touched.
TEST_F(SettingsTest, MusicAndFunctionFallBacksApplyOnEveryLoad) {
  CS::LoadConfFromText(R"(<R><Scene/></R>)");
  EXPECT_EQ(CS::fLoginMusicVolume, 0.0f);  // no Music element: untouched
  EXPECT_TRUE(CS::sLoginMusic.empty());
  CS::LoadConfFromText(R"(<R><Music Login="town" LoginVolume="0.9"/><Function MaxEquipItemStar="12"/></R>)");
  EXPECT_EQ(CS::sLoginMusic, "town");
  EXPECT_EQ(CS::fLoginMusicVolume, 0.9f);
  EXPECT_EQ(CS::fLobbyMusicVolume, 0.2f);
  EXPECT_EQ(CS::nMaxEquipItemStar, 12);
  CS::LoadConfFromText(R"(<R><Music/><Function/></R>)");
  EXPECT_EQ(CS::sLoginMusic, "");
  EXPECT_EQ(CS::fLoginMusicVolume, 0.2f);
  EXPECT_EQ(CS::nMaxEquipItemStar, 10);
}

TEST_F(SettingsTest, MalformedNumbers) {
  CS::LoadConfFromText(R"(<R>
      <Scene HitEffectBugdet="lots" FallAccelerate="fast" ItemDropSplit="4" BatiSlipRatio="0.25"/>
      <Config MaxVIP="many" MaxLevel="90"/>
      <Network ReconnectTime="20"/>
      <FrameSync ServerPort="1.5" LogicFramePerFSPack="5"/>
    </R>)");
  EXPECT_EQ(CS::nHitEffectBugdet, 20);     // bad strict integer: keeps its value
  EXPECT_EQ(CS::nItemDropSplit, 4);        // the rest of the element still loads
  EXPECT_EQ(CS::fBatiSlipRatio, 0.25f);
  EXPECT_EQ(CS::fPlayerFallAccelerate, 0.0f);  // bad float reads 0
  EXPECT_EQ(CS::nMaxVIP, 0);                   // lenient integer reads 0
  EXPECT_EQ(CS::nMaxLevel, 90);
  EXPECT_EQ(CS::fNetworkReconnect, 20.0f);     // later elements still load
  // "1.5" is not a whole number, so the strict read refuses it and the port stays at 12012.
  EXPECT_EQ(CS::nFrameSyncServerPort, 12012);
  EXPECT_EQ(CS::nFrameSyncLogicFramePerFSPack, 5);
  // Only the two strict integers log an error. The bad float "fast" and the lenient integer "many"
  // become 0 silently.
  ASSERT_EQ(console.lines.size(), 2u);
  EXPECT_EQ(console.lines[0].type, engine::LogType::Error);
  EXPECT_NE(console.lines[0].text.find("Scene/HitEffectBugdet"), std::string::npos);
  EXPECT_NE(console.lines[1].text.find("FrameSync/ServerPort"), std::string::npos);
}

TEST_F(SettingsTest, FlagsKeepEveryAttribute) {
  CS::LoadConfFromText(R"(<R><Flags IsReview="0" Name="x"/></R>)");
  CS::LoadConfFromText(R"(<R><Flags EnableGMScript="1" IsReview="1"/></R>)");
  // The second load merges into the first: IsReview is overwritten in its place at index 0, Name
  // stays, and EnableGMScript is added, which makes 2 + 1 = 3 entries.
  ASSERT_EQ(CS::mFlags.lstParam.size(), 3u);
  EXPECT_EQ(CS::mFlags.GetS("IsReview"), "1");
  EXPECT_EQ(CS::mFlags.lstParam[0].name, "IsReview");
  EXPECT_EQ(CS::mFlags.GetS("Name"), "x");
  EXPECT_EQ(CS::mFlags.GetI("EnableGMScript", 0), 1);
}

TEST_F(SettingsTest, MalformedDocumentIsLoggedAndDefaultsStand) {
  // 33 is neither the default 40 nor the document's 30, so both a reset and a partial load would
  // be noticed. PowerSave is set to show that a failed parse skips the power saving step too.
  CS::nLoginFrameRate = 33;
  eng.prefs().SetInt("PowerSave", 1);
  CS::LoadConfFromText(R"(<R><Visual LoginFPS="30"></R>)");
  EXPECT_EQ(CS::nLoginFrameRate, 33);
  EXPECT_FALSE(CS::bCheckIgnoreSceneEffect);
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0].type, engine::LogType::Error);
}

TEST_F(SettingsTest, PowerSavePreferenceAndMissingText) {
  eng.prefs().SetInt("PowerSave", 1);
  CS::LoadConf(ConfigMgr::Instance().GetConfigString("ClientSettings"));  // no text: nothing, power saving included
  EXPECT_FALSE(CS::bCheckIgnoreOtherEffect);
  ConfigMgr::Instance().SetConfigText("ClientSettings", "<R><Visual LobbyFPS=\"50\"/></R>");
  CS::LoadConf(ConfigMgr::Instance().GetConfigString("ClientSettings"));
  EXPECT_EQ(CS::nLobbyFrameRate, 50);
  EXPECT_TRUE(CS::bCheckIgnoreOtherEffect);
  EXPECT_TRUE(CS::bCheckIgnoreSceneEffect);
  EXPECT_TRUE(CS::bCheckIgnoreSubNodeEffect);
  // With 2 the flag set by the previous load is cleared again, so the preference is applied in
  // both directions on a load.
  eng.prefs().SetInt("PowerSave", 2);
  CS::LoadConf(ConfigMgr::Instance().GetConfigString("ClientSettings"));
  EXPECT_FALSE(CS::bCheckIgnoreSubNodeEffect);
}

// Every setting's value, to compare whole states.
struct Snapshot {
// CLIENT_SETTINGS_FIELDS expands its argument once per setting with type, name and default. Each
// member is initialised from the live setting, so constructing a Snapshot is what takes the copy.
// The default is ignored here.
#define SNAPSHOT_FIELD(T, name, def) T name = CS::name;
  CLIENT_SETTINGS_FIELDS(SNAPSHOT_FIELD)
#undef SNAPSHOT_FIELD
};
// Parameter sets are compared by their text form. This non-template overload wins over the
// template below for that type.
bool Same(const FunctionParamSet& a, const FunctionParamSet& b) { return a.ToString() == b.ToString(); }
template <class T>
bool Same(const T& a, const T& b) { return a == b; }
// The names of the settings that differ from the snapshot.
std::vector<std::string> Changed(const Snapshot& was) {
  std::vector<std::string> out;
// The name is turned into text, so a failed comparison prints the settings that moved and not just
// a count.
#define SNAPSHOT_DIFF(T, name, def) if (!Same(was.name, CS::name)) out.push_back(#name);
  CLIENT_SETTINGS_FIELDS(SNAPSHOT_DIFF)
#undef SNAPSHOT_DIFF
  return out;
}
bool Finite(float f) { return std::isfinite(f); }
// Alpha has to be exactly 1, since loaded colours are expected to be opaque whatever the text
// held.
bool Finite(const engine::Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && c.a == 1; }
template <class T>
void ExpectFinite(const T& v, const char* name) {
  // The branch is discarded at compile time for other types. Without `constexpr`, a string setting
  // would fail to compile because no Finite overload takes it.
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, engine::Color>) {
    EXPECT_TRUE(Finite(v)) << name;
  }
}

TEST_F(SettingsTest, AZoneOutsideTheDayIsRefused) {
  // 24 and -1 are the nearest values outside 0..23; the other two lie further out.
  for (const char* zone : {"24", "-1", "-8", "100"}) {
    SCOPED_TRACE(zone);
    // 9 differs from the default 8, so a refused zone can be told apart from one that was reset.
    // Clearing the log makes the count of one line apply to this zone alone.
    CS::nTimeZone = 9;
    console.lines.clear();
    CS::LoadConfFromText(std::string("<R><Time zone=\"") + zone + "\"/></R>");
    EXPECT_EQ(CS::nTimeZone, 9);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].text.find("Time/zone"), std::string::npos);
  }
  CS::LoadConfFromText("<R><Time zone=\"23\"/></R>");
  EXPECT_EQ(CS::nTimeZone, 23);
  CS::LoadConfFromText("<R><Time zone=\"east\"/></R>");  // not a number: 0, as written
  EXPECT_EQ(CS::nTimeZone, 0);
}

// A valid document mutated under a fixed seed: the load never throws; a document that is no
// longer well-formed XML changes no setting; any other leaves every float setting a finite
// number, every colour finite and opaque, and the zone within 0..23.
TEST_F(SettingsTest, MutatedDocumentsLeaveEverySettingSaneOrUnchanged) {
  const std::string seed =
      R"(<Root><Music Login="a" LoginVolume="0.3"/><UI NotifyMsgColor="1,1,1"/><Scene HitEffectBugdet="5" )"
      R"(FallAccelerate="9.5" NewbieSceneIdx="100"/><Visual LoginFPS="30"/><Function MaxEquipItemStar="3"/>)"
      R"(<Misc BotID="5" BotCls="1"/><Config MaxVIP="12"/><Network ConnectTimeout="4"/>)"
      R"(<FrameSync ServerPort="1000" LagSec1="0.2"/><CorvelleUrl chargeUrl="u"/><Time zone="7"/>)"
      R"(<Flags A="1" B="2"/></Root>)";
  const char alphabet[] = "<>/=\" ab1.,-9\n&;xe";
  // A linear congruential generator: unsigned arithmetic wraps by definition, so the same mutants
  // come up on every run. The shift drops the low bits, which repeat with short periods.
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  LogMgr::nLogOutType = LogMgr::LOGTARG_NONE;  // the mutants log a lot
  int malformed = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string s = seed;
    int edits = 1 + static_cast<int>(next() % 6);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the length. Insert then appends, while erase and replace skip it.
      // Adding 1 also keeps the divisor above zero once a cut has emptied the text.
      size_t at = next() % (s.size() + 1);
      switch (next() % 4) {
        case 0: if (at < s.size()) s.erase(at, 1 + next() % 4); break;
        // `sizeof` counts the terminating zero of the array, so 1 is taken off to keep it out of
        // the mutants.
        case 1: s.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]); break;
        case 2: if (at < s.size()) s[at] = alphabet[next() % (sizeof alphabet - 1)]; break;
        default: s = s.substr(0, at); break;
      }
    }
    SCOPED_TRACE(s);
    CS::RestoreDefaults();
    // Has to be taken after RestoreDefaults and before the load, as it is the state a malformed
    // mutant must leave in place.
    const Snapshot defaults;
    ASSERT_NO_THROW(CS::LoadConfFromText(s));
    // A separate pugixml parse decides which rule applies to this mutant: no change at all, or
    // sane values.
    pugi::xml_document doc;
    if (!doc.load_buffer(s.data(), s.size())) {
      ++malformed;
      EXPECT_EQ(Changed(defaults), std::vector<std::string>{});
      continue;
    }
#define SANE_FLOAT(T, name, def) ExpectFinite<T>(CS::name, #name);
    CLIENT_SETTINGS_FIELDS(SANE_FLOAT)
#undef SANE_FLOAT
    EXPECT_GE(CS::nTimeZone, 0);
    EXPECT_LE(CS::nTimeZone, 23);
  }
  // Both kinds of mutant have to occur, otherwise one half of the loop's checks would never have
  // run.
  EXPECT_GT(malformed, 0);
  EXPECT_LT(malformed, 3000);
  LogMgr::nLogOutType = LogMgr::LOGTARG_CONSOLE;
}

TEST(AppConfig, CurrencyAndZone) {
  engine::Engine eng;
  // Amounts are in hundredths. 600 divides evenly and prints no decimals, while 650 and 1 print
  // two: 6.50 and 0.01.
  EXPECT_EQ(AppConfig::FormatCurrency(600), "6元");
  EXPECT_EQ(AppConfig::FormatCurrency(650), "6.50元");
  EXPECT_EQ(AppConfig::FormatCurrency(0), "0元");
  EXPECT_EQ(AppConfig::FormatCurrency(1), "0.01元");
  EXPECT_EQ(AppConfig::GameZoneName(), "zorvik_gh");
  eng.prefs().SetString("Test", "1");
  EXPECT_EQ(AppConfig::GameZoneName(), "pb3");
}

}  // namespace
