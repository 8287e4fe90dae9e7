#include <fstream>

#include "EngineFixture.h"
#include "platform/engine/Audio.h"

namespace {

std::string Wav(uint32_t byteRate, uint32_t dataBytes) {
  auto le = [](std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::string s = "RIFF";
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
  EXPECT_FLOAT_EQ(engine::AudioClip::FromFileBytes("c", Wav(1000, 2500).substr(0, 30))->length, 1.0f);
  std::filesystem::create_directories(dir / "data" / "Resources" / "Audio");
  std::ofstream(dir / "data" / "Resources" / "Audio" / "hit.wav", std::ios::binary) << Wav(100, 50);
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
  const Case cases[] = {
      {false, 1, 5, true, 0.5f},  {false, 1, 11, false, 0},   {true, 1, 13, true, 0.3f},
      {false, 2, 3, true, 0.6f},  {true, 2, 6, true, 0.2f},
  };
  for (const Case& c : cases) {
    src->loop = c.loop;
    src->pitch = c.pitch;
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
  EXPECT_EQ(src->playCount(), 6);
}

}  // namespace
