// The sound and music switches: their preferences, and applying them with the scene's music.
#include "core/GameAudio.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AudioFixture.h"
#include "core/ClientSettings.h"
#include "core/PubAudioPlayer.h"

namespace {

using Vol = GameAudio::eMusicVolume;

// Gives each test a player and "town" as the scene's lobby music. The two mode volumes differ,
// 0.35 and 0.6, so the volume found on the music source tells which one was applied.
class GameAudioTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    p = CreatePlayer();
    ASSERT_NE(p, nullptr);
    ClientSettings::fLobbyMusicVolume = 0.35f;
    ClientSettings::fBattleMusicVolume = 0.6f;
    SetScene("town", Vol::Lobby);
  }
  // The volumes are static and would outlive the test, so the defaults are put back here.
  void TearDown() override {
    ClientSettings::RestoreDefaults();
    AudioTest::TearDown();
  }
  // The lambda holds copies of the name and mode because it is called after this function has
  // returned.
  void SetScene(std::string music, Vol v) {
    GameAudio::Instance().SetSceneMusicSource(
        [music, v]() -> std::optional<GameAudio::SceneMusic> { return GameAudio::SceneMusic{music, v}; });
  }
  GameAudio& ga = GameAudio::Instance();
  engine::AudioSource* Music() { return p->Music.Get(); }
  PubAudioPlayer* p = nullptr;
};

TEST_F(GameAudioTest, InitReadsBothSwitchesOnByDefault) {
  struct Case {
    std::optional<int> audio, music;
    bool soundOn, musicOn;
  };
  // An absent key counts as on, and of the stored values only 1 does: 2 and -1 read as off, just
  // like 0.
  const Case cases[] = {{{}, {}, true, true}, {0, 1, false, true}, {1, 0, true, false}, {2, -1, false, false}};
  for (const Case& c : cases) {
    eng->prefs().DeleteAll();
    if (c.audio) eng->prefs().SetInt("Audio", *c.audio);
    if (c.music) eng->prefs().SetInt("Music", *c.music);
    ga.Init();
    EXPECT_EQ(ga.bSoundEffOn, c.soundOn);
    EXPECT_EQ(ga.bMusicOn, c.musicOn);
  }
}

TEST_F(GameAudioTest, SettingASwitchToItsValueWritesNothingAndKeepsTheMusic) {
  ga.ApplyAudioSetting();
  // The count after the first application is the baseline; an unchanged count shows that neither
  // setter restarted the music.
  const int plays = Music()->playCount();
  ga.SetSoundOn(true);
  ga.SetMusicOn(true);
  EXPECT_FALSE(eng->prefs().HasKey("Audio"));
  EXPECT_FALSE(eng->prefs().HasKey("Music"));
  EXPECT_EQ(Music()->playCount(), plays);
}

TEST_F(GameAudioTest, SoundSwitchSetsTheWidgetVolumeAndRestartsTheMusic) {
  ga.ApplyAudioSetting();
  ASSERT_EQ(Music()->playCount(), 1);
  ga.SetSoundOn(false);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(eng->prefs().GetInt("Audio", -1), 0);
  EXPECT_EQ(p->AudioWidgets->volume, 0);
  // The sound switch goes through the whole audio setting, so the music starts again although its
  // own switch was not touched.
  EXPECT_EQ(Music()->playCount(), 2);
  p->PlaySound("a", 1, 1);
  EXPECT_EQ(p->arAudioSrcPub[0]->playCount(), 0);
  ga.SetSoundOn(true);
  EXPECT_EQ(eng->prefs().GetInt("Audio", -1), 1);
  EXPECT_EQ(p->AudioWidgets->volume, 1);
  EXPECT_EQ(Music()->playCount(), 3);
  EXPECT_EQ(Music()->time(), 0);
}

TEST_F(GameAudioTest, MusicSwitchDisablesTheSourceAndPlaysTheSceneMusicAtTheModeVolume) {
  ga.ApplyAudioSetting();
  ASSERT_TRUE(p->IsPlayingMusic());
  ga.SetMusicOn(false);
  EXPECT_EQ(eng->prefs().GetInt("Music", -1), 0);
  EXPECT_FALSE(Music()->enabled());
  EXPECT_FALSE(p->IsPlayingMusic());
  EXPECT_EQ(Music()->playCount(), 1);

  struct Case {
    const char* music;
    Vol vol;
    float volume;
  };
  // The last row plays the lobby clip again but expects 0.6, the volume the battle row has just
  // set, so the order of the rows matters.
  const Case cases[] = {{"town", Vol::Lobby, 0.35f}, {"battle", Vol::Battle, 0.6f}, {"town", Vol::Keep, 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    // Setting a switch to the value it has does nothing, so the music must be off before switching
    // it on can apply the new scene.
    ga.SetMusicOn(false);
    SetScene(c.music, c.vol);
    ga.SetMusicOn(true);
    EXPECT_EQ(eng->prefs().GetInt("Music", -1), 1);
    EXPECT_TRUE(Music()->enabled());
    EXPECT_TRUE(p->IsPlayingMusic());
    EXPECT_EQ(Music()->clip->name, c.music);
    EXPECT_EQ(Music()->volume, c.volume);
  }
}

TEST_F(GameAudioTest, NoSceneMusicStartsNothing) {
  // Three ways to have no music: an empty name, a source that returns nothing, and no source at
  // all. The sound volume and the enabled music source are still checked at the end.
  SetScene("", Vol::Lobby);
  ga.ApplyAudioSetting();
  EXPECT_EQ(Music()->playCount(), 0);
  ga.SetSceneMusicSource([] { return std::optional<GameAudio::SceneMusic>(); });
  ga.ApplyAudioSetting();
  ga.SetSceneMusicSource({});
  ga.ApplyAudioSetting();
  EXPECT_EQ(Music()->playCount(), 0);
  EXPECT_TRUE(Music()->enabled());
  EXPECT_EQ(p->AudioWidgets->volume, 1);
}

TEST_F(GameAudioTest, SceneLoadAppliesOnlyOnTheLoadingScreen) {
  eng->scenes().RegisterScene("Town", 1, [](engine::Engine&) {});
  eng->scenes().RegisterScene("LoadLevel", 2, [](engine::Engine&) {});
  ga.OnSceneLoad();  // no scene yet
  eng->scenes().LoadScene("Town");
  Frames(1);
  ga.OnSceneLoad();
  // Still 0 after two calls, one without a scene and one in "Town".
  EXPECT_EQ(Music()->playCount(), 0);
  eng->scenes().LoadScene("LoadLevel");
  Frames(1);
  ga.OnSceneLoad();
  EXPECT_EQ(Music()->playCount(), 1);
  EXPECT_EQ(Music()->volume, 0.35f);
}

TEST_F(GameAudioTest, SwitchesWithoutAPlayerStillStoreThePreference) {
  // From here on p dangles, so the checks read only the preferences and the flags.
  eng->DestroyImmediate(p->gameObject());
  ga.SetSoundOn(false);
  ga.SetMusicOn(false);
  EXPECT_EQ(eng->prefs().GetInt("Audio", -1), 0);
  EXPECT_EQ(eng->prefs().GetInt("Music", -1), 0);
  EXPECT_FALSE(ga.bSoundEffOn);
  EXPECT_FALSE(ga.bMusicOn);
}

}  // namespace
