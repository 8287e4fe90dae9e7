#pragma once
// The unattended run's guide and dialog step: back in the town after the level, it starts the
// guide of the finished report quest (the guide script walks the role to the elder under the
// guide blocker; its time limit counts only while the town shows), then talks to the elder
// through the story dialog form, which hands the quest in, and logs the next quest the hub's
// tracker shows. A dialog that does not open gives the step up. Once; kept across scene loads;
// main thread.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UINPCDialog;

class AutoGuideDialog : public engine::Component {
 public:
  static constexpr int32_t kReportQuest = 1003;
  static constexpr int32_t kElderDialog = 100301;
  // The guided walk is a walk, not an answer: it has its own bounds.
  static constexpr float kGuideSeconds = 45.0f;
  static constexpr float kHeldSeconds = 180.0f;
  static constexpr float kCoveredSeconds = 20.0f;
  // A player's pace through the dialog's lines.
  static constexpr float kTapSeconds = 0.3f;

  // In the town, over a bare hub.
  bool Ready() const;
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine _Guide();
  engine::Routine _Talk();

  int mTaps = 0;
  bool mTappedHole = false;
  bool mCovered = false;
  // The form stack shows the dialog again when a form over it closes: once talked through, it is closed.
  bool bTalked = false;
  engine::Handle<UINPCDialog> mDlg;
};
