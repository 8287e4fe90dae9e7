#pragma once
// The short role cards of other players: their arrivals ("Msg.GetRoleTips.Res") go to the
// listeners, then into a cache with one card per role id in first-seen order. Cards are handed
// out shared, so one a form keeps stays whole when a newer card of its role replaces it. The
// cache lives for the process. Main thread only; listeners are told in registration order.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Def/Role.pb.h"
#include "Def/RoleTip.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class RoleTipRequestMgr : public Singleton<RoleTipRequestMgr> {
 public:
  using RoleTipPtr = std::shared_ptr<const Def::RoleTip>;
  struct Listener {
    virtual ~Listener() = default;
    virtual void OnRecvRoleTip(const Def::RoleTip& roleTip) = 0;
  };

  static constexpr int32_t COUNTER_ITEM_FLOWER = 10000002;

  void AddListener(Listener* ls) { lstListener.Add(ls); }
  void RemoveListener(Listener* ls) { lstListener.Remove(ls); }
  void RemoveAllListener() { lstListener.Clear(); }

  // Listeners first, then the card replaces the cached one of its id or is appended.
  void RecvRoleTip(const Def::RoleTip& roleTip);
  RoleTipPtr GetRoleInfo(int64_t id) const;
  // Caches the card of a full record (with its flower count); no listener is told.
  void RecvRoleInfo(const Def::Role& role);
  // The cached card of that id (the given one is dropped), else the given one, now cached.
  RoleTipPtr UpdateRoleTip(const Def::RoleTip& roleTip);
  // The cached card of the role's id, else a new card (id, name, cls, combat) left uncached.
  RoleTipPtr UpdateRoleTipByRole(const Def::Role& role) const;

  const std::vector<RoleTipPtr>& RoleTips() const { return lstRoleTips; }

 private:
  void _Put(RoleTipPtr tip);
  ListenerList<Listener> lstListener;
  std::vector<RoleTipPtr> lstRoleTips;
  std::unordered_map<int64_t, size_t> mapPos;
};
