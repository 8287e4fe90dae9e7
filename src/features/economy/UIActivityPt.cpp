/*
 * Joins the bag's notices when enabled, at most once, and leaves them on disable or destruction.
 */
#include "features/economy/UIActivityPt.h"

void UIActivityPt::OnEnable() {
  if (mWhileEnabled.Empty()) mWhileEnabled.Join(&ItemPackage::Cur, this);
  Refresh();
}
void UIActivityPt::OnDisable() { mWhileEnabled.LeaveAll(); }
void UIActivityPt::OnDestroy() { mWhileEnabled.LeaveAll(); }
