/*
 * Appends rows to protobuf config tables held in memory, then serializes a finished table and
 * hands the bytes to ServerConfigMgr under a type number. The row functions change just the
 * message passed in, so a test adds its rows first and calls Apply last: a row added later stays
 * out of the holder until the table is applied again. The functions keep no state of their own.
 */
#pragma once
// Rows of the role and skill tables in one line each, and a table handed to its holder
// through the parse-and-apply path that deliveries take.
#include <gtest/gtest.h>

#include <string>

#include "Cfg/AbilityAttr.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleCombat.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleExp.pb.h"
#include "data/ServerConfigMgr.h"

namespace actortest {

inline void Apply(int type, const google::protobuf::Message& t) {
  // A fatal assertion returns from this helper alone, so a caller that must stop too has to wrap
  // the call in ASSERT_NO_FATAL_FAILURE. The type number is printed to tell which table was
  // refused.
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(type, t.SerializeAsString())) << type;
}

inline Config::AbilityAttr::Item* StarRow(Config::AbilityAttr& t, int idx, int star, float dam, float dammul = 0,
                                           int lvl = 0) {
  auto* r = t.add_item();
  r->set_idx(idx);
  r->set_star(star);
  r->set_lvl(lvl);
  r->set_dam(dam);
  r->set_dammul(dammul);
  return r;
}

inline Config::RoleAttr::Item* StRow(Config::RoleAttr& t, int idx, int level, int hp, int atk = 0, int def = 0) {
  auto* r = t.add_item();
  r->set_idx(idx);
  r->set_level(level);
  r->set_hp(hp);
  r->set_atk(atk);
  r->set_def(def);
  return r;
}

inline void CalcRow(Config::RoleAttrCalc& t, int idx, int level, float killc, float behitc, float skdam) {
  auto* r = t.add_item();
  r->set_idx(idx);
  r->set_level(level);
  r->set_killc(killc);
  r->set_behitc(behitc);
  r->set_skdam(skdam);
}

inline void DamRow(Config::RoleDamage& t, int lvl, int crir_param, int criv_param = 1000, int penetrate_param = 1000) {
  auto* r = t.add_item();
  r->set_lvl(lvl);
  r->set_crir_param(crir_param);
  r->set_criv_param(criv_param);
  r->set_penetrate_param(penetrate_param);
}

inline void ExpRow(Config::RoleExp& t, int level, int exp) {
  auto* r = t.add_item();
  r->set_level(level);
  r->set_exp(exp);
}

inline void CombatRow(Config::RoleCombat& t, int idx, int cls, float coef) {
  auto* r = t.add_item();
  r->set_idx(idx);
  r->set_cls(cls);
  r->set_coef(coef);
}

}  // namespace actortest
