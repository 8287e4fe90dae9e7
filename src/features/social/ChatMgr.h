#pragma once
// The chat lists. Stand-in until chat lands: it holds nothing yet.
#include "core/Singleton.h"

class ChatMgr : public Singleton<ChatMgr> {
 public:
  void ClearAll() {}
};
