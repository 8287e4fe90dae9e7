#pragma once
// The HUD's goal panel: the dungeon's section progress, a kill-and-time challenge (a clock
// with hundredths and the kills still needed; its last ten seconds go to the big
// count-down), a kill-group challenge, or the runner on a track while the player walks on.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class UIBattle;
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIBattleGoal : public engine::Component {
 public:
  engine::Handle<UIBattle> mOwner;
  engine::Handle<engine::GameObject> plSection;
  engine::Handle<widgets::Label> txSectionProg;
  engine::Handle<widgets::Sprite> picSectionBar;
  engine::Handle<engine::GameObject> plMove;
  engine::Handle<widgets::Sprite> picMoveRunningMan;
  engine::Handle<widgets::Sprite> picMoveDest;
  int32_t nMoveSegW = 60;
  int32_t nMoveSegCountRef = 3;
  engine::Handle<engine::GameObject> plKillAndTime;
  engine::Handle<widgets::Label> txtTimeRemain;
  engine::Handle<engine::GameObject> goKillNum;
  engine::Handle<widgets::Label> txtKillProg;
  engine::Handle<engine::GameObject> plKillGroup;
  engine::Handle<widgets::Label> txtKillGroupProg;
  engine::Handle<widgets::Sprite> picKillGroupBar;
  int32_t nOriSectionBarW = 100;
  float fUpdateEllaps = 0;
  int32_t nTotalSectionCount = 1;
  bool bShowGoalSection = true;
  bool bShowGoalMoving = false;
  float fGoalMovingProg = 0;
  static inline int32_t s_iLastValue1 = -1;
  static inline int32_t s_iLastValue2 = -1;
  float fOriMovingStartX = 0;
  float fOriMovingEndX = 0;

  void OnConditionSet();
  void UpdatePerFrame();
  void ShowGoalMoving(bool bShow, float prog);
  void _RecreateSectionUI() {}
  void OnSceneSectionOpen() {}

  // Goals shown in this fight by kind (section, kill-and-time, kill-group, moving), for the
  // fight's closing line.
  int nShown[4] = {0, 0, 0, 0};

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleGoal>& b);

 protected:
  void Awake() override;

 private:
  void _Refresh();
  void _Show(int kind);
  int mShowing = -1;
  int32_t mOriKillGroupBarW = 100;
};
