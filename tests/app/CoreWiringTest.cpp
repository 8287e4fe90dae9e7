// What the process root hands to the core services: the audio resources and the scene music
// of the current mode.
#include <filesystem>
#include <fstream>

#include "ClientFixture.h"
#include "core/ClientSettings.h"
#include "core/PubAudioPlayer.h"
#include "data/AudioResourceMgr.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AssetBundle.h"

namespace clienttest {
namespace {

class CoreWiringTest : public ClientTest {
 protected:
  void TearDown() override {
    ClientSettings::RestoreDefaults();
    AudioResourceMgr::Instance().Clear();
    ClientTest::TearDown();
  }
  // An audio bundle in the persist folder holding one clip.
  static void AudioBundle(const std::string& clip) {
    engine::AssetBundleWriter w;
    w.Add(clip, engine::AssetKind::Bytes, "clip " + clip);
    std::filesystem::path dir = EnginePlatformUtils::GetPersistPath();
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("audio_" + clip + ".bytes"), std::ios::binary) << w.Finish();
  }
  // The scene rows of the test's table with music names.
  static void SceneMusic(const std::map<int32_t, std::string>& music) {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (auto it = music.find(row.idx()); it != music.end()) row.set_music(it->second);
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  // What the scene does once it is built: the loading screen comes up.
  void EnterLoadingScreen() {
    eng->scenes().LoadScene("LoadLevel");
    Frames(2);
  }
};

TEST_F(CoreWiringTest, EachModePlaysItsSceneMusicFromTheAudioBundlesAtItsVolume) {
  eng->scenes().RegisterScene("LoadLevel", 7, [](engine::Engine&) {});
  ClientSettings::fLobbyMusicVolume = 0.35f;
  ClientSettings::fBattleMusicVolume = 0.6f;
  for (const char* clip : {"town", "fight", "escort", "click"}) AudioBundle(clip);
  SceneMusic({{100, "town"}, {122, "fight"}, {104, "escort"}});
  PubAudioPlayer* player = PubAudioPlayer::GetCurrent();
  ASSERT_NE(player, nullptr);
  engine::AudioSource* music = player->Music.Get();
  ASSERT_NE(music, nullptr);
  LoginAsHero();

  struct Case {
    int32_t scene;
    const char* mode;
    const char* clip;
    float volume;
  };
  const Case cases[] = {
      {100, "Lobby", "town", 0.35f},        // a town: the lobby volume
      {122, "Battle_PVE", "fight", 0.6f},   // a fight: the battle volume
      {104, "ViceLobby", "escort", 0.6f},   // the escort lobby keeps the volume the source has
  };
  int plays = 0;
  int64_t dsid = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ChangeScene(c.scene, dsid++);
    ASSERT_EQ(ModeName(), c.mode);
    EnterLoadingScreen();
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name, c.clip);
    EXPECT_EQ(music->volume, c.volume);
    EXPECT_EQ(music->playCount(), ++plays);
  }

  // Sounds are found in their audio bundles too.
  player->PlaySound("ui/click", 0.5f, 1);
  int found = 0;
  for (const auto& src : player->arAudioSrcPub) found += src && src->clip && src->clip->name == "click";
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace clienttest
