#include "actor/RoleInfoMgr.h"

const Config::RoleBase::Item* RoleInfoMgr::FindRoleBaseInfo(int32_t nID) const {
  if (!mRoleBaseConf) return nullptr;
  for (const auto& r : mRoleBaseConf->item())
    if (r.cls() == nID) return &r;
  return nullptr;
}
