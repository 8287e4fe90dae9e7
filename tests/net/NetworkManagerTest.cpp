// The game link against the test game server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Msg/Echo.pb.h"
#include "Msg/GetToken.pb.h"
#include "Msg/LogEvent.pb.h"
#include "Msg/Login.pb.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "support/LogSink.h"
#include "net/LinkSettings.h"
#include "net/LogEventSender.h"
#include "net/NetMsgHandler.h"
#include "net/NetworkManager.h"
#include "support/TestGameServer.h"

namespace {

using Event = NetworkManager::NetworkEvent;
using testnet::Bytes;
using testnet::TestGameServer;

// Several recorders append to one shared vector held by reference, so the order of entries across
// tags shows the order in which the listeners were told, not only what each one heard. The vector
// has to outlive the recorder.
struct Recorder : NetworkManager::Listener {
  Recorder(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
  void OnNetworkEvent(Event e) override {
    // Indexed by the integer value of the event, so the strings must stay in the order of the
    // enumerators; an event value above 3 would read past the array.
    static const char* names[] = {"connectStart", "connected", "connectFail", "disconnected"};
    log.push_back(tag + ":" + names[int(e)]);
  }
  std::vector<std::string>& log;
  std::string tag;
};

Msg::Echo::Res EchoRes(int code) {
  Msg::Echo::Res r;
  r.set_code(code);
  return r;
}

// Each test gets its own server, link and three listeners. The link makes progress only when the
// test polls it, so a test decides when a connect completes, when bytes are read and how much link
// time passes.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of these three calls is the order that the expected event lists rely on: Client,
    // then LoginMgr, then ReconnectMgr.
    net.AddEventListener(&a);
    net.AddEventListener(&b);
    net.AddEventListener(&c);
    // The link's own token handler, watched; echo answers recorded instead of applied.
    net.m_handler.RegisterHandler("Msg.GetToken.Res", [this](const Pack& p) {
      const auto res = p.ParseContent<Msg::GetToken::Res>();
      tokens.push_back(res.token());
      // Registering under this name replaced the link's own handler, so the token has to be passed
      // on here; without this call it would be recorded but the link would not get its cipher.
      NetMsgHandler::_GetToken(net, res);
    });
    net.m_handler.RegisterHandler("Msg.Echo.Res", [this](const Pack& p) {
      codes.push_back(p.ParseContent<Msg::Echo::Res>().code());
    });
  }

  // Polls the link (each poll a frame of `dt` seconds) until `done`, for at most 3 s of real time.
  bool PumpUntil(const std::function<bool()>& done, float dt = 0.01f) {
    // The deadline counts real time while `dt` is link time, and the two are unrelated. A poll
    // takes at least 0.2 ms because of the sleep, so with the default 0.01 s frame the link's
    // timers can run up to 50 times faster than the clock. `done` is checked after an update, so
    // it sees everything that poll dispatched.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
      net.Update(dt);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  // Brings up a fresh connection and leaves the event log empty, so a test sees only what happens
  // afterwards. `tokens` and `codes` are kept from earlier connections. A link that is still up is
  // replaced without a notice.
  void Connect() {
    events.clear();
    net.ConnectToServer("127.0.0.1", server.Port(), false);
    ASSERT_TRUE(PumpUntil([&] { return net.IsConnected(); }));
    // The system completes the TCP handshake from the listen queue, so the link can be connected
    // before the server accepts; that is why accepting comes second and both can run on one
    // thread.
    ASSERT_TRUE(server.Accept());
    events.clear();
  }

  // Sends a login request and returns how the server saw it.
  testnet::ClientFrame Request(const std::string& user) {
    Msg::Login::Req req;
    req.set_user(user);
    net.SendPack("Msg.Login.Req", req);
    auto f = server.NextFrame();
    EXPECT_TRUE(f.has_value());
    // A fatal assertion can't be used in a function that returns a value, so a missing frame is
    // recorded as a failure above and an empty frame returned instead of reading through the empty
    // optional.
    if (!f) return {};
    EXPECT_EQ(f->name, "Msg.Login.Req");
    Msg::Login::Req back;
    // Comparing the body as well as the name shows that the server's keystream is still in step
    // with the link's, so each call checks more than the `enciphered` flag its caller looks at.
    EXPECT_TRUE(back.ParseFromString(f->body));
    EXPECT_EQ(back.user(), user);
    return *f;
  }

  // Waits for the count to grow and not for a certain value, so sending the same token twice works
  // too. The token is recorded before it is applied, but both happen inside one poll, so the link
  // has acted on it by the time this returns.
  void KeyWith(int32_t token) {
    server.SendToken(token);
    const size_t before = tokens.size();
    ASSERT_TRUE(PumpUntil([&] { return tokens.size() > before; }));
  }

  // Both ends derive the cipher from the token and this number, so the server must be built with
  // the one the link reads from its settings. A test that changes the setting needs a server of
  // its own.
  TestGameServer server{LinkSettings::GeniusNumber()};
  NetworkManager net;
  std::vector<std::string> events;
  Recorder a{events, "Client"}, b{events, "LoginMgr"}, c{events, "ReconnectMgr"};
  std::vector<int32_t> tokens;
  std::vector<int32_t> codes;
};

// The last argument asks for the connectStart event. All three listeners hear connectStart before
// any of them hears connected, and the state is already `connecting` when the call returns.
TEST_F(LinkTest, FirstRequestInClearThenEveryFrameEnciphered) {
  net.ConnectToServer("127.0.0.1", server.Port(), true);
  EXPECT_EQ(net.State(), NetworkManager::eNetworkMgrState::connecting);
  ASSERT_TRUE(PumpUntil([&] { return net.IsConnected(); }));
  ASSERT_TRUE(server.Accept());
  EXPECT_EQ(events, (std::vector<std::string>{"Client:connectStart", "LoginMgr:connectStart", "ReconnectMgr:connectStart",
                                              "Client:connected", "LoginMgr:connected", "ReconnectMgr:connected"}));
  EXPECT_FALSE(Request("first").enciphered);
  // A second clear request shows that the arrival of the token switches the cipher on, and not the
  // sending of the first request.
  EXPECT_FALSE(Request("still clear").enciphered);

  KeyWith(0x1234567);
  EXPECT_TRUE(net.HasCipher());
  // Bodies of different lengths follow one another on one keystream, so a miscounted byte in one
  // frame would garble the next.
  for (const std::string& user : {std::string("a"), std::string("bb"), std::string(5000, 'x')}) {
    const auto f = Request(user);
    EXPECT_TRUE(f.enciphered);
    ASSERT_GE(f.raw.size(), 8u);
    // Byte 7 is the top byte of the little-endian name length word at offset 4, and 0x40 in it is
    // the cipher flag. For the 13 letters of the name the word reads 0D 00 00 40.
    EXPECT_EQ(f.raw[7] & 0x40, 0x40);
  }

  // A second token, with another value, changes nothing on either side.
  server.Send("Msg.GetToken.Res", [] {
    Msg::GetToken::Res r;
    r.set_token(99);
    return r;
  }(), true);
  ASSERT_TRUE(PumpUntil([&] { return tokens.size() == 2; }));
  EXPECT_EQ(tokens, (std::vector<int32_t>{0x1234567, 99}));
  // The server still deciphers with the first token's keystream, so a link that had keyed itself
  // again with 99 would fail the name and body checks in `Request`.
  EXPECT_TRUE(Request("after second token").enciphered);
}

TEST_F(LinkTest, TokensOfZeroOrBelowLeaveTheLinkInClear) {
  Connect();
  // Zero, the value just below it and the lowest possible one. They can share one connection
  // because none of them sets a cipher.
  for (int32_t token : {0, -1, INT32_MIN}) {
    KeyWith(token);
    EXPECT_FALSE(net.HasCipher());
    EXPECT_FALSE(Request("u").enciphered);
  }
}

TEST_F(LinkTest, MixedPlainAndEncipheredServerFrames) {
  Connect();
  KeyWith(4242);
  Bytes stream;
  for (int i = 1; i <= 8; ++i) {
    // Frames 3 and 6 are plain and the other six enciphered. A plain frame must use up no
    // keystream on the receiving side, or frames 4 and 7 would decipher to garbage. Enciphering
    // happens when the frame is built, so frames have to be built in the order they are sent.
    const Bytes f = server.Frame("Msg.Echo.Res", EchoRes(i), i % 3 != 0);
    stream.insert(stream.end(), f.begin(), f.end());
  }
  server.SendBytes(stream);
  ASSERT_TRUE(PumpUntil([&] { return codes.size() == 8; }));
  EXPECT_EQ(codes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(LinkTest, FramesInPiecesAreDispatchedOnceInOrder) {
  Connect();
  KeyWith(777);
  // One byte per write, the link polled after each byte.
  const auto deliver = [&](const Bytes& piece) {
    net.Update(0.01f);  // the silence timer runs, so a read shows as its reset
    server.SendBytes(piece);
    // Polling with a frame time of zero can't move the silence timer, which the update above has
    // set above zero. It reads zero again only once a poll has received the piece.
    return PumpUntil([&] { return net.GetEllapseSinceLastRecv() == 0; }, 0.0f);
  };
  const Bytes one = server.Frame("Msg.Echo.Res", EchoRes(11), true);
  for (size_t i = 0; i < one.size(); ++i) {
    ASSERT_TRUE(deliver(Bytes{one[i]})) << i;
    // The frame has 22 bytes: two length words, 12 letters of name and 2 bytes of body. Nothing
    // may be dispatched for the first 21, and the last one completes it.
    EXPECT_EQ(codes.size(), i + 1 == one.size() ? 1u : 0u) << i;
  }
  EXPECT_EQ(codes, std::vector<int32_t>{11});

  // Split inside the length word.
  const Bytes two = server.Frame("Msg.Echo.Res", EchoRes(12), false);
  // The pieces are 2, 4 and 16 bytes long: half of the total length, then its other half with the
  // first half of the name length, then the rest.
  ASSERT_TRUE(deliver(Bytes(two.begin(), two.begin() + 2)));
  ASSERT_TRUE(deliver(Bytes(two.begin() + 2, two.begin() + 6)));
  EXPECT_EQ(codes.size(), 1u);
  ASSERT_TRUE(deliver(Bytes(two.begin() + 6, two.end())));
  EXPECT_EQ(codes, (std::vector<int32_t>{11, 12}));

  // Three frames in one write: all dispatched by the same poll.
  Bytes three;
  for (int code : {13, 14, 15}) {
    const Bytes f = server.Frame("Msg.Echo.Res", EchoRes(code), code != 14);
    three.insert(three.end(), f.begin(), f.end());
  }
  server.SendBytes(three);
  // Gives the whole write time to arrive, since a single poll has to dispatch all three frames.
  // Using `PumpUntil` here would also pass for a link that handles one frame per poll.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  net.Update(0.01f);
  EXPECT_EQ(codes, (std::vector<int32_t>{11, 12, 13, 14, 15}));
}

TEST_F(LinkTest, ServerCloseReachesListenersInOrderAndTheNextConnectionStartsFresh) {
  Connect();
  KeyWith(31337);
  EXPECT_TRUE(Request("enciphered").enciphered);
  server.CloseClient();
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"Client:disconnected", "LoginMgr:disconnected", "ReconnectMgr:disconnected"}));
  EXPECT_FALSE(net.IsConnected());
  EXPECT_EQ(net.State(), NetworkManager::eNetworkMgrState::none);
  // The cipher belongs to the connection and goes with it; a link that kept it would encipher the
  // first request on the next connection, before the new token arrives.
  EXPECT_FALSE(net.HasCipher());

  Connect();
  EXPECT_FALSE(Request("clear again").enciphered);
  // The same token again: both sides start their keystreams from the beginning.
  KeyWith(31337);
  EXPECT_TRUE(Request("fresh keystream").enciphered);
  // The request above checks the sending direction; this enciphered answer checks that the
  // receiving keystream was restarted as well.
  server.Send("Msg.Echo.Res", EchoRes(5), true);
  ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }));
  EXPECT_EQ(codes, std::vector<int32_t>{5});
}

TEST_F(LinkTest, SendOnALinkTheServerDroppedClosesItQuietly) {
  Connect();
  server.CloseClient();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string big(256 * 1024, 'x');
  Msg::Login::Req req;
  req.set_user(big);
  // There is no update in this loop, so it is the send itself that has to notice the failure and
  // close the link. The loop gives up after 50 sends, about 100 ms of sleeping.
  for (int i = 0; i < 50 && net.IsConnected(); ++i) {
    net.SendPack("Msg.Login.Req", req);  // the peer's reset turns a later write into a failure
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(net.IsConnected());
  net.Update(0.01f);
  EXPECT_EQ(net.State(), NetworkManager::eNetworkMgrState::none);
}

TEST_F(LinkTest, ReconnectWithNotifyWhileConnected) {
  Connect();
  // This overload takes no address and goes back to the one used last. With the notice asked for,
  // the old connection's disconnected reaches all the listeners before the first connectStart, and
  // both are delivered before the call returns.
  net.ConnectToServer(true);
  EXPECT_EQ(events, (std::vector<std::string>{"Client:disconnected", "LoginMgr:disconnected", "ReconnectMgr:disconnected",
                                              "Client:connectStart", "LoginMgr:connectStart", "ReconnectMgr:connectStart"}));
  ASSERT_TRUE(PumpUntil([&] { return net.IsConnected(); }));
  ASSERT_TRUE(server.Accept());
  events.clear();
  net.ConnectToServer(false);  // replaces the connection silently
  ASSERT_TRUE(PumpUntil([&] { return net.IsConnected(); }));
  ASSERT_TRUE(server.Accept());
  // The list was cleared before the silent replacement, so neither a disconnected nor a
  // connectStart may show up, only the outcome of the new attempt.
  EXPECT_EQ(events, (std::vector<std::string>{"Client:connected", "LoginMgr:connected", "ReconnectMgr:connected"}));
}

// The leaver removes itself and a listener further down the list while the list is being walked.
// The one after it must not be told any more, not even about the current event, and the one before
// it must go on hearing everything.
TEST_F(LinkTest, ListenersCanLeaveWhileTheyAreTold) {
  struct Leaver : NetworkManager::Listener {
    NetworkManager* net = nullptr;
    NetworkManager::Listener* other = nullptr;
    void OnNetworkEvent(Event) override {
      net->RemoveEventListener(this);
      net->RemoveEventListener(other);
    }
  } leaver;
  // A manager of its own, because the fixture's already has `a`, `b` and `c` registered in its own
  // order.
  NetworkManager other;
  other.AddEventListener(&a);
  other.AddEventListener(&leaver);
  other.AddEventListener(&leaver);  // a duplicate is ignored
  other.AddEventListener(&c);
  leaver.net = &other;
  leaver.other = &c;
  other.NotifyAllListener(Event::connectStart);
  other.NotifyAllListener(Event::connected);
  EXPECT_EQ(events, (std::vector<std::string>{"Client:connectStart", "Client:connected"}));
}

TEST_F(LinkTest, SendBeforeConnectedSendsNothing) {
  net.SendPack("Msg.Login.Req", Msg::Login::Req());  // no socket
  net.ConnectToServer("127.0.0.1", server.Port(), false);
  net.SendPack("Msg.Login.Req", Msg::Login::Req());  // still connecting
  EXPECT_EQ(net.State(), NetworkManager::eNetworkMgrState::connecting);
  ASSERT_TRUE(PumpUntil([&] { return net.IsConnected(); }));
  ASSERT_TRUE(server.Accept());
  // A null message is dropped even on a connected link. The echo request after it serves as a
  // marker: had this or either earlier send gone out, the server would read that frame first.
  net.SendPack("Msg.Login.Req", nullptr);
  Msg::Echo::Req echo;
  echo.set_code(3);
  net.SendPack("Msg.Echo.Req", echo);
  const auto f = server.NextFrame();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->name, "Msg.Echo.Req");  // the first frame the server ever got
}

TEST_F(LinkTest, FastConnectFailureIsReportedOnce) {
  uint16_t closedPort;
  {
    // The server lives only long enough to be given a free port. Once it is destroyed nobody
    // listens there, so a connect on loopback is refused right away.
    TestGameServer gone(0);
    closedPort = gone.Port();
  }
  net.ConnectToServer("127.0.0.1", closedPort, false);
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"Client:connectFail", "LoginMgr:connectFail", "ReconnectMgr:connectFail"}));
  EXPECT_EQ(net.State(), NetworkManager::eNetworkMgrState::none);
  // Ten seconds of link time pass without any real waiting. An attempt that had failed but was
  // still being timed would report a second connectFail here.
  for (int i = 0; i < 40; ++i) net.Update(0.25f);  // well past the connect time-out
  EXPECT_EQ(events.size(), 3u);
  EXPECT_FALSE(net.IsConnected());
}

TEST_F(LinkTest, ConnectThatNeverCompletesTimesOut) {
  TestGameServer full(0, 0);
  // With its backlog filled the server takes no further connection, so the attempt stays pending
  // and only the link's own timer can end it.
  full.FillBacklog();
  net.ConnectToServer("127.0.0.1", full.Port(), false);
  const float timeout = LinkSettings::ConnectTimeout();
  float t = 0;
  // Stops at the last step that is clearly before the limit; the 0.01 margin keeps float rounding
  // from putting a step right on it. If the time-out were 5 s, `t` would end at 4.75.
  while (t + 0.25f < timeout - 0.01f) {
    net.Update(0.25f);
    t += 0.25f;
  }
  EXPECT_TRUE(events.empty()) << t;
  EXPECT_EQ(net.State(), NetworkManager::eNetworkMgrState::connecting);
  // The loop above ends at most 0.26 s short of the limit, so one more second is certain to pass
  // it.
  for (int i = 0; i < 4; ++i) net.Update(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"Client:connectFail", "LoginMgr:connectFail", "ReconnectMgr:connectFail"}));
  EXPECT_EQ(net.State(), NetworkManager::eNetworkMgrState::none);
  for (int i = 0; i < 40; ++i) net.Update(0.25f);
  EXPECT_EQ(events.size(), 3u);
}

// Bad input from the server: each row sends one bad frame followed by a good one.
TEST_F(LinkTest, MalformedServerFrames) {
  // Going through an unsigned value gives negative lengths their two's complement bytes: -20
  // becomes EC FF FF FF.
  const auto le = [](int32_t v) {
    const uint32_t u = uint32_t(v);
    return Bytes{uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  };
  const auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Bytes name = {'M', 's', 'g', '.', 'E', 'c', 'h', 'o', '.', 'R', 'e', 's'};
  // The total length counts its own four bytes, so `8 + 4` covers both length words and four more
  // bytes, and 0, 1 and 3 are too small even for the word itself. A bad total loses the frame
  // boundary and closes the link; a bad name length or body leaves the boundary known, so only
  // that frame is lost.
  const struct Row {
    const char* what;
    Bytes frame;
    bool closes;  // the length cannot be followed: the link is closed
    bool logged = true;  // a name nobody handles is dropped without a line
  } rows[] = {
      {"total length 0", le(0), true},
      {"total length 1", le(1), true},
      {"total length 3", le(3), true},
      {"negative total length", le(-20), true},
      {"above the bound", le(int32_t(LinkSettings::MaxPackLen()) + 1), true},
      {"name length overruns", cat({le(8 + 4), le(200), Bytes{'a', 'b', 'c', 'd'}}), false},
      {"negative name length", cat({le(8 + 2), le(-3), Bytes{'a', 'b'}}), false},
      {"body does not parse", cat({le(8 + 12 + 2), le(12), name, Bytes{0x0A, 0x05}}), false},
      {"unknown name", cat({le(8 + 7), le(7), Bytes{'M', 's', 'g', '.', 'X', 'y', 'z'}}), false, false},
      {"empty frame", le(4), false},
  };
  ConsoleCapture console;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Connect();
    codes.clear();
    const size_t before = console.lines.size();
    // The good frame goes out in the same write, right behind the bad one. After a bad total it
    // must not be dispatched. In the other rows its arrival shows that the reader found the next
    // boundary, and that the bad frame has been dealt with by the time the log is checked.
    server.SendBytes(cat({row.frame, server.Frame("Msg.Echo.Res", EchoRes(1), false)}));
    if (row.closes) {
      ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
      EXPECT_EQ(events.front(), "Client:disconnected");
      EXPECT_EQ(net.State(), NetworkManager::eNetworkMgrState::none);
      EXPECT_TRUE(server.WaitClientClosed());
      EXPECT_TRUE(codes.empty());
    } else {
      ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }));
      EXPECT_EQ(codes, std::vector<int32_t>{1});
      EXPECT_TRUE(net.IsConnected());
      EXPECT_TRUE(events.empty());
    }
    if (row.logged) EXPECT_GT(console.lines.size(), before);
    else EXPECT_EQ(console.lines.size(), before);
  }
  // After all that, a new connection reads normally from an idle reader.
  Connect();
  server.Send("Msg.Echo.Res", EchoRes(2));
  // The last row left its one code in the list and `Connect` does not clear it, so this answer
  // makes two.
  ASSERT_TRUE(PumpUntil([&] { return codes.size() == 2; }));
}

// The frame-length bound (a setting) holds at the bound itself.
TEST_F(LinkTest, AFrameOfTheBoundsLengthIsDispatchedOneByteMoreClosesTheLink) {
  // "Msg.Echo.Res" with code `code`, padded with an undeclared field to `total` bytes.
  const auto echoOfLength = [](int32_t code, size_t total) {
    const std::string name = "Msg.Echo.Res";
    // For a total of 30 the padding is 30 - 8 - 12 - 4 = 6 bytes. The total must be at least 24,
    // or the subtraction wraps, and at most 151, because the padding's length is written as a
    // single varint byte.
    const size_t pad = total - 8 - name.size() - 4;
    Bytes f;
    for (int32_t v : {int32_t(total), int32_t(name.size())})
      for (int b = 0; b < 4; ++b) f.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    f.insert(f.end(), name.begin(), name.end());
    // 0x08 is the tag of field 1 as a varint, and 0x7A that of field 15 as length-delimited data.
    f.insert(f.end(), {0x08, uint8_t(code), 0x7A, uint8_t(pad)});
    f.insert(f.end(), pad, 'p');
    return f;
  };
  ClientSettings::LoadConfFromText(R"(<ClientSettings><Network MaxPackLen="30"/></ClientSettings>)");
  Connect();
  server.SendBytes(echoOfLength(1, 30));
  ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }));
  EXPECT_EQ(codes, std::vector<int32_t>{1});
  EXPECT_TRUE(events.empty());
  server.SendBytes(echoOfLength(2, 31));
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events.front(), "Client:disconnected");
  EXPECT_EQ(codes, std::vector<int32_t>{1});
  // The settings are shared by the whole test process; a bound of 30 left behind would close the
  // links of later tests.
  ClientSettings::RestoreDefaults();
}

// What a hostile server sends goes into the reported error texts only as fixed text: any
// number of distinct bad frames add one entry per kind to the never-cleared set.
TEST_F(LinkTest, BadFramesOfEveryLengthAreReportedOncePerKind) {
  const auto le = [](int32_t v) {
    const uint32_t u = uint32_t(v);
    return Bytes{uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  };
  std::vector<std::string> reported;
  // The set is shared and keeps texts from earlier tests; a kind already in it would not be
  // reported again here.
  LogMgr::mapErrors.clear();
  LogMgr::SetServerReportHook([] { return true; }, [&](const std::string& t) { reported.push_back(t); });
  // Each of these lengths closes the link, hence a new connection for every one. Some differ only
  // in value, which must not show up in the reported text.
  for (int32_t len : {0, 2, -20, -123456, int32_t(LinkSettings::MaxPackLen()) + 1, int32_t(LinkSettings::MaxPackLen()) + 77}) {
    SCOPED_TRACE(len);
    Connect();
    server.SendBytes(le(len));
    ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  }
  Connect();
  // These frames leave the link open, so one connection serves all twenty. For n = 5 the frame is
  // 13 bytes long and claims a name of 115 bytes with 5 left.
  for (int32_t n = 0; n < 20; ++n) {  // name lengths running past the frame, each frame of its own size
    Bytes f = le(8 + n);
    const Bytes nameLen = le(100 + 3 * n);
    f.insert(f.end(), nameLen.begin(), nameLen.end());
    f.insert(f.end(), size_t(n), 'a');
    server.SendBytes(f);
  }
  server.Send("Msg.Echo.Res", EchoRes(9));
  ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }));
  // The hook writes into a local vector, so it has to be gone before the test returns.
  LogMgr::SetServerReportHook({}, {});
  // The 26 bad frames, six lengths and twenty names, come down to two texts, listed in the order
  // they were first met.
  EXPECT_EQ(reported, (std::vector<std::string>{PackReader::kBadLengthError, "Pack parser: name length overruns the frame"}));
  EXPECT_EQ(LogMgr::mapErrors.size(), 2u);
  LogMgr::mapErrors.clear();
}

// A handler may close or replace the link (the server-full notice closes it): the frames
// after it in the same read are not dispatched on the new state.
TEST_F(LinkTest, HandlerThatClosesOrReplacesTheLinkEndsTheRead) {
  for (const bool reconnect : {false, true}) {
    SCOPED_TRACE(reconnect);
    Connect();
    codes.clear();
    // The handler runs from inside the link's read loop and takes away the connection being read.
    // It captures the loop variable by reference, so it is unregistered before the iteration ends.
    net.m_handler.RegisterHandler("Msg.Init.Res", [&](const Pack&) {
      if (reconnect) net.ConnectToServer(false);
      else net.Exit();
    });
    Bytes stream = server.Frame("Msg.Echo.Res", EchoRes(1), false);
    const Bytes init = server.Frame("Msg.Init.Res", EchoRes(10020010), false);
    const Bytes after = server.Frame("Msg.Echo.Res", EchoRes(2), false);
    stream.insert(stream.end(), init.begin(), init.end());
    stream.insert(stream.end(), after.begin(), after.end());
    server.SendBytes(stream);
    ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int32_t>{1});
    EXPECT_TRUE(server.WaitClientClosed());
    // `PumpUntil` returns right after the poll that ran the handler, so the replacement connection
    // has not been polled yet and is still connecting.
    EXPECT_EQ(net.State(), reconnect ? NetworkManager::eNetworkMgrState::connecting : NetworkManager::eNetworkMgrState::none);
    net.m_handler.UnregisterHandler("Msg.Init.Res");
  }
}

TEST_F(LinkTest, KeyConstantAndFrameBoundAreSettings) {
  ClientSettings::LoadConfFromText(R"(<ClientSettings><Network GeniusNumber="12345" MaxPackLen="30"/></ClientSettings>)");
  // The fixture's server was built with the default number before the settings were loaded, so its
  // keystream would not match; this one is given the number from the settings text.
  TestGameServer other(12345);
  net.ConnectToServer("127.0.0.1", other.Port(), false);
  ASSERT_TRUE(PumpUntil([&] { return net.IsConnected(); }));
  ASSERT_TRUE(other.Accept());
  events.clear();
  other.SendToken(9);
  ASSERT_TRUE(PumpUntil([&] { return !tokens.empty(); }));
  Msg::Login::Req req;
  req.set_user("keyed by the setting");
  net.SendPack("Msg.Login.Req", req);
  const auto f = other.NextFrame();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->enciphered);
  EXPECT_EQ(f->name, "Msg.Login.Req");

  other.Send("Msg.Echo.Res", EchoRes(1), true);  // 22 bytes: within the bound
  ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }));
  Msg::Login::Res big;
  // Two length words, 13 letters of name, a tag, a length byte and 8 characters: 8 + 13 + 2 + 8 =
  // 31, one above the bound of 30.
  big.set_user("12345678");  // 31 bytes
  other.Send("Msg.Login.Res", big, true);
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events.front(), "Client:disconnected");
  ClientSettings::RestoreDefaults();
  EXPECT_EQ(LinkSettings::GeniusNumber(), 0x2F6B1C3Du);
  EXPECT_EQ(LinkSettings::MaxPackLen(), 16u << 20);
}

TEST_F(LinkTest, FormatPackBufferForDiagnostics) {
  EXPECT_EQ(NetworkManager::FormatPackBuffer(Bytes{0x01, 0xAB, 0xFF}), "pack:len=3\n01 AB FF ");
  EXPECT_EQ(NetworkManager::FormatPackBuffer(Bytes{}), "pack:len=0\n");
}

TEST_F(LinkTest, ErrorReportIsSentOncePerTextWhileARoleIsLoggedIn) {
  Connect();
  int64_t role = 0;
  // Both callables are asked when an error is logged, not when they are installed, so changing
  // `role` below takes effect at once.
  LogEventSender::Install([this] { return &net; }, [&role] { return role; });
  ConsoleCapture console;
  LogMgr::LogError(LogMgr::LOG_FUNCTION, "before login");  // no role: not sent, not marked
  role = 42;
  LogMgr::LogError(LogMgr::LOG_FUNCTION, "before login");
  LogMgr::LogError(LogMgr::LOG_FUNCTION, "before login");
  LogMgr::LogError(LogMgr::LOG_FUNCTION, "another text");
  // The installed callables refer to this test's locals and fixture, so they must not outlive it.
  LogMgr::SetServerReportHook({}, {});

  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    // Two reports are expected. The third read waits only 100 ms and should find nothing, which
    // shows that the repeated text was not sent again.
    auto f = server.NextFrame(std::chrono::milliseconds(i < 2 ? 3000 : 100));
    if (!f) break;
    ASSERT_EQ(f->name, "Msg.LogEvent.Req");
    Msg::LogEvent::Req req;
    ASSERT_TRUE(req.ParseFromString(f->body));
    EXPECT_EQ(req.evt().role_a(), 42);
    EXPECT_EQ(req.evt().event(), 201);
    EXPECT_TRUE(req.evt().log());
    EXPECT_EQ(req.evt().id(), 0);
    texts.push_back(req.evt().arg_str());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"before login", "another text"}));
  LogMgr::mapErrors.clear();
}

}  // namespace
