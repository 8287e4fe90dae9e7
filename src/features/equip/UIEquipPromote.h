#pragma once
// The equipment promote panel: a piece now and one star higher, with the materials of its
// promote row against what the bag holds, and the success feedback of a promotion. It sends
// nothing. Widgets are held by handle. Main thread.
#include <memory>

#include "fx/ui/UIEffectObjSpawn.h"
#include "item/EquipItem.h"
#include "item/UIItemButton.h"
#include "platform/engine/Math.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIEquipPromote : public engine::Component {
 public:
  engine::Handle<engine::GameObject> goParent;
  engine::Handle<UIItemButton> btnItem1;
  engine::Handle<UIItemButton> btnItem2;
  engine::Handle<UIList> uilstAttr;
  engine::Handle<UIGrid> grAttr;
  engine::Handle<UIList> uilstCost;
  engine::Handle<UIGrid> grCost;
  engine::Handle<widgets::Label> txtCondition;
  engine::Handle<widgets::Button> btnPromote;
  engine::Handle<UIEffectObjSpawn> effPromote;
  engine::Color clConditionOK{1, 0.7f, 0.2f, 1};
  engine::Color clConditionNO{1, 0.2f, 0.2f, 1};

  // `it` may be none.
  void DisplayItem(const std::shared_ptr<EquipItem>& it);
  void NotifyPromoteSucc();
  void _ShowCostItems(const EquipItem& it);

  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipPromote>& b);
};
