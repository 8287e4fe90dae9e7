// The chat form's hooks (features/social): the hub switches an open chat form's channel, and
// a fetched voice clip plays on the toolkit's control-sound source.
#include "app/Wiring.h"

#include "core/FunctionParamSet.h"
#include "features/social/UIChat.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Toolkit.h"

void WireChat() {
  UILobby::fnChangeChatTarget = [](UIForm* form, const FunctionParamSet& fps) {
    if (auto* chat = dynamic_cast<UIChat*>(form)) chat->ChangeChatTarget(fps);
  };
  UIChat::fnPlayClip = [](const std::shared_ptr<engine::SampleClip>& clip) {
    widgets::Toolkit::PlayControlSound(clip, 1.0f, 1.0f);
  };
}
