// The battle link against a KCP peer on loopback (our own endpoint, driven by the test),
// and against the independent Go peer when it was built.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Msg/Echo.pb.h"
#include "Msg/GameMaster.pb.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "net/LinkSettings.h"
#include "support/LogSink.h"
#include "net/BSNetworkManager.h"
#include "support/KcpPeer.h"
#include "platform/net/KcpTestSupport.h"

namespace {

using bstest::Bytes;
using bstest::Cat;
using bstest::Frame;
using bstest::Le32;
using Event = BSNetworkManager::BSNetworkEvent;
using State = BSNetworkManager::eNetworkMgrState;

// That is 123952 bytes. One byte more would need a 128th fragment, and SendPack refuses such a
// frame.
constexpr size_t kMaxMessage = 127 * 976;  // 127 fragments of MTU 1000 less the header

const char* Name(Event e) {
  // The array is indexed by the enum's value, so its order must follow BSNetworkEvent. An event
  // added there needs its text here, or the lookup reads past the end.
  static const char* names[] = {"connectStart", "connected", "connectFail", "disconnected"};
  return names[int(e)];
}

// Keeps events as text in the order raised, repeats included, so that one comparison checks kind,
// order and count.
struct Recorder : BSNetworkManager::Listener {
  void OnNetworkEvent(Event e) override { events.push_back(Name(e)); }
  std::vector<std::string> events;
};

// A copy of what a handler was given. It holds its own strings, so it can be compared after the
// handler has returned and the link has moved on.
struct Received {
  std::string name;
  std::string body;
  bool operator==(const Received&) const = default;
};

Msg::GameMaster::Res Blob(size_t n, char fill = 'x') {
  Msg::GameMaster::Res r;
  r.set_data(std::string(n, fill));
  return r;
}

// A message whose frame under `name` is exactly `frameSize` bytes.
Msg::GameMaster::Res BlobForFrame(const std::string& name, size_t frameSize) {
  // The 8 is the frame's length word and name length word, 4 bytes each. This first guess ignores
  // the protobuf tag and length in front of the data, so the loop shrinks it. With the
  // 18-character name "Msg.GameMaster.Res" and 64 bytes it starts at 38 and, with one byte each
  // for tag and length, ends at 36. A frameSize below 8 plus the name would wrap around.
  size_t n = frameSize - 8 - name.size();
  while (Frame(name, Blob(n)).size() > frameSize) --n;
  // Where the length prefix grows by a byte, one size cannot be reached and the frame comes out
  // smaller. Callers that depend on the exact size assert it.
  return Blob(n);
}

bool Contains(const ConsoleCapture& c, const std::string& text) {
  return std::any_of(c.lines.begin(), c.lines.end(),
                     [&](const ConsoleLine& l) { return l.text.find(text) != std::string::npos; });
}

class BattleLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    net.AddEventListener(&rec);
    // Only frames under these names reach `got`. A test that registers "Msg.BS.Req" again expects
    // its handler to replace this one, not to run beside it.
    for (const char* name : {"Msg.Echo.Req", "Msg.Echo.Res", "Msg.GameMaster.Res", "Msg.BS.Req"})
      net.m_handler.RegisterHandler(name, [this](const Pack& p) {
        got.push_back({p.name, std::string(p.contentbuf.begin(), p.contentbuf.end())});
      });
  }

  // Updates the link with no frame time (the timers stay put) and pumps the peer.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds most = std::chrono::seconds(3)) {
    // Real time limits only the wait. The link's own timeouts count the time passed to Update,
    // which is zero here, so waiting never sets off a reconnect.
    const auto end = std::chrono::steady_clock::now() + most;
    while (std::chrono::steady_clock::now() < end) {
      net.Update(0.0f);
      peer.Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The condition is never true, so this runs for the whole span. Tests use it to give unwanted
  // frames or events time to show up before checking that there are none.
  void Pump(std::chrono::milliseconds span) {
    PumpUntil([] { return false; }, span);
  }

  // Connects and says hello, so that the peer knows the client's conversation.
  void Connect() {
    // The last argument chooses whether "connectStart" is raised. With false, a successful connect
    // raises "connected" alone.
    net.ConnectToServer("127.0.0.1", peer.Port(), false);
    ASSERT_TRUE(net.IsConnected());
    // The peer's list keeps growing when a test connects several times, so the wait compares with
    // the count before this hello and not with zero.
    const size_t before = peer.received.size();
    ASSERT_TRUE(net.SendPack("Msg.Echo.Req", Msg::Echo::Req()));
    ASSERT_TRUE(PumpUntil([&] { return peer.received.size() > before; }));
    // Drops what connecting raised, so tests can expect exact event lists from here on. `got` is
    // not cleared; tests that connect in a loop do that themselves.
    rec.events.clear();
  }

  static Msg::Echo::Req EchoReqMsg(int code) {
    Msg::Echo::Req r;
    r.set_code(code);
    return r;
  }
  static std::string EchoBody(int code) { return EchoReqMsg(code).SerializeAsString(); }
  static Bytes EchoReq(int code) { return Frame("Msg.Echo.Req", EchoBody(code)); }

  bstest::KcpPeer peer;
  BSNetworkManager net;
  Recorder rec;
  std::vector<Received> got;
};

// The peer echoes each message, so one run checks both directions: `peer.received` shows what the
// link sent, `got` what it read back.
TEST_F(BattleLinkTest, FramesGoBothWaysOneFramePerMessageInOrder) {
  ConsoleCapture console;
  net.ConnectToServer("127.0.0.1", peer.Port(), true);
  // Both events are raised inside ConnectToServer, before any Update. Nothing has been exchanged
  // with the peer yet, so "connected" does not prove that a peer answers.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"connectStart", "connected"}));
  EXPECT_EQ(net.State(), State::connected);
  EXPECT_TRUE(Contains(console, "@@CLIENT begin to connect to server:127.0.0.1:" + std::to_string(peer.Port())));

  peer.echo = true;
  Msg::Echo::Req small;
  small.set_code(7);
  const auto big = Blob(5000, 'b');  // several datagrams
  const auto tiny = Msg::GameMaster::Res();  // empty body
  ASSERT_TRUE(net.SendPack("Msg.Echo.Req", small));
  ASSERT_TRUE(net.SendPack("Msg.GameMaster.Res", big));
  ASSERT_TRUE(net.SendPack("Msg.GameMaster.Res", tiny));
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 3; }));
  // More time after the third frame, so that a repeated or extra one would be seen by the exact
  // counts below.
  Pump(std::chrono::milliseconds(30));

  ASSERT_EQ(peer.received.size(), 3u);
  EXPECT_EQ(peer.received[0], Frame("Msg.Echo.Req", small));
  EXPECT_EQ(peer.received[1], Frame("Msg.GameMaster.Res", big));
  EXPECT_EQ(peer.received[2], Frame("Msg.GameMaster.Res", tiny));
  EXPECT_EQ(got, (std::vector<Received>{{"Msg.Echo.Req", small.SerializeAsString()},
                                        {"Msg.GameMaster.Res", big.SerializeAsString()},
                                        {"Msg.GameMaster.Res", ""}}));
  EXPECT_EQ(rec.events.size(), 2u);
}

TEST_F(BattleLinkTest, FramesAreJoinedAndSplitAcrossMessages) {
  // The splits all cut b, the long middle frame. a and c show that its neighbours are neither lost
  // nor merged into it.
  const Bytes a = EchoReq(1), b = Frame("Msg.GameMaster.Res", Blob(3000)), c = EchoReq(3);
  // Only the end is clamped to the frame's size; `from` must lie within the frame.
  auto part = [](const Bytes& f, size_t from, size_t to) {
    return Bytes(f.begin() + std::ptrdiff_t(from), f.begin() + std::ptrdiff_t(std::min(to, f.size())));
  };
  struct Row {
    const char* what;
    std::vector<Bytes> messages;
  };
  const std::vector<Row> rows = {
      {"three frames in one message", {Cat({a, b, c})}},
      {"split inside the length word", {Cat({a, part(b, 0, 3)}), Cat({part(b, 3, b.size()), c})}},
      {"split after the length word", {Cat({a, part(b, 0, 4)}), part(b, 4, b.size()), c}},
      {"split inside the body", {Cat({a, part(b, 0, 1500)}), Cat({part(b, 1500, b.size()), c})}},
      {"one byte per message", [&] {
         // b alone carries 3000 data bytes, so this row sends over 3000 messages, and each length
         // word, name and body has to be joined byte by byte.
         std::vector<Bytes> ms;
         for (uint8_t x : Cat({a, b, c})) ms.push_back({x});
         return ms;
       }()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Connecting again in each row starts a new conversation, so a row cannot lean on bytes
    // buffered by the one before.
    Connect();
    got.clear();
    for (const Bytes& m : row.messages) peer.Send(m);
    ASSERT_TRUE(PumpUntil([&] { return got.size() >= 3; }));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name, "Msg.Echo.Req");
    EXPECT_EQ(got[1].name, "Msg.GameMaster.Res");
    EXPECT_EQ(got[1].body, Blob(3000).SerializeAsString());
    EXPECT_EQ(got[2].name, "Msg.Echo.Req");
    EXPECT_TRUE(rec.events.empty());
  }
}

// The link closes (or is replaced) while a frame is half received: the next connection's
// first frame is read whole, nothing of the old one is kept.
TEST_F(BattleLinkTest, AReconnectInTheMiddleOfAFrameReadsTheNextFrameWhole) {
  const Bytes cut = Frame("Msg.GameMaster.Res", Blob(3000));
  struct Row {
    const char* what;
    size_t sent;  // bytes of the cut frame that arrived before the link closed
    std::function<void(BSNetworkManager&)> reconnect;
  };
  const std::vector<Row> rows = {
      {"inside the length word, stopped and connected again", 2,
       [](BSNetworkManager& n) {
         // Exit(true) also turns off automatic reconnects, so an explicit connect must follow.
         // This overload reuses the address of the last connect.
         n.Exit(true);
         n.ConnectToServer(false);
       }},
      {"inside the body, closed and reconnected automatically", 1500,
       [](BSNetworkManager& n) {
         // Exit(false) leaves automatic reconnects on. One Update with the full delay uses up the
         // wait, so the link is connected again when it returns.
         n.Exit(false);
         n.Update(BSNetworkManager::kReconnectDelay);
       }},
      {"after the length word, replaced by a new connect", 4, [](BSNetworkManager& n) { n.ConnectToServer(false); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Connect();
    got.clear();
    peer.Send(Bytes(cut.begin(), cut.begin() + std::ptrdiff_t(row.sent)));
    // The part must be read by the link before it is closed, otherwise nothing would be left over
    // to test. No frame may come out of it yet.
    Pump(std::chrono::milliseconds(50));
    ASSERT_TRUE(got.empty());
    // The peer sends on the conversation it heard from last. Without the hello and the wait for a
    // new id below, the next frame would go to the old conversation.
    const uint32_t old = peer.convs.back();
    row.reconnect(net);
    ASSERT_TRUE(net.IsConnected());
    ASSERT_TRUE(net.SendPack("Msg.Echo.Req", Msg::Echo::Req()));  // the peer learns the new conversation
    ASSERT_TRUE(PumpUntil([&] { return peer.convs.back() != old; }));
    rec.events.clear();
    // Capture starts only now, so lines logged by closing and reconnecting do not count against
    // the empty console expected below.
    ConsoleCapture console;
    peer.Send(EchoReq(4));
    // Had the 1500 body bytes of the second row been kept, this short frame would be swallowed as
    // more of that body and the wait would time out.
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    Pump(std::chrono::milliseconds(30));
    EXPECT_EQ(got, (std::vector<Received>{{"Msg.Echo.Req", EchoBody(4)}}));
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(console.lines.empty());
  }
}

// The frame-length bound (a setting) holds at the bound itself.
TEST_F(BattleLinkTest, AFrameOfTheBoundsLengthIsDispatchedOneByteMoreClosesTheLink) {
  ClientSettings::LoadConfFromText(R"(<ClientSettings><Network MaxPackLen="64"/></ClientSettings>)");
  Connect();  // the bound is read at each connect
  // The restore must come before the sends. The bound on a whole message is read when the message
  // arrives, so with 64 still set the last message, 65 bytes plus another frame, would be dropped
  // whole instead of closing the link. The reader keeps the 64 it took at connect.
  ClientSettings::RestoreDefaults();
  const Bytes atBound = Frame("Msg.GameMaster.Res", BlobForFrame("Msg.GameMaster.Res", 64));
  const Bytes above = Frame("Msg.GameMaster.Res", BlobForFrame("Msg.GameMaster.Res", 65));
  ASSERT_EQ(atBound.size(), 64u);
  ASSERT_EQ(above.size(), 65u);
  peer.Send(atBound);
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got[0].name, "Msg.GameMaster.Res");
  EXPECT_TRUE(rec.events.empty());
  // The good frame behind the long one must not be dispatched: once a length is refused, the rest
  // of the message is not read.
  peer.Send(Cat({above, EchoReq(1)}));
  ASSERT_TRUE(PumpUntil([&] { return !rec.events.empty(); }));
  EXPECT_EQ(rec.events, std::vector<std::string>{"disconnected"});
  EXPECT_EQ(got.size(), 1u);
}

// The same bound holds for a whole KCP message: one longer than any acceptable frame is
// dropped before it is read, whatever frames it holds, and the link stays up.
TEST_F(BattleLinkTest, AMessageLongerThanTheFrameBoundIsDroppedAndTheLinkStaysUp) {
  Connect();
  // Set after Connect, so the frame reader still has the default bound and only the check on whole
  // messages, which reads the setting as they arrive, can drop the first one.
  ClientSettings::LoadConfFromText(R"(<ClientSettings><Network MaxPackLen="64"/></ClientSettings>)");
  const Bytes small = Frame("Msg.GameMaster.Res", BlobForFrame("Msg.GameMaster.Res", 40));
  peer.Send(Cat({small, small}));  // 80 bytes, two frames that fit alone
  peer.Send(EchoReq(2));
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  ClientSettings::RestoreDefaults();
  EXPECT_EQ(got, (std::vector<Received>{{"Msg.Echo.Req", EchoBody(2)}}));
  EXPECT_TRUE(rec.events.empty());
}

// What a hostile battle server sends goes into the reported error texts only as fixed text:
// any number of distinct bad frames add one report per kind.
TEST_F(BattleLinkTest, BadFramesOfEveryLengthAreReportedOncePerKind) {
  std::vector<std::string> reported;
  // The map is static and would carry errors over from earlier tests, so it is emptied here and
  // again at the end.
  LogMgr::mapErrors.clear();
  LogMgr::SetServerReportHook([] { return true; }, [&](const std::string& t) { reported.push_back(t); });
  // The length word counts itself, so 0, 1 and 3 are too short even for its own 4 bytes. The
  // others are negative or above the bound. Each one closes the link, hence the new Connect per
  // value.
  for (int32_t len : {0, 1, 3, -20, -7777, int32_t(LinkSettings::MaxPackLen()) + 1, int32_t(LinkSettings::MaxPackLen()) + 99}) {
    SCOPED_TRACE(len);
    Connect();
    peer.Send(Le32(len));
    ASSERT_TRUE(PumpUntil([&] { return !rec.events.empty(); }));
  }
  for (int32_t n = 0; n < 10; ++n) {  // name lengths running past the frame, each frame of its own size
    Connect();
    // For n = 3 the frame says 11 bytes and has them, but its name length says 103, which runs 100
    // bytes past the end.
    peer.Send(Cat({Le32(8 + n), Le32(100 + n), Bytes(size_t(n), 'a'), EchoReq(1)}));
    // A name overrun does not close the link, so there is no event to wait for and the time is
    // fixed.
    Pump(std::chrono::milliseconds(20));
  }
  // The hook refers to the local `reported`, so it must be gone before this test returns.
  LogMgr::SetServerReportHook({}, {});
  const std::set<std::string> distinct(reported.begin(), reported.end());
  EXPECT_EQ(reported.size(), distinct.size());
  // Seven bad lengths and ten bad names leave two texts, because neither text contains the number
  // received.
  EXPECT_EQ(distinct, (std::set<std::string>{PackReader::kBadLengthError, "Pack parser: name length overruns the frame"}));
  LogMgr::mapErrors.clear();
}

// A handler that closes the link while it runs still reads its frame safely.
TEST_F(BattleLinkTest, AHandlerThatStopsTheLinkWhileItRunsKeepsItsFrame) {
  Connect();
  net.m_handler.RegisterHandler("Msg.BS.Req", [this](const Pack& p) {
    // Exit comes before the frame is copied on purpose: name and body must outlive the closing of
    // the link. The second frame of the same message must then not be dispatched.
    net.Exit(true);
    got.push_back({p.name, std::string(p.contentbuf.begin(), p.contentbuf.end())});
  });
  peer.Send(Cat({Frame("Msg.BS.Req", std::string(300, 'q')), EchoReq(1)}));
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  Pump(std::chrono::milliseconds(30));
  EXPECT_EQ(got, (std::vector<Received>{{"Msg.BS.Req", std::string(300, 'q')}}));
  EXPECT_EQ(rec.events, std::vector<std::string>{"disconnected"});
}

TEST_F(BattleLinkTest, AFrameThatFailsToParseDropsTheRestOfItsMessage) {
  Connect();
  ConsoleCapture console;
  // The length word, 12, matches the bytes present, and only the name length of 200 is wrong. The
  // end of the frame is therefore known, and the link can stay up, unlike after a bad length word.
  const Bytes overrun = Cat({Le32(8 + 4), Le32(200), Bytes{'a', 'b', 'c', 'd'}});
  // Frame 2 shares the message with the bad frame and is lost with it; frame 3 comes in a message
  // of its own and is read.
  peer.Send(Cat({EchoReq(1), overrun, EchoReq(2)}));
  peer.Send(EchoReq(3));
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 2; }));
  Pump(std::chrono::milliseconds(30));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].body, EchoBody(1));
  EXPECT_EQ(got[1].body, EchoBody(3));
  EXPECT_TRUE(Contains(console, "@@pack parse error:"));
  EXPECT_TRUE(net.IsConnected());
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(BattleLinkTest, AnUnreadableLengthClosesTheLinkWhichReconnects) {
  Connect();
  const uint32_t first = peer.convs.back();
  ConsoleCapture console;
  // Frame 1 is dispatched before the zero length is met. After it the start of the next frame
  // cannot be known, so the link closes and frame 2 is lost.
  peer.Send(Cat({EchoReq(1), Le32(0), EchoReq(2)}));
  ASSERT_TRUE(PumpUntil([&] { return !rec.events.empty(); }));
  EXPECT_EQ(rec.events, std::vector<std::string>{"disconnected"});
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(Contains(console, "@@Network error: len=0"));
  EXPECT_TRUE(Contains(console, "BS Update call exit"));
  EXPECT_EQ(net.State(), State::none);

  // The pumping above passed no frame time, so this one second is the whole reconnect delay. The
  // new attempt raises "connected" without "connectStart".
  net.Update(1.0f);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"disconnected", "connected"}));
  ASSERT_TRUE(net.SendPack("Msg.Echo.Req", Msg::Echo::Req()));
  ASSERT_TRUE(PumpUntil([&] { return peer.convs.size() == 2; }));
  EXPECT_NE(peer.convs.back(), first);
}

TEST_F(BattleLinkTest, BadDatagramsAreIgnored) {
  Connect();
  ASSERT_TRUE(peer.client);
  const uint32_t conv = peer.convs.back();
  const uint32_t next = 0;  // the peer has sent nothing yet
  const Bytes data = EchoReq(99);
  const uint32_t len = uint32_t(data.size());
  const uint8_t push = net::Kcp::kCmdPush;
  // A segment the link would accept as the peer's first. Most rows below spoil one part of it, so
  // a row that got through would show up as code 99 in `got`.
  const Bytes good = bstest::Segment(conv, push, 0, 128, next, 0, len, data);
  struct Row {
    const char* what;
    Bytes datagram;
  };
  const std::vector<Row> rows = {
      {"another conversation", bstest::Segment(conv + 1, push, 0, 128, next, 0, len, data)},
      {"truncated header", Bytes(good.begin(), good.begin() + 10)},
      {"truncated body", Bytes(good.begin(), good.end() - 1)},
      {"length past the end", bstest::Segment(conv, push, 0, 128, next, 0, len + 50, data)},
      {"fragment count out of range", bstest::Segment(conv, push, 200, 128, next, 0, len, data)},
      {"beyond the receive window", bstest::Segment(conv, push, 0, 128, next + 5000, 0, len, data)},
      {"unknown command", bstest::Segment(conv, 99, 0, 128, next, 0, len, data)},
      {"ack of nothing sent", bstest::Segment(conv, net::Kcp::kCmdAck, 0, 128, 500, 0, 0, {})},
      {"garbage", Bytes(40, 0xEE)},
      {"empty", Bytes{}},
  };
  // SendRaw bypasses the peer's own KCP state, so its next real message still has sequence 0.
  for (const Row& row : rows) peer.SendRaw(row.datagram);
  // A datagram of the right conversation from another sender never reaches the link.
  net::UdpClient stranger;
  ASSERT_FALSE(stranger.Bind("127.0.0.1", 0));
  // This is the unspoiled segment, so the sender's address is the only thing wrong with it.
  stranger.SendTo(good, *peer.client);
  Pump(std::chrono::milliseconds(50));
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(net.IsConnected());

  // The link's KCP state is as before: the peer's first real message is sequence 0.
  peer.Send(EchoReq(5));
  // Had a datagram above been taken as sequence 0, this message would count as a repeat and never
  // arrive.
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, (std::vector<Received>{{"Msg.Echo.Req", EchoBody(5)}}));
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(BattleLinkTest, ExitWithStopRaisesDisconnectedEachTimeAndStopsReconnects) {
  Connect();
  net.Exit(true);
  EXPECT_EQ(rec.events, std::vector<std::string>{"disconnected"});
  EXPECT_FALSE(net.IsConnected());
  EXPECT_EQ(net.State(), State::none);
  // Four seconds, well past the one-second delay, without a new attempt.
  for (int i = 0; i < 4; ++i) net.Update(1.0f);
  EXPECT_EQ(rec.events, std::vector<std::string>{"disconnected"});
  // The link is already closed here, yet a stop raises the event again, so listeners must cope
  // with repeats.
  net.Exit(true);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"disconnected", "disconnected"}));

  net.ConnectToServer(false);
  EXPECT_EQ(rec.events.back(), "connected");
  EXPECT_TRUE(net.IsConnected());
}

TEST_F(BattleLinkTest, AClosedSocketClosesTheLinkAndItReconnectsOneSecondLater) {
  Connect();
  // Set after Connect, so the hello is not echoed and the first entry in `got` belongs to the new
  // connection.
  peer.echo = true;
  const uint32_t first = peer.convs.back();
  ConsoleCapture console;
  net.Client()->Close();  // as a failed datagram send does
  net.Update(0.0f);
  EXPECT_EQ(rec.events, std::vector<std::string>{"disconnected"});
  EXPECT_TRUE(Contains(console, "BS Update call exit connected"));
  EXPECT_EQ(net.State(), State::none);

  // Half the delay must do nothing; the second half brings the sum to exactly 1 and reconnects.
  net.Update(0.5f);
  EXPECT_EQ(rec.events.size(), 1u);
  net.Update(0.5f);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"disconnected", "connected"}));
  EXPECT_EQ(net.State(), State::connected);

  ASSERT_TRUE(net.SendPack("Msg.Echo.Req", Msg::Echo::Req()));
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  ASSERT_EQ(peer.convs.size(), 2u);
  EXPECT_NE(peer.convs[1], first);
  EXPECT_EQ(got[0].name, "Msg.Echo.Req");
}

TEST_F(BattleLinkTest, AHandlerThatReconnectsEndsTheReadOfTheOldSocket) {
  Connect();
  const uint32_t first = peer.convs.back();
  net.m_handler.RegisterHandler("Msg.BS.Req", [this](const Pack& p) {
    got.push_back({p.name, ""});
    net.ConnectToServer(false);
  });
  // Two kinds of leftovers from the old connection: the rest of the current message, and a further
  // message in the same conversation. Neither may reach a handler once the link has been replaced.
  peer.Send(Cat({Frame("Msg.BS.Req", ""), EchoReq(1)}));
  peer.Send(EchoReq(2));
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  Pump(std::chrono::milliseconds(50));
  EXPECT_EQ(got, (std::vector<Received>{{"Msg.BS.Req", ""}}));
  // Replacing a live link raises no "disconnected", only the new "connected".
  EXPECT_EQ(rec.events, std::vector<std::string>{"connected"});
  EXPECT_TRUE(net.IsConnected());

  peer.echo = true;
  ASSERT_TRUE(net.SendPack("Msg.Echo.Req", EchoReqMsg(3)));
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[1].body, EchoBody(3));
  EXPECT_NE(peer.convs.back(), first);
}

TEST_F(BattleLinkTest, AListenerThatStopsTheLinkWhenConnectedIsNotReconnected) {
  struct Stopper : BSNetworkManager::Listener {
    explicit Stopper(BSNetworkManager& n) : net(n) {}
    void OnNetworkEvent(Event e) override {
      if (e == Event::connected) net.Exit(true);
    }
    BSNetworkManager& net;
  } stopper(net);
  // Added after `rec`, which therefore sees "connected" before the stopper's Exit raises
  // "disconnected" from within that same notification.
  net.AddEventListener(&stopper);
  net.ConnectToServer("127.0.0.1", peer.Port(), false);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"connected", "disconnected"}));
  for (int i = 0; i < 3; ++i) net.Update(1.0f);
  EXPECT_EQ(rec.events.size(), 2u);
  // ConnectToServer must not put the state back to connected after its listener has stopped the
  // link.
  EXPECT_EQ(net.State(), State::none);
}

TEST_F(BattleLinkTest, ASocketThatCannotOpenLeavesConnectingAfterThreeSecondsAndRetries) {
  struct Row {
    const char* what;
    std::string host;
    int32_t port;
  };
  // The host must be a numeric address, as even "localhost" is not resolved, and 70000 is above
  // the highest port, 65535.
  const std::vector<Row> rows = {
      {"a host name", "localhost", 6000},
      {"not an address", "battle server", 6000},
      {"port out of range", "127.0.0.1", 70000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row has its own link, so timers and state start fresh.
    BSNetworkManager link;
    Recorder r;
    link.AddEventListener(&r);
    ConsoleCapture console;
    link.ConnectToServer(row.host, row.port, true);
    EXPECT_EQ(r.events, std::vector<std::string>{"connectStart"});
    EXPECT_EQ(link.State(), State::connecting);
    EXPECT_FALSE(link.IsConnected());
    for (int i = 0; i < 6; ++i) link.Update(0.5f);  // 3 s: not more than 3
    EXPECT_EQ(link.State(), State::connecting);
    // The limit is strict: a sum of exactly 3.0 is still connecting, and 3.5 is over it.
    link.Update(0.5f);
    EXPECT_EQ(r.events, (std::vector<std::string>{"connectStart", "disconnected"}));
    EXPECT_EQ(link.State(), State::none);
    EXPECT_TRUE(Contains(console, "BS Update call exit connecting"));
    link.Update(0.5f);
    EXPECT_EQ(link.State(), State::none);
    link.Update(0.5f);  // 1 s in none: a new attempt, without connectStart
    EXPECT_EQ(link.State(), State::connecting);
    EXPECT_EQ(r.events.size(), 2u);
  }
}

TEST_F(BattleLinkTest, TheLargestFrameGoesAsOneMessageAndTheNextSizeIsRefused) {
  Connect();
  peer.echo = true;
  const std::string name = "Msg.GameMaster.Res";
  const auto fits = BlobForFrame(name, kMaxMessage);
  ASSERT_EQ(Frame(name, fits).size(), kMaxMessage);
  ASSERT_TRUE(net.SendPack(name, fits));
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }, std::chrono::seconds(5)));
  Pump(std::chrono::milliseconds(30));
  ASSERT_EQ(peer.received.size(), 2u);  // the hello and the frame
  EXPECT_EQ(peer.received[1].size(), kMaxMessage);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].body, fits.SerializeAsString());

  ConsoleCapture console;
  const auto tooLarge = BlobForFrame(name, kMaxMessage + 1);
  ASSERT_EQ(Frame(name, tooLarge).size(), kMaxMessage + 1);
  // The refusal is only a return value and a log line. The updates and the echo that follow show
  // that the link stays up and nothing of the refused frame was queued.
  EXPECT_FALSE(net.SendPack(name, tooLarge));
  EXPECT_TRUE(Contains(console, "larger than one KCP message"));
  for (int i = 0; i < 3; ++i) net.Update(1.0f);
  EXPECT_TRUE(rec.events.empty());
  EXPECT_TRUE(net.IsConnected());

  got.clear();
  ASSERT_TRUE(net.SendPack("Msg.Echo.Req", Msg::Echo::Req()));
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  // The hello, the largest frame and this last request.
  EXPECT_EQ(peer.received.size(), 3u);
}

TEST(BattleLinkInteropTest, FramesRoundTripThroughTheGoPeer) {
  // Where tests/platform/net builds it; this folder is configured before that one.
  const std::string path = std::string(CLIENT_BINARY_DIR) + "/tests/platform/net/go/kcppeer";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "Go KCP peer not built";
  kcptest::ChildProcess child({path, "-mode", "raw-echo"});
  const auto port = kcptest::StartPeer(child);
  ASSERT_TRUE(port);

  BSNetworkManager link;
  std::vector<std::string> names;
  std::vector<size_t> sizes;
  link.m_handler.RegisterHandler("Msg.GameMaster.Res", [&](const Pack& p) {
    names.push_back(p.name);
    sizes.push_back(p.contentbuf.size());
  });
  link.ConnectToServer("127.0.0.1", *port, false);
  ASSERT_TRUE(link.IsConnected());
  // 976 just fills one fragment, 977 needs two and 20000 needs 21. The small frame comes last to
  // show that order holds behind the largest one.
  const std::vector<size_t> frameSizes = {30, 976, 977, 20000, kMaxMessage, 64};
  for (size_t s : frameSizes) ASSERT_TRUE(link.SendPack("Msg.GameMaster.Res", BlobForFrame("Msg.GameMaster.Res", s)));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (names.size() < frameSizes.size() && std::chrono::steady_clock::now() < end) {
    link.Update(0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(sizes.size(), frameSizes.size());
  // Body, two length words and name must add up to the frame sent at the same position: for 30
  // that is 4 + 8 + 18. This checks order as well as size.
  for (size_t i = 0; i < frameSizes.size(); ++i)
    EXPECT_EQ(sizes[i] + 8 + std::string("Msg.GameMaster.Res").size(), frameSizes[i]) << i;
}

}  // namespace
