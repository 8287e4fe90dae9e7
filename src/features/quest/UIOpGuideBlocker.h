#pragma once
// The full-screen blocker shown while the automatic guide runs, with its message; a click on
// it stops the guide unless the feature tutorial holds the input. One live blocker, loaded
// under the town hub's modal anchor on the first ShowUI in each hub. Main thread only.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"

class UIOpGuideBlocker : public engine::Component, public widgets::MessageReceiver {
 public:
  static UIOpGuideBlocker* Cur() { return mUICur.Get(); }
  static void ShowUI(std::string_view msg);
  static void HideUI();
  static void _MakeSureUIExist();
  static bool IsShown();

  bool CanInterrupt() const;
  void OnClickBG();

  engine::Handle<widgets::Label> txtMsg;

  void OnDestroy() override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIOpGuideBlocker>& b) {
    b.Field("txtMsg", &UIOpGuideBlocker::txtMsg);
  }

 private:
  static inline engine::Handle<UIOpGuideBlocker> mUICur;
};
