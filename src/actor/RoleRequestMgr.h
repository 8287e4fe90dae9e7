#pragma once
// Fetches other players' full role records on demand ("Msg.GetRoles.Req") and hands each
// answer to its listeners: every record in order, then the whole answer. Process-wide; forms
// listen while shown. Main thread only; listeners are told in registration order.
#include <cstdint>

#include "Def/Role.pb.h"
#include "Msg/GetRoles.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class RoleRequestMgr : public Singleton<RoleRequestMgr> {
 public:
  struct Listener {
    virtual ~Listener() = default;
    virtual void OnRecvRole(const Def::Role& role) { (void)role; }
    virtual void OnRecvRoles(const Msg::GetRoles::Res& roles) { (void)roles; }
  };

  static constexpr int32_t EVENT_ROLE_GET_GIVEN = 100201;

  void AddListener(Listener* ls) { lstListener.Add(ls); }
  void RemoveListener(Listener* ls) { lstListener.Remove(ls); }
  void RemoveAllListener() { lstListener.Clear(); }

  // Each asks for one role; false without a game link.
  static bool SendReqRole(int64_t id);
  static bool SendReqRoleGetGiven(int64_t id);

  void RecvRole(const Def::Role& role);
  void RecvRoles(const Msg::GetRoles::Res& roles);

 private:
  static bool _Send(int64_t id, int32_t oper);
  ListenerList<Listener> lstListener;
};
