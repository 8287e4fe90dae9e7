#pragma once
// The pause form of a fight: two lines naming the fight (its chapter and place, or its kind)
// and two buttons, leave (OnExit) and go on (OnCancel), which hide the form through the
// running battle's HUD and hand it the choice. Loaded once per HUD; main thread only.
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

#include "platform/widgets/Label.h"

class UIBattlePause : public UIForm, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Label> txtSceneNum;
  engine::Handle<widgets::Label> txtChap;
  engine::Handle<engine::GameObject> antPause;

  void OnExit();
  void OnCancel();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattlePause>& b) {
    b.Field("txtSceneNum", &UIBattlePause::txtSceneNum)
        .Field("txtChap", &UIBattlePause::txtChap)
        .Field("antPause", &UIBattlePause::antPause);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
};
