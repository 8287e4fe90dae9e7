#pragma once
// The gift-code panel: its button sends the typed code as it stands ("Msg.UseCDKey.Req"
// with cdkey alone); an empty code is refused here with text 100. The answer's failure is
// shown by the response handler. Owned by its object; main thread.
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"

class UIActivationCode : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Label> txtStatus;
  engine::Handle<widgets::InputField> inpCode;
  engine::Handle<widgets::Button> btGetGift;

  // Without the input field nothing happens; true when a request went out.
  bool OnGetActivationCode();
  // Deactivates the panel.
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIActivationCode>& b) {
    b.Field("txtStatus", &UIActivationCode::txtStatus)
        .Field("inpCode", &UIActivationCode::inpCode)
        .Field("btGetGift", &UIActivationCode::btGetGift);
  }
};
