#include "BroadcastData.h"

#include <ctime>
#include <string>

#include "Def/Common.pb.h"
#include "Msg/Chat.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

void SystemBroadcasts::Push(testnet::TestGameServer& gs) {
  for (const char* text : {kFirst, kSecond}) {
    Msg::Chat::Res res;
    // The client files a line only with a sender: the realm speaks as role 1.
    res.mutable_src_role()->set_id(1);
    res.mutable_src_role()->set_name("System");
    res.set_stamp(static_cast<int32_t>(std::time(nullptr)));
    res.set_channel(Def::CHAT_CHANNEL_SYSTEMPOPUP);
    res.set_content(text);
    gs.Send("Msg.Chat.Res", res);
  }
}

}  // namespace devservers
