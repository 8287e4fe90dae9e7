/*
 * Logs the role's guild, then accepts the first waiting team invitation through the hub and waits
 * for the team update that answers it. Play and OnTeamUpdate meet in two flags: Play raises
 * bJoining and clears bJoined before it calls the accept handler, and the listener sets bJoined,
 * which ends the wait. Updates reach the listener between Start and OnDestroy.
 */
#include "AutoGuild.h"

#include <functional>

#include "Def/Common.pb.h"
#include "actor/PlayerManager.h"
#include "app/Client.h"
#include "core/LogMgr.h"
#include "features/social/GuildBaseConf.h"
#include "features/social/GuildManager.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"

namespace {
void GuildLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoGuild: " + text); }
}  // namespace

void AutoGuild::Start() { TeamMgr::Instance().AddListener(this); }

void AutoGuild::OnDestroy() { TeamMgr::Instance().RemoveListener(this); }

engine::Routine AutoGuild::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoGuild";
  _TellGuild();
  const std::function<bool()> invited = [] {
    const UILobby* hub = Lobby::UI();
    return hub && !hub->Res.team.empty();
  };
  // The wait may also end with no invitation, so the hub and its list are fetched and tested again
  // below instead of being kept across the suspension.
  co_await RoadWait(*run, invited);
  UILobby* hub = Lobby::UI();
  if (!hub || hub->Res.team.empty()) {
    GuildLog("no invitation came; going on");
    co_return;
  }
  const UILobby::TeamInvite& first = hub->Res.team.front();
  GuildLog("accepting the invitation of " + first.master + " to team " + std::to_string(first.id));
  // The flags are set before the handler runs, so that an answer delivered during that call still
  // counts.
  bJoining = true;
  bJoined = false;
  hub->starTeamPveHandler();
  const std::function<bool()> joined = [this] { return bJoined; };
  co_await RoadWait(*run, joined);
  bJoining = false;
  if (!bJoined) GuildLog("no answer came; going on");
}

void AutoGuild::OnTeamUpdate(const std::vector<Def::Team>* tm, int32_t oper) {
  if (!bJoining || oper != Def::EVENT_TEAM_ENTER) return;
  if (!tm || tm->empty()) {
    GuildLog("the join brought no team");
  } else {
    const Def::Team& t = tm->front();
    const int64_t self = PlayerManager::CurMainRole() ? PlayerManager::CurMainRole()->i64ID() : 0;
    GuildLog("joined team " + std::to_string(t.id()) + " of " + t.master().name() + ", " +
             std::to_string(t.member_size()) + " members" + (TeamMgr::TeamContains(&t, self) ? ", the role among them" : ""));
  }
  // Set for an empty team as well: Play waits for an answer of either kind, and would otherwise
  // sit out the limit.
  bJoined = true;
}

void AutoGuild::_TellGuild() {
  Client* c = Client::Cur();
  const GuildManager* guild = c ? c->mGuildManager.get() : nullptr;
  if (!guild || !guild->mCurGuild) {
    GuildLog("the role has no guild");
    return;
  }
  const Def::Guild& g = *guild->mCurGuild;
  std::string line = "guild " + g.name() + " level " + std::to_string(g.lvl()) + ", " +
                     std::to_string(g.member_size()) + " members, title " + std::to_string(guild->GetGuildTitle());
  // A level with no row in the table leaves the experience and member limit out of the line.
  if (auto row = GuildBaseConf::Instance().GetGuildBaseByLvl(g.lvl()))
    line += ", experience " + std::to_string(GuildManager::GetGuildExp(g)) + "/" + std::to_string(row->exp()) +
            ", member limit " + std::to_string(row->member());
  GuildLog(line);
}
