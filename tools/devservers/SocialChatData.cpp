/*
 * Speaks for the scripted account in the chat. Push sends her fixed line on the world channel, and
 * Answer replies to game master commands; both build their message with Said, so her name and
 * level agree.
 */
#include "SocialChatData.h"

#include <ctime>

#include "Def/Common.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/GameMaster.pb.h"
#include "support/TestGameServer.h"

namespace devservers {
namespace {

Msg::Chat::Res Said(int64_t from, const std::string& name, int32_t channel, const std::string& text) {
  Msg::Chat::Res res;
  res.mutable_src_role()->set_id(from);
  res.mutable_src_role()->set_name(name);
  res.mutable_src_role()->set_lvl(kScriptedLevel);
  // The stamp is the current time in whole seconds.
  res.set_stamp(static_cast<int32_t>(std::time(nullptr)));
  res.set_channel(channel);
  res.set_content(text);
  return res;
}

}  // namespace

void SocialChat::Push(testnet::TestGameServer& gs, int64_t) {
  gs.Send("Msg.Chat.Res", Said(kScriptedId, kScriptedName, Def::CHAT_CHANNEL_WORLD, kWorldLine));
}

bool SocialChat::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name == "Msg.GameMaster.Req") {
    Msg::GameMaster::Req req;
    if (!req.ParseFromString(f.body)) return true;
    // The issuer's answer carries no script; the scripted account runs it and echoes.
    gs.Send("Msg.GameMaster.Res", Msg::GameMaster::Res());
    // The command's text is only quoted back, after the formal answer: "abc" comes back as "ran:
    // abc" on the echo channel.
    gs.Send("Msg.Chat.Res", Said(kScriptedId, kScriptedName, Def::CHAT_CHANNEL_ECHO, "ran: " + req.cmd()));
    return true;
  }
  return false;
}

}  // namespace devservers
