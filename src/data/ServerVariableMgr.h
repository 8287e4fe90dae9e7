#pragma once
// The server-wide variables by index (the last record received for each) and the listeners
// told of every update. A listener added twice is called twice. Lives for the process and is
// never cleared; main thread only. A throwing listener stops the notice and reaches the caller.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "Def/Variable.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class ServerVariableMgr : public Singleton<ServerVariableMgr> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnVariableUpdate(const Def::Variable& variable) = 0;
  };

  std::map<int32_t, Def::Variable> mapVars;
  // The listeners in registration order (entries removed during a notice read as null).
  const std::vector<Listener*>& lstListener() const { return mListeners.Items(); }

  // Raised after the listeners for the shop's refresh variables; filled by the shop.
  static inline std::function<void()> RaiseShopUpdateFlag;

  void AddUpdate(const Def::Variable& sv);
  const Def::Variable* GetByIndex(int32_t idx) const;
  int32_t GetVal(int32_t idx, int32_t nDefault) const;
  int64_t GetLongVal(int32_t idx, int64_t nDefault) const;
  int32_t GetStamp(int32_t idx, int32_t nDefault) const;
  // A time variable (server seconds in its integer value) that is set and still ahead of the
  // server clock; compared in 64 bits.
  bool IsTimeStillAhead(int32_t idx) const;

  void AddListener(Listener* ls);
  // Removes the first occurrence; safe while a notice runs.
  void RemoveListener(Listener* ls);
  void RemoveAllListener();

 private:
  // One added during a notice hears it.
  ListenerList<Listener, ListenerDuplicates::Kept, ListenerJoin::ThisNotice> mListeners;
};
