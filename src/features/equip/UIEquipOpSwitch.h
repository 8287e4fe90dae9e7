/*
 * Exposes widget handles as public members tied to field names, so that other code can reach these
 * widgets through a single component.
 */
#pragma once
// Holds the operation-panel toggles of an equipment screen for its template; no behaviour.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIToggleGroup.h"

class UIEquipOpSwitch : public engine::Component {
 public:
  engine::Handle<UIToggleGroup> tggOPPanel;
  engine::Handle<widgets::Toggle> cbStrengthen;
  engine::Handle<widgets::Sprite> picCanStrengthen;
  engine::Handle<widgets::Toggle> cbCombine;
  engine::Handle<widgets::Toggle> cbRecycle;
  // All five handles are listed; one added to the class needs its own Field call here, or it has
  // no registered name.
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipOpSwitch>& b) {
    b.Field("tggOPPanel", &UIEquipOpSwitch::tggOPPanel)
        .Field("cbStrengthen", &UIEquipOpSwitch::cbStrengthen)
        .Field("picCanStrengthen", &UIEquipOpSwitch::picCanStrengthen)
        .Field("cbCombine", &UIEquipOpSwitch::cbCombine)
        .Field("cbRecycle", &UIEquipOpSwitch::cbRecycle);
  }
};
