// The hooks of the team and guild models (features/social).
#include "app/Wiring.h"

#include "Def/Common.pb.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "app/Client.h"
#include "battle/BattleSyncRecv.h"
#include "features/social/GuildBaseConf.h"
#include "features/social/GuildManager.h"
#include "features/social/TeamMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "login/PlatformZorvik.h"

namespace {
GuildManager* Guilds() {
  Client* c = Client::Cur();
  return c ? c->mGuildManager.get() : nullptr;
}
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
  PlatformZorvik::GetGuildName = []() -> std::string {
    GuildManager* g = Guilds();
    return g && g->mCurGuild ? g->mCurGuild->name() : std::string();
  };
}
