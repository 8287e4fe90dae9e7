#pragma once
// The text tip with a "don't show again" check box: each show switches the box off; closing
// stores the box's state as an int (1 on, 0 off) in the device preferences under the key the
// last show gave. One object ("UIMessageTip" from the bundle file "UIMessageTip.bytes") under
// "Anchor_Center_Up", made on first use and living with its scene; not a form. Without the
// anchor or the bundle a show does nothing. Headless, a shown tip is its "tip:" info line.
// Main thread.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

namespace widgets {
class Label;
class Toggle;
}  // namespace widgets

class UIMessageTip : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Toggle> tgNotify;
  engine::Handle<widgets::Label> txtContent;
  engine::Handle<widgets::Label> txtTitle;
  std::string mPrefsTip;

  static UIMessageTip* Cur() { return mInstance.Get(); }
  static void ShowMessageTip(std::string_view tip, std::string_view prefs);
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMessageTip>& b);

 protected:
  void OnDestroy() override;

 private:
  static inline engine::Handle<UIMessageTip> mInstance;
};
