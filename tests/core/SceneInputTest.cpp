// Scene touch input: touch sequences injected through the engine, frame by frame, and the
// reports each listener hears.
#include "core/SceneInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/LogSink.h"
#include "SceneInputStage.h"
#include "platform/engine/Engine.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// Two decimals hide float rounding, so a drag from 100 to 120.01f reads as 20.01 in the expected
// text.
std::string Pt(Vector2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f,%.2f)", v.x, v.y);
  return buf;
}

// Writes every report as text into a shared log; optional hooks per report kind.
struct Recorder : SceneInput::Listener {
  std::string name;
  std::vector<std::string>* log;
  // Runs after the report is written, so a hook that throws or removes its own listener still
  // leaves its line in the log.
  std::function<void(bool bDown, bool& pass)> onPress;
  Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void OnPress(int id, Vector2 pt, bool bDown, bool& pass) override {
    log->push_back(name + " press " + std::to_string(id) + " " + Pt(pt) + (bDown ? " down" : " up"));
    if (onPress) onPress(bDown, pass);
  }
  // Clicks and drags leave the flag as it came, so this recorder never keeps them from the
  // listeners after it.
  void OnClick(int id, Vector2 pt, bool&) override { log->push_back(name + " click " + std::to_string(id) + " " + Pt(pt)); }
  // The first drag report measures from the press point, later ones from the previous frame.
  // Pressed at (10,10) and moved to (20,10), then (50,10), the first delta is (40,0), not (30,0);
  // going on to (60,15) gives (10,5).
  void OnDrag(int id, Vector2 cur, Vector2 delta, bool&) override {
    log->push_back(name + " drag " + std::to_string(id) + " " + Pt(cur) + " " + Pt(delta));
  }
  // This report has no flag, so a listener cannot keep it from the others.
  void OnDragEnd(int id) override { log->push_back(name + " dragend " + std::to_string(id)); }
};

struct Inject {
  int finger;
  Vector2 pos;
  TouchPhase phase;
};
// The touches are injected together before one engine step, and the expected lines are all that
// this step reports, in order. A frame without touches still counts: a finger that is down stays
// down, and a drag in progress reports a zero delta.
struct Frame {
  std::vector<Inject> touches;
  std::vector<std::string> expect;
};
struct Sequence {
  // Shown in failure messages; the test itself is named by its index, since googletest does not
  // accept spaces in test names.
  const char* name;
  std::vector<Frame> frames;
};
// Googletest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

class SceneInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Also adds the component that runs the input step, without which eng.Step would report
    // nothing.
    inputtest::StageSceneInput(eng);
  }
  // The input object is process-wide while the recorders belong to the fixture, so their pointers
  // have to be taken out before they are destroyed.
  void TearDown() override { SceneInput::Instance().RemoveAllListener(); }
  // The log is emptied first, so the result holds this step's reports alone. Inside the class the
  // name hides the struct Frame.
  std::vector<std::string> Frame(const std::vector<Inject>& touches) {
    log.clear();
    for (const Inject& t : touches) eng.input().InjectTouch(t.finger, t.pos, t.phase);
    eng.Step(0.02f);
    return log;
  }
  void Play(const Sequence& seq) {
    SCOPED_TRACE(seq.name);
    // A mismatch does not end the loop, so the frames after it are still played and compared.
    for (size_t i = 0; i < seq.frames.size(); ++i) EXPECT_EQ(Frame(seq.frames[i].touches), seq.frames[i].expect) << "frame " << i;
  }

  engine::Engine eng;
  std::vector<std::string> log;
  Recorder a{"A", &log};
  Recorder b{"B", &log};
};

using inputtest::Began;
using inputtest::Ended;
using inputtest::Moved;
constexpr auto Canceled = TouchPhase::Canceled;

// Each sequence gets its own fixture and engine; finger state lives outside both, which is why
// set-up ends the slots.
class SceneInputSequenceTest : public SceneInputTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(SceneInputSequenceTest, ReportsInOrder) {
  SceneInput::Instance().AddListener(&a);
  Play(GetParam());
}

// A drag needs more than 20 pixels: (110,110) is about 14.1 from (100,100) and stays a tap. Slots
// exist for fingers 0 to 3. In the five-touch case fingers 5, 0, 1 and 2 are the first four; 5
// uses up a place without having a slot, and 3 comes too late. After a cancelled drag the finger
// is still marked as dragging, so its next press is followed at once by a drag with zero delta,
// and the release ends that drag instead of clicking.
INSTANTIATE_TEST_SUITE_P(
    Touches, SceneInputSequenceTest,
    ::testing::Values(
        Sequence{"tap within the threshold",
                 {{{{0, {100, 100}, Began}}, {"A press 0 (100.00,100.00) down"}},
                  {{{0, {110, 110}, Moved}}, {}},
                  {{}, {}},
                  {{{0, {110, 110}, Ended}}, {"A press 0 (110.00,110.00) up", "A click 0 (110.00,110.00)"}}}},
        Sequence{"exactly 20 pixels is still a tap",
                 {{{{1, {100, 100}, Began}}, {"A press 1 (100.00,100.00) down"}},
                  {{{1, {120, 100}, Moved}}, {}},
                  {{{1, {120, 100}, Ended}}, {"A press 1 (120.00,100.00) up", "A click 1 (120.00,100.00)"}}}},
        Sequence{"20.01 pixels is a drag",
                 {{{{2, {100, 100}, Began}}, {"A press 2 (100.00,100.00) down"}},
                  {{{2, {100, 120.01f}, Moved}}, {"A drag 2 (100.00,120.01) (0.00,20.01)"}},
                  {{{2, {100, 120.01f}, Ended}}, {"A press 2 (100.00,120.01) up", "A dragend 2"}}}},
        Sequence{"a drag reports every frame, also when resting, and ends without a click",
                 {{{{0, {10, 10}, Began}}, {"A press 0 (10.00,10.00) down"}},
                  {{{0, {20, 10}, Moved}}, {}},
                  {{{0, {50, 10}, Moved}}, {"A drag 0 (50.00,10.00) (40.00,0.00)"}},
                  {{}, {"A drag 0 (50.00,10.00) (0.00,0.00)"}},
                  {{{0, {60, 15}, Moved}}, {"A drag 0 (60.00,15.00) (10.00,5.00)"}},
                  {{{0, {0, 15}, Moved}}, {"A drag 0 (0.00,15.00) (-60.00,0.00)"}},
                  {{{0, {0, 15}, Ended}}, {"A press 0 (0.00,15.00) up", "A dragend 0"}}}},
        Sequence{"a new touch measures from where it began, not from an older start",
                 {{{{3, {500, 500}, Began}}, {"A press 3 (500.00,500.00) down"}},
                  {{{3, {500, 500}, Ended}}, {"A press 3 (500.00,500.00) up", "A click 3 (500.00,500.00)"}}}},
        Sequence{"only the first four touches count, and one without a slot is skipped",
                 {{{{5, {1, 1}, Began}, {0, {2, 2}, Began}, {1, {3, 3}, Began}, {2, {4, 4}, Began}, {3, {5, 5}, Began}},
                   {"A press 0 (2.00,2.00) down", "A press 1 (3.00,3.00) down", "A press 2 (4.00,4.00) down"}},
                  {{{5, {1, 1}, Ended}, {0, {2, 2}, Ended}, {1, {3, 3}, Ended}, {2, {4, 4}, Ended}, {3, {5, 5}, Ended}},
                   {"A press 0 (2.00,2.00) up", "A click 0 (2.00,2.00)", "A press 1 (3.00,3.00) up",
                    "A click 1 (3.00,3.00)", "A press 2 (4.00,4.00) up", "A click 2 (4.00,4.00)"}}}},
        Sequence{"finger ids without a slot are ignored",
                 {{{{4, {1, 1}, Began}, {-1, {2, 2}, Began}, {99, {3, 3}, Began}}, {}},
                  {{{4, {100, 1}, Moved}, {-1, {200, 2}, Moved}, {99, {300, 3}, Moved}}, {}},
                  {{{4, {1, 1}, Ended}, {-1, {2, 2}, Ended}, {99, {3, 3}, Ended}}, {}}}},
        Sequence{"a cancelled touch gets no release, and its drag state stays with the finger",
                 {{{{1, {0, 0}, Began}}, {"A press 1 (0.00,0.00) down"}},
                  {{{1, {30, 0}, Moved}}, {"A drag 1 (30.00,0.00) (30.00,0.00)"}},
                  {{{1, {35, 0}, Canceled}}, {"A drag 1 (35.00,0.00) (5.00,0.00)"}},
                  {{}, {}},
                  {{{1, {200, 200}, Began}}, {"A press 1 (200.00,200.00) down", "A drag 1 (200.00,200.00) (0.00,0.00)"}},
                  {{{1, {201, 200}, Moved}}, {"A drag 1 (201.00,200.00) (1.00,0.00)"}},
                  {{{1, {201, 200}, Ended}}, {"A press 1 (201.00,200.00) up", "A dragend 1"}},
                  {{{1, {0, 0}, Began}}, {"A press 1 (0.00,0.00) down"}},
                  {{{1, {0, 0}, Ended}}, {"A press 1 (0.00,0.00) up", "A click 1 (0.00,0.00)"}}}}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return "case" + std::to_string(info.index); });

TEST_F(SceneInputTest, AListenerThatClearsTheFlagStopsPressesButNotDragEnds) {
  auto& si = SceneInput::Instance();
  si.AddListener(&a);
  si.AddListener(&b);
  // The flag goes from one listener to the next within a report, so clearing it in A keeps the
  // press from B.
  a.onPress = [](bool, bool& pass) { pass = false; };
  EXPECT_EQ(Frame({{0, {0, 0}, Began}}), (std::vector<std::string>{"A press 0 (0.00,0.00) down"}));
  // B gets the drag without having heard the press, because the two reports do not share a flag.
  EXPECT_EQ(Frame({{0, {40, 0}, Moved}}),
            (std::vector<std::string>{"A drag 0 (40.00,0.00) (40.00,0.00)", "B drag 0 (40.00,0.00) (40.00,0.00)"}));
  EXPECT_EQ(Frame({{0, {40, 0}, Ended}}),
            (std::vector<std::string>{"A press 0 (40.00,0.00) up", "A dragend 0", "B dragend 0"}));
  // Each report starts with the flag set again.
  a.onPress = [](bool bDown, bool& pass) { pass = bDown; };
  EXPECT_EQ(Frame({{0, {0, 0}, Began}}),
            (std::vector<std::string>{"A press 0 (0.00,0.00) down", "B press 0 (0.00,0.00) down"}));
  EXPECT_EQ(Frame({{0, {0, 0}, Ended}}),
            (std::vector<std::string>{"A press 0 (0.00,0.00) up", "A click 0 (0.00,0.00)", "B click 0 (0.00,0.00)"}));
}

TEST_F(SceneInputTest, ListenerListKeepsOneEntryAndRegistrationOrder) {
  auto& si = SceneInput::Instance();
  si.AddListener(&b);
  si.AddListener(&a);
  // The repeated add neither moves B behind A nor makes it hear twice, and the null is dropped.
  si.AddListener(&b);
  si.AddListener(nullptr);
  EXPECT_EQ(Frame({{2, {0, 0}, Began}}),
            (std::vector<std::string>{"B press 2 (0.00,0.00) down", "A press 2 (0.00,0.00) down"}));
  si.RemoveListener(&b);
  // Removing a listener that is no longer registered changes nothing.
  si.RemoveListener(&b);
  EXPECT_EQ(Frame({{2, {0, 0}, Ended}}), (std::vector<std::string>{"A press 2 (0.00,0.00) up", "A click 2 (0.00,0.00)"}));
  si.RemoveAllListener();
  EXPECT_TRUE(Frame({{2, {0, 0}, Began}}).empty());
}

TEST_F(SceneInputTest, RemovingAListenerDuringAReportIsSafe) {
  auto& si = SceneInput::Instance();
  Recorder c{"C", &log};
  si.AddListener(&a);
  si.AddListener(&b);
  si.AddListener(&c);
  Recorder d{"D", &log};
  // Three changes in the middle of one report: A leaves while it is being told, B leaves before
  // its turn and is skipped, and C, behind both, is still reached.
  a.onPress = [&](bool, bool&) {
    si.RemoveListener(&a);
    si.RemoveListener(&b);
    si.AddListener(&d);  // first heard on the next report
  };
  EXPECT_EQ(Frame({{0, {0, 0}, Began}}),
            (std::vector<std::string>{"A press 0 (0.00,0.00) down", "C press 0 (0.00,0.00) down"}));
  // D comes after C because it was added last. It hears the release and the click though it never
  // heard the press.
  EXPECT_EQ(Frame({{0, {0, 0}, Ended}}), (std::vector<std::string>{"C press 0 (0.00,0.00) up", "D press 0 (0.00,0.00) up",
                                                                    "C click 0 (0.00,0.00)", "D click 0 (0.00,0.00)"}));
}

TEST_F(SceneInputTest, AThrowingListenerIsLoggedAndTheReportGoesOn) {
  ConsoleCapture console;
  auto& si = SceneInput::Instance();
  si.AddListener(&a);
  si.AddListener(&b);
  a.onPress = [](bool, bool& pass) {
    // Cleared before the throw to show that a failed listener's flag does not count: B still gets
    // the press.
    pass = false;
    throw std::runtime_error("listener broke");
  };
  EXPECT_EQ(Frame({{0, {0, 0}, Began}}),
            (std::vector<std::string>{"A press 0 (0.00,0.00) down", "B press 0 (0.00,0.00) down"}));
  // One throw gives one error line, which carries the exception's text.
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0].type, engine::LogType::Error);
  EXPECT_NE(console.lines[0].text.find("listener broke"), std::string::npos);
}

}  // namespace
