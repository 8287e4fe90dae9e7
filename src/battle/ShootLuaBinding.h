#pragma once
// The fight scripts' view of projectiles, their manager, script curves and scene objects.
// Described once; main thread only.
class ShootLuaBinding {
 public:
  static void DescribeClasses();
};
