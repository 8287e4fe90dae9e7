#pragma once
// The teams the player belongs to or is shown: the team list of the last team answer, the
// full records of the other members, and the requests that make the team traffic (invite,
// accept, join an advertised team, leave, start the team battle, advertise in world chat).
// Applies every successful team answer, opens the hub's team forms on create and enter,
// hands invitations to the hub's invitation notice and tells its listeners after every
// answer. Joining happens only on a request the player made (accept, tap); an invitation
// alone changes nothing. Process-wide single instance; main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Def/Role.pb.h"
#include "Def/Team.pb.h"
#include "Msg/OperTeam.pb.h"
#include "actor/RoleRequestMgr.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class MainRole;

class TeamMgr : public Singleton<TeamMgr>, public RoleRequestMgr::Listener {
 public:
  // Listens to the role records from its creation on.
  TeamMgr() { RoleRequestMgr::Instance().AddListener(this); }

  enum class eMatchType : int { NONE = 0, RULING_BATTLE = 1, TEAM_BATTLE = 2 };

  class Listener {
   public:
    virtual ~Listener() = default;
    // After every team answer: the current list (null = none yet) and the answer's operation.
    virtual void OnTeamUpdate(const std::vector<Def::Team>* tm, int32_t oper) = 0;
    virtual void OnRoleDataOK() = 0;
  };

  std::optional<std::vector<Def::Team>> mTeam;
  eMatchType curMatchType = eMatchType::NONE;
  std::vector<Def::Role> lstOthers;

  // Requests ("Msg.OperTeam.Req", peer 0, no wait overlay).
  void SendInvite(int32_t nSceneCate, int64_t id);
  void SendAcceptInvite(int64_t id);
  void TeamEnterBattle(const Def::Team& team);
  void SendBeginMatch(int32_t idx);
  void SendAbortMatch();
  void SendTeamEnterBattle();
  void TeamCancelBattle();
  // The main role entered a town: the team left over is left on the server, the lists forgotten.
  void OnEnterLobby(const MainRole* player);

  // A team answer whose code is 0 (the response router checks the code).
  void OnOperTeam(const Msg::OperTeam::Res& res);
  void sendTeamReq(const std::string& name);
  const Def::Role* GetRoleDetail(int64_t id) const;
  // Every role record any role answer delivers.
  void OnRecvRole(const Def::Role& role) override;

  void AddListener(Listener* ls) { mListeners.Add(ls); }
  void RemoveListener(Listener* ls) { mListeners.Remove(ls); }
  void RemoveAllListener() { mListeners.Clear(); }

  static bool TeamContains(const Def::Team* tm, int64_t pid);
  static bool TeamListContains(const std::vector<Def::Team>* lsttm, int64_t pid);
  static int64_t TeamListGetFirstMaster(const std::vector<Def::Team>* lsttm);
  static const Def::Team* FindTeamForPlayer(const std::vector<Def::Team>* lsttm, int64_t pid);

 private:
  void _Send(int32_t oper, const Def::Team* team, int64_t role = 0);
  void _Copy(const Msg::OperTeam::Res& res);
  void _RequestRoleDetail();
  void _OpenForms(const Msg::OperTeam::Res& res, bool bEnter);
  // The receivers of the team answers, one per operation that changes the model.
  void _RecvTeamCreate(const Msg::OperTeam::Res& res);
  void _RecvTeamEnter(const Msg::OperTeam::Res& res);
  void _RecvTeamLeave(const Msg::OperTeam::Res& res);
  void _RecvOtherTeamCreate(const Msg::OperTeam::Res& res);
  void _RecvKickLeave(const Msg::OperTeam::Res& res);
  void _RecvInvited(const Msg::OperTeam::Res& res);
  void _RecvBattleEnter(const Msg::OperTeam::Res& res);
  void _RecvBattleLeave(const Msg::OperTeam::Res& res);

  // Walks entries as they grow: one added during a notice hears it too.
  ListenerList<Listener, ListenerDuplicates::Ignored, ListenerJoin::ThisNotice> mListeners;
};
