// The rank, role, rival, gacha and charge answers: each parses, checks its result code and
// hands the answer to its owner (the rank lists, the role requests, the arena and gacha
// scripts, the charge manager).
#include "Msg/Charge.pb.h"
#include "Msg/Gacha.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/GetRivals.pb.h"
#include "Msg/GetRoleTips.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/SetRival.pb.h"
#include "Msg/SyncArenaRank.pb.h"
#include "actor/RoleRequestMgr.h"
#include "actor/RoleTipRequestMgr.h"
#include "app/ClientMsgHandler.h"
#include "data/GameLang.h"
#include "features/quest/RankListMgr.h"
#include "login/ChargeMgr.h"
#include "net/NetworkManager.h"
#include "net/Pack.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"
#include "ui/UIWaitBlock.h"

// The strings decide which answer reaches which member, and the names do not always match:
// Msg.GetRanks.Res goes to _GetRank and Msg.SyncArenaRank.Res to _SyncMyRecordRank. With no
// current network manager nothing is bound and nothing is logged.
void ClientMsgHandler::_RegisterRankHandlers() {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  auto reg = [&](const char* name, Member fn) { _Reg(*net, name, fn); };
  reg("Msg.GetRoles.Res", &ClientMsgHandler::_GetRoles);
  reg("Msg.GetRoleTips.Res", &ClientMsgHandler::_GetRoleTips);
  reg("Msg.GetRanks.Res", &ClientMsgHandler::_GetRank);
  reg("Msg.SyncArenaRank.Res", &ClientMsgHandler::_SyncMyRecordRank);
  reg("Msg.Charge.Res", &ClientMsgHandler::_Charge);
  reg("Msg.GetRivals.Res", &ClientMsgHandler::_GetRivals);
  reg("Msg.SetRival.Res", &ClientMsgHandler::_SetRival);
  reg("Msg.Gacha.Res", &ClientMsgHandler::_Gacha);
}

void ClientMsgHandler::_GetRoles(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetRoles::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1063), res.code());
    return;
  }
  RoleRequestMgr& mgr = RoleRequestMgr::Instance();
  // The roles go in one by one before the answer as a whole, so RecvRoles runs after RecvRole has
  // had each of them. An answer with no roles still reaches RecvRoles.
  for (const Def::Role& role : res.role()) mgr.RecvRole(role);
  mgr.RecvRoles(res);
}

void ClientMsgHandler::_GetRoleTips(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetRoleTips::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1068), res.code());
    return;
  }
  // Tips are delivered singly with no closing call, so an empty answer changes nothing here.
  for (const Def::RoleTip& tip : res.role()) RoleTipRequestMgr::Instance().RecvRoleTip(tip);
}

void ClientMsgHandler::_GetRank(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetRanks::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1093), res.code());
    return;
  }
  // The whole answer is handed over, not just its rows, so the list manager can read its other
  // fields too.
  RankListMgr::Instance().SetRankList(res);
}

// Parsed so that a damaged body is caught by the dispatch; nothing reads it.
void ClientMsgHandler::_SyncMyRecordRank(const Pack& pack) { (void)pack.ParseContent<Msg::SyncArenaRank::Res>(); }

void ClientMsgHandler::_Charge(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::Charge::Res>();
  if (res.code() != 0) {
    // Passes an empty text where the role and rank answers pass a numbered one, so the code is all
    // this call adds. The rival and gacha refusals do the same.
    OnRecvErrorCode(std::string(), res.code());
    return;
  }
  // Reached only with code 0, so the charge manager hears of successes alone and a refusal ends at
  // the error message.
  ChargeMgr::Instance().OnChargeSucc(res);
}

void ClientMsgHandler::_GetRivals(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetRivals::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(std::string(), res.code());
    return;
  }
  // The target is a script function named by a string, so the compiler does not notice a rename on
  // the script side. The argument is the answer converted to a Lua value, which ties the script to
  // the message's fields as well.
  ScriptMgr::Instance().ScriptStaticCall("ArenaMgr.RecvRivals", {ProtoLua::ToLua(res)});
}

void ClientMsgHandler::_SetRival(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::SetRival::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(std::string(), res.code());
    return;
  }
  // Also sent only on success: the arena script gets no call for a refused change.
  ScriptMgr::Instance().ScriptStaticCall("ArenaMgr.SetRival", {ProtoLua::ToLua(res)});
}

// A refused draw leaves the wait overlay to its own time limit.
void ClientMsgHandler::_Gacha(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::Gacha::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(std::string(), res.code());
    return;
  }
  // Hidden before the script call, so an overlay that the script itself puts up while handling the
  // draw is not taken down by this answer.
  UIWaitBlock::HideUI();
  ScriptMgr::Instance().ScriptStaticCall("GachaMgr.RecvGacha", {ProtoLua::ToLua(res)});
}
