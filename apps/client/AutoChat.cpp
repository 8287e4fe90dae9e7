#include "AutoChat.h"

#include "Def/Common.pb.h"
#include "core/LogMgr.h"
#include "features/social/GMEchoMgr.h"
#include "platform/engine/Engine.h"
#include "script/GameMasterProc.h"

namespace {
void ChatLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoChat: " + text); }
}  // namespace

void AutoChat::Start() { ChatMgr::Instance().AddListener(this); }

void AutoChat::OnDestroy() { ChatMgr::Instance().RemoveListener(this); }

void AutoChat::OnChatUpdate(const Msg::Chat::Res& chat) {
  std::string text = chat.content();
  const bool advert = ChatMgr::IsTeamAdvert(chat);
  if (advert) text.erase(text.find(ChatMgr::kTeamMarker), std::string(ChatMgr::kTeamMarker).size());
  ChatLog("heard on channel " + std::to_string(chat.channel()) + (advert ? " (team advertisement)" : "") + " from " +
          (chat.src_role().name().empty() ? std::to_string(chat.src_role().id()) : chat.src_role().name()) + ": " + text);
}

void AutoChat::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      if (Held()) {
        mTime = 0;
        return;
      }
      ChatLog(std::string("saying \"") + kLine + "\" on the world channel");
      ChatMgr::Instance().SendChat(kLine, Def::CHAT_CHANNEL_WORLD);
      if (!GameMasterProc::GMToolsBuilt()) {
        ChatLog("this build has no GM commands");
        mStage = Stage::done;
        return;
      }
      nEchoSeen = GMEchoMgr::Instance().nEchoes;
      ChatLog(std::string("sending the GM command ") + kCommand);
      ChatMgr::Instance().SendChat(kCommand, Def::CHAT_CHANNEL_WORLD);
      mStage = Stage::echo;
      mTime = 0;
      break;
    }
    case Stage::echo: {
      const GMEchoMgr& echoes = GMEchoMgr::Instance();
      if (echoes.nEchoes > nEchoSeen && !echoes.lstEcho.empty()) {
        ChatLog("the GM command echoed: " + echoes.lstEcho.back());
        mStage = Stage::done;
      } else if (mTime > kRoadAnswerSeconds) {
        ChatLog("no echo of the GM command; given up");
        mStage = Stage::done;
      }
      break;
    }
    case Stage::done:
      break;
  }
}
