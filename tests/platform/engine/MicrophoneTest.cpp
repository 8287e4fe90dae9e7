// The injected microphone and clips of samples: no source lists no device; a recording ends
// at End or once its clip's length of time has passed, and the source's samples fill the clip
// from its start, cut to its length.
#include "EngineFixture.h"
#include "platform/engine/AudioSamples.h"
#include "platform/engine/Microphone.h"

namespace {

class MicrophoneTest : public EngineTest {
 protected:
  // The source is installed through static calls, and the lambda a test installs reads that test's
  // loop variable by reference. It is dropped here, before the base teardown, so that no later
  // test can call it.
  void TearDown() override {
    engine::Microphone::ResetSource();
    EngineTest::TearDown();
  }
};

TEST_F(MicrophoneTest, WithoutASourceThereIsNoDeviceAndNothingRecords) {
  EXPECT_TRUE(engine::Microphone::devices().empty());
  EXPECT_EQ(engine::Microphone::Start("", false, 10, 22050), nullptr);
  EXPECT_FALSE(engine::Microphone::IsRecording(""));
}

TEST_F(MicrophoneTest, ARecordingEndsAtEndOrWhenItsClipIsFullAndTakesTheSourcesSamples) {
  const struct {
    const char* name;
    std::vector<float> said;
    bool endEarly;
    std::vector<float> clip;
  } cases[] = {
      {"ended early: the rest is silence", {0.5f, -0.5f}, true, {0.5f, -0.5f, 0, 0}},
      {"a full clip ends by itself, cut to its length", {1, 2, 3, 4, 5, 6}, false, {1, 2, 3, 4}},
  };
  for (const auto& k : cases) {
    engine::Microphone::SetSource([&](int, int) { return k.said; }, "mic");
    EXPECT_EQ(engine::Microphone::devices(), std::vector<std::string>{"mic"});
    EXPECT_EQ(engine::Microphone::Start("other", false, 1, 4), nullptr) << k.name;
    // One second at 4 samples a second gives a clip of 4 samples.
    auto clip = engine::Microphone::Start("", false, 1, 4);
    ASSERT_NE(clip, nullptr) << k.name;
    EXPECT_EQ(clip->samples, 4);
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    // Five frames make 0.5 s, half the clip, so it still records. The six in the other branch
    // bring it to 1.1 s, past the 1 s end with room for rounding.
    Frames(5, 0.1f);
    EXPECT_TRUE(engine::Microphone::IsRecording("")) << k.name;
    if (k.endEarly) engine::Microphone::End("");
    else Frames(6, 0.1f);
    EXPECT_FALSE(engine::Microphone::IsRecording("")) << k.name;
    EXPECT_EQ(clip->data(), k.clip) << k.name;
  }
}

TEST_F(MicrophoneTest, ASampleClipTakesAndGivesSamplesWithinItsLength) {
  EXPECT_EQ(engine::SampleClip::Create("x", 0, 1, 22050), nullptr);
  auto clip = engine::SampleClip::Create("Recv", 3, 1, 2);
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length, 1.5f);
  // Offset 1 fills samples 1 and 2 of the three. The next call would need samples 1 to 3, so it is
  // refused whole and leaves the clip as it was.
  EXPECT_TRUE(clip->SetData({0.25f, 0.5f}, 1));
  EXPECT_FALSE(clip->SetData({1, 1, 1}, 1)) << "past the end";
  // One element longer than the clip: the 9 must survive the read.
  std::vector<float> out(4, 9.0f);
  EXPECT_TRUE(clip->GetData(out, 0));
  EXPECT_EQ(out, (std::vector<float>{0, 0.25f, 0.5f, 9.0f}));
}

}  // namespace
