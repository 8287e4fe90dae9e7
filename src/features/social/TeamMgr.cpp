/*
 * Keeps the team list of the last answer and turns player actions into team requests, which share
 * _Send. Answers enter through OnOperTeam, which picks a receiver by operation, lets it replace
 * the list, ask for missing member records and open forms, and then tells the listeners. Member
 * records arrive separately through OnRecvRole and are cached in lstOthers. The static helpers
 * search whatever team list the caller passes.
 */
#include "features/social/TeamMgr.h"

#include "features/social/ChatMgr.h"

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "scene/SceneConfMgr.h"
#include "ui/UIForm.h"

namespace {
// Answers 0 while there is no main role.
int64_t SelfId() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}

// The team kinds a world-chat advertisement carries.
bool Advertised(const Def::Team& t) {
  // A duel is advertised only while it has no master; the two PvE kinds are advertised either way.
  return t.type() == Def::SCENE_PVE_NORMAL_T || t.type() == Def::SCENE_PVE_BOSS_BREAKTHROUGH ||
         (t.type() == Def::SCENE_PVP_DUEL && !t.has_master());
}
}  // namespace

void TeamMgr::_Send(int32_t oper, const Def::Team* team, int64_t role) {
  Msg::OperTeam::Req req;
  req.set_oper(oper);
  req.set_role(role);
  // Without a team the field stays unset, as in the abort and battle entry requests. With no
  // current network manager the request is dropped silently.
  if (team) *req.mutable_team() = *team;
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperTeam.Req", req);
}

void TeamMgr::SendInvite(int32_t nSceneCate, int64_t id) {
  Def::Team t;
  t.set_type(nSceneCate);
  _Send(Def::EVENT_TEAM_INVITE, &t, id);
}

void TeamMgr::SendAcceptInvite(int64_t id) {
  Def::Team t;
  t.set_id(id);
  _Send(Def::EVENT_TEAM_ENTER, &t);
}

// Joins a team taken from a list: unlike accepting an invitation, which sends the id alone, it
// names the type as well.
void TeamMgr::TeamEnterBattle(const Def::Team& team) {
  Def::Team t;
  t.set_id(team.id());
  t.set_type(team.type());
  _Send(Def::EVENT_TEAM_ENTER, &t);
}

void TeamMgr::SendBeginMatch(int32_t idx) {
  Def::Team t;
  t.set_type(idx);
  _Send(Def::EVENT_TEAM_MATCH_PUSH, &t);
}

void TeamMgr::SendAbortMatch() { _Send(Def::EVENT_TEAM_MATCH_POP, nullptr); }

void TeamMgr::SendTeamEnterBattle() { _Send(Def::EVENT_TEAM_BATTLE_ENTER, nullptr); }

// Leaves the listed team that contains the player, then hides the team form if it is showing. The
// form is hidden even when no team was found. If several teams match, the last one is left.
void TeamMgr::TeamCancelBattle() {
  const int64_t self = SelfId();
  const Def::Team* leave = nullptr;
  if (mTeam)
    for (const Def::Team& t : *mTeam)
      if (TeamContains(&t, self)) leave = &t;
  if (leave) {
    Def::Team t;
    t.set_id(leave->id());
    _Send(Def::EVENT_TEAM_LEAVE, &t);
  }
  if (UILobby* hub = Lobby::UI())
    if (UIForm* form = hub->mTeamMatch.Get(); form && form->eStatus() == UIForm::show) form->DoHideUI(false);
}

void TeamMgr::OnEnterLobby(const MainRole* player) {
  // The leave request needs the id of the first team, so it has to go out before the list is reset
  // below. For any role but the current main role the lists are forgotten without a request.
  if (player && player == PlayerManager::CurMainRole() && mTeam && !mTeam->empty()) {
    Def::Team t;
    t.set_id(mTeam->front().id());
    _Send(Def::EVENT_TEAM_LEAVE, &t);
  }
  mTeam.reset();
  lstOthers.clear();
}

// The receiver runs before the listeners are told, so they see the updated list. Create and sync
// also set the match type, and they do so even when the receiver then changes nothing. Unknown
// operations still reach the listeners.
void TeamMgr::OnOperTeam(const Msg::OperTeam::Res& res) {
  switch (res.oper()) {
    case Def::EVENT_TEAM_CREATE:
      curMatchType = eMatchType::TEAM_BATTLE;
      _RecvTeamCreate(res);
      break;
    case Def::EVENT_TEAM_ENTER: _RecvTeamEnter(res); break;
    case Def::EVENT_TEAM_LEAVE: _RecvTeamLeave(res); break;
    case Def::EVENT_TEAM_SYNC:
      curMatchType = eMatchType::RULING_BATTLE;
      _RecvOtherTeamCreate(res);
      break;
    case Def::EVENT_TEAM_KICK: _RecvKickLeave(res); break;
    case Def::EVENT_TEAM_INVITE: _RecvInvited(res); break;
    case Def::EVENT_TEAM_BATTLE_ENTER: _RecvBattleEnter(res); break;
    case Def::EVENT_TEAM_BATTLE_LEAVE: _RecvBattleLeave(res); break;
    default: break;
  }
  const int32_t oper = res.oper();
  // Read per listener: one may replace the list while told.
  mListeners.Notify([&](Listener& l) { l.OnTeamUpdate(mTeam ? &*mTeam : nullptr, oper); });
}

// Create and enter change the model only while the town hub exists.
void TeamMgr::_RecvTeamCreate(const Msg::OperTeam::Res& res) {
  if (!Lobby::UI()) return;
  // The list has to be copied first, because _RequestRoleDetail reads mTeam and not the answer.
  _Copy(res);
  _RequestRoleDetail();
  _OpenForms(res, false);
}

void TeamMgr::_RecvTeamEnter(const Msg::OperTeam::Res& res) {
  if (!Lobby::UI()) return;
  _Copy(res);
  _RequestRoleDetail();
  _OpenForms(res, true);
}

void TeamMgr::_RecvTeamLeave(const Msg::OperTeam::Res& res) {
  _Copy(res);
  _RequestRoleDetail();
}

// A sync carries the new list and applies as a leave does.
void TeamMgr::_RecvOtherTeamCreate(const Msg::OperTeam::Res& res) { _RecvTeamLeave(res); }

// Replaces the list but asks for no member records, unlike a leave.
void TeamMgr::_RecvKickLeave(const Msg::OperTeam::Res& res) { _Copy(res); }

void TeamMgr::_RecvBattleLeave(const Msg::OperTeam::Res& res) { _RecvKickLeave(res); }

// The battle entry changes nothing here: the server moves the team into the fight.
void TeamMgr::_RecvBattleEnter(const Msg::OperTeam::Res&) {}

// An answer without teams leaves an empty list, which differs from none: listeners then get a
// pointer to an empty vector, not null.
void TeamMgr::_Copy(const Msg::OperTeam::Res& res) { mTeam.emplace(res.team().begin(), res.team().end()); }

void TeamMgr::_RequestRoleDetail() {
  if (!mTeam) return;
  // The player's own record and those already cached are not requested; the others come back later
  // through OnRecvRole.
  const int64_t self = SelfId();
  for (const Def::Team& t : *mTeam)
    for (const Def::RoleTip& m : t.member())
      if (m.id() != self && !GetRoleDetail(m.id())) RoleRequestMgr::SendReqRole(m.id());
}

// Walks the answer's teams and not mTeam, so a form that changes the list cannot disturb the loop.
// Duel and normal PvE forms open on create and enter, domination and boss forms only on enter.
void TeamMgr::_OpenForms(const Msg::OperTeam::Res& res, bool bEnter) {
  for (const Def::Team& t : res.team()) {
    // A form may close the hub; it is looked up again for each team.
    UILobby* hub = Lobby::UI();
    if (!hub) return;
    const int32_t type = t.type();
    if (type == Def::SCENE_PVP_DUEL) {
      hub->InvokeAthleticsMatch(nullptr);
    } else if (type == Def::SCENE_PVE_NORMAL_T || (bEnter && type == Def::SCENE_PVP_DOMINATION)) {
      // A scene id without a configuration row opens no form.
      if (const auto* row = SceneConfMgr::Instance().GetSceneConf(t.ssid())) {
        FunctionParamSet fps;
        fps.SetObject("scene", row);
        hub->InvokeTeamMatch(&fps);
      }
    } else if (bEnter && type == Def::SCENE_PVE_BOSS_BREAKTHROUGH) {
      hub->InvokeBossBreakThrough();
    }
  }
}

void TeamMgr::_RecvInvited(const Msg::OperTeam::Res& res) {
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  // Only the few fields the notice shows are copied, with an empty name for a team without a
  // master. mTeam is left alone.
  UILobby::OperTeamRes shown;
  shown.role = res.role();
  for (const Def::Team& t : res.team())
    shown.team.push_back({t.id(), t.type(), t.ssid(), t.has_master() ? t.master().name() : std::string()});
  hub->showTeamPveNoticePanel(shown);
}

void TeamMgr::sendTeamReq(const std::string& name) {
  if (!mTeam) return;
  Def::TeamContainer ads;
  for (const Def::Team& t : *mTeam) {
    if (!Advertised(t)) continue;
    Def::Team* a = ads.add_item();
    // The advertisement carries only id and type, the two fields TeamEnterBattle sends to join.
    a->set_id(t.id());
    a->set_type(t.type());
  }
  // With nothing to advertise no chat line is created.
  if (ads.item_size() == 0) return;
  ChatMgr::Instance().CreateTeamChat(name, ads.SerializeAsString(), 1);
}

// The pointer leads into lstOthers: a later OnRecvRole may move the records and OnEnterLobby
// clears them, so it should not be kept.
const Def::Role* TeamMgr::GetRoleDetail(int64_t id) const {
  for (const Def::Role& r : lstOthers)
    if (r.id() == id) return &r;
  return nullptr;
}

void TeamMgr::OnRecvRole(const Def::Role& role) {
  bool replaced = false;
  for (Def::Role& r : lstOthers)
    if (r.id() == role.id()) {
      // Overwriting in place keeps one record per id; listeners are told for new and replaced
      // records alike.
      r = role;
      replaced = true;
      break;
    }
  if (!replaced) lstOthers.push_back(role);
  mListeners.Notify([](Listener& l) { l.OnRoleDataOK(); });
}

bool TeamMgr::TeamContains(const Def::Team* tm, int64_t pid) {
  if (!tm) return false;
  for (const Def::RoleTip& m : tm->member())
    if (m.id() == pid) return true;
  return false;
}

bool TeamMgr::TeamListContains(const std::vector<Def::Team>* lsttm, int64_t pid) {
  if (!lsttm) return false;
  for (const Def::Team& t : *lsttm)
    if (TeamContains(&t, pid)) return true;
  return false;
}

// Teams without a master, or with master id 0, are passed over: masters 0, 5, 9 give 5. The answer
// 0 means none.
int64_t TeamMgr::TeamListGetFirstMaster(const std::vector<Def::Team>* lsttm) {
  if (!lsttm) return 0;
  for (const Def::Team& t : *lsttm)
    if (t.has_master() && t.master().id() != 0) return t.master().id();
  return 0;
}

// The result points into the caller's vector and lasts only as long as that vector is unchanged.
const Def::Team* TeamMgr::FindTeamForPlayer(const std::vector<Def::Team>* lsttm, int64_t pid) {
  if (!lsttm) return nullptr;
  for (const Def::Team& t : *lsttm)
    if (TeamContains(&t, pid)) return &t;
  return nullptr;
}
