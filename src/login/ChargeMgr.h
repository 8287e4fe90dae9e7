#pragma once
// The charge manager: builds charge requests for the channel SDK and reports the VIP status.
// Stand-in until the charges land: it exists and takes the success of a charge answer, which
// changes nothing. Process-wide, main thread only.
#include "Msg/Charge.pb.h"
#include "core/Singleton.h"

class ChargeMgr : public Singleton<ChargeMgr> {
 public:
  void OnChargeSucc(const Msg::Charge::Res& res) { (void)res; }
};
