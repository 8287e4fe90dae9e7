/*
 * Keeps the latest message for each number in a list searched from the front.
 */
#include "data/AnyConfMgr.h"

#include <algorithm>
#include <string>

#include "core/LogMgr.h"

void AnyConfMgr::SetConf(std::shared_ptr<Msg::AnyMsg::Res> conf, int32_t confid) {
  std::erase_if(lstConfs, [confid](const ConfPack& p) { return p.nConfID == confid; });
  lstConfs.push_back(ConfPack{confid, std::move(conf)});
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Recv Any Conf:" + std::to_string(confid));
}

// The raw pointer shares no ownership: a later SetConf for the same id may destroy the message.
const Msg::AnyMsg::Res* AnyConfMgr::GetConf(int32_t id) const {
  for (const auto& p : lstConfs)
    if (p.nConfID == id) return p.conf.get();
  return nullptr;
}
