#pragma once
// The voice messages and bug reports of the town: a chat request that carries a clip is
// unpacked with liblzf (a clip that does not unpack into at most 220,500 bytes is refused),
// stored under a new id and announced to every device by id and length; the scripted second
// account then plays the clip back as its own voice line. A clip is fetched by its id. A bug
// report mail is taken, copied back to its sender and answered by the operators' special mail.
// Used by the game server's loop only.
#include <cstdint>
#include <functional>
#include <string>

#include "Def/RoleTip.pb.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class ChatVoice {
 public:
  static constexpr int32_t kRC_AUDIO_NOT_FOUND = 10810001, kRC_CHAT_OVEN_LENGTH = 10240004;
  static constexpr const char* kOperatorsAnswer = "Thank you, we are looking into it.";
  using RelayFn = std::function<void(const std::string& name, const std::string& body)>;

  // Answers voice chat, clip fetches and bug reports; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, const Def::RoleTip& sender,
              const RelayFn& relay);
  // The unpacked bytes of a stored clip; empty when none.
  static std::string Unpacked(int64_t id);
};

}  // namespace devservers
