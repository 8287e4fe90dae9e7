#pragma once
// The mailbox of the logged-in role, owned by the client. Stand-in until the social
// features land: it holds nothing yet.
class MailManager {
 public:
  void Clear() {}
};
