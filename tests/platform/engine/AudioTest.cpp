/*
 * Checks the clip length worked out from wave bytes and how the position of a source moves as
 * frames pass. Wav builds the files for the length test. The position tests use a clip of one
 * second and vary loop, pitch, pausing and restarting. Caller runs an action inside a frame's
 * Update, because the place of that call in the component order decides whether the source still
 * advances in the same frame.
 */
#include <fstream>
#include <functional>
#include <utility>

#include "EngineFixture.h"
#include "platform/engine/Audio.h"

namespace {

// Makes a 44-byte header followed by silence, 0x80 being the middle of unsigned 8-bit samples. The
// length in seconds is dataBytes / byteRate: 2500 / 1000 gives 2.5.
std::string Wav(uint32_t byteRate, uint32_t dataBytes) {
  auto le = [](std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
  le(s, 36 + dataBytes, 4);
  s += "WAVEfmt ";
  le(s, 16, 4);
  le(s, 1, 2);         // PCM
  le(s, 1, 2);         // mono
  le(s, byteRate, 4);  // sample rate with 1 byte per sample
  le(s, byteRate, 4);
  le(s, 1, 2);
  le(s, 8, 2);
  s += "data";
  le(s, dataBytes, 4);
  s.append(dataBytes, '\x80');
  return s;
}

class AudioTest : public EngineTest {};

TEST_F(AudioTest, ClipLengthFromWavAndDefaultForOthers) {
  EXPECT_FLOAT_EQ(engine::AudioClip::FromFileBytes("a", Wav(1000, 2500))->length, 2.5f);
  EXPECT_FLOAT_EQ(engine::AudioClip::FromFileBytes("b", "not audio")->length, 1.0f);
  // Thirty bytes end inside the byte rate field, before any data chunk, so the length falls back
  // to 1 second as for bytes that are no wave file.
  EXPECT_FLOAT_EQ(engine::AudioClip::FromFileBytes("c", Wav(1000, 2500).substr(0, 30))->length, 1.0f);
  std::filesystem::create_directories(dir / "data" / "Resources" / "Audio");
  std::ofstream(dir / "data" / "Resources" / "Audio" / "hit.wav", std::ios::binary) << Wav(100, 50);
  // The resource is asked for without its extension, and the clip is named after the last part of
  // the path.
  auto clip = eng->resources().LoadAudioClip("Audio/hit");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "hit");
  EXPECT_FLOAT_EQ(clip->length, 0.5f);
  EXPECT_EQ(eng->resources().LoadAudioClip("Audio/hit"), clip) << "cached";
  EXPECT_FALSE(eng->resources().LoadAudioClip("Audio/none"));
}

TEST_F(AudioTest, PlayPositionAdvancesStopsOrWraps) {
  auto* src = eng->CreateGameObject("S")->AddComponent<engine::AudioSource>();
  src->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"c", 1.0f});
  struct Case {
    bool loop;
    float pitch;
    int frames;  // of 0.1 s
    bool playing;
    float time;
  };
  // Past the end, a source without loop stops and rewinds: 11 frames make 1.1 s, so its time is 0.
  // With loop it wraps: 13 frames leave 0.3, and 6 frames at pitch 2 make 1.2 and leave 0.2.
  const Case cases[] = {
      {false, 1, 5, true, 0.5f},  {false, 1, 11, false, 0},   {true, 1, 13, true, 0.3f},
      {false, 2, 3, true, 0.6f},  {true, 2, 6, true, 0.2f},
  };
  for (const Case& c : cases) {
    src->loop = c.loop;
    src->pitch = c.pitch;
    // All rows share one source, so Play has to start from 0 again even when the row before left
    // it playing.
    src->Play();
    Frames(c.frames);
    EXPECT_EQ(src->isPlaying(), c.playing) << c.loop << " " << c.pitch << " " << c.frames;
    EXPECT_NEAR(src->time(), c.time, 1e-3) << c.loop << " " << c.pitch << " " << c.frames;
  }
  eng->time().timeScale = 0;  // audio runs on unscaled time
  src->pitch = 1;
  src->Play();
  Frames(2);
  EXPECT_NEAR(src->time(), 0.2f, 1e-3);
  src->SetEnabled(false);
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  EXPECT_FALSE(src->isPlaying()) << "a disabled source cannot play";
  // Five rows and the run at time scale 0 make six; the Play on the disabled source is not
  // counted.
  EXPECT_EQ(src->playCount(), 6);
}

// Calls `act` from its Update, once.
class Caller : public engine::Component {
 public:
  std::function<void()> act;

 protected:
  void Update() override {
    // The action is taken out of act before it runs, so it cannot run again in the next frame.
    if (act) std::exchange(act, nullptr)();
  }
};

// A source that does not play leaves the frame's walk; started again from another component's
// Update, it advances in that frame exactly when the walk has not passed it yet.
TEST_F(AudioTest, ASourceStartedAgainAdvancesFromWhereTheFrameStands) {
  using S = engine::AudioSource*;
  struct Case {
    const char* what;
    bool fromAfter;  // started by the component after it in the walk
    void (*start)(S s);
    float time;      // after the frame that starts it
    float next;      // after one more frame
  };
  const Case cases[] = {
      {"played by the one before it", false, [](S s) { s->Play(); }, 0.1f, 0.2f},
      {"played by the one after it", true, [](S s) { s->Play(); }, 0, 0.1f},
      {"unpaused by the one before it", false, [](S s) { s->UnPause(); }, 0.4f, 0.5f},
      {"unpaused by the one after it", true, [](S s) { s->UnPause(); }, 0.3f, 0.4f},
  };
  for (const Case& k : cases) {
    // A new engine for each row keeps the sources of earlier rows out of the walk.
    MakeEngine();
    engine::GameObject* go = eng->CreateGameObject("S");
    // The order of these three AddComponent calls is the order of the walk, so it must not change.
    auto* before = go->AddComponent<Caller>();
    auto* src = go->AddComponent<engine::AudioSource>();
    auto* after = go->AddComponent<Caller>();
    src->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"c", 1.0f});
    src->Play();
    Frames(3);
    src->Pause();
    Frames(2);  // left out of the walk meanwhile
    EXPECT_NEAR(src->time(), 0.3f, 1e-4) << k.what;
    (k.fromAfter ? after : before)->act = [&] { k.start(src); };
    // The action runs within this frame. UnPause from the component before the source gives 0.3 +
    // 0.1 = 0.4; from the one after it the source has already been passed and stays at 0.3 until
    // the next frame. Play restarts from 0, giving 0.1 or 0.
    Frames(1);
    EXPECT_TRUE(src->isPlaying()) << k.what;
    EXPECT_NEAR(src->time(), k.time, 1e-4) << k.what;
    Frames(1);
    EXPECT_NEAR(src->time(), k.next, 1e-4) << k.what;
  }
}

}  // namespace
