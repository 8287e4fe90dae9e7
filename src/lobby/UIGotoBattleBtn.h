#pragma once
// A button showing a level's name: white when the main role may enter it, else followed by
// the "locked" text in light red, and then it ignores presses and clicks. A click on an
// enterable level sends "OnClickGoToBattle" with this component to goEvent's components.
// Entry needs the previous level (when there is one) or this one passed, the role's level,
// and the unlocked-level counter at the row's sn. Main thread only.
#include <optional>
#include <string_view>

#include "Cfg/SceneBase.pb.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"

class UIGotoBattleBtn : public engine::Component, public widgets::MessageReceiver {
 public:
  void ShowScene(const Config::SceneBase::Item& row);
  void OnPress(bool pressed);
  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  std::optional<Config::SceneBase::Item> mSceneConf;
  engine::Handle<engine::GameObject> goEvent;
  engine::Handle<widgets::Label> txtDesc;
  bool bCanGo = false;
};
