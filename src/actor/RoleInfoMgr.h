#pragma once
// Holder of the role class base rows (the act group a class moves and fights with). A
// delivered table replaces the rows wholesale; lookups give the first row of a class or none.
// Main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/RoleBase.pb.h"
#include "core/Singleton.h"

class RoleInfoMgr : public Singleton<RoleInfoMgr> {
 public:
  const Config::RoleBase::Item* FindRoleBaseInfo(int32_t nID) const;

  std::shared_ptr<const Config::RoleBase> mRoleBaseConf;
};
