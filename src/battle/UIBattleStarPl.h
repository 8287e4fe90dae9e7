#pragma once
// The HUD's star panel: the scene's two extra star conditions (finish within a time, keep HP
// above a share, keep friendly NPCs alive ...), each with a met or unmet mark and colour;
// it opens for 3 seconds when the fight starts and the player may open and close it.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"

namespace widgets {
class Animator;
class Button;
class Label;
class Sprite;
}  // namespace widgets

class UIBattleStarPl : public engine::Component, public widgets::MessageReceiver {
 public:
  struct StarCClust {
    engine::Handle<engine::GameObject> pl;
    engine::Handle<widgets::Label> txt;
    engine::Handle<widgets::Sprite> pic;
  };
  static constexpr float UPDATE_INTERVAL = 0.2f;

  StarCClust cc1;
  StarCClust cc2;
  engine::Handle<widgets::Button> btnOpen;
  engine::Handle<widgets::Animator> antPanel;
  engine::Color clSucc{1, 1, 1, 1};
  engine::Color clFail{0.5f, 0.5f, 0.5f, 1};
  engine::Handle<engine::GameObject> trMoveDest;  // the move-on destination's object
  float fLastUpdateEllaps = 999;

  void DoStart();
  void OnBtnOpen();
  void OnBtnClose();
  void OnAnmDone();
  void RefreshStarCondition();

  // Row texts this panel showed (each new text once), for the fight's closing line.
  int nRowsShown = 0;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleStarPl>& b);

 protected:
  void Update() override;

 private:
  void _ShowRow(StarCClust& row, int32_t type, int32_t arg, std::string& last);
  engine::RoutineHandle mStartRoutine;
  std::string mLast1, mLast2;
};

namespace engine::fields {
template <>
UIBattleStarPl::StarCClust Read<UIBattleStarPl::StarCClust>(const nlohmann::json& j, const ObjectLookup& find);
}
