// The hooks of the team and guild models (features/social).
#include "app/Wiring.h"

#include "Def/Common.pb.h"
#include "app/Client.h"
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
// accepts through the team model; the channel SDK reads the guild's name.
void WireSocialGuild() {
  TeamMgr::Instance();  // made now, so that it hears every role record from the start
  GuildBaseConf::RegisterHolders();
  Lobby::SendGuildRefresh = [] {
    if (GuildManager* g = Guilds(); g && !g->mCurGuild) g->SendOperGuild(Def::EVENT_GUILD_GET);
  };
  Lobby::TeamOnEnterLobby = [](MainRole* me) { TeamMgr::Instance().OnEnterLobby(me); };
  UILobby::fnSendAcceptInvite = [](int64_t id) { TeamMgr::Instance().SendAcceptInvite(id); };
  PlatformZorvik::GetGuildName = []() -> std::string {
    GuildManager* g = Guilds();
    return g && g->mCurGuild ? g->mCurGuild->name() : std::string();
  };
}
