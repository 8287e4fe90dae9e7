#pragma once
// The HUD's centred message line: a new message replaces the shown one and shows for 3 s
// of game time, its background fitted to the text. On the HUD object; its destruction
// tells HUDInfo. Main thread.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/HUDInfo.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIHUDMsg : public engine::Component {
 public:
  engine::Handle<engine::GameObject> goPl;
  engine::Handle<widgets::Label> txtMsg;
  engine::Handle<widgets::Sprite> picMsgBG;

  void ShowMsg(const HUDInfo::InfoMsg& msg);

  static void RegisterFields(engine::ComponentTypeBuilder<UIHUDMsg>& b);

 protected:
  void OnDestroy() override { HUDInfo::Instance().OnUIDestroy(); }

 private:
  engine::Routine crShowMsg(HUDInfo::InfoMsg msg);
  engine::RoutineHandle mShowing;
};
