#pragma once
// The month-card form: the first-charge form's twin, showing and using the same gift item
// with the same button; it exists so that the month-card template has its own class.
#include "features/economy/UIFirstCharge.h"

class UIMonthCardCharge : public UIFirstCharge {
 public:
  static void RegisterFields(engine::ComponentTypeBuilder<UIMonthCardCharge>& b) { AddFields(b); }
};
