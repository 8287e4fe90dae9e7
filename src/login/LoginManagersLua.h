#pragma once
// What Lua sees of the login area's process-wide managers that the script facades hand out:
// the charges and the gate list. Described once per process; main thread.
class LoginManagersLua {
 public:
  static void DescribeClasses();
};
