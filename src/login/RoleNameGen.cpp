/*
 * Server tables arrive through the registered holders, which put each one into its field of the
 * single instance. A proposal then joins one random row from each of two tables.
 */
#include "login/RoleNameGen.h"

#include "data/ServerConfigMgr.h"
#include "platform/engine/Engine.h"

namespace {

std::string Pick(const std::shared_ptr<Config::RoleName>& table) {
  if (!table || table->item_size() == 0) return {};
  engine::Engine* eng = engine::Engine::Current();
  // Without an engine the first row is taken; the size test above makes sure that row exists.
  const int i = eng ? eng->random().Range(0, table->item_size()) : 0;
  return table->item(i).name();
}

}  // namespace

// The dot is added in any case, so two empty tables give "·" alone.
std::string RoleNameGen::GenName(bool bMale) const { return Pick(bMale ? mMale : mFemale) + "·" + Pick(mFirst); }

void RoleNameGen::RegisterHolders() {
  using Table = std::shared_ptr<Config::RoleName>;
  struct One {
    int32_t type;
    const char* name;
    Table RoleNameGen::*field;
  };
  static constexpr One kTables[] = {{700, "RoleNameGen.mFirst", &RoleNameGen::mFirst},
                                    {701, "RoleNameGen.mMale", &RoleNameGen::mMale},
                                    {702, "RoleNameGen.mFemale", &RoleNameGen::mFemale},
                                    {703, "RoleNameGen.mSign", &RoleNameGen::mSign}};
  // The member pointer is copied into the holder, while Instance() is looked up only when a table
  // arrives.
  for (const One& t : kTables)
    ServerConfigMgr::RegisterHolder<Config::RoleName>(
        t.type, t.name, [field = t.field](Table table) { Instance().*field = std::move(table); });
}
