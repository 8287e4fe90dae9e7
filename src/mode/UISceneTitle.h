#pragma once
// The title card loaded when a scene is entered (template "Prefab/GUI/UISceneTitle"): in a
// town (lobby, guild hall or vice lobby) it shows the scene's name, in a fight the scene's
// name over the name of the town where the stage's entrance stands; in any other mode the
// labels keep the template's texts. After 2 s of game time it destroys its object. Missing
// labels are skipped. Main thread only.
#include <functional>

#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Label.h"

class GameMode;

class UISceneTitle : public engine::Component {
 public:
  enum class eModeKind : int { other = 0, town = 1, vicetown = 2, battle = 3 };
  static constexpr float kShowTime = 2.0f;

  engine::Handle<engine::Animation> anmTitle;
  engine::Handle<widgets::Label> txtTitle;
  engine::Handle<widgets::Label> txtTitle2;

  // Which kind of mode a mode is (the mode classes sit above this layer); assigned by the
  // process wiring. Unassigned: every mode is "other".
  static inline std::function<eModeKind(const GameMode*)> fnModeKind;

  static void RegisterFields(engine::ComponentTypeBuilder<UISceneTitle>& b);

 protected:
  void Start() override;

 private:
  engine::Routine crShow();
};
