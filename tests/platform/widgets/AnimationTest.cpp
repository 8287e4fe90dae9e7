// The state-only animator's events (due times on scaled time, once per play, in time order,
// restarted by a new play) and the legacy animation's rewind and play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Template.h"
#include "platform/widgets/Animation.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Message.h"
#include "WidgetFixture.h"

namespace {

// Records the messages it answers.
class EventLog : public engine::Component, public widgets::MessageReceiver {
 public:
  std::vector<std::string> got;
  widgets::Animator* replay = nullptr;  // plays "B" again on "Restart"
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg&) override {
    got.emplace_back(name);
    if (name == "Restart" && replay) replay->Play("B");
    return true;
  }
};

class AnimationTest : public WidgetFixture {
 protected:
  AnimationTest() { eng.components().Register<EventLog>("EventLog"); }
  widgets::Animator* Make(const char* events) {
    std::string err;
    auto t = engine::Template::FromJson(std::string(R"({"name": "Anm", "components": [{"type": "EventLog"},
      {"type": "widgets.Animator", "fields": {"events": )") + events + "}}]}",
                                        &err);
    EXPECT_TRUE(t) << err;
    go = eng.Instantiate(*t, ui->transform());
    log = go->GetComponent<EventLog>();
    return go->GetComponent<widgets::Animator>();
  }
  engine::GameObject* go = nullptr;
  EventLog* log = nullptr;
};

TEST_F(AnimationTest, AnimatorEventsRunAtTheirTimesOncePerPlay) {
  widgets::Animator* a = Make(R"([{"state": "A", "time": 0.24, "function": "Late"},
    {"state": "A", "time": 0.05, "function": "Early"}, {"state": "B", "time": 0, "function": "OtherState"}])");
  Frames(3, 0.1f);
  EXPECT_TRUE(log->got.empty());  // nothing before a play
  a->Play("A");
  Frames(1, 0.1f);
  EXPECT_EQ(log->got, (std::vector<std::string>{"Early"}));
  eng.time().timeScale = 0.5f;
  Frames(2, 0.1f);  // 0.2 s of scaled time
  EXPECT_EQ(log->got, (std::vector<std::string>{"Early"}));
  Frames(1, 0.1f);
  EXPECT_EQ(log->got, (std::vector<std::string>{"Early", "Late"}));
  eng.time().timeScale = 1;
  Frames(5, 0.1f);
  EXPECT_EQ(log->got.size(), 2u);

  // A long frame runs every due event, in time order; a new play runs them again.
  log->got.clear();
  a->Play("A");
  Frames(1, 0.3f);
  EXPECT_EQ(log->got, (std::vector<std::string>{"Early", "Late"}));

  // At speed 2 the state's time, and its events, run twice as fast.
  log->got.clear();
  a->SetSpeed(2);
  a->Play("A");
  Frames(1, 0.1f);
  EXPECT_EQ(log->got, (std::vector<std::string>{"Early"}));
  Frames(1, 0.03f);
  EXPECT_EQ(log->got, (std::vector<std::string>{"Early", "Late"}));
  EXPECT_FLOAT_EQ(a->stateTime(), 0.26f);
}

TEST_F(AnimationTest, AnEventThatPlaysAgainStartsTheNewPlayNextFrame) {
  widgets::Animator* a = Make(R"([{"state": "B", "time": 0, "function": "Restart"}, {"state": "B", "time": 0, "function": "Second"}])");
  log->replay = a;
  a->Play("B");
  Frames(1, 0.1f);
  EXPECT_EQ(log->got, (std::vector<std::string>{"Restart"}));
  EXPECT_EQ(a->playCount(), 2);
  log->replay = nullptr;
  Frames(1, 0.1f);
  EXPECT_EQ(log->got, (std::vector<std::string>{"Restart", "Restart", "Second"}));
}

TEST_F(AnimationTest, LegacyAnimationRewindsAndPlaysOnlyItsClips) {
  auto* anm = MakeWith<widgets::Animation>("Legacy");
  anm->clips = {"Show", "Hide"};
  EXPECT_FALSE(anm->Play("Missing"));
  anm->Rewind("Missing");
  EXPECT_EQ(anm->rewindCount(), 0);
  EXPECT_FALSE(anm->isPlaying());

  EXPECT_TRUE(anm->Play("Show"));
  EXPECT_FALSE(anm->playedFromStart());
  anm->Rewind("Show");
  anm->Play("Show");
  EXPECT_TRUE(anm->playedFromStart());
  EXPECT_EQ(anm->playingClip(), "Show");
  EXPECT_EQ(anm->playCount(), 2);
  EXPECT_EQ(anm->rewindCount(), 1);
}

}  // namespace
