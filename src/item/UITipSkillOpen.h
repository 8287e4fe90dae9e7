#pragma once
// The announcement of a newly opened skill: the skill's icon and name for 3 s of game time,
// then the object destroys itself. The town's hub makes a new one for each announcement
// ("Prefab/GUI/UITipSkillOpen") and keeps each skill to one announcement per process in
// lstAlreadyShown. Headless, the announcement is its "tip:" info line. Main thread.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"

namespace widgets {
class Animator;
class Label;
class Sprite;
}  // namespace widgets

class UITipSkillOpen : public engine::Component, public widgets::MessageReceiver {
 public:
  // The skill item indexes announced since the process started; never cleared.
  static inline std::vector<int32_t> lstAlreadyShown;

  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Animator> ant;

  void ShowSkill(int32_t idx);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITipSkillOpen>& b);

 private:
  engine::Routine crShowSkill(int32_t idx);
};
