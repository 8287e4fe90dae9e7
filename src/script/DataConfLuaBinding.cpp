/*
 * Describes the table holders' lookups to Lua and turns what they find into Lua values.
 * Configuration rows go through Row and Rows, while the NPC dialog records are copied field by
 * field with TableOut and ListOf. Other results are returned as the holder gives them.
 * ConfigMgrInterface::Describe calls DescribeClasses before it publishes the holders as
 * properties.
 */
#include "script/DataConfLuaBinding.h"

#include "data/ActivityConf.h"
#include "data/AnyConfMgr.h"
#include "data/CheckInConf.h"
#include "data/CounterConf.h"
#include "data/GachaConf.h"
#include "data/HavestGoldConf.h"
#include "data/LocalMessageConf.h"
#include "data/NPCDialogConf.h"
#include "data/ResCodeConf.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"

namespace {

using ConfRowLua::Row;
using ConfRowLua::Rows;
using lua::LuaValue;

// A dialog record as a new table; Lua keeps the copy, never the holder's record.
class TableOut {
 public:
  // A table that could not be made stays invalid; the calls that follow skip it and Done gives
  // nil, so one failure needs no check at each field.
  TableOut() : mT(ScriptMgr::Instance().ScriptNewTable()) {}
  // Returns the object itself so that fields chain in one expression; the temporary TableOut lives
  // until that expression ends, which covers the final Done.
  TableOut& operator()(std::string_view key, const LuaValue& v) {
    if (mT.IsValid()) mT.Set(key, v);
    return *this;
  }
  LuaValue Done() const { return mT.IsValid() ? LuaValue(mT) : LuaValue(); }

 private:
  lua::LuaTable mT;
};

// Builds a Lua array by calling one on each item: two items land at keys 1 and 2, and no items
// give an empty table, not nil. The counter moves on even when one returns nil, so later items
// keep their positions.
template <class V, class F>
LuaValue ListOf(const V& items, F one) {
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  if (!t.IsValid()) return {};
  int64_t n = 0;
  for (const auto& it : items) t.Set(++n, one(it));
  return t;
}

// A null record becomes nil. Otherwise the outer table holds the id and a nested array with one
// table per node, so a script reads the first text as arDlg[1].text.
LuaValue DlgToLua(const NPCDialogNodeList* d) {
  if (!d) return {};
  return TableOut()("id", d->id)("arDlg", ListOf(d->arDlg, [](const NPCDialogNode& n) {
           return TableOut()("npc_id", n.npc_id)("text", n.text)("stand_style", int32_t(n.stand_style))(
                      "script", n.script)
               .Done();
         }))
      .Done();
}

// Same shape as DlgToLua, but the key is idx and the array is lstNode. The key strings are what
// scripts read, so renaming a C++ field must leave them as they are.
LuaValue BattleDlgToLua(const NPCBattleDlgGroup* g) {
  if (!g) return {};
  return TableOut()("idx", g->idx)("lstNode", ListOf(g->lstNode, [](const NPCBattleDlgNode& n) {
           return TableOut()("idx", n.idx)("npcidx", n.npcidx)("prob", n.prob)("bgtype", n.bgtype)("text", n.text)(
                      "texttime", n.texttime)("audio", n.audio)("audiov", n.audiov)("audiop", n.audiop)(
                      "audioch", n.audioch)
               .Done();
         }))
      .Done();
}

// stand_style is cast to int32_t here as in DlgToLua, so scripts compare it with numbers.
LuaValue LobbyDlgToLua(const NPCLobbyDialogNodeList* d) {
  if (!d) return {};
  return TableOut()("idx", d->idx)("arDlg", ListOf(d->arDlg, [](const NPCLobbyDlgNode& n) {
           return TableOut()("idx", n.idx)("npcidx", n.npcidx)("text", n.text)("texttime", n.texttime)(
                      "audio", n.audio)("audiov", n.audiov)("audiop", n.audiop)("otherBtn", n.otherBtn)(
                      "stand_style", int32_t(n.stand_style))
               .Done();
         }))
      .Done();
}

}  // namespace

void DataConfLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  // Set before the descriptions so that a nested call returns at once instead of describing the
  // classes twice.
  done = true;
  lua::Class<ActivityConf>("ActivityConf")
      .ReadOnly("data_complete", [](ActivityConf& c) { return c.data_complete(); })
      .Method("GetActivityBaseCount", [](ActivityConf& c) { return c.GetActivityBaseCount(); })
      .Method("GetActivityBaseByIdx", [](ActivityConf& c, int32_t n) { return Row(c.GetActivityBaseByIdx(n)); })
      .Method("FindActivityBase", [](ActivityConf& c, int32_t idx) { return Row(c.FindActivityBase(idx)); });
  // A missing row and an empty list look different to a script: GetConf gives nil, GetListInGroup
  // an empty table.
  lua::Class<CheckInConf>("CheckInConf")
      .ReadOnly("data_complete", [](CheckInConf& c) { return c.data_complete(); })
      .Method("GetListInGroup", [](CheckInConf& c, int32_t group) { return Rows(c.GetListInGroup(group)); })
      .Method("GetConf", [](CheckInConf& c, int32_t group, int32_t day, int32_t type) {
        return Row(c.GetConf(group, day, type));
      })
      .Method("GetMaxDayForGroup", [](CheckInConf& c, int32_t group) { return c.GetMaxDayForGroup(group); });
  lua::Class<GachaConf>("GachaConf")
      .ReadOnly("data_complete", [](GachaConf& c) { return c.data_complete(); })
      .Method("GetGachaConfByType", [](GachaConf& c, int32_t tp) { return Row(c.GetGachaConfByType(tp)); });
  lua::Class<HavestGoldConf>("HavestGoldConf")
      .ReadOnly("data_complete", [](HavestGoldConf& c) { return c.data_complete(); })
      .Method("GetConf", [](HavestGoldConf& c, int32_t times) { return Row(c.GetConf(times)); });
  // Lookups through Row give a table or nil, those through Rows an array. The ones taking def pass
  // the script's default on to the holder and return its answer unwrapped.
  lua::Class<CounterConf>("CounterConf")
      .ReadOnly("data_complete", [](CounterConf& c) { return c.data_complete(); })
      .Method("GetCounterConf", [](CounterConf& c, int32_t idx) { return Row(c.GetCounterConf(idx)); })
      .Method("GetCounterValue", [](CounterConf& c, int32_t idx, int32_t def) { return c.GetCounterValue(idx, def); })
      .Method("GetVipCounterConf", [](CounterConf& c, int32_t idx) { return Row(c.GetVipCounterConf(idx)); })
      .Method("GetVipConfValue",
              [](CounterConf& c, int32_t idx, int32_t vip, int32_t def) { return c.GetVipConfValue(idx, vip, def); })
      .Method("GetLimitVIP", [](CounterConf& c, int32_t idx) { return c.GetLimitVIP(idx); })
      .Method("GetCounterGuildConf", [](CounterConf& c, int32_t idx) { return Row(c.GetCounterGuildConf(idx)); })
      .Method("GetGuildConfValue",
              [](CounterConf& c, int32_t idx, int32_t lvl, int32_t def) { return c.GetGuildConfValue(idx, lvl, def); })
      .Method("GetLimitGuildLevel", [](CounterConf& c, int32_t idx) { return c.GetLimitGuildLevel(idx); })
      .Method("GetCounterIncConf",
              [](CounterConf& c, int32_t type, int32_t time) { return Row(c.GetCounterIncConf(type, time)); })
      .Method("GetMaxTimeInCounterIncConf", [](CounterConf& c, int32_t type) { return c.GetMaxTimeInCounterIncConf(type); })
      .Method("GetCounterIncConfList", [](CounterConf& c, int32_t type) { return Rows(c.GetCounterIncConfList(type)); });
  lua::Class<AnyConfMgr>("AnyConfMgr").Method("GetConf", [](AnyConfMgr& m, int32_t id) { return Row(m.GetConf(id)); });
  lua::Class<ResCodeConf>("ResCodeConf")
      .ReadOnly("data_complete", [](ResCodeConf& c) { return c.data_complete(); })
      .Method("GetMsg", [](ResCodeConf& c, int32_t code) { return c.GetMsg(code); });
  lua::Class<LocalMessageConf>("LocalMessageConf")
      .ReadOnly("data_complete", [](LocalMessageConf& c) { return c.data_complete(); })
      .Method("GetMesById", [](LocalMessageConf& c, int32_t idx) { return Row(c.GetMesById(idx)); });
  // get() lends the record only for the conversion: a smart pointer returned by value lives until
  // the whole expression ends, after the copy is complete. The id list is returned as it comes,
  // without these builders.
  lua::Class<NPCDialogConf>("NPCDialogConf")
      .Method("GetDlgByID", [](NPCDialogConf& c, int32_t id) { return DlgToLua(c.GetDlgByID(id).get()); })
      .Method("GetBattleDlgByID", [](NPCDialogConf& c, int32_t id) { return BattleDlgToLua(c.GetBattleDlgByID(id).get()); })
      .Method("GetLobbyDlgByID", [](NPCDialogConf& c, int32_t id) { return LobbyDlgToLua(c.GetLobbyDlgByID(id).get()); })
      .Method("GetBattleDlgIDListByNPCID", [](NPCDialogConf& c, int32_t npc) { return c.GetBattleDlgIDListByNPCID(npc); });
}
