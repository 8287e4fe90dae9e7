/*
 * Logs incoming chat and, apart from that, sends a line and a GM command. The listener half works
 * from Start to OnDestroy, whatever Play is doing; Play does not look at the chat lines but waits
 * for GMEchoMgr's echo count to rise.
 */
#include "AutoChat.h"

#include <functional>

#include "Def/Common.pb.h"
#include "core/LogMgr.h"
#include "features/social/GMEchoMgr.h"
#include "platform/engine/Engine.h"
#include "script/GameMasterProc.h"

namespace {
void ChatLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoChat: " + text); }
}  // namespace

void AutoChat::Start() { ChatMgr::Instance().AddListener(this); }

// Pairs with Start: the chat model must not keep a pointer to a destroyed component.
void AutoChat::OnDestroy() { ChatMgr::Instance().RemoveListener(this); }

void AutoChat::OnChatUpdate(const Msg::Chat::Res& chat) {
  std::string text = chat.content();
  const bool advert = ChatMgr::IsTeamAdvert(chat);
  // Relies on IsTeamAdvert being true only when the marker is in the text, since erase throws for
  // a position that was not found.
  if (advert) text.erase(text.find(ChatMgr::kTeamMarker), std::string(ChatMgr::kTeamMarker).size());
  ChatLog("heard on channel " + std::to_string(chat.channel()) + (advert ? " (team advertisement)" : "") + " from " +
          (chat.src_role().name().empty() ? std::to_string(chat.src_role().id()) : chat.src_role().name()) + ": " + text);
}

engine::Routine AutoChat::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoChat";
  ChatLog(std::string("saying \"") + kLine + "\" on the world channel");
  ChatMgr::Instance().SendChat(kLine, Def::CHAT_CHANNEL_WORLD);
  if (!GameMasterProc::GMToolsBuilt()) {
    ChatLog("this build has no GM commands");
    co_return;
  }
  // Read before sending, so older echoes do not count as the answer.
  const uint64_t seen = GMEchoMgr::Instance().nEchoes;
  ChatLog(std::string("sending the GM command ") + kCommand);
  ChatMgr::Instance().SendChat(kCommand, Def::CHAT_CHANNEL_WORLD);
  const std::function<bool()> echoed = [seen] {
    const GMEchoMgr& echoes = GMEchoMgr::Instance();
    // The list must hold something as well, because back() is read after the wait.
    return echoes.nEchoes > seen && !echoes.lstEcho.empty();
  };
  co_await RoadAwait(*run, echoed, "no echo of the GM command");
  if (!run->GaveUp()) ChatLog("the GM command echoed: " + GMEchoMgr::Instance().lstEcho.back());
}
