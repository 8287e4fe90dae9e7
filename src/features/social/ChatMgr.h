#pragma once
// The chat model: the only sender of chat requests and the store of received messages, one
// bounded list per channel view and per private conversation, with an observer list.
// Sending: a line that begins with "/" is a game-master command and one that begins with "//"
// runs on the device in a sandbox of its own, both only in builds with the game-master tools
// (GameMasterProc); without them such a line is dropped with a log line. Scripts send through
// a binding that refuses both. Any other line is refused with text 340 when the
// word filter finds a forbidden word, and is otherwise sent on its channel.
// Receiving: a message without a sender, or from a black-listed one, is dropped whole; any other
// is filed by channel and then told to every observer, filed or not. Other players open
// private conversations, so at most kMaxPrivateChatSessions are kept: a new one past the bound
// drops the one whose last message is oldest. Process-wide single instance; main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Def/Event.pb.h"
#include "Def/RoleTip.pb.h"
#include "Msg/Chat.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "features/social/ChatAudioRecord.h"
#include "features/social/ChatMsgList.h"

class ChatMgr : public Singleton<ChatMgr> {
 public:
  // The text a world message carries when it advertises teams in its pb_buff.
  static constexpr const char* kTeamMarker = "~><:<>&$$@*&^%!@#";
  static constexpr size_t kMaxPrivateChatSessions = 50;

  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnChatUpdate(const Msg::Chat::Res& chat) = 0;
  };

  // Runs a "//" line on the device; without it such a line is only logged.
  static inline std::function<void(const std::string&)> fnRunLocalScript;

  // System broadcast events the marquee appends; shared by the process.
  static inline std::vector<Def::Event> broadCastList;

  ListenerList<Listener> lstListener;
  ChatMsgList mChatWorld;
  ChatMsgList mChatGuild;
  ChatMsgList mChatInteractive;
  ChatMsgList m_ChatRoom;
  ChatMsgList mChatSystem;
  ChatMsgList mChatSmall;
  std::vector<PrivateChatSession> lstPrivateChatSes;
  uint64_t nChatActivity = 0;

  void SendChat(const std::string& sMsg, int32_t ch);
  void CreateTeamChat(const std::string& sMsg, const std::string& data, int32_t ch);
  void SendPrivateChat(const std::string& sMsg, const Def::RoleTip& chatter);
  void SendPublicAudio(const ChatAudioRecord::AudioData& ad);
  void SendPrivateAudio(int64_t dest_id, const ChatAudioRecord::AudioData& ad);
  void RecvChat(const Msg::Chat::Res& cm);
  void ClearAll();

  void AddListener(Listener* l) { lstListener.Add(l); }
  void AddListenerFront(Listener* l);
  void RemoveListener(Listener* l) { lstListener.Remove(l); }
  void RemoveAllListener() { lstListener.Clear(); }

  // Marks read: 1 the world list, 3 the guild list, 9 the team list; any other does nothing.
  void SetAlreadyReadMsgByType(int32_t chnl);
  bool CheckHasNewPrivateChat() const;
  bool CheckHasNewChat() const;

  // Conversations are looked up again at each use: the list may grow and move them.
  PrivateChatSession* GetPrivateChatSession(int64_t id);
  PrivateChatSession* GetPrivateChatSessionOrCreate(const Def::RoleTip* chtr);
  void RemovePrivateChatSession(int64_t id);
  int32_t GetPrivateChatSessionCount() const { return static_cast<int32_t>(lstPrivateChatSes.size()); }
  PrivateChatSession* GetPrivateChatSessionByIndex(int32_t idx);

  // The other party of a private message; null without a main role or without one.
  static const Def::RoleTip* GetChatTargetFromMsg(const Msg::Chat::Res& msg);
  static bool IsTeamAdvert(const Msg::Chat::Res& msg) {
    return msg.content().find(kTeamMarker) != std::string::npos;
  }
};
