#pragma once
// Holder of the role class base rows (the act group a class moves and fights with). The rows
// come first from the local text "RoleBase", read at creation; a delivered table replaces them
// wholesale. Lookups give the first row of a class or none. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>

#include "Cfg/RoleBase.pb.h"
#include "core/Singleton.h"

class RoleInfoMgr : public Singleton<RoleInfoMgr> {
 public:
  RoleInfoMgr();
  // A new table from TAB-separated lines after one header: column 0 cls, column 2 act_id
  // (0 when not a number); lines of fewer than 3 columns are skipped.
  static std::shared_ptr<const Config::RoleBase> ParseRoleBaseText(std::string_view text);

  const Config::RoleBase::Item* FindRoleBaseInfo(int32_t nID) const;

  std::shared_ptr<const Config::RoleBase> mRoleBaseConf;
};
