#pragma once
// The unattended run's chat step: it logs each chat line that reaches the chat model from the
// start; in its turn on the road it says one line on the world channel and, in builds with
// the game-master tools, sends one GM command, both as the chat form's send does (through
// ChatMgr::SendChat), then logs the GM echo when it comes back. An echo that does not come
// within kRoadAnswerSeconds gives the step up. Kept across scene loads; main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "features/social/ChatMgr.h"
#include "platform/engine/Component.h"

class AutoChat : public engine::Component, public ChatMgr::Listener {
 public:
  static constexpr const char* kLine = "hello from the town";
  static constexpr const char* kCommand = "/who";

  void OnChatUpdate(const Msg::Chat::Res& chat) override;
  // At once: the line and the command need no town form.
  bool Ready() const { return true; }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;
};
