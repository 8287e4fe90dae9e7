/*
 * Fills one chat row from a message or an event text and answers the taps on it. ShowChat and
 * ShowEvent store the message, the row type and the advertised teams, and the tap handlers later
 * act on that stored state alone, so a row must be filled before a tap means anything. Panels are
 * switched and texts set first, then the bubble is sized, then the row is laid out again, as each
 * step depends on the one before.
 */
#include "features/social/UIChatLine.h"

#include <cmath>

#include "Def/Common.pb.h"
#include "Msg/GetAudio.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/GameAudio.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/social/ChatMgr.h"
#include "features/social/ChatText.h"
#include "features/social/UIChat.h"
#include "lobby/Lobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/UILobby.h"
#include "lobby/UIPlayerInfo.h"
#include "net/NetworkManager.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"

namespace {
// Gives 0 while there is no main role; callers must treat 0 as "self unknown" and not as an id to
// match.
int64_t LineSelfId() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.id() : 0;
}
}  // namespace

std::vector<Def::Team> UIChatLine::ParseTeams(const std::string& pb_buff) {
  Def::TeamContainer c;
  if (!c.ParseFromString(pb_buff)) {
    LogMgr::LogWarning(LogMgr::LOG_NETWORK, "chat line: the advertised team list does not parse; no team is offered");
    return {};
  }
  // Drops fields this build's schema doesn't know, nested ones included, so the copied teams don't
  // carry them along.
  c.DiscardUnknownFields();
  return {c.item().begin(), c.item().end()};
}

// Reads the label's printed size, so the text must be set first. A 100.4 by 20 text gives a 180 by
// 45 bubble.
void UIChatLine::FitBubble(widgets::Sprite* bg, const widgets::Label* txt) {
  if (!bg || !txt) return;
  const engine::Vector2 size = txt->printedSize();
  bg->SetDimensions(static_cast<int>(std::lround(size.x + 80)), static_cast<int>(std::lround(size.y + 25)));
}

// A message without a sender gets an empty name, while class and level are read from protobuf's
// default role.
void UIChatLine::_ShowSender(engine::Color clName) {
  const bool has = mChatMsg.has_src_role();
  if (widgets::Label* l = txtName.Get()) {
    l->SetText(has ? mChatMsg.src_role().name() + ":" : std::string());
    l->SetColor(clName);
  }
  if (widgets::Sprite* s = picClass.Get()) s->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(mChatMsg.src_role().cls()));
  if (widgets::Label* l = txtLvl.Get()) l->SetText(std::to_string(mChatMsg.src_role().lvl()));
}

void UIChatLine::_Reposition() {
  if (UIWidgetRepositioner* sz = szLine.Get()) sz->Reposition();
}

void UIChatLine::ShowChat(const Msg::Chat::Res& msg, int32_t i) {
  mChatMsg = msg;
  curListIndex = i;
  response.clear();
  static const UIChatColors kDefaults;
  const UIChat* owner = mOwner.Get();
  // Colours come from the owning form, or from the built-in defaults when the row has no live
  // owner.
  const UIChatColors& c = owner ? static_cast<const UIChatColors&>(*owner) : kDefaults;
  engine::Color clText = c.clTextWorld, clName = c.clNameWorld;
  // The test against 0 keeps a sender with id 0 from passing as the player while no main role
  // exists.
  const bool mine = msg.has_src_role() && msg.src_role().id() == LineSelfId() && LineSelfId() != 0;
  if (mine) {
    clText = c.clTextSelf;
    clName = c.clNameSelf;
  } else if (msg.channel() == Def::CHAT_CHANNEL_PERSONAL || msg.channel() == Def::CHAT_CHANNEL_GUILD) {
    clText = c.PersonalTextColor;
    clName = c.clNamePersonal;
  } else if (msg.channel() == Def::CHAT_CHANNEL_SYSTEM) {
    clText = c.clTextSystem;
    clName = c.clNameSystem;
  }
  // Runs after the choice above so that the channel decides the text colour even on the player's
  // own lines: an own guild line has clNameSelf for the name but GuildTextColor for the text.
  if (msg.channel() == Def::CHAT_CHANNEL_PERSONAL) clText = c.PersonalTextColor;
  if (msg.channel() == Def::CHAT_CHANNEL_GUILD) clText = c.GuildTextColor;
  _ShowSender(clName);
  // Voice lines leave here with response still empty.
  if (msg.audio_id() != 0) {
    m_ChatMessageType = AUDIO;
    FormKit::Show(goTextPanel, false);
    FormKit::Show(goAudioPanel, true);
    if (widgets::Label* l = txtAudioLen.Get())
      l->SetText(TextFormat::Format("{0}\" ({1})", msg.audio_len(), GameTime::FormatHourAndMinute(msg.stamp())));
    FormKit::Show(goNotPlaying, true);
    FormKit::Show(goPlaying, false);
    _Reposition();
    return;
  }
  FormKit::Show(goTextPanel, true);
  FormKit::Show(goAudioPanel, false);
  response = ParseTeams(msg.pb_buff());
  // The type comes from the message, not from the parsed teams: an advertisement with a damaged
  // list stays TEAM_ADVERT, and a tap on it joins nothing.
  m_ChatMessageType = ChatMgr::IsTeamAdvert(msg) ? TEAM_ADVERT : TEXT;
  // While a ViceLobby is current, the row of an advertisement is hidden and its text is not set.
  if (m_ChatMessageType == TEAM_ADVERT && ViceLobby::Cur()) {
    gameObject()->SetActive(false);
    return;
  }
  if (widgets::Label* l = mTxt.Get()) {
    l->SetText(ChatText::LineText(msg));
    l->SetColor(clText);
  }
  FitBubble(picTxtBG.Get(), mTxt.Get());
  _Reposition();
}

void UIChatLine::ShowEvent(const std::string& text, int32_t i) {
  // With the message cleared there is no sender and no audio id, so taps on an event row do
  // nothing.
  mChatMsg.Clear();
  curListIndex = i;
  response.clear();
  m_ChatMessageType = TEXT;
  if (widgets::Label* l = txtName.Get()) l->SetText(kSystemName);
  FormKit::Show(goTextPanel, true);
  FormKit::Show(goAudioPanel, false);
  if (widgets::Label* l = mTxt.Get()) l->SetText(text);
  FitBubble(picTxtBG.Get(), mTxt.Get());
  _Reposition();
}

void UIChatLine::OnClick() {
  if (ViceLobby::Cur()) return;
  if (m_ChatMessageType == TEAM_ADVERT) {
    // Loops over a copy, so the iteration stays valid even if joining a team leads to this row
    // being refilled.
    const std::vector<Def::Team> teams = response;
    for (const Def::Team& t : teams) UIChat::JoinAdvertisedTeam(t);
    return;
  }
  OnClickChatter();
}

void UIChatLine::OnClickChatter() {
  UILobby* hub = Lobby::UI();
  if (!hub || LineSelfId() == 0 || !mChatMsg.has_src_role() || mChatMsg.src_role().id() == LineSelfId()) return;
  if (auto* card = dynamic_cast<UIPlayerInfo*>(hub->InvokePlayerInfo())) {
    card->mState = 1;
    card->ShowRoleBrief(mChatMsg.src_role());
  }
}

void UIChatLine::OnClickAudio() {
  if (mChatMsg.audio_id() == 0) return;
  if (!GameAudio::Instance().bSoundEffOn) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(349));
    return;
  }
  Msg::GetAudio::Req req;
  req.set_audio_id(mChatMsg.audio_id());
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetAudio.Req", req);
  // The picture follows a timer, not the actual playback: a 5 second clip shows it for 6 seconds
  // from the tap.
  FormKit::Show(goPlaying, true);
  FormKit::Show(goNotPlaying, false);
  if (!gameObject()) return;
  // The delayed call holds a handle instead of a bare pointer, and does nothing if the row is gone
  // by then.
  engine::Handle<UIChatLine> self(this);
  Invoke("PlayIcon", static_cast<float>(mChatMsg.audio_len() + 1), [self] {
    if (UIChatLine* l = self.Get()) {
      FormKit::Show(l->goPlaying, false);
      FormKit::Show(l->goNotPlaying, true);
    }
  });
}

bool UIChatLine::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnClick") OnClick();
  else if (name == "OnClickAudio") OnClickAudio();
  else return false;
  return true;
}
