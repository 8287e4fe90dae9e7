#include "GuildWarData.h"

#include "Msg/GetMails.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/GetRoleTips.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperMail.pb.h"
#include "ScriptedAccount.h"
#include "SocialGuildData.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kFortRankFirst = 16400, kFortRankLast = 16409;  // 16399 + sn
constexpr int32_t kWinnerVariable = 805030;                       // + sn
constexpr int32_t kMonumentWinner = 820001 + 10000 * GuildWarState::kMonumentType + 10 * GuildWarState::kMonumentGroup;
constexpr int32_t kFortMailExtract = 103005, kFortMailRead = 1, kFortMailExtracted = 2;
constexpr int32_t kFortMailNotFound = 10300501;
constexpr int32_t kMatchPush = 206100;
const char* const kForts[] = {"Dawn Keep", "East Watch", "West Watch", "Far Tower"};
}  // namespace

void GuildWarState::Push(testnet::TestGameServer& gs, int64_t roleId) {
  Msg::GetVariables::Res vars;
  auto* fort = vars.add_var();
  fort->set_idx(kWinnerVariable + 1);
  fort->set_val_i64(SocialGuild::kGuild);
  fort->set_val_i(2);
  fort->set_val("Lanternwatch");
  auto* first = vars.add_var();
  first->set_idx(kMonumentWinner);
  first->set_val_i64(kScriptedId);
  gs.Send("Msg.GetVariables.Res", vars);
  Msg::GetMails::Res mails;
  Def::Mail* m = mails.add_mail();
  m->set_id(kMonumentMail);
  m->set_type(30000 + 1000 * kMonumentType + kMonumentGroup);
  m->set_to_id(roleId);
  m->set_title("Monument reward");
  m->set_stamp(1700000000);
  m->set_item_idx_a(DevServers::kGold);
  m->set_item_stack_a(500);
  m->set_status(nMailStatus);
  gs.Send("Msg.GetMails.Res", mails);
}

bool GuildWarState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t /*roleId*/) {
  if (f.name == "Msg.GetRanks.Req") {
    Msg::GetRanks::Req req;
    if (!req.ParseFromString(f.body) || req.type() < kFortRankFirst || req.type() > kFortRankLast) return false;
    Msg::GetRanks::Res res;
    res.set_type(req.type());
    const int32_t sn = req.type() - (kFortRankFirst - 1);
    int32_t place = 0;
    for (const char* guild : {"Iron Oath", "Lanternwatch"}) {
      Def::Rank* r = res.add_rank();
      r->set_type(req.type());
      r->set_cur_rank(++place);
      r->set_cur_val(400 / sn - 100 * place + 100);
      r->mutable_role()->set_name(guild);
      r->mutable_role()->set_lvl(3 - place);
    }
    gs.Send("Msg.GetRanks.Res", res);
    return true;
  }
  if (f.name == "Msg.MatchMaking.Req") {
    Msg::MatchMaking::Req req;
    if (!req.ParseFromString(f.body) || req.mode() < kFortScene || req.mode() > kFortScene + 3) return false;
    Msg::MatchMaking::Res res;
    res.set_eta(req.event() == kMatchPush ? 20 : 0);
    gs.Send("Msg.MatchMaking.Res", res);
    return true;
  }
  if (f.name == "Msg.OperMail.Req") {
    Msg::OperMail::Req req;
    if (!req.ParseFromString(f.body) || req.id() != kMonumentMail) return false;
    Msg::OperMail::Res res;
    res.set_oper(req.oper());
    res.set_id(req.id());
    if (req.oper() == kFortMailExtract && (nMailStatus & kFortMailExtracted) == 0) nMailStatus |= kFortMailExtracted | kFortMailRead;
    else if (req.oper() == kFortMailExtract) res.set_code(kFortMailNotFound);
    else nMailStatus |= kFortMailRead;
    res.set_status(nMailStatus);
    gs.Send("Msg.OperMail.Res", res);
    return true;
  }
  if (f.name == "Msg.GetRoleTips.Req") {
    Msg::GetRoleTips::Req req;
    if (!req.ParseFromString(f.body)) return false;
    Msg::GetRoleTips::Res res;
    for (int64_t id : req.rid()) {
      if (id != kScriptedId) continue;
      Def::RoleTip* t = res.add_role();
      t->set_id(id);
      t->set_name(kScriptedName);
      t->set_cls(kScriptedClass);
      t->set_lvl(kScriptedLevel);
    }
    if (res.role_size() == 0) return false;
    gs.Send("Msg.GetRoleTips.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
