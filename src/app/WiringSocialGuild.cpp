// The hooks of the team and guild models (features/social).
#include "app/Wiring.h"

#include "Def/Common.pb.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "app/Client.h"
#include "battle/BattleSyncRecv.h"
#include "battle/Battle_PVETeam.h"
#include "core/ListenerList.h"
#include "features/social/GuildBaseConf.h"
#include "features/social/GuildManager.h"
#include "features/social/MailManager.h"
#include "features/social/TeamMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "login/GameServerMgr.h"
#include "login/PlatformZorvik.h"

namespace {
GuildManager* Guilds() {
  Client* c = Client::Cur();
  return c ? c->mGuildManager.get() : nullptr;
}

// Passes the team model's notices to the team fights that joined.
struct TeamFightRelay : TeamMgr::Listener {
  void OnTeamUpdate(const std::vector<Def::Team>* tm, int32_t oper) override {
    fights.Notify([&](TeamFightListener& l) { l.OnTeamUpdate(tm, oper); });
  }
  void OnRoleDataOK() override {
    fights.Notify([](TeamFightListener& l) { l.OnRoleDataOK(); });
  }
  ListenerList<TeamFightListener> fights;
} gTeamFightRelay;

// Passes the mailbox's notices to the fights that joined.
struct MailFightRelay : MailManager::Listener {
  void OnMailAdd(const Def::Mail& m) override {
    fights.Notify([&](TeamFightMailListener& l) { l.OnMailAdd(m); });
  }
  void OnMailUpdate(const Def::Mail& m, int32_t old) override {
    fights.Notify([&](TeamFightMailListener& l) { l.OnMailUpdate(m, old); });
  }
  ListenerList<TeamFightMailListener> fights;
} gMailFightRelay;
}  // namespace

// The town entry asks for the own guild and leaves the old team; the invitation notice
// accepts through the team model; the channel SDK reads the guild's name; a synchronised fight
// knows its members from the team model.
void WireSocialGuild() {
  TeamMgr::Instance();  // made now, so that it hears every role record from the start
  GuildBaseConf::RegisterHolders();
  Lobby::SendGuildRefresh = [] {
    if (GuildManager* g = Guilds(); g && !g->mCurGuild) g->SendOperGuild(Def::EVENT_GUILD_GET);
  };
  Lobby::TeamOnEnterLobby = [](MainRole* me) { TeamMgr::Instance().OnEnterLobby(me); };
  UILobby::fnSendAcceptInvite = [](int64_t id) { TeamMgr::Instance().SendAcceptInvite(id); };
  PlayerBattleSyncStatus::fnTeamMembers = []() -> std::optional<std::vector<std::vector<int64_t>>> {
    const TeamMgr& tm = TeamMgr::Instance();
    if (!tm.mTeam) return std::nullopt;
    std::vector<std::vector<int64_t>> teams;
    for (const Def::Team& t : *tm.mTeam) {
      std::vector<int64_t>& ids = teams.emplace_back();
      for (const Def::RoleTip& m : t.member()) ids.push_back(m.id());
    }
    return teams;
  };
  BattleSyncRecv::fnIsFightMember = [](int64_t id) -> std::optional<bool> {
    const TeamMgr& tm = TeamMgr::Instance();
    if (!tm.mTeam) return std::nullopt;
    return TeamMgr::TeamListContains(&*tm.mTeam, id);
  };
  TeamMgr::Instance().AddListener(&gTeamFightRelay);
  TeamFight::fnTeamList = []() -> const std::vector<Def::Team>* {
    const TeamMgr& tm = TeamMgr::Instance();
    return tm.mTeam ? &*tm.mTeam : nullptr;
  };
  TeamFight::fnListenTeam = [](TeamFightListener* l, bool bJoin) {
    if (bJoin)
      gTeamFightRelay.fights.Add(l);
    else
      gTeamFightRelay.fights.Remove(l);
  };
  TeamFight::fnListenMail = [](TeamFightMailListener* l, bool bJoin) {
    if (!bJoin) {
      gMailFightRelay.fights.Remove(l);
      return;
    }
    gMailFightRelay.fights.Add(l);
    if (MailManager* mails = MailManager::Cur()) mails->AddListener(&gMailFightRelay);
  };
  TeamFight::fnGateIp = [] {
    const auto& gate = GameServerMgr::Instance().mCurGate;
    return gate ? gate->ip : std::string();
  };
  PlatformZorvik::GetGuildName = []() -> std::string {
    GuildManager* g = Guilds();
    return g && g->mCurGuild ? g->mCurGuild->name() : std::string();
  };
}
