#pragma once
// The hub's preview of the next feature to open: its picture panel and the opening-level
// text, as the unlock manager's preview answer gives them (only the arena has a panel).
// Template type "UILobbyPreshowPanel"; owned by its object; main thread.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

namespace widgets {
class Label;
}

class UILobbyPreshowPanel : public engine::Component {
 public:
  engine::Handle<engine::GameObject> goLock;
  engine::Handle<widgets::Label> txtOpenLevel;
  engine::Handle<engine::GameObject> plMount, plWake, plArena, plElitePve, plHellPve, plActivityPve, plChallengePve,
      plBountyQuest;

  void Refresh();
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbyPreshowPanel>& b);
};
