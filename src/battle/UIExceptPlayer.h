#pragma once
// The battle HUD's display-settings form: how many other players a world boss fight shows
// (stored only during that fight, which then re-reads it) and the push-notification switch.
// A show reads the stored choice into the toggles without running their change events.
// Cached by the battle view's opener; main thread only.
#include <string_view>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIForm.h"
#include "ui/UILuaNode.h"
#include "ui/UIToggleGroup.h"

class UIExceptPlayer : public UIForm, public widgets::MessageReceiver {
 public:
  engine::Handle<UIToggleGroup> tggDispNum;
  engine::Handle<widgets::Toggle> tgDisp1, tgDisp2, tgDisp3;
  engine::Handle<engine::GameObject> ActivityCode;
  engine::Handle<widgets::Sprite> picUserCenterIcon;
  engine::Handle<UILuaNode> mLuaNode;

  void OnClose();
  void OnSwitchDispNum(widgets::Toggle* tg);
  void OnSwitchPuchNotify(bool checked);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIExceptPlayer>& b) {
    b.Field("lstTag", &UIForm::lstTag)
        .Field("tggDispNum", &UIExceptPlayer::tggDispNum)
        .Field("tgDisp1", &UIExceptPlayer::tgDisp1)
        .Field("tgDisp2", &UIExceptPlayer::tgDisp2)
        .Field("tgDisp3", &UIExceptPlayer::tgDisp3)
        .Field("ActivityCode", &UIExceptPlayer::ActivityCode)
        .Field("picUserCenterIcon", &UIExceptPlayer::picUserCenterIcon)
        .Field("mLuaNode", &UIExceptPlayer::mLuaNode);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  engine::Routine crHide() override;
};
