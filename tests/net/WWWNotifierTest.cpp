// The web request queue against a cpp-httplib server on loopback, on the engine's virtual
// clock: repeats after failures, one request per URL and tag in flight, POST bodies,
// error texts and listeners that fail.
#include "support/FreedPort.h"
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "core/LogMgr.h"
#include "support/LogSink.h"
#include "net/WWWNotifier.h"
#include "platform/engine/Engine.h"

namespace {

using namespace std::chrono_literals;
using Req = WWWNotifier::WWWRequest;

struct Heard {
  bool done;
  std::string tag, text, error;
  bool isDone;
  float sendStamp, recvStamp;
};

struct Recorder : WWWNotifier::Listener {
  std::vector<Heard> heard;
  std::function<void(Req&, bool)> also;
  void OnWWWDone(Req& r) override { Note(r, true); }
  void OnWWWError(Req& r) override { Note(r, false); }
  void Note(Req& r, bool done) {
    heard.push_back({done, r.sTag, r.RecvText(), r.Error(), r.IsDone(), r.fSendStamp, r.fRecvStamp});
    if (also) also(r, done);
  }
};

class WWWNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WWWNotifier::RemoveAllListener();
    WWWNotifier::lstReq.clear();
    LogMgr::nFilter = 0xFFFFFFFFu;
    LogMgr::nLogOutType = LogMgr::LOGTARG_CONSOLE;

    mServer.set_keep_alive_max_count(1);
    mServer.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++mOkHits;
      res.set_content("hello", "text/plain");
    });
    mServer.Get("/flaky", [this](const httplib::Request&, httplib::Response& res) {
      if (++mFlakyHits <= mFailFirst) {
        res.status = 500;
        return;
      }
      res.set_content("ok", "text/plain");
    });
    mServer.Get("/down", [this](const httplib::Request&, httplib::Response& res) {
      ++mDownHits;
      res.status = 500;
    });
    mServer.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "application/octet-stream");
    });
    mPort = mServer.bind_to_any_port("127.0.0.1");
    ASSERT_GT(mPort, 0);
    mThread = std::thread([this] { mServer.listen_after_bind(); });
    while (!mServer.is_running()) std::this_thread::sleep_for(1ms);
    WWWNotifier::AddListener(&mRec);
  }
  void TearDown() override {
    WWWNotifier::RemoveAllListener();
    WWWNotifier::lstReq.clear();
    mServer.stop();
    mThread.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

  // Frames of 50 ms on the virtual clock until nothing is in flight (at most 30 s of game
  // time); `each` runs after every poll.
  void RunUntilIdle(const std::function<void()>& each = {}) {
    for (int i = 0; i < 600 && !WWWNotifier::lstReq.empty(); ++i) {
      mEngine.Step(0.05f);
      WWWNotifier::DoUpdate();
      if (each) each();
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(WWWNotifier::lstReq.empty());
  }

  engine::Engine mEngine;
  httplib::Server mServer;
  std::thread mThread;
  int mPort = 0;
  std::atomic<int> mOkHits{0}, mFlakyHits{0}, mDownHits{0};
  int mFailFirst = 0;
  Recorder mRec;
};

// Fails twice, then succeeds with repeats left: three sends at least 1 s apart and one
// announcement of success.
TEST_F(WWWNotifierTest, FailuresWithRepeatsLeftAreSentAgainUntilSuccess) {
  mFailFirst = 2;
  FunctionParamSet fps("RepeatOnError=5");
  auto req = WWWNotifier::AddRequest(Url("/flaky"), "Auth", &fps);
  std::vector<float> sends{req->fSendStamp};
  RunUntilIdle([&] {
    if (req->fSendStamp != sends.back()) sends.push_back(req->fSendStamp);
  });
  EXPECT_EQ(mFlakyHits, 3);
  ASSERT_EQ(sends.size(), 3u);
  EXPECT_GE(sends[1] - sends[0], 1.0f);
  EXPECT_GE(sends[2] - sends[1], 1.0f);
  ASSERT_EQ(mRec.heard.size(), 1u);
  EXPECT_TRUE(mRec.heard[0].done);
  EXPECT_EQ(mRec.heard[0].text, "ok");
  EXPECT_EQ(mRec.heard[0].error, "");
  EXPECT_EQ(req->nRepeatOnError, 3);
  EXPECT_GE(req->fRecvStamp, req->fSendStamp);
  EXPECT_EQ(req->www, nullptr);  // released after the announcement
}

// Each repeat goes out one second after the send before it, not later. The clock stands
// still while a send waits for its answer, so that the gaps measure the notifier and not
// the loopback.
TEST_F(WWWNotifierTest, EachRepeatGoesOutOneSecondAfterTheSendBefore) {
  mFailFirst = 3;
  FunctionParamSet fps("RepeatOnError=5");
  auto req = WWWNotifier::AddRequest(Url("/flaky"), "Auth", &fps);
  std::vector<float> sends{req->fSendStamp};
  const float frame = 0.02f;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!WWWNotifier::lstReq.empty() && std::chrono::steady_clock::now() < deadline) {
    const bool waiting = req->www && !req->www->IsDone();
    mEngine.Step(waiting ? 0.0f : frame);
    WWWNotifier::DoUpdate();
    if (req->fSendStamp != sends.back()) sends.push_back(req->fSendStamp);
    if (waiting) std::this_thread::sleep_for(200us);
  }
  ASSERT_TRUE(WWWNotifier::lstReq.empty());
  ASSERT_EQ(sends.size(), 4u);
  for (size_t i = 1; i < sends.size(); ++i) {
    EXPECT_GE(sends[i] - sends[i - 1], 1.0f) << "repeat " << i;
    EXPECT_LE(sends[i] - sends[i - 1], 1.0f + frame + 1e-3f) << "repeat " << i;
  }
  ASSERT_EQ(mRec.heard.size(), 1u);
  EXPECT_TRUE(mRec.heard[0].done);
}

// A server that stays down: 1 + RepeatOnError sends, then one failure announcement and
// the "WWWFail:" error line.
TEST_F(WWWNotifierTest, RepeatsRunOutThenTheFailureIsAnnounced) {
  struct Case {
    const char* bag;  // nullptr: no argument bag
    int sends;
  };
  for (const Case c : {Case{nullptr, 1}, Case{"Other=4", 1}, Case{"RepeatOnError=0", 1}, Case{"RepeatOnError=2", 3}}) {
    SCOPED_TRACE(c.bag ? c.bag : "no bag");
    mDownHits = 0;
    mRec.heard.clear();
    ConsoleCapture console;
    std::optional<FunctionParamSet> fps;
    if (c.bag) fps.emplace(c.bag);
    WWWNotifier::AddRequest(Url("/down"), "T", fps ? &*fps : nullptr);
    RunUntilIdle();
    EXPECT_EQ(mDownHits, c.sends);
    ASSERT_EQ(mRec.heard.size(), 1u);
    EXPECT_FALSE(mRec.heard[0].done);
    EXPECT_EQ(mRec.heard[0].error, "500 Internal Server Error");
    EXPECT_TRUE(mRec.heard[0].isDone);
    EXPECT_EQ(console.lines, (std::vector<ConsoleLine>{{engine::LogType::Error, "WWWFail:500 Internal Server Error"}}));
  }
}

TEST_F(WWWNotifierTest, SameUrlAndTagInFlightIsOneRequest) {
  auto a1 = WWWNotifier::AddRequest(Url("/ok"), "A");
  auto a2 = WWWNotifier::AddRequest(Url("/ok"), "A");
  auto b = WWWNotifier::AddRequest(Url("/ok"), "B");
  EXPECT_EQ(a1, a2);
  EXPECT_NE(a1, b);
  EXPECT_EQ(WWWNotifier::lstReq.size(), 2u);
  RunUntilIdle();
  EXPECT_EQ(mOkHits, 2);
  ASSERT_EQ(mRec.heard.size(), 2u);
  EXPECT_NE(mRec.heard[0].tag, mRec.heard[1].tag);  // A and B once each, in completion order
  EXPECT_EQ(mRec.heard[0].text, "hello");

  // Once announced, the same URL and tag start a new request.
  auto again = WWWNotifier::AddRequest(Url("/ok"), "A");
  EXPECT_NE(again, a1);
  RunUntilIdle();
  EXPECT_EQ(mOkHits, 3);
}

TEST_F(WWWNotifierTest, PostBodiesAreSentAndEveryPostIsItsOwnRequest) {
  const std::vector<uint8_t> body{'{', '"', 'e', 'v', '"', ':', '1', '}', 0, 0xff};
  auto p1 = WWWNotifier::AddRequestBuf(Url("/echo"), "Log", body);
  auto p2 = WWWNotifier::AddRequestBuf(Url("/echo"), "Log", body);
  EXPECT_NE(p1, p2);
  ASSERT_TRUE(p1->sendbuf);
  EXPECT_EQ(*p1->sendbuf, body);
  RunUntilIdle();
  ASSERT_EQ(mRec.heard.size(), 2u);
  for (const Heard& h : mRec.heard) {
    EXPECT_TRUE(h.done);
    EXPECT_EQ(h.text, std::string(body.begin(), body.end()));
  }
}

TEST_F(WWWNotifierTest, RefusedConnectionIsAnnouncedWithItsErrorText) {
  // A port bound by nobody listening.
  const int refused = FreedLoopbackPort();
  WWWNotifier::AddRequest("http://127.0.0.1:" + std::to_string(refused) + "/x", "Gate");
  RunUntilIdle();
  ASSERT_EQ(mRec.heard.size(), 1u);
  EXPECT_FALSE(mRec.heard[0].done);
  EXPECT_NE(mRec.heard[0].error.find("onnect"), std::string::npos) << mRec.heard[0].error;
  EXPECT_GE(mRec.heard[0].recvStamp, mRec.heard[0].sendStamp);
}

// A listener that throws keeps the listeners after it from hearing that announcement;
// the queue goes on.
TEST_F(WWWNotifierTest, ThrowingListenerDoesNotStopTheQueue) {
  WWWNotifier::RemoveAllListener();
  Recorder first, second;
  bool thrown = false;
  first.also = [&](Req&, bool) {
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("listener broke");
    }
  };
  WWWNotifier::AddListener(&first);
  WWWNotifier::AddListener(&second);
  WWWNotifier::AddListener(&first);  // a duplicate is ignored
  ConsoleCapture console;
  WWWNotifier::AddRequest(Url("/ok"), "1");
  RunUntilIdle();
  EXPECT_EQ(first.heard.size(), 1u);
  EXPECT_EQ(second.heard.size(), 0u);
  EXPECT_EQ(console.lines, (std::vector<ConsoleLine>{{engine::LogType::Error, "listener broke"}}));

  WWWNotifier::AddRequest(Url("/ok"), "2");
  RunUntilIdle();
  EXPECT_EQ(first.heard.size(), 2u);
  ASSERT_EQ(second.heard.size(), 1u);
  EXPECT_EQ(second.heard[0].tag, "2");
}

// A listener may ask again for the same URL and tag while the failure is announced: that
// is a new request, announced in its turn.
TEST_F(WWWNotifierTest, RequestingAgainDuringTheAnnouncementStartsANewRequest) {
  int asked = 0;
  mRec.also = [&](Req& r, bool done) {
    if (!done && asked++ == 0) WWWNotifier::AddRequest(r.sURL, r.sTag);
  };
  WWWNotifier::AddRequest(Url("/down"), "Notice");
  RunUntilIdle();
  EXPECT_EQ(mDownHits, 2);
  EXPECT_EQ(mRec.heard.size(), 2u);
}

TEST_F(WWWNotifierTest, ListenerRemovedDuringAnAnnouncementIsNotCalled) {
  WWWNotifier::RemoveAllListener();
  Recorder first, second;
  first.also = [&](Req&, bool) { WWWNotifier::RemoveListener(&second); };
  WWWNotifier::AddListener(&first);
  WWWNotifier::AddListener(&second);
  WWWNotifier::AddRequest(Url("/ok"), "x");
  RunUntilIdle();
  EXPECT_EQ(first.heard.size(), 1u);
  EXPECT_EQ(second.heard.size(), 0u);
}

}  // namespace
