#pragma once
// Tells forms and managers about changes of the main role: level, counters, attributes and
// combat power, VIP level. One instance for the process; listeners are told in registration
// order over a snapshot of the list. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Def/Role.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class Player;

class MainRoleNotifier : public Singleton<MainRoleNotifier> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnLevelChange(int32_t /*old*/, int32_t /*cur*/) {}
    // `oldCnt` is none for a counter the role did not have.
    virtual void OnCounterUpdate(const Def::Counter* /*oldCnt*/, const Def::Counter& /*cnt*/) {}
    virtual void OnAttrChanged(const Def::RoleAttr& /*oldAttr*/, const Def::RoleAttr& /*newAttr*/, int32_t /*oldCombat*/,
                               int32_t /*combat*/) {}
    virtual void OnPlayerVipInfoChange() {}
  };

  // A duplicate is ignored.
  void AddListener(Listener* l) { lstListener.Add(l); }
  void RemoveListener(Listener* l) { lstListener.Remove(l); }

  // Reports the level-up to the channel SDK first, then tells the listeners.
  void NotifyLevelChanged(int32_t nOld, int32_t nCur);
  void NotifyAttrUpdate(const Def::RoleAttr& oldAttr, const Def::RoleAttr& newAttr, int32_t nOldCombat, int32_t nCombat);
  void NotifyCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt);
  void NotifyVipInfoUpdate(Player* player);

  // The channel SDK's role report: type, role id, name, level, server index and name, paid
  // currency balance, VIP level, guild. Assigned by the process wiring.
  static inline std::function<void(const std::string&, const std::string&, const std::string&, int32_t, int32_t,
                                   const std::string&, int32_t, int32_t, const std::string&)>
      fnSetRoleData;
  // The current game server's index and name; (0, "") without one. Assigned by the wiring.
  static inline std::function<std::pair<int32_t, std::string>()> fnCurGameServer;

  ListenerList<Listener> lstListener;
};
