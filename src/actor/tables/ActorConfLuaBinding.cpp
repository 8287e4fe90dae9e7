/*
 * Describes four table holders to Lua as classes whose methods wrap the C++ lookups in small
 * lambdas. Message rows pass through Row, the two plain structs through converters that build a
 * Lua table field by field, and numbers or texts are returned directly. The lambdas run on each
 * script call, so they read whichever table the holder has at that moment.
 */
#include "actor/tables/ActorConfLuaBinding.h"

#include "actor/npc/NPCRoleConf.h"
#include "actor/skill/SkillConfMgr.h"
#include "actor/tables/RoleInfoMgr.h"
#include "actor/tables/SystemCombatMgr.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"

namespace {

using ConfRowLua::Row;
using lua::LuaValue;

// The fields are copied one by one, so a new RoleInfo field stays unknown to scripts until it is
// set here. An empty LuaValue means either that the role was not found or that no table could be
// created.
LuaValue RoleInfoToLua(const RoleInfo* r) {
  if (!r) return {};
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  if (!t.IsValid()) return {};
  t.Set("id", r->id);
  t.Set("name", r->name);
  t.Set("desc", r->desc);
  t.Set("desc2", r->desc2);
  t.Set("difficulty", r->difficulty);
  t.Set("facepic", r->facepic);
  t.Set("standpic", r->standpic);
  return t;
}

// Works as RoleInfoToLua does: the result is a new table on every call, so a script that changes
// it does not touch lstSkHighRank.
LuaValue HighRankToLua(const SkillConfMgr::SkillHighRankConf* c) {
  if (!c) return {};
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  if (!t.IsValid()) return {};
  t.Set("idx", c->idx);
  t.Set("cls", c->cls);
  t.Set("quest", c->quest);
  return t;
}

}  // namespace

void ActorConfLuaBinding::DescribeClasses() {
  // The flag is set before the classes are described, so a repeated call returns at once. It is a
  // plain bool without a lock, which holds only while a single thread calls this.
  static bool done = false;
  if (done) return;
  done = true;
  // Find needs RoleInfoToLua because RoleInfo is a plain struct, while the base and event lookups
  // go through Row. Event ids are taken as 64-bit, the other ids as 32-bit.
  lua::Class<RoleInfoMgr>("RoleInfoMgr")
      .Method("Find", [](RoleInfoMgr& m, int32_t id) { return RoleInfoToLua(m.Find(id)); })
      .Method("FindRoleBaseInfo", [](RoleInfoMgr& m, int32_t id) { return Row(m.FindRoleBaseInfo(id)); })
      .Method("FindRoleEventInfo", [](RoleInfoMgr& m, int64_t id) { return Row(m.FindRoleEventInfo(id)); })
      .Method("GetRoleFacePic", [](RoleInfoMgr& m, int32_t cls) { return m.GetRoleFacePic(cls); });
  // GetAttr and GetAttrNoRef take the level as a float, so a script may pass a fractional one;
  // GetRoleAttrCalc takes a whole level.
  lua::Class<NPCRoleConf>("NPCRoleConf")
      .ReadOnly("data_complete", [](NPCRoleConf& c) { return c.data_complete(); })
      .Method("Find", [](NPCRoleConf& c, int32_t idx) { return Row(c.Find(idx)); })
      .Method("FindNPCP", [](NPCRoleConf& c, int32_t idx) { return Row(c.FindNPCP(idx)); })
      .Method("GetAttr", [](NPCRoleConf& c, int32_t tp, float ref, float lvl) { return Row(c.GetAttr(tp, ref, lvl)); })
      .Method("GetAttrNoRef", [](NPCRoleConf& c, int32_t tp, float lvl) { return Row(c.GetAttrNoRef(tp, lvl)); })
      .Method("GetRoleAttrCalc", [](NPCRoleConf& c, int32_t idx, int32_t lvl) { return Row(c.GetRoleAttrCalc(idx, lvl)); });
  using S = SkillConfMgr;
  // GetSkillAttr always has a row to convert, even for an unknown skill, whereas the other row
  // lookups may pass null. A script that has to know whether a star exists should therefore ask
  // GetStarAttr.
  lua::Class<S>("SkillConfMgr")
      .ReadOnly("data_complete", [](S& m) { return m.data_complete(); })
      .Method("GetSkillAttr", [](S& m, int32_t idx, int32_t lvl, int32_t star) { return Row(m.GetSkillAttr(idx, lvl, star)); })
      .Method("GetStarAttr", [](S& m, int32_t idx, int32_t star) { return Row(m.GetStarAttr(idx, star)); })
      .Method("GetStarAttrDesc", [](S& m, int32_t idx, int32_t star) { return m.GetStarAttrDesc(idx, star); })
      .Method("GetMaxStar", [](S& m, int32_t idx) { return m.GetMaxStar(idx); })
      .Method("GetSkillDetailConf", [](S& m, int32_t idx) { return Row(m.GetSkillDetailConf(idx)); })
      .Method("GetChainCDConf", [](S& m, int32_t sub, int32_t len) { return Row(m.GetChainCDConf(sub, len)); })
      .Method("GetUpStarConf", [](S& m, int32_t star) { return Row(m.GetUpStarConf(star)); })
      .Method("GetAbilityUpgrade", [](S& m, int32_t idx) { return Row(m.GetAbilityUpgrade(idx)); })
      .Method("GetAbilityUpgradeCost", [](S& m, int32_t type, int32_t lvl) { return Row(m.GetAbilityUpgradeCost(type, lvl)); })
      .Method("GetHighRankSkByIdx", [](S& m, int32_t idx) { return HighRankToLua(m.GetHighRankSkByIdx(idx)); })
      .Method("GetHighRankSkByQuest", [](S& m, int32_t cls, int32_t q) { return HighRankToLua(m.GetHighRankSkByQuest(cls, q)); });
  lua::Class<SystemCombatMgr>("SystemCombatMgr")
      .Method("GetCurrentSystemCombat",
              [](SystemCombatMgr& m, int32_t type, int32_t lvl) { return m.GetCurrentSystemCombat(type, lvl); });
}
