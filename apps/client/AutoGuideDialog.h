#pragma once
// The unattended run's guide and dialog step: back in the town after the level, it starts the
// guide of the finished report quest (the guide script walks the role to the elder under the
// guide blocker; its time limit counts only while the town shows), then talks to the elder
// through the story dialog form, which hands the quest in, and logs the next quest the hub's
// tracker shows. Once; kept across scene loads; main thread.
#include <cstdint>

#include "AutoRoad.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UINPCDialog;

class AutoGuideDialog : public engine::Component, public RoadTurn {
 public:
  static constexpr int32_t kReportQuest = 1003;
  static constexpr int32_t kElderDialog = 100301;
  static constexpr float kGuideSeconds = 45.0f;
  static constexpr float kHeldSeconds = 180.0f;
  static constexpr float kCoveredSeconds = 20.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class Stage { wait, guiding, talking, next, done };
  Stage mStage = Stage::wait;
  float mTime = 0;
  float mHeld = 0;  // the guide's time while the town was hidden
  int mTaps = 0;
  bool mTappedHole = false;
  bool mCovered = false;
  // The form stack shows the dialog again when a form over it closes: once talked through, it is closed.
  engine::Handle<UINPCDialog> mDlg;
};
