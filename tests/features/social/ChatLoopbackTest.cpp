// The chat model as the running client holds it: what a chat answer from the server is filed
// under, the bounded lists, the black list, the GM echo store, GM commands run in the sandbox,
// team advertisements joined only on a tap, and voice payloads from outside.
#include <lzf.h>

#include <random>
#include <set>

#include "../../app/ClientFixture.h"
#include "Def/Common.pb.h"
#include "Def/Team.pb.h"
#include "../../app/RequestsOf.h"
#include "Msg/Chat.pb.h"
#include "Msg/OperTeam.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GameMaster.pb.h"
#include "Msg/GetAudio.pb.h"
#include "features/social/ChatDef.h"
#include "features/social/ChatMgr.h"
#include "features/social/GMEchoMgr.h"
#include "features/social/UIChat.h"
#include "features/social/UIChatLine.h"
#include "script/GameMasterProc.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

Msg::Chat::Res Line(int32_t ch, int64_t from, const std::string& text, int64_t to = 0) {
  Msg::Chat::Res r;
  r.set_channel(ch);
  r.set_content(text);
  r.mutable_src_role()->set_id(from);
  r.mutable_src_role()->set_name("R" + std::to_string(from));
  if (to) r.mutable_dst_role()->set_id(to);
  return r;
}

std::string Teams(std::initializer_list<std::pair<int64_t, int32_t>> teams) {
  Def::TeamContainer c;
  for (auto [id, type] : teams) {
    Def::Team* t = c.add_item();
    t->set_id(id);
    t->set_type(type);
  }
  return c.SerializeAsString();
}

struct Heard : ChatMgr::Listener {
  void OnChatUpdate(const Msg::Chat::Res& chat) override { lines.push_back(chat.content()); }
  std::vector<std::string> lines;
};

class ChatLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ClientSettings::mFlags = FunctionParamSet();
    GameMasterProc::idsender = 0;
    GMEchoMgr::Instance().Clear();
    ChatMgr::Instance().RemoveAllListener();
  }
  void TearDown() override {
    ChatMgr::Instance().RemoveAllListener();
    ClientSettings::mFlags = FunctionParamSet();
    LogMgr::mapErrors.clear();
    ClientTest::TearDown();
  }
  ChatMgr& chat() { return ChatMgr::Instance(); }
  // The number of messages each view holds, in a fixed order: world, advert, guild, room,
  // system, small, private conversations.
  std::vector<int32_t> Counts() {
    ChatMgr& c = chat();
    return {c.mChatWorld.GetCount(), c.mChatInteractive.GetCount(), c.mChatGuild.GetCount(), c.m_ChatRoom.GetCount(),
            c.mChatSystem.GetCount(), c.mChatSmall.GetCount(), c.GetPrivateChatSessionCount()};
  }
};

// The visible window keeps the newest 50; the stored list drops its oldest 50 past 100.
TEST(ChatMsgListTest, TheWindowShowsTheNewestFiftyAndTheStoreDropsFiftyPastAHundred) {
  struct Case {
    int added, stored, count, firstShown;  // firstShown: the number of the oldest visible message
  };
  for (const Case& c : {Case{50, 50, 50, 1}, Case{51, 51, 50, 2}, Case{100, 100, 50, 51}, Case{101, 51, 50, 52}}) {
    SCOPED_TRACE(c.added);
    ChatMsgList l;
    for (int i = 1; i <= c.added; ++i) l.Add(Line(1, 7, std::to_string(i)));
    EXPECT_EQ(static_cast<int>(l.mListChat.size()), c.stored);
    EXPECT_EQ(l.GetCount(), c.count);
    ASSERT_NE(l.GetByIndex(0), nullptr);
    EXPECT_EQ(l.GetByIndex(0)->content(), std::to_string(c.firstShown));
    ASSERT_NE(l.GetByIndex(c.count - 1), nullptr);
    EXPECT_EQ(l.GetByIndex(c.count - 1)->content(), std::to_string(c.added));
    EXPECT_EQ(l.GetByIndex(l.GetCount()), nullptr);
  }
  ChatMsgList l;
  l.Add(Line(1, 7, "a"));
  EXPECT_EQ(l.GetByIndex(-1), nullptr);  // nothing hidden
  l.Clear();
  EXPECT_EQ(l.GetCount(), 0);
  EXPECT_TRUE(l.bHasNew);  // a clear leaves the unread mark
}

// Each channel reaches its views; 8 and 9 none, and every listener hears all of them.
TEST_F(ChatLoopbackTest, AChatAnswerIsFiledByItsChannelAndHeardByEveryListener) {
  LoginAsHero();
  Heard first, second;
  chat().AddListener(&second);
  chat().AddListenerFront(&first);
  chat().AddListenerFront(&first);  // once only
  const std::string advert = std::string("join us ") + ChatMgr::kTeamMarker;
  struct Case {
    Msg::Chat::Res line;
    std::vector<int32_t> counts;  // world, advert, guild, room, system, small, conversations
    int64_t partner = 0;          // the conversation's other role
  };
  Msg::Chat::Res plainWithTeams = Line(1, 7, "teams attached, no marker");
  plainWithTeams.set_pb_buff(Teams({{9, 50}}));
  Msg::Chat::Res advertLine = Line(1, 7, advert);
  advertLine.set_pb_buff(Teams({{9, 50}}));
  const std::vector<Case> cases = {
      {Line(1, 7, "hi world"), {1, 0, 0, 0, 1, 1, 0}},
      {plainWithTeams, {1, 0, 0, 0, 1, 1, 0}},
      {advertLine, {0, 1, 0, 0, 1, 1, 0}},
      {Line(3, 7, "guild"), {0, 0, 1, 0, 1, 1, 0}},
      {Line(4, 7, "system"), {0, 0, 0, 0, 1, 1, 0}},
      {Line(5, 7, "popup"), {0, 0, 0, 0, 1, 1, 0}},
      {Line(7, 7, "team"), {0, 0, 0, 1, 1, 1, 0}},
      {Line(8, 7, "scene"), {0, 0, 0, 0, 0, 0, 0}},
      {Line(9, 7, "room"), {0, 0, 0, 0, 0, 0, 0}},
      {Line(2, 7, "from seven", kHero), {0, 0, 0, 0, 0, 0, 1}, 7},
      {Line(2, kHero, "to eight", 8), {0, 0, 0, 0, 0, 0, 1}, 8},  // own line, filed under its receiver
      {Line(2, kHero, "to myself", kHero), {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.content());
    chat().ClearAll();
    first.lines.clear();
    second.lines.clear();
    Send("Msg.Chat.Res", c.line);
    Sync();
    EXPECT_EQ(Counts(), c.counts);
    EXPECT_EQ(first.lines, std::vector<std::string>{c.line.content()});
    EXPECT_EQ(second.lines, std::vector<std::string>{c.line.content()});
    if (c.partner) {
      const PrivateChatSession* s = chat().GetPrivateChatSession(c.partner);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->mChatList.GetCount(), 1);
      EXPECT_TRUE(chat().CheckHasNewPrivateChat());
    }
  }
}

// Dropped whole: no sender, a black-listed sender, a refused answer; channel 6 goes to the
// echo store only.
TEST_F(ChatLoopbackTest, DroppedLinesReachNoListenerAndEchoesOnlyTheEchoStore) {
  LoginAsHero();
  Heard heard;
  chat().AddListener(&heard);
  // Role 66 is on the own black list, as the friend model holds it from the server.
  Msg::GetBuddies::Res buddies;
  Def::Buddy* block = buddies.add_black();
  block->set_id(900);
  block->set_role_a(kHero);
  block->set_role_b(66);
  block->set_status(4);
  block->mutable_buddy()->set_id(66);
  Send("Msg.GetBuddies.Res", buddies);
  Msg::Chat::Res anonymous = Line(1, 7, "nobody");
  anonymous.clear_src_role();
  Msg::Chat::Res refused = Line(1, 7, "refused");
  refused.set_code(10240002);
  for (const auto& r : {Line(1, 66, "blocked"), Line(2, 66, "blocked too", kHero), anonymous, refused})
    Send("Msg.Chat.Res", r);
  Send("Msg.Chat.Res", Line(6, 501, "pong"));
  Send("Msg.Chat.Res", Line(6, 502, "pong"));
  Send("Msg.Chat.Res", Line(1, 7, "heard"));
  Sync();
  EXPECT_EQ(heard.lines, std::vector<std::string>{"heard"});
  EXPECT_EQ(Counts(), (std::vector<int32_t>{1, 0, 0, 0, 1, 1, 0}));
  const GMEchoMgr& echo = GMEchoMgr::Instance();
  EXPECT_EQ(echo.lstEcho, (std::vector<std::string>{"R501:pong", "R502:pong"}));
  ASSERT_EQ(echo.mapEchoG.size(), 1u);
  EXPECT_EQ(echo.mapEchoG.at("pong").lstRoles.size(), 2u);
  EXPECT_TRUE(Logged("gm echo: R501:pong"));
}

// Other players' traffic fills nothing without end: at the bound every conversation stays; one
// past it drops the conversation whose last message is oldest, and the echo store keeps its
// newest lines, texts and roles.
TEST_F(ChatLoopbackTest, ConversationsAndEchoesOthersOpenAreBounded) {
  LoginAsHero();
  const int64_t kMax = static_cast<int64_t>(ChatMgr::kMaxPrivateChatSessions);
  for (int64_t id = 1000; id < 1000 + kMax; ++id) Send("Msg.Chat.Res", Line(2, id, "hello", kHero));
  Sync();
  ASSERT_EQ(chat().GetPrivateChatSessionCount(), kMax) << "exactly at the bound: all kept";
  Send("Msg.Chat.Res", Line(2, 1000, "again", kHero));  // the first conversation is the newest now
  Send("Msg.Chat.Res", Line(2, 5000, "one more", kHero));
  Sync();
  EXPECT_EQ(chat().GetPrivateChatSessionCount(), kMax);
  EXPECT_NE(chat().GetPrivateChatSession(1000), nullptr);
  EXPECT_EQ(chat().GetPrivateChatSession(1001), nullptr) << "the one quiet longest went";
  EXPECT_NE(chat().GetPrivateChatSession(5000), nullptr);

  // 51 roles echo one text, then 50 other texts come: 101 echoes in all.
  const GMEchoMgr& echo = GMEchoMgr::Instance();
  for (int64_t id = 600; id <= 650; ++id) Send("Msg.Chat.Res", Line(6, id, "same"));
  Sync();
  ASSERT_EQ(echo.mapEchoG.count("same"), 1u);
  EXPECT_EQ(echo.mapEchoG.at("same").lstRoles.size(), GMEchoMgr::kMaxEchoRoles);
  EXPECT_EQ(echo.mapEchoG.at("same").lstRoles.front().id(), 601);
  for (int i = 1; i <= 50; ++i) Send("Msg.Chat.Res", Line(6, 501, "t" + std::to_string(i)));
  Sync();
  EXPECT_EQ(echo.nEchoes, 101u);
  EXPECT_EQ(echo.lstEcho.size(), GMEchoMgr::kMaxEchoLines);
  EXPECT_EQ(echo.lstEcho.front(), "R601:same");
  EXPECT_EQ(echo.lstEcho.back(), "R501:t50");
  EXPECT_EQ(echo.mapEchoG.size(), GMEchoMgr::kMaxEchoTexts);
  EXPECT_EQ(echo.mapEchoG.count("same"), 0u) << "the oldest text went";
}

// A return to login empties every list and conversation; unread marks and listeners stay.
TEST_F(ChatLoopbackTest, ClearingTheRoleEmptiesEveryListButKeepsMarksAndListeners) {
  LoginAsHero();
  Heard heard;
  chat().AddListener(&heard);
  ChatMgr::broadCastList.emplace_back();
  for (int ch : {1, 3, 7}) Send("Msg.Chat.Res", Line(ch, 7, "x"));
  Send("Msg.Chat.Res", Line(2, 7, "p", kHero));
  Sync();
  chat().SetAlreadyReadMsgByType(3);
  EXPECT_FALSE(chat().mChatGuild.bHasNew);
  client().ClearCurrentRoleData();
  EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(ChatMgr::broadCastList.empty());
  EXPECT_TRUE(chat().mChatWorld.bHasNew);
  EXPECT_TRUE(chat().lstListener.Contains(&heard));
}

// GM scripts: off without the flag; with it, in the sandbox, reporting through Echo to the
// GM of the last answer; a chunk cannot write the game's globals or reach the system.
TEST_F(ChatLoopbackTest, AGMCommandRunsOnlyWhenAllowedAndInTheSandboxAndEchoesToItsGM) {
  if (!GameMasterProc::GMToolsBuilt()) GTEST_SKIP() << "a build without the game-master tools runs no GM script";
  LoginAsHero();
  ScriptMgr& sm = ScriptMgr::Instance();
  auto gm = [&](const std::string& cmd, int64_t from) {
    Msg::GameMaster::Res res;
    res.set_cmd(cmd);
    res.set_role(from);
    Send("Msg.GameMaster.Res", res);
    return Sync();
  };
  const std::string echoCmd = "GameMasterProc.Echo('pong ' .. (2 + 3))";
  EXPECT_TRUE(gm(echoCmd, 701).empty());  // flag absent
  EXPECT_EQ(GameMasterProc::idsender, 701);
  EXPECT_FALSE(Logged("Run GMS:"));

  ClientSettings::mFlags.Set("EnableGMScript", std::string("1"));
  auto frames = gm(echoCmd, 702);
  ASSERT_EQ(Names(frames), std::vector<std::string>{"Msg.Chat.Req"});
  Msg::Chat::Req req;
  ASSERT_TRUE(req.ParseFromString(frames[0].body));
  EXPECT_EQ(req.channel(), Def::CHAT_CHANNEL_ECHO);
  EXPECT_EQ(req.dst_role_id(), 702);
  EXPECT_EQ(req.content(), "pong 5");
  EXPECT_TRUE(Logged("Run GMS:" + echoCmd));

  EXPECT_TRUE(gm("GMWrote = 1", 703).empty());
  lua::LuaValue v;
  ASSERT_TRUE(sm.ScriptDoString("return GMWrote", &v));
  EXPECT_TRUE(v.IsNil());
  // The system reads as nil, and an endless loop is cut: each an error, logged and reported.
  for (const char* cmd : {"os.exit(1)", "while true do end"}) {
    SCOPED_TRACE(cmd);
    LogMgr::mapErrors.clear();
    EXPECT_EQ(Names(gm(cmd, 703)), std::vector<std::string>{"Msg.LogEvent.Req"});
    EXPECT_FALSE(LogMgr::mapErrors.empty());
  }
  EXPECT_EQ(GameMasterProc::idsender, 703);
}

// Chat commands exist only in builds with the game-master tools: without them neither a "/"
// nor a "//" line leaves the client or runs, and a GM answer's command never runs.
TEST_F(ChatLoopbackTest, ChatCommandsAndGMScriptsFollowTheBuildsGMTools) {
  LoginAsHero();
  ClientSettings::mFlags.Set("EnableGMScript", std::string("1"));
  std::vector<std::string> ranLocal;
  auto localWas = ChatMgr::fnRunLocalScript;
  ChatMgr::fnRunLocalScript = [&](const std::string& s) { ranLocal.push_back(s); };
  chat().SendChat("/abc", 1);
  chat().SendChat("//print(1)", 1);
  Msg::GameMaster::Res res;
  res.set_cmd("GameMasterProc.Echo('ran')");
  res.set_role(704);
  Send("Msg.GameMaster.Res", res);
  const auto names = Names(Sync());
  ChatMgr::fnRunLocalScript = localWas;
  if (GameMasterProc::GMToolsBuilt()) {
    EXPECT_EQ(names, (std::vector<std::string>{"Msg.GameMaster.Req", "Msg.Chat.Req"}));
    EXPECT_EQ(ranLocal, std::vector<std::string>{"print(1)"});
    // Through the client's own hook a "//" line runs closed off, with a data chunk's limits: its
    // global stays in its sandbox, and an endless line is cut.
    chat().SendChat("//LocalWrote = 1 print('typed ' .. 'line')", 1);
    EXPECT_TRUE(ScriptMgr::Instance().GetByPath("LocalWrote").IsNil());
    EXPECT_TRUE(Logged("typed line"));
    chat().SendChat("//while true do end", 1);
    EXPECT_TRUE(Logged("Sandboxed chunk chatline failed: instruction limit reached"));
  } else {
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(ranLocal.empty());
    EXPECT_TRUE(Logged("chat command dropped: this build has no game-master tools"));
  }
  EXPECT_EQ(GameMasterProc::idsender, 704);
}

// An advertisement's teams are joined on the user's tap only, each with its id and type; a
// damaged team list from another player offers nothing and breaks nothing.
TEST_F(ChatLoopbackTest, AnAdvertisedTeamIsJoinedOnlyOnATap) {
  LoginAsHero();
  // The join requests the tap sent: {team id, team type} each.
  auto joined = [&] {
    std::vector<std::pair<int64_t, int32_t>> out;
    for (const Msg::OperTeam::Req& r : RequestsOf<Msg::OperTeam::Req>(Sync(), "Msg.OperTeam.Req")) {
      EXPECT_EQ(r.oper(), 104002);
      out.emplace_back(r.team().id(), r.team().type());
    }
    return out;
  };
  Msg::Chat::Res ad = Line(1, 7, std::string("come ") + ChatMgr::kTeamMarker);
  ad.set_pb_buff(Teams({{91, 50}, {92, 53}}));
  Send("Msg.Chat.Res", ad);
  Msg::Chat::Res damaged = ad;
  damaged.set_pb_buff("\x0a\xff\xff\xff");
  Send("Msg.Chat.Res", damaged);
  EXPECT_TRUE(joined().empty());
  ASSERT_EQ(chat().mChatInteractive.GetCount(), 2);
  UIChatLine row;
  row.ShowChat(*chat().mChatInteractive.GetByIndex(0));
  EXPECT_EQ(row.m_ChatMessageType, UIChatLine::TEAM_ADVERT);
  row.OnClick();
  EXPECT_EQ(joined(), (std::vector<std::pair<int64_t, int32_t>>{{91, 50}, {92, 53}}));
  row.ShowChat(*chat().mChatInteractive.GetByIndex(1));
  EXPECT_TRUE(row.response.empty());
  row.OnClick();
  EXPECT_TRUE(joined().empty());
  row.ShowChat(Line(1, 7, "no marker"));
  EXPECT_EQ(row.m_ChatMessageType, UIChatLine::TEXT);
}

std::string Compress(const std::string& raw) {
  std::string out(raw.size() + raw.size() / 16 + 64, '\0');
  const unsigned int n = lzf_compress(raw.data(), static_cast<unsigned int>(raw.size()), out.data(),
                                      static_cast<unsigned int>(out.size()));
  out.resize(n);
  return out;
}

// A payload decodes to one sample a byte up to the 10 s cap; past it, damaged or empty: none.
TEST(ChatVoiceTest, AVoicePayloadDecodesUpToTheCapAndIsRefusedPastIt) {
  std::string raw(ChatDef::MAX_AUDIO_SAMPLES, '\x80');
  raw[0] = '\xfe';
  raw[1] = '\x02';
  auto clip = UIChat::DecodeAudio(Compress(raw));
  ASSERT_TRUE(clip.has_value());
  ASSERT_EQ(clip->size(), static_cast<size_t>(ChatDef::MAX_AUDIO_SAMPLES));
  EXPECT_FLOAT_EQ((*clip)[0], 1.5f);
  EXPECT_FLOAT_EQ((*clip)[1], -1.5f);
  EXPECT_FLOAT_EQ((*clip)[2], 0.0f);
  EXPECT_FALSE(UIChat::DecodeAudio(Compress(raw + '\x80')).has_value());
  EXPECT_FALSE(UIChat::DecodeAudio("").has_value());
  EXPECT_FALSE(UIChat::DecodeAudio("\xff\xff\xff").has_value());
}

// A voice answer outside the town's chat form is dropped; a refused one shows text 1092.
TEST_F(ChatLoopbackTest, AVoiceAnswerOutsideTheChatFormIsDroppedAndARefusalShown) {
  LoginAsHero();
  GameLang::SetText(1092, "T1092");
  Msg::GetAudio::Res res;
  res.set_audio_buf(Compress(std::string(100, '\x90')));
  Send("Msg.GetAudio.Res", res);
  res.set_code(10599006);
  Send("Msg.GetAudio.Res", res);
  Sync();
  EXPECT_FALSE(Logged("Decompress Audio"));
  EXPECT_TRUE(FeedbackProbe::NoticeShown("T1092:10599006"));
}

// Payloads from outside under mutation: the team list of an advertisement row and a voice
// clip never crash, a decoded clip never passes the cap, and every team offered is one the
// bytes hold.
TEST(ChatOutsideInputTest, MutatedTeamListsAndVoicePayloadsAreContained) {
  std::mt19937 rng(2701);
  const std::string teams = Teams({{91, 50}, {92, 53}, {93, 21}});
  const std::string voice = Compress(std::string(3000, '\x81') + std::string(3000, '\x7f'));
  for (int i = 0; i < 2000; ++i) {
    const std::string t = testsupport::Mutate(teams, rng);
    Def::TeamContainer c;
    const bool parsed = c.ParseFromString(t);
    const auto offered = UIChatLine::ParseTeams(t);
    EXPECT_EQ(offered.size(), parsed ? static_cast<size_t>(c.item_size()) : 0u);
    const auto clip = UIChat::DecodeAudio(testsupport::Mutate(voice, rng));
    if (clip) {
      EXPECT_LE(clip->size(), static_cast<size_t>(ChatDef::MAX_AUDIO_SAMPLES));
      for (float s : *clip) EXPECT_TRUE(s >= -1.53f && s <= 1.52f);
    }
  }
}

// Chat answers mutated on the wire: the client takes or drops each, never stores past a
// list's bound, and still files the clean line sent after them.
TEST_F(ChatLoopbackTest, MutatedChatAnswersNeverBreakTheListsOrTheLink) {
  LoginAsHero();
  Heard heard;
  chat().AddListener(&heard);
  Msg::Chat::Res ad = Line(1, 7, std::string("come ") + ChatMgr::kTeamMarker);
  ad.set_pb_buff(Teams({{91, 50}}));
  ad.set_stamp(1700000000);
  const std::vector<std::string> valid = {ad.SerializeAsString(), Line(2, 7, "psst", kHero).SerializeAsString(),
                                          Line(6, 8, "echo").SerializeAsString(), Line(3, 9, "guild").SerializeAsString()};
  std::mt19937 rng(2702);
  for (int i = 0; i < 400; ++i) {
    server.SendRaw("Msg.Chat.Res", testsupport::Mutate(valid[i % valid.size()], rng), server.Keyed());
    if (i % 50 == 49) Sync();
  }
  Send("Msg.Chat.Res", Line(1, 7, "after the noise"));
  Sync();
  ASSERT_FALSE(heard.lines.empty());
  EXPECT_EQ(heard.lines.back(), "after the noise");
  for (const ChatMsgList* l : {&chat().mChatWorld, &chat().mChatInteractive, &chat().mChatGuild, &chat().mChatSystem,
                               &chat().mChatSmall})
    EXPECT_LE(l->mListChat.size(), static_cast<size_t>(ChatMsgList::kMaxStored));
  EXPECT_TRUE(net().IsConnected());
}

}  // namespace
}  // namespace clienttest
