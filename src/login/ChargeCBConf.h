#pragma once
// The charge callback address of each publishing channel (table 911), found by the channel's
// whole, case-sensitive name; the first row of a channel wins. Process-wide, main thread only.
#include <memory>
#include <string>

#include "Cfg/ChargeCB.pb.h"
#include "core/Singleton.h"

class ChargeCBConf : public Singleton<ChargeCBConf> {
 public:
  using Row = std::shared_ptr<const Config::ChargeCB::Item>;

  std::shared_ptr<const Config::ChargeCB> mChargeCBConf;

  void SetConf(std::shared_ptr<const Config::ChargeCB> conf) { mChargeCBConf = std::move(conf); }
  bool data_complete() const { return mChargeCBConf != nullptr; }
  Row GetChargeCB(const std::string& channel) const;
  // The channel's address; without a row the HUD shows text 832 with the channel name and
  // the answer is empty.
  std::string GetChargeURL(const std::string& channel) const;

  static void RegisterHolders();
};
