#pragma once
// One stage button of the event-battle form: the stage's name, reward, icon and level limit;
// a tap on a stage the role may enter tells the form ("OnSelPve" with this button), else
// shows text 109. The stage row is held with its table, so it outlives a redelivery. Made by
// the form from its hidden template; owned by its object; main thread.
#include <cstdint>
#include <memory>
#include <string_view>

#include "Cfg/SceneBase.pb.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"

class UIActivityPveBtn : public engine::Component, public widgets::MessageReceiver {
 public:
  std::shared_ptr<const Config::SceneBase::Item> mPveConf;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtReward;
  engine::Handle<engine::GameObject> goLimit;
  engine::Handle<widgets::Label> txtLimit;
  engine::Handle<engine::GameObject> goEvent;  // the form told of a tap
  bool bLimitLevel = false;                    // the role's level is below the stage's

  // Keeps the row and shows it; nothing more without one.
  void ShowPveContent(std::shared_ptr<const Config::SceneBase::Item> conf);
  void OnClick();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIActivityPveBtn>& b) {
    b.Field("txtName", &UIActivityPveBtn::txtName)
        .Field("picIcon", &UIActivityPveBtn::picIcon)
        .Field("txtReward", &UIActivityPveBtn::txtReward)
        .Field("goLimit", &UIActivityPveBtn::goLimit)
        .Field("txtLimit", &UIActivityPveBtn::txtLimit)
        .Field("goEvent", &UIActivityPveBtn::goEvent);
  }
};
