/*
 * Builds role requests for the server and passes the answers on to the listeners. Both public
 * senders share _Send and differ only in the oper value.
 */
#include "actor/RoleRequestMgr.h"

#include "net/NetworkManager.h"

bool RoleRequestMgr::_Send(int64_t id, int32_t oper) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return false;
  Msg::GetRoles::Req req;
  req.set_oper(oper);
  req.add_rid(id);
  net->SendPack("Msg.GetRoles.Req", req);
  // True means the request was handed to the network manager, not that an answer will come.
  return true;
}

bool RoleRequestMgr::SendReqRole(int64_t id) { return _Send(id, 0); }
bool RoleRequestMgr::SendReqRoleGetGiven(int64_t id) { return _Send(id, EVENT_ROLE_GET_GIVEN); }

void RoleRequestMgr::RecvRole(const Def::Role& role) {
  lstListener.Notify([&](Listener& l) { l.OnRecvRole(role); });
}

void RoleRequestMgr::RecvRoles(const Msg::GetRoles::Res& roles) {
  lstListener.Notify([&](Listener& l) { l.OnRecvRoles(roles); });
}
