#pragma once
// The unattended run's chat step: it logs each chat line that reaches the chat model from the
// start; in its turn on the road it says one line on the world channel and, in builds with
// the game-master tools, sends one GM command, both as the chat form's send does (through
// ChatMgr::SendChat), then logs the GM echo when it comes back. An echo that never comes is
// given up after kRoadAnswerSeconds. Kept across scene loads; main thread only.
#include <cstddef>
#include <cstdint>

#include "AutoRoad.h"
#include "features/social/ChatMgr.h"
#include "platform/engine/Component.h"

class AutoChat : public engine::Component, public RoadTurn, public ChatMgr::Listener {
 public:
  static constexpr const char* kLine = "hello from the town";
  static constexpr const char* kCommand = "/who";

  void OnChatUpdate(const Msg::Chat::Res& chat) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, echo, done };
  Stage mStage = Stage::wait;
  float mTime = 0;
  uint64_t nEchoSeen = 0;
};
