#pragma once
// Records the arrival of tables whose type number has no holder: each is kept as a
// field-less message under its number, newest only; no row is handed out. Process-wide, main
// thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "Msg/AnyMsg.pb.h"
#include "core/Singleton.h"

class AnyConfMgr : public Singleton<AnyConfMgr> {
 public:
  struct ConfPack {
    int32_t nConfID = 0;
    std::shared_ptr<Msg::AnyMsg::Res> conf;
  };
  std::vector<ConfPack> lstConfs;  // arrival order, at most one per number

  void SetConf(std::shared_ptr<Msg::AnyMsg::Res> conf, int32_t confid);
  const Msg::AnyMsg::Res* GetConf(int32_t id) const;
};
