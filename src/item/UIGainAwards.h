#pragma once
// The award popup of a wing or costume that arrived in a slot: the popup is made when first
// needed and the items wait in a queue for their turn. Headless, showing one is its info line
// on the log. Stand-in until the hub's gain notices land (step 35): the popup has no widgets
// and its queue is only ever shown, never closed. Main thread only.
#include <cstdint>
#include <vector>

#include "item/Item.h"

class UIGainAwards {
 public:
  struct Award {
    ItemPtr it;
    int32_t oper = 0;
    bool bWing = false;
  };

  static void ShowWing(const ItemPtr& wing, int32_t oper) { _Show(wing, oper, true); }
  static void ShowHighDress(const ItemPtr& it, int32_t oper) { _Show(it, oper, false); }
  // The queue of the process's popup; empty before the first award.
  static const std::vector<Award>& Queue() { return lstQueue; }
  static void ClearQueue() { lstQueue.clear(); }

 private:
  static void _Show(const ItemPtr& it, int32_t oper, bool bWing);
  static inline std::vector<Award> lstQueue;
};
