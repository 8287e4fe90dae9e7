/*
 * Checks that typed preferences outlive an engine restart on the same folder, that a missing or
 * differently typed key yields the caller's default, and that a frame step leaves changes on disk.
 */
#include <fstream>

#include "EngineFixture.h"

namespace {

class PreferencesTest : public EngineTest {};

TEST_F(PreferencesTest, TypedValuesSurviveARestart) {
  auto& p = eng->prefs();
  p.SetInt("Audio", 0);
  p.SetFloat("Volume", 0.25f);
  p.SetString("LoginName", "player \"one\"");
  p.SetInt("Gone", 5);
  p.DeleteKey("Gone");
  MakeEngine();  // shut down and start again on the same folder
  auto& q = eng->prefs();
  // The default 1 differs from the stored 0, so a lost key can't pass for a saved zero.
  EXPECT_EQ(q.GetInt("Audio", 1), 0);
  EXPECT_FLOAT_EQ(q.GetFloat("Volume"), 0.25f);
  EXPECT_EQ(q.GetString("LoginName"), "player \"one\"");
  EXPECT_FALSE(q.HasKey("Gone"));
}

TEST_F(PreferencesTest, MissingOrOtherTypedKeysGiveTheDefault) {
  auto& p = eng->prefs();
  p.SetString("Music", "on");
  EXPECT_EQ(p.GetInt("Music", 7), 7);
  EXPECT_EQ(p.GetFloat("Nothing", 1.5f), 1.5f);
  EXPECT_EQ(p.GetString("Nothing", "dflt"), "dflt");
}

TEST_F(PreferencesTest, FrameEndWritesChangesAndACorruptFileStartsEmpty) {
  eng->prefs().SetInt("PowerSave", 1);
  eng->Step(0.1f);
  EXPECT_FALSE(eng->prefs().Dirty());
  auto file = eng->prefs().File();
  EXPECT_TRUE(std::filesystem::exists(file));
  // The engine goes first, so a write during its shutdown can't replace the broken text.
  eng.reset();
  std::ofstream(file, std::ios::trunc) << "{ not json";
  MakeEngine();
  EXPECT_EQ(eng->prefs().GetInt("PowerSave", -1), -1);
  EXPECT_FALSE(errors.empty());
}

}  // namespace
