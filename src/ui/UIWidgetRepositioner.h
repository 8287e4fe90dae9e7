#pragma once
// The common base of the layout components: the toolkit's grid and table (UIGrid,
// UITable) and the client's own layouts derive from it, so any of them answers the
// by-name message "Reposition" (which the list widget sends after a count change) by
// laying the children out now. Owned by its object; main thread.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Message.h"

class UIWidgetRepositioner : public engine::Component, public widgets::MessageReceiver {
 public:
  virtual void Reposition() {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg&) override {
    if (name != "Reposition") return false;
    Reposition();
    return true;
  }
  static void RegisterFields(engine::ComponentTypeBuilder<UIWidgetRepositioner>&) {}
};

using UIGrid = widgets::Grid<UIWidgetRepositioner>;
using UITable = widgets::Table<UIWidgetRepositioner>;
