#pragma once
// The unattended run's atlas dungeon: in its turn on the road, once the role stands in the town,
// it enters the first atlas level of the scene table, fights its imp, turns a card of the
// dungeon's reward row by a touch, fights again by the form's button (a dungeon sweep), turns
// a card of the new row and leaves by the form's leave button. Each step is logged; a step
// that does not come within kStepSeconds ends the dungeon. Kept across scene loads; main
// thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "AutoMeleeSteer.h"
#include "AutoResultListener.h"
#include "lobby/PassLevelNotifier.h"
#include "platform/engine/Component.h"

class UIBattleDungeonSucc;

class AutoDungeon : public AutoResultListener, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;
  static constexpr int32_t kAtlasCate = 16;

  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, asked, fight, result, picked, again, returning, done };
  void _InTown();
  void _InForm(UIBattleDungeonSucc* form);
  void _GiveUp(const char* what);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t mScene = 0;
  int mRows = 0;  // rows whose card was turned
  AutoMeleeSteer mSteer;
};
