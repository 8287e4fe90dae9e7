#pragma once
// The unattended run's chat form, voice message, small chat and bug report step: once the
// tower step is done and the role stands in the town with no form up, it opens the chat
// form on the world tab and sends a line through its input, records a voice message from an
// injected microphone (a two-second tone) with the hold-to-talk control, taps the second
// account's voice answer to fetch and play it, opens the small chat's last channel by a tap,
// and files a bug report on the bug report form, logging each request and the answer it
// applied. A step that does not come within kStepSeconds is given up. Kept across scene
// loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoChatForm : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 15.0f;
  static constexpr float kToneSeconds = 2.0f;
  static constexpr const char* kLine = "anyone for the cave?";
  static constexpr const char* kReport = "the chat form's scroll jumps";
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Stage { wait, open, talk, answer, play, small, report, reported, done };
  void _Next(Stage s);
  void _GiveUp(const std::string& what);
  Stage mStage = Stage::wait;
  float mTime = 0;
  int64_t nAnswerId = 0;
};
