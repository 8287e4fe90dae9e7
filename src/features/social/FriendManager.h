#pragma once
// The friend model of the logged-in role, owned by the client. Stand-in until the social
// features land: it holds nothing yet.
class FriendManager {
 public:
  void Clear() {}
};
