#pragma once
// The charge manager: builds the order information of a charge package and hands it to the
// channel SDK's payment; reports the main role's VIP progress; keeps the channel's product
// names for the scripts. The payment's outcome comes back through the SDK's callbacks and
// the role's counters, never through a return value. Process-wide, main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Msg/Charge.pb.h"
#include "core/Singleton.h"

class ChargeMgr : public Singleton<ChargeMgr> {
 public:
  static constexpr int32_t COUNTER_CHARGE_TOTAL = 2261;

  struct ChargeStatus {
    int32_t nCurVIP = 0;
    bool bCanUpVIP = false;
    int32_t nLevelExpMax = 0;
    int32_t nLevelExpCur = 0;
  };
  struct MainRoleFacts {
    int64_t id = 0;
    int32_t vip = 0;
  };
  // The main role (none without one) and the clock of order ids, in 100-ns ticks since
  // 0001-01-01 UTC; both come from above this layer.
  static inline std::function<std::optional<MainRoleFacts>()> fnMainRole;
  static inline std::function<int64_t()> fnUtcNowTicks;

  std::map<int32_t, std::string> mapProductID;

  // Order information to the SDK's pay call; a missing role, server or package logs one
  // error line and nothing reaches the SDK.
  void RequestCharge(int32_t idx);
  // Base64 of the order information without the order id; empty on the same failures.
  std::string GetCallBackInfo(int32_t idx);
  // None without a main role (the asking script then fails on it).
  std::shared_ptr<ChargeStatus> GetStatus() const;
  void ParseChargeNames(const std::string& text);
  void OnChargeSucc(const Msg::Charge::Res& res) { (void)res; }

  // The order text before Base64: a JSON object of uid, rid, idx, server and, when asked
  // for, orderid. Empty on the failures of RequestCharge (logged).
  std::optional<std::string> MakeOrderInfo(int32_t idx, bool bWithOrderId) const;
};
