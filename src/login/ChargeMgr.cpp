/*
 * Turns a package index into a payment order and reads the role's VIP progress. MakeOrderInfo
 * gathers role, current server and package into one text; RequestCharge encodes it for the SDK,
 * and GetCallBackInfo returns the encoded form without an order id. ParseChargeNames separately
 * fills the product-name map from a tab-separated text. The role and the clock come through
 * function hooks, and an unset role hook counts as no role.
 */
#include "login/ChargeMgr.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "core/AppConfig.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "login/ChargeConf.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "platform/engine/Base64.h"

namespace {

// Empty columns count: a missing zone tag must not shift the name into its place.
std::vector<std::string> ChargeNameColumns(const std::string& line, char sep) {
  // Starts with one empty column, so back() is valid from the first character and an empty line
  // still yields one column. "7\t\tGem" gives "7", "" and "Gem".
  std::vector<std::string> cols(1);
  for (char c : line) {
    if (c == sep)
      cols.emplace_back();
    else
      cols.back() += c;
  }
  return cols;
}

}  // namespace

// Checks role, server and package in that order, and the first one missing ends the call with its
// log line.
std::optional<std::string> ChargeMgr::MakeOrderInfo(int32_t idx, bool bWithOrderId) const {
  const std::optional<MainRoleFacts> me = fnMainRole ? fnMainRole() : std::nullopt;
  if (!me) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Charge!!!! No player!!");
    return std::nullopt;
  }
  LoginMgr* login = LoginMgr::Cur();
  if (!login || !login->mCurGameServer) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Charge!!!! No server!!");
    return std::nullopt;
  }
  ChargeConf::BaseRow conf = ChargeConf::Instance().FindChargeBase(idx);
  if (!conf) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Charge!!!! No conf!!");
    return std::nullopt;
  }
  // The account name is outside text: escaped as a whole JSON string, UTF-8 kept; bytes that
  // are not UTF-8 become U+FFFD rather than break the order.
  const std::string uid =
      nlohmann::json(login->sLoginName).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Built by hand; uid already carries its quotes from dump, while the rest are plain numbers.
  // Account bob, role 7, package 3 and server 12 give {"uid":"bob", "rid":7, "idx":3,
  // "server":12}.
  std::string s = "{\"uid\":" + uid + ", \"rid\":" + std::to_string(me->id) + ", \"idx\":" + std::to_string(conf->idx()) +
                  ", \"server\":" + std::to_string(login->mCurGameServer->idx());
  // Without a clock hook the order id is 0.
  if (bWithOrderId) s += ", \"orderid\":" + std::to_string(fnUtcNowTicks ? fnUtcNowTicks() : 0);
  return s + "}";
}

void ChargeMgr::RequestCharge(int32_t idx) {
  const std::optional<std::string> info = MakeOrderInfo(idx, true);
  if (!info) return;
  // Not null here: MakeOrderInfo has just found the same index in the same table.
  ChargeConf::BaseRow conf = ChargeConf::Instance().FindChargeBase(idx);
  PlatformInterface::DoConsume(conf->product_id(), conf->price(), conf->value(), engine::Base64Encode(*info), conf->name());
}

std::string ChargeMgr::GetCallBackInfo(int32_t idx) {
  const std::optional<std::string> info = MakeOrderInfo(idx, false);
  return info ? engine::Base64Encode(*info) : std::string();
}

std::shared_ptr<ChargeMgr::ChargeStatus> ChargeMgr::GetStatus() const {
  const std::optional<MainRoleFacts> me = fnMainRole ? fnMainRole() : std::nullopt;
  if (!me) return nullptr;
  auto st = std::make_shared<ChargeStatus>();
  st->nCurVIP = me->vip;
  // The row at the position of the current level holds the step upwards. With 10 rows, levels 0 to
  // 9 find one; level 10 does not, so bCanUpVIP is false and the maximum is 0.
  ChargeConf::VipRow row = ChargeConf::Instance().GetChargeVIPByVIP(st->nCurVIP);
  st->bCanUpVIP = row != nullptr;
  st->nLevelExpMax = row ? row->sum() : 0;
  st->nLevelExpCur = ChargeConf::fnMainRoleCounter ? ChargeConf::fnMainRoleCounter(COUNTER_CHARGE_TOTAL) : 0;
  return st;
}

// Columns are id, zone tag and name. The map is rebuilt from nothing, and just the lines whose tag
// equals the platform zone override are kept.
void ChargeMgr::ParseChargeNames(const std::string& text) {
  mapProductID.clear();
  for (std::string line : ChargeNameColumns(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> cols = ChargeNameColumns(line, '\t');
    if (cols.size() < 3 || cols[1] != AppConfig::sPlatformZoneOverride) continue;
    int32_t id = 0;
    // An unreadable id becomes 0, so of several such lines the first is kept and the others are
    // logged as duplicates.
    if (!GameUtils::TryParseInt(cols[0], id)) id = 0;
    if (mapProductID.count(id)) {
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "[Texts]IOSCharge Dup id:" + std::to_string(id));
      continue;
    }
    mapProductID[id] = cols[2];
  }
  LogMgr::Log(LogMgr::LOG_FUNCTION, "IOSCharge lines:" + std::to_string(mapProductID.size()));
}
