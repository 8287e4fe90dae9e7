#pragma once
// The world map: a form with one button per town (UIWorldMapBtn); the button of the town the
// role stands in shows its "you are here" marker, and tapping a town the role's level allows
// asks the server to travel there under the wait overlay (a town above the level is refused
// with a notice and nothing sent). Cached by the hub's opener; main thread only.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

class UIWorldMapBtn;

class UIWorldMap : public UIForm, public widgets::MessageReceiver {
 public:
  std::vector<engine::Handle<UIWorldMapBtn>> arBtns;

  // Whether the guide has a scene change pending (then the map shows it is waiting for it).
  static inline std::function<bool()> fnGuideChangeScenePending;

  void Refresh();
  void OnClickArea(UIWorldMapBtn* btn);
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIWorldMap>& b) { b.Field("lstTag", &UIForm::lstTag); }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
};

// One town's button on the world map: its scene index, its "you are here" marker, and the
// object told of a tap (the map form).
class UIWorldMapBtn : public engine::Component, public widgets::MessageReceiver {
 public:
  int nSceneIdx = 0;
  engine::Handle<engine::GameObject> goEffCur;
  engine::Handle<engine::GameObject> goEvent;

  void OnClick();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIWorldMapBtn>& b) {
    b.Field("nSceneIdx", &UIWorldMapBtn::nSceneIdx)
        .Field("goEffCur", &UIWorldMapBtn::goEffCur)
        .Field("goEvent", &UIWorldMapBtn::goEvent);
  }
};
