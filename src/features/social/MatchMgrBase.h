#pragma once
// What the two solo matchmaking managers share: joining and leaving one queue of the server
// ("Msg.MatchMaking.Req"), telling their listeners of match answers, and a cache of other
// roles' full records (one per id) from every role answer. Main thread only.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "Def/Role.pb.h"
#include "Def/Team.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "actor/RoleRequestMgr.h"
#include "core/ListenerList.h"
#include "net/NetworkManager.h"

template <class Mgr>
class MatchMgrBase : public RoleRequestMgr::Listener {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnMatchUpdate() = 0;
    virtual void OnRoleDataOK() = 0;
  };

  static constexpr int32_t EVENT_MATCH_PUSH = 206100;
  static constexpr int32_t EVENT_MATCH_CANCEL = 206101;

  explicit MatchMgrBase(int32_t mode) : nMode(mode) { RoleRequestMgr::Instance().AddListener(this); }
  ~MatchMgrBase() override { RoleRequestMgr::Instance().RemoveListener(this); }

  void SendMatch() const { _Send(EVENT_MATCH_PUSH); }
  void SendCancelMatch() const { _Send(EVENT_MATCH_CANCEL); }

  // A successful match answer; the estimated wait is not passed on.
  void OnOperTeam(const Msg::MatchMaking::Res& /*res*/) {
    lstListener.Notify([](Listener& l) { l.OnMatchUpdate(); });
  }
  void OnRecvRole(const Def::Role& role) override {
    auto it = std::find_if(lstOthers.begin(), lstOthers.end(), [&](const Def::Role& r) { return r.id() == role.id(); });
    if (it != lstOthers.end()) *it = role;
    else lstOthers.push_back(role);
    lstListener.Notify([](Listener& l) { l.OnRoleDataOK(); });
  }
  void OnRecvRoles(const Msg::GetRoles::Res& /*roles*/) override {}
  // The cached record of that role; none when no answer brought it.
  std::optional<Def::Role> GetRoleDetail(int64_t id) const {
    for (const Def::Role& r : lstOthers)
      if (r.id() == id) return r;
    return std::nullopt;
  }
  void OnEnterLobby() {
    mTeam.reset();
    lstOthers.clear();
  }

  void AddListener(Listener* ls) { lstListener.Add(ls); }
  void RemoveListener(Listener* ls) { lstListener.Remove(ls); }
  void RemoveAllListener() { lstListener.Clear(); }

  std::optional<std::vector<Def::Team>> mTeam;
  std::vector<Def::Role> lstOthers;

 protected:
  ListenerList<Listener> lstListener;

 private:
  void _Send(int32_t ev) const {
    Msg::MatchMaking::Req req;
    req.set_event(ev);
    req.set_mode(nMode);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.MatchMaking.Req", req);
  }
  int32_t nMode;
};
