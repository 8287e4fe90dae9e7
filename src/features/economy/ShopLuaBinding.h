#pragma once
// What the shop screens' scripts see: ShopMgr (its Instance, the main shop and listeners'
// news through the notifier), the shop lists with their filters, the rows (src as a copy of
// the mall row, pro as a copy of the item row), and the script interface "Shop" (price text
// and the red-dot flag). Describe once per process; Publish sets the globals. Main thread.
class ShopLuaBinding {
 public:
  static void DescribeClasses();
  static void Publish();
};
