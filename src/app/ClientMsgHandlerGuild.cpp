// The guild, team and matchmaking answers: each parses, checks its result code and hands
// the records to the guild model, the team model or the matchmaking model.
#include <vector>

#include "Msg/GetGuilds.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperGuild.pb.h"
#include "Msg/OperTeam.pb.h"
#include "app/Client.h"
#include "app/ClientMsgHandler.h"
#include "data/GameLang.h"
#include "features/social/GuildManager.h"
#include "features/social/RulingBattleMatchMgr.h"
#include "features/social/TeamMgr.h"
#include "net/NetworkManager.h"
#include "net/Pack.h"
#include "ui/UIWaitBlock.h"

void ClientMsgHandler::_RegisterGuildTeamHandlers() {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  auto reg = [&](const char* name, Member fn) { _Reg(*net, name, fn); };
  reg("Msg.GetGuilds.Res", &ClientMsgHandler::_GetGuilds);
  reg("Msg.OperGuild.Res", &ClientMsgHandler::_OperGuild);
  reg("Msg.OperTeam.Res", &ClientMsgHandler::_OperTeam);
  reg("Msg.MatchMaking.Res", &ClientMsgHandler::_OperMatchMaking);
}

void ClientMsgHandler::_GetGuilds(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetGuilds::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1083), res.code());
    return;
  }
  if (res.guild_size() == 0) return;
  mClient->mGuildManager->UpdateGuild(std::vector<Def::Guild>(res.guild().begin(), res.guild().end()), res.all(),
                                      res.oper());
}

void ClientMsgHandler::_OperGuild(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::OperGuild::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1084), res.code());
    return;
  }
  mClient->mGuildManager->AddUpdateGuild(res.has_guild() ? &res.guild() : nullptr, res.oper());
}

void ClientMsgHandler::_OperTeam(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::OperTeam::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode("", res.code());
    return;
  }
  TeamMgr::Instance().OnOperTeam(res);
}

void ClientMsgHandler::_OperMatchMaking(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::MatchMaking::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode("", res.code());
    return;
  }
  // Answers of both queues: the waiting form listens to the ruling manager in both its kinds.
  RulingBattleMatchMgr::Instance().OnOperTeam(res);
}
