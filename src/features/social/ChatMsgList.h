#pragma once
// One bounded list of received chat messages, oldest first, and a private conversation that
// holds one. The visible window is the newest 50; the stored list drops its oldest 50 in one
// step when it passes 100, so the trimming copy runs once per 50 adds. Main thread only.
#include <cstdint>
#include <vector>

#include "Def/RoleTip.pb.h"
#include "Msg/Chat.pb.h"

class ChatMsgList {
 public:
  static constexpr int32_t kMaxStored = 100;

  int32_t nMaxMsgBuf = 50;
  int32_t nBufBeginIndex = 0;
  bool bHasNew = false;
  std::vector<Msg::Chat::Res> mListChat;

  void Add(const Msg::Chat::Res& msg);
  // Empties the stored list; the unread mark stays as it was.
  void Clear();
  void MarkRead() { bHasNew = false; }
  int32_t GetCount() const { return static_cast<int32_t>(mListChat.size()) - nBufBeginIndex; }
  // Visible message i (0 = oldest visible); null when out of range.
  const Msg::Chat::Res* GetByIndex(int32_t i) const;
};

struct PrivateChatSession {
  Def::RoleTip mChatter;  // the other role, as first seen
  ChatMsgList mChatList;
  uint64_t nLastActive = 0;  // the chat model's count at its last message or opening
};
