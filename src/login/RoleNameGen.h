#pragma once
// The role-name tables of the server (types 700 family names, 701 male and 702 female
// given names, 703 signs) and the random name that role creation proposes. The tables
// come on demand before role creation and replace the held ones whole; they stay for the
// process. Held rows: none; each proposal reads the tables of its moment. Single instance;
// main thread.
#include <memory>
#include <string>

#include "Cfg/RoleName.pb.h"
#include "core/Singleton.h"

class RoleNameGen : public Singleton<RoleNameGen> {
 public:
  std::shared_ptr<Config::RoleName> mFirst;
  std::shared_ptr<Config::RoleName> mMale;
  std::shared_ptr<Config::RoleName> mFemale;
  std::shared_ptr<Config::RoleName> mSign;

  // All four tables are held (the signs are never read).
  bool data_complete() const { return mFirst && mMale && mFemale && mSign; }
  // A given name of the male or female table, "·", a family name; a part whose table has
  // no rows is left out. Draws from the engine's shared generator.
  std::string GenName(bool bMale) const;

  // Drops the held tables (tools and tests; the game keeps them for the process).
  void Clear() { mFirst.reset(), mMale.reset(), mFemale.reset(), mSign.reset(); }

  // The four tables' holders, with the server configuration.
  static void RegisterHolders();
};
