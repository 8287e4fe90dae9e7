#pragma once
// The chat sender and the chat lists. Sending: a line that begins with "//" stays on the
// device (handed to the local script hook), one that begins with "/" goes to the server as
// a game-master command, any other line is refused with text 340 when the word filter finds
// a forbidden word in it, and is otherwise sent as chat on its channel. The lists are a
// stand-in until chat lands: received lines are logged, nothing is kept yet. Process-wide single instance; main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "Msg/Chat.pb.h"
#include "core/Singleton.h"

class ChatMgr : public Singleton<ChatMgr> {
 public:
  // Runs a "//" line on the device; without it such a line is only logged.
  static inline std::function<void(const std::string&)> fnRunLocalScript;

  void SendChat(const std::string& sMsg, int32_t ch);
  // A received line; the lists are not kept yet, so it is only logged.
  void RecvChat(const Msg::Chat::Res& cm);
  void ClearAll() {}
};
