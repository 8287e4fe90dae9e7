#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Msg/Echo.pb.h"
#include "core/LogMgr.h"
#include "support/LogSink.h"
#include "net/MsgHandler.h"
#include "net/NetworkBufferCache.h"
#include "net/Pack.h"

namespace {

Pack Frame(const std::string& name, const std::string& body) {
  Pack p(int32_t(4 + name.size() + body.size()));
  const int32_t n = int32_t(name.size());
  std::memcpy(p.buffer.data(), &n, 4);
  std::memcpy(p.buffer.data() + 4, name.data(), name.size());
  std::memcpy(p.buffer.data() + 4 + name.size(), body.data(), body.size());
  p.curRecSize = int32_t(p.buffer.size());
  EXPECT_TRUE(p.Parse(nullptr));
  return p;
}

class MsgHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MsgHandler::SetScriptCall([this](const std::string& f, const Msg::AnyMsg::Res& m) {
      calls.push_back("lua:" + f);
      EXPECT_EQ(m.ByteSizeLong(), 0u);
    });
  }
  void TearDown() override { MsgHandler::SetScriptCall({}); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& l : console.lines) t.push_back(l.text);
    return t;
  }

  MsgHandler h;
  std::vector<std::string> calls;
  ConsoleCapture console;
};

TEST_F(MsgHandlerTest, LastRegistrationWinsAndCompiledRunsBeforeScript) {
  h.RegisterHandler("Msg.Echo.Res", [&](const Pack&) { calls.push_back("first"); });
  h.RegisterHandler("Msg.Echo.Res", [&](const Pack& p) {
    calls.push_back("second:" + std::to_string(p.ParseContent<Msg::Echo::Res>().code()));
  });
  h.RegisterLuaHandler("Msg.Echo.Res", "Net.OnEcho");
  h.HandleMsg(Frame("Msg.Echo.Res", std::string("\x08\x02", 2)));
  EXPECT_EQ(calls, (std::vector<std::string>{"second:2", "lua:Net.OnEcho"}));

  calls.clear();
  h.RegisterLuaHandler("Msg.Echo.Res", "");
  h.HandleMsg(Frame("Msg.Echo.Res", ""));
  EXPECT_EQ(calls, (std::vector<std::string>{"second:0"}));
}

TEST_F(MsgHandlerTest, FailuresAreCaughtAndSkipTheScript) {
  h.RegisterHandler("Msg.Echo.Res", [&](const Pack& p) {
    calls.push_back("compiled");
    if (p.contentbuf.empty()) throw std::runtime_error("handler broke");
    p.ParseContent<Msg::Echo::Res>();
  });
  h.RegisterLuaHandler("Msg.Echo.Res", "Net.OnEcho");
  h.HandleMsg(Frame("Msg.Echo.Res", ""));
  h.HandleMsg(Frame("Msg.Echo.Res", "\x0A\x05"));  // a length past the end: does not parse
  h.HandleMsg(Frame("Msg.Echo.Res", std::string("\x08\x01", 2)));
  EXPECT_EQ(calls, (std::vector<std::string>{"compiled", "compiled", "compiled", "lua:Net.OnEcho"}));
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "handler broke:Msg.Echo.Res");
  EXPECT_NE(texts[1].find("cannot parse"), std::string::npos);

  // A body the script handler's parse refuses.
  calls.clear();
  h.RegisterLuaHandler("Msg.Login.Res", "Login.OnRes");
  h.HandleMsg(Frame("Msg.Login.Res", "\x0A\x05"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(MsgHandlerTest, UnknownNamesAndUnregistering) {
  h.HandleMsg(Frame("Msg.Nobody.Res", "\x08\x01"));
  h.UnregisterHandler("Msg.Nobody.Res");
  h.RegisterLuaHandler("Msg.Only.Lua", "X.Y");
  h.HandleMsg(Frame("Msg.Only.Lua", ""));
  EXPECT_EQ(calls, (std::vector<std::string>{"lua:X.Y"}));
  // A name with no handler of either kind is dropped silently.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"[8:Unable to find handler : Msg.Nobody.Res]"}));
  h.RegisterHandler("Msg.Echo.Res", [&](const Pack&) { calls.push_back("echo"); });
  h.UnregisterHandler("Msg.Echo.Res");
  h.HandleMsg(Frame("Msg.Echo.Res", ""));
  EXPECT_EQ(calls.size(), 1u);
}

// Names are told apart by every byte whatever their length: near misses of each registered
// name (one byte changed at its start, middle or end, or one byte more or less) reach nothing,
// and each registered name reaches its own handler and script.
TEST_F(MsgHandlerTest, NamesDifferingInOneByteReachOnlyTheirOwnHandler) {
  const std::vector<std::string> names = {"M",        "Msg.Ab",   "Msg.Abc",  "Msg.Abcd", "Msg.Abce",
                                          "Msg.Abcde", "Nsg.Abcd", "Msg.Echo.Res", "Msg.Echo.Rez",
                                          "Msg.Echo.Res.Res"};
  for (const std::string& n : names) {
    h.RegisterHandler(n, [&, n](const Pack& p) { calls.push_back(n + "=" + p.name); });
    h.RegisterLuaHandler(n, "On." + n);
  }
  for (const std::string& n : names) {
    calls.clear();
    h.HandleMsg(Frame(n, ""));
    EXPECT_EQ(calls, (std::vector<std::string>{n + "=" + n, "lua:On." + n}));
    std::vector<std::string> misses = {n + "x", n.substr(0, n.size() - 1)};
    for (size_t at : {size_t(0), n.size() / 2, n.size() - 1}) {
      std::string m = n;
      m[at] = char(m[at] ^ 0x20);
      misses.push_back(m);
    }
    for (const std::string& m : misses) {
      if (std::find(names.begin(), names.end(), m) != names.end()) continue;
      calls.clear();
      h.HandleMsg(Frame(m, ""));
      EXPECT_TRUE(calls.empty()) << "'" << m << "' reached " << (calls.empty() ? "" : calls[0]);
    }
  }
}

// Names of every length up to a few words: a frame's name arrives whole, and a name that
// differs from a registered one in any one byte, or only in length, reaches nothing.
TEST(MsgHandlerNames, EveryByteOfEveryLengthCounts) {
  for (size_t n = 0; n <= 40; ++n) {
    std::string name;
    for (size_t i = 0; i < n; ++i) name += char('A' + i % 26);
    const Pack p = Frame(name, "body");
    ASSERT_EQ(p.name, name) << n;
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(p.contentbuf.data()), p.contentbuf.size()), "body") << n;
    MsgHandler h;
    int reached = 0;
    h.RegisterHandler(name, [&](const Pack&) { ++reached; });
    h.HandleMsg(p);
    EXPECT_EQ(reached, 1) << n;
    for (size_t at = 0; at < n; ++at) {
      std::string other = name;
      other[at] = char(other[at] ^ 0x01);
      h.HandleMsg(Frame(other, ""));
    }
    h.HandleMsg(Frame(name + "A", ""));
    if (n > 0) h.HandleMsg(Frame(name.substr(0, n - 1), ""));
    EXPECT_EQ(reached, 1) << n;
  }
}

// A handler that removes or replaces itself while it runs, and then reads what it captured:
// the dispatcher's own copy keeps the captures alive until the call returns (ASan sees it
// otherwise). The script function for the name still runs; the next frame meets the change.
TEST_F(MsgHandlerTest, AHandlerMayRemoveOrReplaceItselfWhileItRuns) {
  struct Row {
    const char* what;
    std::function<void(MsgHandler&)> change;
    std::vector<std::string> next;  // what the next frame of the name reaches
  };
  const std::vector<Row> rows = {
      {"unregisters itself", [](MsgHandler& m) { m.UnregisterHandler("Msg.Echo.Res"); }, {"lua:Net.OnEcho"}},
      {"replaces itself",
       [this](MsgHandler& m) { m.RegisterHandler("Msg.Echo.Res", [this](const Pack&) { calls.push_back("new"); }); },
       {"new", "lua:Net.OnEcho"}},
      {"clears every handler", [](MsgHandler& m) { m.mapH.clear(); }, {"lua:Net.OnEcho"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    calls.clear();
    // Captured by value, on the heap: freed with the handler's own storage.
    const std::string words(200, 'w');
    const std::vector<int> numbers(64, 7);
    h.RegisterHandler("Msg.Echo.Res", [this, &row, words, numbers](const Pack& p) {
      row.change(h);
      calls.push_back(words.substr(0, 3) + std::to_string(numbers.back()) + ":" + p.name);
    });
    h.RegisterLuaHandler("Msg.Echo.Res", "Net.OnEcho");
    h.HandleMsg(Frame("Msg.Echo.Res", ""));
    EXPECT_EQ(calls, (std::vector<std::string>{"www7:Msg.Echo.Res", "lua:Net.OnEcho"}));
    calls.clear();
    h.HandleMsg(Frame("Msg.Echo.Res", ""));
    EXPECT_EQ(calls, row.next);
    EXPECT_TRUE(Texts().empty());
  }
}

}  // namespace
