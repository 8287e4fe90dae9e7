#include "AutoGuild.h"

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

void AutoGuild::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready || !Lobby::UI()) {
        mTime = 0;
        return;
      }
      _TellGuild();
      mStage = Stage::invitation;
      mTime = 0;
      break;
    }
    case Stage::invitation: {
      UILobby* hub = Lobby::UI();
      if (hub && !hub->Res.team.empty()) {
        const UILobby::TeamInvite& first = hub->Res.team.front();
        GuildLog("accepting the invitation of " + first.master + " to team " + std::to_string(first.id));
        hub->starTeamPveHandler();
        mStage = Stage::joining;
        mTime = 0;
      } else if (mTime >= kWaitSeconds) {
        GuildLog("no invitation came; going on");
        mStage = Stage::done;
      }
      break;
    }
    case Stage::joining:
      if (mTime >= kWaitSeconds) {
        GuildLog("no answer came; going on");
        mStage = Stage::done;
      }
      break;
    case Stage::done:
      break;
  }
}

void AutoGuild::OnTeamUpdate(const std::vector<Def::Team>* tm, int32_t oper) {
  if (mStage != Stage::joining || oper != Def::EVENT_TEAM_ENTER) return;
  if (!tm || tm->empty()) {
    GuildLog("the join brought no team");
  } else {
    const Def::Team& t = tm->front();
    const int64_t self = PlayerManager::CurMainRole() ? PlayerManager::CurMainRole()->i64ID() : 0;
    GuildLog("joined team " + std::to_string(t.id()) + " of " + t.master().name() + ", " +
             std::to_string(t.member_size()) + " members" + (TeamMgr::TeamContains(&t, self) ? ", the role among them" : ""));
  }
  mStage = Stage::done;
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
  if (auto row = GuildBaseConf::Instance().GetGuildBaseByLvl(g.lvl()))
    line += ", experience " + std::to_string(GuildManager::GetGuildExp(g)) + "/" + std::to_string(row->exp()) +
            ", member limit " + std::to_string(row->member());
  GuildLog(line);
}
