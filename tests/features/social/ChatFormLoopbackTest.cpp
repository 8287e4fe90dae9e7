// The chat form, the voice messages, the small lobby chat and the bug report form in the
// running client against the test game server, with their shipped templates: the tab and
// channel table, the voice clip's bytes as the server unpacks them with liblzf and a full clip
// played back louder, the hold released too soon, the music given back after a playback, the
// join of an advertised team from an open team room, other players' text never read as colour
// markup, the small chat's rows and tap, and the bug report's mail.
#include <gtest/gtest.h>
#include <lzf.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "Def/Common.pb.h"
#include "Def/Team.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/GetAudio.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperMail.pb.h"
#include "Msg/OperTeam.pb.h"
#include "core/GameAudio.h"
#include "core/GameTime.h"
#include "core/PubAudioPlayer.h"
#include "data/LocalMessageConf.h"
#include "features/social/MailManager.h"
#include "features/social/ChatAudioRecordCompress.h"
#include "features/social/ChatDef.h"
#include "features/social/ChatMgr.h"
#include "features/social/ChatText.h"
#include "features/social/TeamMgr.h"
#include "features/social/UIBugReport.h"
#include "features/social/UIChat.h"
#include "features/social/UIChatLine.h"
#include "features/social/UIChatSmall.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/AudioSamples.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Microphone.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/Toggle.h"
#include "support/Mutate.h"
#include "ui/UIList.h"

namespace clienttest {
namespace {

// SetUp adds this scene id to the scene table with category 93 and then enters it as the hub's
// town, so it must not clash with a row the table already has.
constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
// 5 h 7 min in seconds, 18420. Expected row texts run it through GameTime as well, so they hold
// whatever clock offset the formatter applies.
constexpr int32_t kStamp = 3600 * 5 + 60 * 7;

// A path that can't be opened gives an empty string rather than an error. It shows up only later,
// for instance when Hub's JSON parse throws on it.
std::string Source(const std::string& rel) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A bare hub with the shipped small chat strip.
std::string Hub() {
  // Only the ChatSmall child is lifted from the shipped lobby template, so the strip under test is
  // the real one while the rest of the hub stays minimal.
  const nlohmann::json shipped = nlohmann::json::parse(Source("data-src/ui/bundles/UILobby/UILobby.prefab"));
  nlohmann::json strip;
  for (const auto& c : shipped["children"])
    if (c["name"] == "ChatSmall") strip = c;
  // The refs name children of this same tree. "ChatSmall" resolves only because the strip pushed
  // below keeps its shipped name, so renaming either side leaves the hub without its strip.
  nlohmann::json hub = nlohmann::json::parse(R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}, "mChatSmall": {"ref": "ChatSmall"}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})");
  hub["children"].push_back(strip);
  return hub.dump();
}

// Builds a chat line as the server would push it. The sender's name is derived from the id, 77
// giving "R77", and the stamp is fixed so that the printed time can be predicted by At().
Msg::Chat::Res Said(int32_t ch, int64_t from, const std::string& text) {
  Msg::Chat::Res r;
  r.set_channel(ch);
  r.set_content(text);
  r.mutable_src_role()->set_id(from);
  r.mutable_src_role()->set_name("R" + std::to_string(from));
  r.set_stamp(kStamp);
  return r;
}

// A row's time, as the rows print it.
std::string At() { return " (" + GameTime::FormatHourAndMinute(kStamp) + ")"; }

// lzf_decompress returns 0 when the data is corrupt or does not fit in `cap`, so a bad clip comes
// back as an empty string. The default cap is the longest clip allowed.
std::string Unpack(const std::string& packed, size_t cap = ChatDef::MAX_AUDIO_SAMPLES) {
  std::string raw(cap, '\0');
  const unsigned int n = lzf_decompress(packed.data(), static_cast<unsigned int>(packed.size()), raw.data(),
                                        static_cast<unsigned int>(raw.size()));
  raw.resize(n);
  return raw;
}

// LZF can grow data it finds no repeats in, and returns 0 when the output does not fit. Twice the
// size plus 64 leaves room for that even on tiny input: 3 bytes get a 70-byte buffer.
std::string Pack(const std::string& raw) {
  std::string out(raw.size() * 2 + 64, '\0');
  out.resize(lzf_compress(raw.data(), static_cast<unsigned int>(raw.size()), out.data(), static_cast<unsigned int>(out.size())));
  return out;
}

// Runs the shipped chat forms in a hub town against the loopback server. Tests push server
// messages with Hear or Send, step the client by frames of 0.02 s, and read back what it sent from
// the frames Sync returns.
class ChatFormLoopbackTest : public ClientTest {
 protected:
  // The order matters: scenes, templates, texts and the town's table row all have to be in place
  // before EnterHubTown, which loads the hub from them.
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    // Each text is its own number with a T in front, so an expectation such as "T349" tells
    // exactly which message was shown.
    for (int n : {336, 337, 338, 339, 340, 342, 344, 345, 346, 347, 349, 821, 822, 823, 824, 825, 826, 827, 828, 1134})
      GameLang::SetText(n, "T" + std::to_string(n));
    // These two keep a {0} placeholder, since they are texts that take an argument.
    GameLang::SetText(341, "next in {0}");
    GameLang::SetText(343, "level {0} first");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", Hub()}});
    h.WriteTemplateBundle("UIChat", {{"UIChat", Source("data-src/ui/bundles/UIChat/UIChat.prefab")}});
    // The team room is needed only as a form that can be open or closed, so a bare UIForm stands
    // in for the shipped template.
    h.WriteTemplateBundle("UITeamMatch", {{"UITeamMatch", R"({"name": "UITeamMatch", "components": [{"type": "UIForm"}]})"}});
    const auto forms = h.DataDir() / "Resources" / "Prefab" / "GUI" / "Forms";
    std::filesystem::create_directories(forms);
    for (const char* f : {"UIChatMini", "UIBugReporter"})
      std::ofstream(forms / (std::string(f) + ".json"), std::ios::binary)
          << Source(std::string("data-src/ui/Resources/Prefab/GUI/Forms/") + f + ".json");
    // The row goes into a copy of the table, which then replaces the shared pointer, so anyone
    // still holding the earlier table sees it unchanged. The base SetUp must have loaded a table
    // first, as it is dereferenced here.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    // ChatMgr is a singleton that outlives a test, so lines heard in an earlier one would
    // otherwise appear as extra rows here.
    ChatMgr::Instance().ClearAll();
    hub = EnterHubTown(kTown, 30);
    ASSERT_NE(hub, nullptr);
    engine::AudioListener::volume = 1;
  }
  // The microphone source, listener volume, team and chat lines are all process-wide. They are put
  // back before the base teardown so that the next test starts from the same state, even when this
  // one stopped halfway.
  void TearDown() override {
    engine::Microphone::ResetSource();
    engine::AudioListener::volume = 1;
    TeamMgr::Instance().mTeam.reset();
    ChatMgr::Instance().ClearAll();
    ClientTest::TearDown();
  }

  // Opens the big chat on the named channel and waits until it is shown. A failed wait is recorded
  // but does not stop the test, and the result may be null, so callers assert on it before use.
  UIChat* Open(const std::string& channel) {
    FunctionParamSet fps;
    fps.Set("Channel", channel);
    hub->InvokeUIChat(fps);
    EXPECT_TRUE(PumpUntil([&] { return hub->mChatBig && hub->mChatBig->eStatus() == UIForm::show; }));
    Frames(2);
    return hub->mChatBig ? dynamic_cast<UIChat*>(hub->mChatBig.Get()) : nullptr;
  }
  // Only active rows are returned, in list order. A row of another class comes out as null, which
  // RowText turns into an empty string.
  std::vector<UIChatLine*> Rows(UIChat* c) {
    std::vector<UIChatLine*> out;
    UIList* l = c->uilstChat.Get();
    for (int i = 0; l && i < l->ActiveCount(); ++i) out.push_back(dynamic_cast<UIChatLine*>(l->At(i)));
    return out;
  }
  static std::string RowText(UIChatLine* r) { return r && r->mTxt ? r->mTxt->text() : std::string(); }
  // Sync follows the send so that the client has handled the line before the caller looks at any
  // view.
  void Hear(const Msg::Chat::Res& m) {
    Send("Msg.Chat.Res", m);
    Sync();
  }
  // Holds the talk button for `seconds` of recording, with `samples` in the microphone.
  std::vector<ClientFrame> Talk(UIChat* c, std::vector<float> samples, float seconds) {
    // The source hands over the same samples whatever length or rate is asked for, so the clip's
    // content does not depend on how long the button is held.
    engine::Microphone::SetSource([samples](int, int) { return samples; });
    c->OnChatRecordOn();
    // Recording mutes the listener at once, before any frame has run; otherwise the microphone
    // would pick up the game's own sound.
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    // Seconds become frames of 0.02 s, rounded up: 0.5 s is 25 frames, 0.04 s is 2.
    Frames(static_cast<int>(std::ceil(seconds / 0.02f)));
    c->OnChatRecordOff();
    return Sync();
  }
  UIChatSmall* Strip() { return hub->mChatSmall ? hub->mChatSmall->GetComponent<UIChatSmall>() : nullptr; }

  UILobby* hub = nullptr;
};

// ---------------------------------------------------------------- the codec

struct EncodeCase {
  const char* name;
  std::vector<float> samples;
  bool ok;
  // Expected bytes after unpacking, written as 0 to 255; empty when the encoder is to refuse the
  // clip.
  std::vector<int> bytes;
};

TEST(ChatAudioCodecTest, EncodingNormalisesTrimsToTheLoudPartAndWritesOneByteASample) {
  // Each expected byte is sample / peak * 126 + 128, rounded, with the peak taken by magnitude. In
  // the first case the peak is 1.0, so 0.5 gives 191. Trimming looks at the signed value: the -1.0
  // is cut off although it sets the peak. In the third case 0.02 gives 130.52, hence 131.
  const EncodeCase cases[] = {
      {"one loud sample among quiet and negative ones", {0, 0.02f, -1.0f, 0.5f, 0.01f, 0}, true, {191}},
      {"the peak becomes full scale", {0.1f, 0.2f, -0.1f}, true, {191, 254}},
      {"nothing above the threshold keeps the whole clip", {-0.5f, -1.0f, 0.02f}, true, {65, 2, 131}},
      {"a silent clip", {0, 0, 0, 0}, false, {}},
      {"no samples", {}, false, {}},
  };
  for (const EncodeCase& c : cases) {
    std::vector<float> s = c.samples;
    std::string packed;
    // Starts at -1 so that a refusal which leaves the count untouched is told apart from one that
    // sets it to 0.
    int n = -1;
    EXPECT_EQ(ChatAudioRecordCompress::CompressAudioRaw(s, packed, n), c.ok) << c.name;
    EXPECT_EQ(n, static_cast<int>(c.bytes.size())) << c.name;
    if (!c.ok) continue;
    const std::string raw = Unpack(packed);
    // Where char is signed, byte 191 reads back as -65. The expected numbers go through the same
    // cast, so the comparison holds on either kind of platform.
    EXPECT_EQ(std::vector<int>(raw.begin(), raw.end()),
              [&] {
                std::vector<int> b;
                for (int x : c.bytes) b.push_back(static_cast<int>(static_cast<char>(x)));
                return b;
              }())
        << c.name;
  }
}

TEST(ChatAudioCodecTest, DecodingScalesByOneAndAHalfAndRefusesWhatPassesTheLongestClip) {
  std::vector<float> s;
  // The inverse of the encoding, scaled by 1.5: 0x80 is 128 and gives 0, 0xfe is 254 and gives 126
  // / 126 * 1.5 = 1.5, and 0x02 gives -1.5.
  ASSERT_TRUE(ChatAudioRecordCompress::DecompressAudioRaw(Pack(std::string("\x80\xfe\x02", 3)), s));
  EXPECT_EQ(s, (std::vector<float>{0.0f, 1.5f, -1.5f}));
  EXPECT_TRUE(ChatAudioRecordCompress::DecompressAudioRaw(Pack(std::string(ChatDef::MAX_AUDIO_SAMPLES, '\x80')), s));
  EXPECT_EQ(s.size(), 220500u);
  // One sample past the limit is refused. `s` still holds the full clip from the call before, so
  // the empty check below shows that a refusal also clears the output.
  EXPECT_FALSE(ChatAudioRecordCompress::DecompressAudioRaw(Pack(std::string(ChatDef::MAX_AUDIO_SAMPLES + 1, '\x80')), s));
  EXPECT_TRUE(s.empty());
}

// Outside text mutated at random prints whole: nothing of it is taken as markup.
TEST(ChatTextTest, MutatedOutsideTextNeverOpensColourMarkup) {
  const std::string seeds[] = {"[ff0000]red[-]", "[-][-]", "[aabbccdd]x[", "plain", "[12345g] [] [[ff00ff]]"};
  // A fixed seed makes all 400 mutations the same on every run with the same library, so the round
  // number printed on failure is enough to reproduce it.
  std::mt19937 rng(1234);
  for (int round = 0; round < 400; ++round) {
    const std::string s = testsupport::Mutate(seeds[static_cast<size_t>(round) % std::size(seeds)], rng);
    std::string printed = widgets::StripMarkup(ChatText::EscapeMarkup(s));
    // These three bytes are the UTF-8 zero-width space that escaping puts in. The search restarts
    // from the beginning after each erase, so a sequence formed by joining the two sides is
    // removed too.
    for (size_t at; (at = printed.find("\xE2\x80\x8B")) != std::string::npos;) printed.erase(at, 3);
    // Mutated input can hold a zero-width space of its own, which the loop above would have
    // removed from the printed text, so the expected text loses them as well.
    std::string plain = s;
    for (size_t at; (at = plain.find("\xE2\x80\x8B")) != std::string::npos;) plain.erase(at, 3);
    // Bytes that are not UTF-8 print as the replacement character either way; "\r" never prints.
    std::u32string chars = widgets::DecodeUtf8(plain);
    std::erase(chars, U'\r');
    ASSERT_EQ(printed, widgets::EncodeUtf8(chars)) << round;
  }
}

// ---------------------------------------------------------------- voice through the form

TEST_F(ChatFormLoopbackTest, AVoiceClipReachesTheServerAsTheOneByteLzfUnpacks) {
  UIChat* c = Open("World");
  ASSERT_NE(c, nullptr);
  // The same samples as the codec's first case, so a single byte, 191, is expected to survive the
  // trimming.
  const auto frames = Talk(c, {0, 0.02f, -1.0f, 0.5f, 0.01f, 0}, 0.5f);
  const auto sent = RequestsOf<Msg::Chat::Req>(frames, "Msg.Chat.Req");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].channel(), Def::CHAT_CHANNEL_WORLD);
  // The length is sent in whole seconds, and a clip trimmed to one sample comes to 0.
  EXPECT_EQ(sent[0].audio_len(), 0);
  EXPECT_EQ(Unpack(sent[0].audio_buf()), std::string(1, static_cast<char>(191)));
  EXPECT_EQ(engine::AudioListener::volume, 1.0f);
  EXPECT_FALSE(engine::Microphone::IsRecording(""));
}

TEST_F(ChatFormLoopbackTest, AFullTenSecondClipGoesOutWholeAndComesBackOneAndAHalfTimesLouder) {
  UIChat* c = Open("World");
  ASSERT_NE(c, nullptr);
  std::vector<float> tone(ChatDef::MAX_AUDIO_SAMPLES);
  // The first and last samples are lifted by 0.9, which keeps both at 0.1 or more. With both ends
  // loud the trim has nothing to cut, so all 220500 samples must arrive.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.8f * std::sin(static_cast<float>(i) * 0.05f) + (i == 0 || i + 1 == tone.size() ? 0.9f : 0);
  // The microphone stops by itself at ten seconds; the hold goes on past it.
  const auto sent = RequestsOf<Msg::Chat::Req>(Talk(c, tone, 10.5f), "Msg.Chat.Req");
  ASSERT_EQ(sent.size(), 1u);
  // 220500 samples at 22050 a second make 10 s, although the button was held for 10.5 s.
  EXPECT_EQ(sent[0].audio_len(), 10);
  const std::string raw = Unpack(sent[0].audio_buf());
  ASSERT_EQ(raw.size(), 220500u);
  Msg::GetAudio::Res res;
  res.set_audio_len(10);
  // The client's own packed bytes are sent back as the server's answer, so encoder and decoder are
  // checked against each other through the form.
  res.set_audio_buf(sent[0].audio_buf());
  Send("Msg.GetAudio.Res", res);
  Sync();
  ASSERT_NE(c->mRecvClip, nullptr);
  const std::vector<float>& played = c->mRecvClip->data();
  ASSERT_EQ(played.size(), raw.size());
  // Both ends and two samples between are compared, which catches a clip that is shifted or cut
  // short. Byte 254, for example, must play as 1.5.
  for (size_t i : {size_t{0}, size_t{1}, size_t{1000}, raw.size() - 1})
    EXPECT_FLOAT_EQ(played[i], (static_cast<float>(static_cast<unsigned char>(raw[i])) - 128.0f) / 126.0f * 1.5f) << i;
  EXPECT_FLOAT_EQ(c->mRecvClip->length, 10.0f);
}

TEST_F(ChatFormLoopbackTest, AHoldReleasedTooSoonStopsTheMicrophoneGivesTheSoundBackAndSendsNothing) {
  UIChat* c = Open("World");
  ASSERT_NE(c, nullptr);
  // A volume other than the default 1 shows that the earlier value is given back, not merely a
  // full one.
  engine::AudioListener::volume = 0.7f;
  const auto frames = Talk(c, {0.5f, 0.6f}, 0.04f);
  EXPECT_TRUE(RequestsOf<Msg::Chat::Req>(frames, "Msg.Chat.Req").empty());
  EXPECT_FALSE(engine::Microphone::IsRecording(""));
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.7f);
  EXPECT_FALSE(c->goIsRecording->activeSelf());
  EXPECT_FALSE(c->bIsRecording);
}

TEST_F(ChatFormLoopbackTest, APlaybackMutesTheMusicAndGivesBackTheVolumeItHad) {
  UIChat* c = Open("World");
  ASSERT_NE(c, nullptr);
  PubAudioPlayer* pub = PubAudioPlayer::Cur();
  ASSERT_TRUE(pub && pub->Music);
  pub->Music->volume = 0.4f;
  // Answers with a clip of `samples` equal bytes. The two clips used below differ in length, so
  // the sample count tells when the new one has replaced the old.
  auto clipOf = [&](size_t samples) {
    Msg::GetAudio::Res res;
    res.set_audio_buf(Pack(std::string(samples, '\xa0')));
    Send("Msg.GetAudio.Res", res);
    // Pumped only until it plays: the clip's own time must not run out meanwhile.
    EXPECT_TRUE(PumpUntil([&] { return c->mRecvClip && c->mRecvClip->samples == static_cast<int>(samples); }));
  };
  clipOf(220500);  // ten seconds
  EXPECT_TRUE(c->IsPlayingClip());
  EXPECT_EQ(pub->Music->volume, 0.0f);
  EXPECT_TRUE(c->goFGBlock->activeSelf());
  // A second clip while the first plays keeps the volume the first found.
  clipOf(22050);  // one second
  // The music is already at 0 when the second clip arrives. Had the form saved the volume again
  // here, it would later restore 0 instead of 0.4.
  EXPECT_EQ(pub->Music->volume, 0.0f);
  // 110 frames are 2.2 s, far short of the first clip's ten seconds, so playback ending here
  // proves that the second clip's length is the one that counts.
  Frames(110);  // past the second clip's length and a second
  EXPECT_FALSE(c->IsPlayingClip());
  EXPECT_FLOAT_EQ(pub->Music->volume, 0.4f);
  EXPECT_FALSE(c->goFGBlock->activeSelf());
}

TEST_F(ChatFormLoopbackTest, AVoiceLineFetchesItsClipOnlyWhileSoundEffectsAreOn) {
  UIChat* c = Open("World");
  ASSERT_NE(c, nullptr);
  Msg::Chat::Res voice = Said(Def::CHAT_CHANNEL_WORLD, 77, "");
  // The audio id is what sets this line apart from a text line; its content is empty, and the row
  // shows the length and time instead.
  voice.set_audio_id(4242);
  voice.set_audio_len(3);
  Hear(voice);
  auto rows = Rows(c);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->m_ChatMessageType, UIChatLine::AUDIO);
  EXPECT_EQ(rows[0]->txtAudioLen->text(), "3\"" + At());
  // The sound effects switch belongs to a singleton, so its value is kept and put back after the
  // cases.
  const bool was = GameAudio::Instance().bSoundEffOn;
  const struct {
    bool on;
    size_t fetches;
    bool refused;
  } cases[] = {{false, 0, true}, {true, 1, false}};
  for (const auto& k : cases) {
    GameAudio::Instance().bSoundEffOn = k.on;
    // Without this, a notice left from an earlier click could be taken for the refusal of this
    // one.
    ClearNotices();
    rows[0]->OnClickAudio();
    const auto fetched = RequestsOf<Msg::GetAudio::Req>(Sync(), "Msg.GetAudio.Req");
    ASSERT_EQ(fetched.size(), k.fetches) << k.on;
    if (k.fetches) {
      EXPECT_EQ(fetched[0].audio_id(), 4242);
    }
    EXPECT_EQ(!Notices().empty() && Notices().back().sMsg == "T349", k.refused) << k.on;
  }
  GameAudio::Instance().bSoundEffOn = was;
}

// ---------------------------------------------------------------- tabs and channels

TEST_F(ChatFormLoopbackTest, EachTabShowsItsListAndSendsOnItsChannel) {
  // "Private" has no tab of its own here and lands on World, sending on channel 1. System and
  // Interac are read-only, so their input is hidden and the sending part is skipped.
  const struct {
    const char* channel;
    int32_t tab;
    int32_t sendsOn;  // 0: the input is hidden
  } cases[] = {
      {"World", UIChat::WORLD, 1}, {"Guild", UIChat::GUILD, 3}, {"Room", UIChat::ROOM, 7},
      {"System", UIChat::SYSTEM, 0}, {"Interac", UIChat::INTERACTIVE, 0}, {"Private", UIChat::WORLD, 1},
  };
  // A line on the team channel and one on the guild channel, both heard before any form is open.
  // The Room tab must list the first and leave out the second.
  Hear(Said(Def::CHAT_CHANNEL_TEAM, 71, "room line"));
  Hear(Said(Def::CHAT_CHANNEL_GUILD, 72, "guild line"));
  for (const auto& k : cases) {
    UIChat* c = Open(k.channel);
    ASSERT_NE(c, nullptr) << k.channel;
    EXPECT_EQ(c->mCurChannel, k.tab) << k.channel;
    EXPECT_EQ(c->plInput->activeSelf(), k.sendsOn != 0) << k.channel;
    if (k.tab == UIChat::ROOM) {
      auto rows = Rows(c);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(RowText(rows[0]), "room line" + At());
    }
    if (k.sendsOn) {
      c->edtInput->SetValue("hi all");
      c->SendChat();
      const auto sent = RequestsOf<Msg::Chat::Req>(Sync(), "Msg.Chat.Req");
      ASSERT_EQ(sent.size(), 1u) << k.channel;
      EXPECT_EQ(sent[0].channel(), k.sendsOn) << k.channel;
      EXPECT_EQ(c->edtInput->value(), "") << k.channel;
    }
    // The form has to be gone before the next case, or Open's wait would be met at once by the
    // form still showing the previous tab.
    c->OnClose();
    Frames(10);
  }
}

TEST_F(ChatFormLoopbackTest, TheSystemTabListsBroadcastEventsBeforeItsMessages) {
  auto conf = std::make_shared<Config::LocaleMessage>();
  // An event's arg_a picks the message by this index, and the name in its role tip fills {0}: 5001
  // with Ann becomes "Ann won the cup".
  for (auto [idx, msg] : {std::pair{5001, "{0} won the cup"}, std::pair{5002, "server restart soon"}}) {
    auto* r = conf->add_item();
    r->set_idx(idx);
    r->set_msg(msg);
  }
  LocalMessageConf::Instance().mConf = conf;
  Def::Event won;
  won.set_event(601101);
  won.set_arg_a(5001);
  won.mutable_role_tip_a()->set_name("Ann");
  Def::Event restart;
  restart.set_event(900003);
  restart.set_arg_a(5002);
  ChatMgr::broadCastList = {won, restart};
  for (int i = 0; i < 3; ++i) Hear(Said(Def::CHAT_CHANNEL_SYSTEM, 60 + i, "sys " + std::to_string(i)));
  UIChat* c = Open("System");
  ASSERT_NE(c, nullptr);
  std::vector<std::string> texts;
  for (UIChatLine* r : Rows(c)) texts.push_back(RowText(r));
  // Event rows carry no time, while chat rows end with theirs. Events come first although the list
  // was set before the chat lines were heard.
  EXPECT_EQ(texts, (std::vector<std::string>{"Ann won the cup", "server restart soon", "sys 0" + At(), "sys 1" + At(), "sys 2" + At()}));
  LocalMessageConf::Instance().mConf.reset();
}

// ---------------------------------------------------------------- joining an advertised team

TEST_F(ChatFormLoopbackTest, JoiningFromAnOpenTeamRoomLeavesWaitsASecondThenEnters) {
  hub->InvokeTeamMatch(nullptr);
  ASSERT_TRUE(PumpUntil([&] { return hub->mTeamMatch && hub->mTeamMatch->eStatus() == UIForm::show; }));
  // The hero is already in team 500, so the first case advertises his own team and the second,
  // 600, another one.
  Def::Team own;
  own.set_id(500);
  own.set_type(50);
  own.add_member()->set_id(kHero);
  TeamMgr::Instance().mTeam = std::vector<Def::Team>{own};
  const struct {
    int64_t advertised;
    // The requests expected within 0.8 s of the join, and those expected by 1.1 s. The delay
    // between leaving and entering has to fall between the two.
    std::vector<int32_t> atOnce, afterASecond;
    const char* text;
  } cases[] = {
      {500, {}, {}, "T346"},
      {600, {Def::EVENT_TEAM_LEAVE}, {Def::EVENT_TEAM_ENTER}, "T347"},
  };
  for (const auto& k : cases) {
    // Every case starts with the team room open, so it is opened again if the previous join closed
    // it.
    if (!(hub->mTeamMatch->eStatus() == UIForm::show)) {
      hub->InvokeTeamMatch(nullptr);
      ASSERT_TRUE(PumpUntil([&] { return hub->mTeamMatch->eStatus() == UIForm::show; }));
    }
    ClearNotices();
    Def::Team t;
    t.set_id(k.advertised);
    t.set_type(50);
    UIChat::JoinAdvertisedTeam(t);
    // 0.8 s of frames, then what the client sent by then, read without stepping it further.
    Frames(40);
    std::vector<int32_t> opers;
    // The loop ends once nothing has arrived for 300 ms of real time. Sync is not used here, as it
    // could step the client past the one-second wait that is being measured.
    while (auto f = server.NextFrame(std::chrono::milliseconds(300))) {
      if (f->name != "Msg.OperTeam.Req") continue;
      Msg::OperTeam::Req r;
      ASSERT_TRUE(r.ParseFromString(f->body));
      opers.push_back(r.oper());
    }
    EXPECT_EQ(opers, k.atOnce) << k.advertised;
    // 15 more frames, 0.3 s, bring the total to 1.1 s, just past the wait.
    Frames(15);
    opers.clear();
    for (const auto& r : RequestsOf<Msg::OperTeam::Req>(Sync(), "Msg.OperTeam.Req")) {
      opers.push_back(r.oper());
      EXPECT_EQ(r.team().id(), k.advertised);
    }
    EXPECT_EQ(opers, k.afterASecond) << k.advertised;
    ASSERT_FALSE(Notices().empty()) << k.advertised;
    EXPECT_EQ(Notices().back().sMsg, k.text) << k.advertised;
  }
}

// ---------------------------------------------------------------- outside text and markup

TEST_F(ChatFormLoopbackTest, OtherPlayersTextIsPrintedAsItStandsNeverAsColourMarkup) {
  // A colour with its close, a bracket that is no markup at all, and an eight-digit colour that is
  // never closed.
  const std::string tricky = "[ff0000]red[-] [12] [00ff00ff]x";
  Hear(Said(Def::CHAT_CHANNEL_WORLD, 77, tricky));
  UIChat* c = Open("World");
  ASSERT_NE(c, nullptr);
  Frames(2);
  UIChatSmall* strip = Strip();
  ASSERT_NE(strip, nullptr);
  UIChatSmallLine* small = dynamic_cast<UIChatSmallLine*>(strip->uilstChat->At(0));
  ASSERT_NE(small, nullptr);
  MailManager* mm = MailManager::Cur();
  ASSERT_NE(mm, nullptr);
  // A mail from someone else, placed straight into the manager before the bug report opens, so
  // that the form finds it when it builds its history.
  Def::Mail gm;
  gm.set_id(9);
  gm.set_type(9001);
  gm.set_from_id(1);
  gm.set_data(tricky);
  mm->AddUpdateMail(gm, false);
  hub->InvokeUIBugReport();
  ASSERT_TRUE(PumpUntil([&] { return hub->mUIBugReport && hub->mUIBugReport->eStatus() == UIForm::show; }));
  auto* report = dynamic_cast<UIBugReport*>(hub->mUIBugReport.Get());
  ASSERT_NE(report, nullptr);
  const struct {
    const char* view;
    std::string text;
  } cases[] = {{"chat form row", RowText(Rows(c).at(0))}, {"small chat row", small->mTxt->text()},
               {"bug report history", report->txtMsg->text()}};
  for (const auto& k : cases) {
    // What the label prints, less the invisible breaks that keep a bracket from opening markup.
    std::string printed = widgets::StripMarkup(k.text);
    for (size_t at; (at = printed.find("\xE2\x80\x8B")) != std::string::npos;) printed.erase(at, 3);
    EXPECT_NE(printed.find(tricky), std::string::npos) << k.view << ": " << printed;
  }
  // The form's own colouring of another's mail still applies.
  EXPECT_EQ(report->txtMsg->text().rfind("[39baed]", 0), 0u);
}

// ---------------------------------------------------------------- the small chat

TEST_F(ChatFormLoopbackTest, TheSmallChatListsMessagesThenEventsAndItsTapOpensTheLastChannel) {
  UIChatSmall* strip = Strip();
  ASSERT_NE(strip, nullptr);
  auto conf = std::make_shared<Config::LocaleMessage>();
  auto* r = conf->add_item();
  r->set_idx(5002);
  r->set_msg("server restart soon");
  LocalMessageConf::Instance().mConf = conf;
  Def::Event restart;
  restart.set_event(900003);
  restart.set_arg_a(5002);
  ChatMgr::broadCastList = {restart};
  Hear(Said(Def::CHAT_CHANNEL_SYSTEM, 61, "sys"));
  Hear(Said(Def::CHAT_CHANNEL_TEAM, 62, "team"));
  EXPECT_FALSE(strip->picNotif->activeSelf());  // system and team lines leave the mark off
  strip->RefreshView();
  std::vector<std::string> texts;
  for (int i = 0; i < strip->uilstChat->ActiveCount(); ++i)
    texts.push_back(dynamic_cast<UIChatSmallLine*>(strip->uilstChat->At(i))->mTxt->text());
  // Here the events follow the chat lines, the reverse of the big form's System tab.
  EXPECT_EQ(texts, (std::vector<std::string>{"sys" + At(), "team" + At(), "server restart soon"}));
  Hear(Said(Def::CHAT_CHANNEL_WORLD, 63, "world"));
  strip->OnClickMessageToType();
  ASSERT_TRUE(PumpUntil([&] { return hub->mChatBig && hub->mChatBig->eStatus() == UIForm::show; }));
  EXPECT_EQ(dynamic_cast<UIChat*>(hub->mChatBig.Get())->mCurChannel, UIChat::WORLD);
  // With the form open the same tap closes it; the 15 frames give it 0.3 s to go.
  strip->OnClickMessageToType();
  Frames(15);
  EXPECT_NE(hub->mChatBig->eStatus(), UIForm::show);
  // A line sent by the hero himself. The tap after it must not bring the big form up.
  Hear(Said(Def::CHAT_CHANNEL_WORLD, kHero, "mine"));
  strip->OnClickMessageToType();
  Frames(15);
  EXPECT_NE(hub->mChatBig->eStatus(), UIForm::show);
  // Both the broadcast list and the message table are shared by the whole process, so they are
  // cleared for later tests.
  ChatMgr::broadCastList.clear();
  LocalMessageConf::Instance().mConf.reset();
}

// ---------------------------------------------------------------- the bug report

TEST_F(ChatFormLoopbackTest, ABugReportOfFourCharactersGoesAsAMailOfType100TitledByTheFirstKind) {
  hub->InvokeUIBugReport();
  ASSERT_TRUE(PumpUntil([&] { return hub->mUIBugReport && hub->mUIBugReport->eStatus() == UIForm::show; }));
  auto* f = dynamic_cast<UIBugReport*>(hub->mUIBugReport.Get());
  ASSERT_NE(f, nullptr);
  // Three characters are refused and four are enough. The title comes from the first kind that is
  // on, in the order of the toggles: complaint and suggestion together give T823, and no kind at
  // all gives an empty title.
  const struct {
    const char* text;
    std::vector<bool> kinds;  // bug, complaint, suggestion, other
    bool sent;
    const char* title;
  } cases[] = {
      {"abc", {true, false, false, false}, false, ""},
      {"abcd", {true, false, false, false}, true, "T822"},
      {"abcd", {false, true, true, false}, true, "T823"},
      {"abcd", {false, false, false, true}, true, "T825"},
      {"abcd", {false, false, false, false}, true, ""},
  };
  widgets::Toggle* toggles[] = {f->cbBug.Get(), f->cbComplain.Get(), f->cbAdvice.Get(), f->cbOther.Get()};
  for (const auto& k : cases) {
    for (int i = 0; i < 4; ++i) {
      // Lets a case switch every kind off, which the last one does.
      toggles[i]->SetOptionCanBeNone(true);
      toggles[i]->SetGroup(0);  // two kinds on at once need them apart
      toggles[i]->Set(k.kinds[static_cast<size_t>(i)], false);
    }
    f->inpSendContent->SetValue(k.text);
    f->OnSubmit();
    const auto mails = RequestsOf<Msg::OperMail::Req>(Sync(), "Msg.OperMail.Req");
    ASSERT_EQ(mails.size(), k.sent ? 1u : 0u) << k.text << " " << k.title;
    // A refused report sends no mail and explains itself in a message box, so there is nothing
    // more to check for it.
    if (!k.sent) {
      ASSERT_TRUE(BoxShown());
      EXPECT_EQ(BoxMsg()->title, "T821");
      EXPECT_EQ(BoxMsg()->txt, "T1134");
      continue;
    }
    EXPECT_EQ(mails[0].oper(), 103001);
    EXPECT_EQ(mails[0].mail().type(), 100);
    EXPECT_EQ(mails[0].mail().title(), k.title);
    EXPECT_EQ(mails[0].mail().data(), "abcd");
    EXPECT_EQ(mails[0].mail().from_id(), kHero);
    EXPECT_EQ(mails[0].mail().from_name(), "Hero");
    EXPECT_EQ(WaitText(), "T826");
    EXPECT_EQ(f->inpSendContent->value(), "");
  }
  // A mail of type 100 is noticed and refills the history; another type changes nothing.
  Msg::GetMails::Res pushed;
  // Neither of these two types is the 100 a report is sent with, so the pair must bring no notice
  // and leave the history as it was.
  Def::Mail* other = pushed.add_mail();
  other->set_id(70);
  other->set_type(1000);
  Def::Mail* answer = pushed.add_mail();
  answer->set_id(71);
  answer->set_type(9001);
  answer->set_from_id(1);
  answer->set_data("thanks");
  ClearNotices();
  Send("Msg.GetMails.Res", pushed);
  Sync();
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(f->txtMsg->text(), "");
  Msg::GetMails::Res copy;
  Def::Mail* mine = copy.add_mail();
  mine->set_id(72);
  mine->set_type(100);
  mine->set_from_id(kHero);
  Send("Msg.GetMails.Res", copy);
  Sync();
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().sMsg, "T827");
  // The answer pushed earlier shows up only now: it was kept on arrival, but the history was not
  // rebuilt until a mail of type 100 came.
  EXPECT_EQ(f->txtMsg->text(), "[39baed]thanks[-]\n[663333]---------------------[-]\nT828");
}

}  // namespace
}  // namespace clienttest
