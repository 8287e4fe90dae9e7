#pragma once
// The hub's first-charge button: it stays while the role has never charged or still holds
// the first-charge gift, and goes (its object deactivated) once the role has charged and the
// gift is used, or when there is no main role. Refreshed when it starts; a click opens the
// first-charge form in a town. Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Message.h"

class UILobbyFirstChargeBtn : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t COUNTER_CHARGE_TOTAL = 2261;

  void Refresh();
  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbyFirstChargeBtn>&) {}

 protected:
  void Start() override { Refresh(); }
};
