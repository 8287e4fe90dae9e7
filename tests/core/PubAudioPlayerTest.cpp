// The public audio player: its creation, the choice of pooled source, the music source and
// the configured battle sounds.
#include "core/PubAudioPlayer.h"

#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "core/BattleAudioConf.h"
#include "core/GameAudio.h"
#include "support/LogSink.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Toolkit.h"

namespace {

using engine::AudioSource;
using Type = PubAudioPlayer::ePubAudioType;

// Gives each test a new player with three pooled sources. The base set-up has to run before the
// player is created, and a fatal failure in SetUp makes googletest skip the test body, so the
// bodies use p unchecked.
class PubAudioPlayerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    p = CreatePlayer();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->arAudioSrcPub.size(), 3u);
  }
  // The bounds check turns a wrong index, such as a -1 from SourceOf cast to size_t, into an
  // exception.
  AudioSource* Pool(size_t i) { return p->arAudioSrcPub.at(i).Get(); }
  // Which pooled source (0..2) holds clip `name`, -1 when none.
  int SourceOf(const std::string& name) {
    // Compares the clip's own name, which has no folder: a source holding "sfx/a" is found as "a".
    // A source keeps its clip after it stops, so a hit does not mean that it is playing.
    for (size_t i = 0; i < p->arAudioSrcPub.size(); ++i)
      if (Pool(i)->clip && Pool(i)->clip->name == name) return static_cast<int>(i);
    return -1;
  }
  int TotalPlays() {
    // Counts the pool alone, so a sound on a UI or speech source leaves it at 0. The fixed 3 suits
    // the player made in SetUp, not a template's pool of another size.
    int n = 0;
    for (size_t i = 0; i < 3; ++i) n += Pool(i)->playCount();
    return n;
  }
  PubAudioPlayer* p = nullptr;
};

TEST_F(PubAudioPlayerTest, CreationAddsTheMissingSourcesAndKeepsTheObject) {
  EXPECT_EQ(PubAudioPlayer::GetCurrent(), p);
  EXPECT_EQ(p->gameObject()->name(), "PubAudioPlayer");
  EXPECT_TRUE(p->gameObject()->keptAcrossLoads());
  // Three pooled sources plus one each for widgets, the two UI types, speech and music: 3 + 5.
  EXPECT_EQ(p->gameObject()->GetComponents<AudioSource>().size(), 8u);
  for (auto* s : {p->AudioWidgets.Get(), p->AudioUI1.Get(), p->AudioUI2.Get(), p->AudioSpeech.Get(), p->Music.Get()})
    ASSERT_NE(s, nullptr);
  EXPECT_TRUE(p->Music->loop);
  EXPECT_FALSE(p->AudioUI1->loop);

  eng->scenes().RegisterScene("Town", 1, [](engine::Engine&) {});
  eng->scenes().LoadScene("Town");
  Frames(1);
  EXPECT_EQ(PubAudioPlayer::GetCurrent(), p);

  // A later player stays inert and leaves the current one in place.
  PubAudioPlayer* second = CreatePlayer();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(PubAudioPlayer::GetCurrent(), p);
  // The second player adds no sources because it finds a current one.
  EXPECT_TRUE(second->gameObject()->GetComponents<AudioSource>().empty());
  // Destroying the inert player must not clear the current one; destroying the current one below
  // must.
  eng->DestroyImmediate(second->gameObject());
  EXPECT_EQ(PubAudioPlayer::GetCurrent(), p);

  eng->DestroyImmediate(p->gameObject());
  EXPECT_EQ(PubAudioPlayer::GetCurrent(), nullptr);
  GameAudio::Instance().ApplyAudioSetting();  // no player: nothing to do
}

TEST_F(PubAudioPlayerTest, TheWidgetToolkitReceivesTheControlSoundSource) {
  // The fixture's player has already handed over its source. Removing it and resetting the hooks
  // ensures that the source seen below comes from the new player.
  eng->DestroyImmediate(p->gameObject());
  widgets::Toolkit::ResetHooks();
  p = CreatePlayer();
  ASSERT_NE(p->AudioWidgets.Get(), nullptr);
  EXPECT_EQ(widgets::Toolkit::SoundSource(), p->AudioWidgets.Get());
  // The toolkit's hook is process-wide and would otherwise still name this test's source
  // afterwards.
  widgets::Toolkit::ResetHooks();
}

TEST_F(PubAudioPlayerTest, SourcesThatTheTemplateProvidesAreKept) {
  eng->DestroyImmediate(p->gameObject());
  std::string err;
  auto t = engine::Template::FromJson(R"({
    "name": "PubAudioPlayer",
    "components": [{"type": "PubAudioPlayer",
                    "fields": {"arAudioSrcPub": [{"ref": "Fx1"}, {"ref": "Fx2"}], "Music": {"ref": "Bgm"}}}],
    "children": [
      {"name": "Fx1", "components": [{"type": "AudioSource"}]},
      {"name": "Fx2", "components": [{"type": "AudioSource", "fields": {"volume": 0.5}}]},
      {"name": "Bgm", "components": [{"type": "AudioSource", "fields": {"loop": false}}]}
    ]})", &err);
  ASSERT_TRUE(t) << err;
  engine::GameObject* go = eng->Instantiate(t);
  ASSERT_NE(go, nullptr);
  p = go->GetComponent<PubAudioPlayer>();
  // The pool is not filled up to three when the template brings its own.
  ASSERT_EQ(p->arAudioSrcPub.size(), 2u);
  EXPECT_EQ(Pool(0)->gameObject()->name(), "Fx1");
  EXPECT_EQ(Pool(1)->volume, 0.5f);
  EXPECT_EQ(p->Music->gameObject()->name(), "Bgm");
  // Creation leaves the settings of a provided source alone; the loop flag is set for a music
  // source that creation adds.
  EXPECT_FALSE(p->Music->loop);
  // The root object gets just the sources the template left out; the pool and the music live on
  // its children.
  EXPECT_EQ(go->GetComponents<AudioSource>().size(), 4u);  // widgets, two UI sources, speech
  // No frame passes between these calls, so both sources stand at time 0 when "c" arrives, and the
  // tie goes to source 0.
  p->PlaySound("a", 1, 1);
  p->PlaySound("b", 1, 1);
  p->PlaySound("c", 1, 1);
  EXPECT_EQ(SourceOf("c"), 0);  // two sources: the third sound replaces the longest playing
}

TEST_F(PubAudioPlayerTest, PoolChoosesSameClipThenIdleThenLongestPlaying) {
  p->PlaySound("a", 0.5f, 2);
  EXPECT_EQ(SourceOf("a"), 0);
  EXPECT_EQ(Pool(0)->volume, 0.5f);
  EXPECT_EQ(Pool(0)->pitch, 1);  // pitch is accepted, not applied
  EXPECT_TRUE(Pool(0)->isPlaying());
  p->PlaySound("b", 1, 1);
  EXPECT_EQ(SourceOf("b"), 1);
  // A frame is 0.1 s here. Source 1 gets 0.3 s from these and 0.1 s from the later frame, while
  // source 0 starts again from zero in between.
  Frames(3);
  // The same sound restarts on its own source although source 2 is idle.
  p->PlaySound("a", 0.7f, 1);
  EXPECT_EQ(SourceOf("a"), 0);
  EXPECT_EQ(Pool(0)->playCount(), 2);
  EXPECT_EQ(Pool(0)->time(), 0);
  EXPECT_EQ(Pool(0)->volume, 0.7f);
  p->PlaySound("c", 1, 1);
  EXPECT_EQ(SourceOf("c"), 2);
  Frames(1);
  // All busy: b has played longest (0.4 s against 0.1 s).
  p->PlaySound("d", 1, 1);
  EXPECT_EQ(SourceOf("d"), 1);
  EXPECT_EQ(SourceOf("b"), -1);

  // On a tie the first source wins.
  for (size_t i = 0; i < 3; ++i) Pool(i)->Stop();
  p->PlaySound("a", 1, 1);
  p->PlaySound("d", 1, 1);
  p->PlaySound("c", 1, 1);
  Frames(1);
  p->PlaySound("e", 1, 1);
  EXPECT_EQ(SourceOf("e"), 0);

  // A source that finished is idle again.
  Frames(60);
  EXPECT_FALSE(Pool(1)->isPlaying());
  p->PlaySound("b", 1, 1);
  EXPECT_EQ(SourceOf("b"), 0);  // all idle: the first
}

TEST_F(PubAudioPlayerTest, TheWholeFileNameFindsTheClipAndItsLastPartTheSource) {
  p->PlaySound("a", 1, 1);
  p->PlaySound("b", 1, 1);
  // The two clips share the name "a" but differ in length. The last part of the path leads back to
  // source 0, and the clip on it is exchanged before it plays a second time.
  p->PlaySound("sfx/a", 1, 1);
  EXPECT_EQ(SourceOf("a"), 0);
  EXPECT_EQ(Pool(0)->clip->length, 2);  // "Audio/sfx/a", not "Audio/a"
  EXPECT_EQ(Pool(0)->playCount(), 2);
}

TEST_F(PubAudioPlayerTest, NothingPlaysWithoutAClipOrWithSoundEffectsOff) {
  p->PlaySound("missing", 1, 1);
  // A type value that names no source is dropped quietly, as is a missing clip above.
  p->PlaySound("a", 1, 1, static_cast<Type>(7));
  EXPECT_EQ(TotalPlays(), 0);
  GameAudio::Instance().bSoundEffOn = false;
  p->PlaySound("a", 1, 1);
  p->PlaySound("a", 1, 1, Type::ui1);
  EXPECT_EQ(TotalPlays(), 0);
  // Needs its own check because TotalPlays does not see the UI source.
  EXPECT_EQ(p->AudioUI1->playCount(), 0);
}

TEST_F(PubAudioPlayerTest, UiAndSpeechSoundsUseTheirOwnSources) {
  EXPECT_EQ(p->GetAudioSrc4Play("a", Type::ui1), p->AudioUI1.Get());
  EXPECT_EQ(p->GetAudioSrc4Play("a", Type::ui2), p->AudioUI2.Get());
  EXPECT_EQ(p->GetAudioSrc4Play("a", Type::speech), p->AudioSpeech.Get());
  // PlaySound depends on this null to skip a type it does not know.
  EXPECT_EQ(p->GetAudioSrc4Play("a", static_cast<Type>(4)), nullptr);
  p->PlaySound("b", 0.25f, 1, Type::ui2);
  EXPECT_TRUE(p->AudioUI2->isPlaying());
  EXPECT_EQ(p->AudioUI2->volume, 0.25f);
  EXPECT_EQ(TotalPlays(), 0);
}

TEST_F(PubAudioPlayerTest, MusicLoopsAndRestartsFromItsBeginning) {
  p->PlayMusic("town");
  AudioSource* m = p->Music.Get();
  ASSERT_TRUE(m->clip);
  EXPECT_EQ(m->clip->name, "town");
  EXPECT_TRUE(m->loop);
  EXPECT_TRUE(p->IsPlayingMusic());
  p->SetMusicTime(12);
  EXPECT_EQ(m->time(), 12);
  Frames(1);
  // Asking for the track that is already playing starts it over instead of letting it run on.
  p->PlayMusic("town");
  EXPECT_EQ(m->time(), 0);
  EXPECT_EQ(m->playCount(), 2);
  p->SetMusicVolume(0.3f);
  EXPECT_EQ(m->volume, 0.3f);
  // PlayMusic turns looping on at every start, so a source set to play once does not carry that
  // over to the next track.
  m->loop = false;
  p->PlayMusic("battle");
  EXPECT_TRUE(m->loop);
  EXPECT_EQ(m->clip->name, "battle");
  p->StopMusic();
  EXPECT_FALSE(p->IsPlayingMusic());
}

TEST_F(PubAudioPlayerTest, MusicThatCannotPlayIsLogged) {
  ConsoleCapture console;
  p->SetMusicVolume(0.4f);  // no clip yet: nothing changes
  p->SetMusicTime(3);
  EXPECT_EQ(p->Music->volume, 1);
  p->PlayMusic("nothing");
  GameAudio::Instance().bMusicOn = false;
  p->PlayMusic("town");
  // Switched on again so that the next call gets past this check and meets the destroyed source.
  GameAudio::Instance().bMusicOn = true;
  eng->DestroyImmediate(p->Music.Get());
  p->PlayMusic("town");
  // With the source gone, stopping and setting time or volume do nothing and log nothing; the one
  // "Music == null" line comes from PlayMusic.
  p->StopMusic();
  p->SetMusicTime(1);
  p->SetMusicVolume(1);
  EXPECT_FALSE(p->IsPlayingMusic());
  std::vector<std::string> texts;
  for (auto& l : console.lines) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"[8:ac == null]", "[8:bMusicOn == false]", "[8:Music == null]"}));
}

BattleAudioConf Conf(const char* xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml));
  BattleAudioConf ba;
  ba.ParseXml(doc.first_child());
  return ba;
}

TEST(BattleAudioConfTest, ParsesAttributesWithDefaults) {
  struct Case {
    const char* xml;
    const char* file;
    float prob;
    const char* file2;
    float prob2;
    float vol1, vol2, pitch1, pitch2;
  };
  // A single number fills both ends of a range: pitch "0.9" gives 0.9 and 0.9. An absent or empty
  // attribute takes the default 1, while text that is not a number reads as 0, so prob2 "oops"
  // gives 0 and not 1.
  const Case cases[] = {
      {R"(<s file="hit/a" prob="0.3" file2="hit/b" prob2="0.5" volume="0.8,1.2" pitch="0.9"/>)", "hit/a", 0.3f,
       "hit/b", 0.5f, 0.8f, 1.2f, 0.9f, 0.9f},
      {R"(<s/>)", "", 1, "", 1, 1, 1, 1, 1},
      {R"(<s file="x" prob="" prob2="oops" volume="" pitch="a,b"/>)", "x", 1, "", 0, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    BattleAudioConf ba = Conf(c.xml);
    EXPECT_EQ(ba.sFile, c.file);
    EXPECT_EQ(ba.fProbability, c.prob);
    EXPECT_EQ(ba.sFile2, c.file2);
    EXPECT_EQ(ba.fProbability2, c.prob2);
    EXPECT_EQ(ba.volume.v1, c.vol1);
    EXPECT_EQ(ba.volume.v2, c.vol2);
    EXPECT_EQ(ba.pitch.v1, c.pitch1);
    EXPECT_EQ(ba.pitch.v2, c.pitch2);
  }
}

TEST_F(PubAudioPlayerTest, BattleSoundPlaysTheFileThatWasDrawn) {
  p->PlayBattleSound(Conf(R"(<s file="a" prob="0" file2="b" prob2="1"/>)"));
  EXPECT_EQ(SourceOf("b"), 0);
  EXPECT_EQ(SourceOf("a"), -1);
}

TEST_F(PubAudioPlayerTest, BattleSoundDrawsFileThenVolumeThenPitch) {
  engine::Random mirror;
  // The copy starts from the engine's own state, so making the same draws in the same order gives
  // the same numbers.
  mirror.SetState(eng->random().state());
  p->PlayBattleSound(Conf(R"(<s file="a" volume="0.2,0.4" pitch="0.5,2"/>)"));
  // One number is drawn for the file even though no second file is configured; leaving it out
  // would shift the volume draw.
  mirror.value();  // the file
  const float volume = mirror.Range(0.2f, 0.4f);
  // The pitch is drawn although it is not applied, and the draw still moves the generator on.
  mirror.Range(0.5f, 2.0f);  // the pitch
  ASSERT_EQ(SourceOf("a"), 0);
  EXPECT_EQ(Pool(0)->volume, volume);
  EXPECT_EQ(Pool(0)->pitch, 1);
  EXPECT_EQ(eng->random().state().s3, mirror.state().s3);  // nothing else was drawn
}

TEST_F(PubAudioPlayerTest, BattleSoundChancesOfTheTwoFiles) {
  const BattleAudioConf ba = Conf(R"(<s file="a" prob="0.3" file2="b" prob2="0.5"/>)");
  // At 4000 draws the standard deviation of a share near 0.35 is about 0.0075, so the tolerance of
  // 0.03 is some four times that.
  const int n = 4000;
  for (int i = 0; i < n; ++i) p->PlayBattleSound(ba);
  // Each file keeps its own source, so a source's play count is that file's.
  const double first = Pool(static_cast<size_t>(SourceOf("a")))->playCount() / double(n);
  const double second = Pool(static_cast<size_t>(SourceOf("b")))->playCount() / double(n);
  // The second file is tried when the first was not drawn: 0.7 * 0.5 = 0.35. The remaining 0.7 *
  // 0.5 = 0.35 plays nothing.
  EXPECT_NEAR(first, 0.30, 0.03);
  EXPECT_NEAR(second, 0.35, 0.03);
  EXPECT_NEAR(1 - first - second, 0.35, 0.03);
}

TEST_F(PubAudioPlayerTest, BattleSoundWithoutAFirstFileOrWithEffectsOffPlaysNothing) {
  // The second file is not a fallback: without a first file nothing plays, even at a chance of 1.
  p->PlayBattleSound(Conf(R"(<s file2="b" prob2="1"/>)"));
  p->PlayBattleSound(Conf(R"(<s file="a" prob="0"/>)"));
  p->PlayBattleSound(Conf(R"(<s file="missing"/>)"));
  EXPECT_EQ(TotalPlays(), 0);
  GameAudio::Instance().bSoundEffOn = false;
  p->PlayBattleSound(Conf(R"(<s file="a"/>)"));
  EXPECT_EQ(TotalPlays(), 0);
}

}  // namespace
