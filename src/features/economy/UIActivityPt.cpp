#include "features/economy/UIActivityPt.h"

void UIActivityPt::OnEnable() {
  _Listen(true);
  Refresh();
}
void UIActivityPt::OnDisable() { _Listen(false); }
void UIActivityPt::OnDestroy() { _Listen(false); }

void UIActivityPt::_Listen(bool on) {
  ItemPackage* bag = ItemPackage::Cur();
  if (!bag || on == bListening) return;
  if (on) bag->AddListener(this);
  else bag->RemoveListener(this);
  bListening = on;
}
