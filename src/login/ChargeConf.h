#pragma once
// The charge packages (table 130) and the VIP steps (table 131): lookups by list position,
// package index and product tag, and the split of a price into packages. A row handed out
// keeps its table alive, so a redelivery never pulls it from under the caller. Process-wide,
// main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/ChargeBase.pb.h"
#include "Cfg/ChargeVIP.pb.h"
#include "core/Singleton.h"

class ChargeConf : public Singleton<ChargeConf> {
 public:
  using BaseRow = std::shared_ptr<const Config::ChargeBase::Item>;
  using VipRow = std::shared_ptr<const Config::ChargeVIP::Item>;

  static constexpr int32_t kSpecialPackage = 100;  // the one-off package offered in place of its price twin

  // The main role's counter of a type (0 when absent), and whether there is a main role;
  // the roles live above this layer.
  static inline std::function<bool()> fnHasMainRole;
  static inline std::function<int32_t(int32_t)> fnMainRoleCounter;

  std::shared_ptr<const Config::ChargeVIP> mChargeVip;
  std::shared_ptr<const Config::ChargeBase> mChargeBase;

  void SetChargeBaseConf(std::shared_ptr<const Config::ChargeBase> conf) { mChargeBase = std::move(conf); }
  void SetChargeVipConf(std::shared_ptr<const Config::ChargeVIP> conf) { mChargeVip = std::move(conf); }
  bool data_complete() const { return mChargeVip != nullptr && mChargeBase != nullptr; }

  int32_t GetChargeVIPCount() const;
  VipRow GetChargeVIPByVIP(int32_t vip) const;
  int32_t GetChargeBaseCount() const;
  BaseRow GetChargeBaseByIdx(int32_t pos) const;
  BaseRow FindChargeBase(int32_t idx) const;
  BaseRow FindChargeBaseByTag(const std::string& tag) const;
  // Packages whose prices make up `price` in one descending walk; none without the table or
  // without a main role. The walk always ends: each row is looked at once.
  std::optional<std::vector<BaseRow>> FindChargeBaseByPrice(int32_t price) const;

  // The delivered tables go to this holder.
  static void RegisterHolders();
};
