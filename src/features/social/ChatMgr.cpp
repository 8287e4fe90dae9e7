/*
 * Sends text, voice and team messages as chat requests and sorts the received ones into lists.
 * SendChat first splits off slash commands and refuses filtered words. RecvChat drops messages
 * without a sender or from a blacklisted one, files the rest by channel, then tells the listeners.
 * Private messages go to one session per partner; the counter nChatActivity stamps each session,
 * which decides the one to give way when the number reaches its limit.
 */
#include "features/social/ChatMgr.h"

#include "features/social/FriendManager.h"

#include <algorithm>
#include <cmath>

#include "Def/Common.pb.h"
#include "Msg/GameMaster.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "data/WordFilterMgr.h"
#include "net/NetworkManager.h"
#include "script/GameMasterProc.h"
#include "ui/HUDInfo.h"

namespace {

void SendChatReq(const Msg::Chat::Req& req) {
  // Without a network manager the request is dropped and the caller is not told.
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.Chat.Req", req);
}

// Seconds rounded to the nearest whole one, halves to even.
int32_t WholeSeconds(float len) { return static_cast<int32_t>(std::nearbyint(len)); }

}  // namespace

void ChatMgr::SendChat(const std::string& sMsg, int32_t ch) {
  // A search from position 0 is a starts-with test. In a build without the tools a command is
  // dropped here, never sent as chat.
  if (sMsg.rfind('/', 0) == 0) {
    if (!GameMasterProc::GMToolsBuilt()) {
      LogMgr::Log(LogMgr::LOG_FUNCTION, "chat command dropped: this build has no game-master tools");
      return;
    }
    // Tested before the single slash, which it would also match: "//abc" hands "abc" to the local
    // hook, "/abc" sends "abc" to the server.
    if (sMsg.rfind("//", 0) == 0) {
      if (fnRunLocalScript) fnRunLocalScript(sMsg.substr(2));
      else LogMgr::Log(LogMgr::LOG_FUNCTION, "local chat command: " + sMsg);
      return;
    }
    Msg::GameMaster::Req req;
    req.set_cmd(sMsg.substr(1));
    req.set_type(1);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GameMaster.Req", req);
    return;
  }
  if (WordFilterMgr::Instance().IsFilted(sMsg)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(340));
    return;
  }
  Msg::Chat::Req req;
  req.set_channel(ch);
  req.set_content(sMsg);
  SendChatReq(req);
}

void ChatMgr::CreateTeamChat(const std::string& sMsg, const std::string& data, int32_t ch) {
  Msg::Chat::Req req;
  req.set_channel(ch);
  req.set_content(sMsg);
  req.set_pb_buff(data);
  SendChatReq(req);
}

void ChatMgr::SendPrivateChat(const std::string& sMsg, const Def::RoleTip& chatter) {
  Msg::Chat::Req req;
  req.set_channel(Def::CHAT_CHANNEL_PERSONAL);
  req.set_content(sMsg);
  req.set_dst_role_id(chatter.id());
  SendChatReq(req);
}

void ChatMgr::SendPublicAudio(const ChatAudioRecord::AudioData& ad) {
  Msg::Chat::Req req;
  req.set_channel(Def::CHAT_CHANNEL_WORLD);
  // Only the stated length is rounded, 2.5 s to 2 and 3.5 s to 4; the samples go out whole.
  req.set_audio_len(WholeSeconds(ad.len));
  req.set_audio_buf(ad.ms);
  SendChatReq(req);
}

void ChatMgr::SendPrivateAudio(int64_t dest_id, const ChatAudioRecord::AudioData& ad) {
  Msg::Chat::Req req;
  req.set_channel(Def::CHAT_CHANNEL_PERSONAL);
  req.set_audio_len(WholeSeconds(ad.len));
  req.set_audio_buf(ad.ms);
  req.set_dst_role_id(dest_id);
  SendChatReq(req);
}

void ChatMgr::RecvChat(const Msg::Chat::Res& cm) {
  if (!cm.has_src_role()) return;
  // Without a friend manager no blacklist applies and the message goes on.
  if (const FriendManager* friends = FriendManager::Cur(); friends && friends->IsInBlackList(cm.src_role().id())) return;
  switch (cm.channel()) {
    // Team adverts go to the interactive list in place of the world list; both kinds still reach
    // the system and small lists.
    case Def::CHAT_CHANNEL_WORLD:
      (IsTeamAdvert(cm) ? mChatInteractive : mChatWorld).Add(cm);
      mChatSystem.Add(cm);
      mChatSmall.Add(cm);
      break;
    case Def::CHAT_CHANNEL_PERSONAL:
      // Private messages stay out of the system and small lists. With no partner to be found the
      // message is not filed, yet the listeners still hear of it.
      if (PrivateChatSession* s = GetPrivateChatSessionOrCreate(GetChatTargetFromMsg(cm))) {
        s->mChatList.Add(cm);
        s->nLastActive = ++nChatActivity;
      }
      break;
    case Def::CHAT_CHANNEL_GUILD:
      mChatGuild.Add(cm);
      mChatSystem.Add(cm);
      mChatSmall.Add(cm);
      break;
    case Def::CHAT_CHANNEL_SYSTEM:
    case Def::CHAT_CHANNEL_SYSTEMPOPUP:
      mChatSystem.Add(cm);
      mChatSmall.Add(cm);
      break;
    case Def::CHAT_CHANNEL_TEAM:
      m_ChatRoom.Add(cm);
      mChatSystem.Add(cm);
      mChatSmall.Add(cm);
      break;
    default:
      break;
  }
  // Comes after the filing so that a listener reading the lists finds the message there. Unknown
  // channels are reported too.
  lstListener.Notify([&](Listener& l) { l.OnChatUpdate(cm); });
}

// Listeners stay registered and nChatActivity keeps counting.
void ChatMgr::ClearAll() {
  mChatWorld.Clear();
  mChatGuild.Clear();
  m_ChatRoom.Clear();
  mChatInteractive.Clear();
  lstPrivateChatSes.clear();
  mChatSystem.Clear();
  mChatSmall.Clear();
  broadCastList.clear();
}

void ChatMgr::AddListenerFront(Listener* l) {
  // A listener already registered keeps its place; it is not moved to the front.
  if (!l || lstListener.Contains(l)) return;
  // Re-registered behind the new one; a notice under way keeps its own snapshot.
  std::vector<Listener*> rest;
  // Copied out before the Clear below empties the list: adding C to A, B gives C, A, B. Null
  // entries are left out.
  for (Listener* x : lstListener.Items())
    if (x) rest.push_back(x);
  lstListener.Clear();
  lstListener.Add(l);
  for (Listener* x : rest) lstListener.Add(x);
}

void ChatMgr::SetAlreadyReadMsgByType(int32_t chnl) {
  // Other channel numbers are ignored, so the interactive, system and private lists are not marked
  // read here.
  switch (chnl) {
    case 1: mChatWorld.MarkRead(); break;
    case 3: mChatGuild.MarkRead(); break;
    case 9: m_ChatRoom.MarkRead(); break;
    default: break;
  }
}

bool ChatMgr::CheckHasNewPrivateChat() const {
  for (const PrivateChatSession& s : lstPrivateChatSes)
    if (s.mChatList.bHasNew) return true;
  return false;
}

bool ChatMgr::CheckHasNewChat() const {
  // mChatSmall is left out: what RecvChat adds to it also goes to mChatSystem.
  return mChatWorld.bHasNew || mChatGuild.bHasNew || mChatInteractive.bHasNew || m_ChatRoom.bHasNew ||
         mChatSystem.bHasNew || CheckHasNewPrivateChat();
}

PrivateChatSession* ChatMgr::GetPrivateChatSession(int64_t id) {
  for (PrivateChatSession& s : lstPrivateChatSes)
    if (s.mChatter.id() == id) return &s;
  return nullptr;
}

PrivateChatSession* ChatMgr::GetPrivateChatSessionOrCreate(const Def::RoleTip* chtr) {
  if (!chtr) return nullptr;
  if (PrivateChatSession* s = GetPrivateChatSession(chtr->id())) return s;
  if (lstPrivateChatSes.size() >= kMaxPrivateChatSessions) {
    // Evicts the session idle the longest: with stamps 4, 9 and 6 the one with 4 goes. The erase
    // can invalidate session pointers handed out earlier, so callers should not keep them.
    auto oldest = std::min_element(lstPrivateChatSes.begin(), lstPrivateChatSes.end(),
                                   [](const PrivateChatSession& a, const PrivateChatSession& b) {
                                     return a.nLastActive < b.nLastActive;
                                   });
    lstPrivateChatSes.erase(oldest);
  }
  PrivateChatSession& s = lstPrivateChatSes.emplace_back();
  // Copied because chtr may point into a message that does not outlive the session.
  s.mChatter = *chtr;
  s.nLastActive = ++nChatActivity;
  return &s;
}

void ChatMgr::RemovePrivateChatSession(int64_t id) {
  std::erase_if(lstPrivateChatSes, [id](const PrivateChatSession& s) { return s.mChatter.id() == id; });
}

PrivateChatSession* ChatMgr::GetPrivateChatSessionByIndex(int32_t idx) {
  // Indexes shift when a session is removed or evicted, so an old one may name another partner or
  // give null.
  if (idx < 0 || idx >= GetPrivateChatSessionCount()) return nullptr;
  return &lstPrivateChatSes[static_cast<size_t>(idx)];
}

// Picks the side that is not the player, so both directions share a session: for player 7,
// messages 7 to 9 and 9 to 7 both give 9. The pointer leads into msg and is valid only as long as
// it. A message to oneself, or no main role, gives null.
const Def::RoleTip* ChatMgr::GetChatTargetFromMsg(const Msg::Chat::Res& msg) {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return nullptr;
  const int64_t myId = me->i64ID();
  if (msg.has_src_role() && msg.src_role().id() != myId) return &msg.src_role();
  if (msg.has_dst_role() && msg.dst_role().id() != myId) return &msg.dst_role();
  return nullptr;
}
