#pragma once
// The battle link's connection object, owned by the client. Stand-in until battle
// synchronisation lands.
class BSNetwork {
 public:
  void OnUpdate() {}
};
