#pragma once
// The bag of the logged-in role, owned by the client. Stand-in until the item model lands.
class ItemPackage {
 public:
  void Clear() {}
};
