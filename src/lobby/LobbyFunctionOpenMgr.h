#pragma once
// Which lobby functions are unlocked, owned by the client. Stand-in until feature unlocking
// lands: nothing is pending, no sprite is known and the announcements do nothing. The
// newest one made is Cur(). Main thread.
#include <cstdint>
#include <string>

class LobbyFunctionOpenMgr {
 public:
  LobbyFunctionOpenMgr() { sCur = this; }
  ~LobbyFunctionOpenMgr() {
    if (sCur == this) sCur = nullptr;
  }
  static LobbyFunctionOpenMgr* Cur() { return sCur; }

  void Reset() {}
  // The next function to unlock; 0 for none.
  int32_t GetNextOpenSystem() const { return 0; }
  // The sprite text of a function's unlock entry ("atlas/sprite").
  std::string GetSpriteName(int32_t) const { return {}; }
  void DetectOpenTip() {}
  void NotifyFuncOpenSucc(int32_t) {}
  // Nothing is locked yet: every function is open, from level 0.
  bool IsFunctionOpen(int32_t) const { return true; }
  int32_t GetFunctionLimitLevel(int32_t) const { return 0; }

 private:
  static inline LobbyFunctionOpenMgr* sCur = nullptr;
};
