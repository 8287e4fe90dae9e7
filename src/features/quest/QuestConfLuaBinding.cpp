/*
 * Describes the quest area's holder classes to the Lua layer, mostly as thin lambdas that forward
 * to a C++ getter and convert its answer. Row converts a single row and Rows a list, while plain
 * numbers and flags pass through as they are. DescribeClasses does the describing for the whole
 * process, and Publish then makes QuestUtil a global of one given Lua state. The other classes are
 * described but not set as globals here.
 */
#include "features/quest/QuestConfLuaBinding.h"

#include "features/quest/QuestConfMgr.h"
#include "features/quest/QuestUtil.h"
#include "features/quest/RankListMgr.h"
#include "features/quest/RankRewConfMgr.h"
#include "features/quest/SysTimerConf.h"
#include "features/quest/WorldBossMgr.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"

// The holder is built on the first call and lives until the process ends, so the reference stays
// good and each caller gets the same object.
WorldBossMgr& QuestConfLuaBinding::WorldBoss() {
  static WorldBossMgr holder;
  return holder;
}

// Safe to call repeatedly: Publish calls it each time, and a second round of describing is cut off
// by the flag.
void QuestConfLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call made while the classes are being described
  // returns at once instead of starting over.
  done = true;
  using ConfRowLua::Row;
  using ConfRowLua::Rows;
  using Q = QuestConfMgr;
  // Lookups by a single key go through Row and lookups by type through Rows. The getters hand out
  // shared pointers into a table, and the conversion is what keeps those pointers from reaching a
  // script.
  lua::Class<Q>("QuestConfMgr")
      .ReadOnly("data_complete", [](Q& m) { return m.data_complete(); })
      .Method("GetQuestDetailConf", [](Q& m, int32_t idx) { return Row(m.GetQuestDetailConf(idx)); })
      .Method("GetQuestBaseConf", [](Q& m, int32_t idx) { return Row(m.GetQuestBaseConf(idx)); })
      .Method("GetQuestList", [](Q& m, int32_t type) { return Rows(m.GetQuestList(type)); })
      .Method("GetQuestBaseList", [](Q& m, int32_t type) { return Rows(m.GetQuestBaseList(type)); })
      .Method("GetArtifactQuestConfByOrder", [](Q& m, int32_t order) { return Row(m.GetArtifactQuestConfByOrder(order)); })
      .Method("GetTitleQuestConfByCombat", [](Q& m) { return Rows(m.GetTitleQuestConfByCombat()); });
  // Same shape as the quest tables, with a type and a rank as the key for the single-row lookups.
  lua::Class<RankRewConfMgr>("RankRewConfMgr")
      .ReadOnly("data_complete", [](RankRewConfMgr& m) { return m.data_complete(); })
      .Method("GetRankRew", [](RankRewConfMgr& m, int32_t type, int32_t rank) { return Row(m.GetRankRew(type, rank)); })
      .Method("GetRankRewGoal", [](RankRewConfMgr& m, int32_t type, int32_t rank) { return Row(m.GetRankRewGoal(type, rank)); })
      .Method("GetRankRewList", [](RankRewConfMgr& m, int32_t type) { return Rows(m.GetRankRewList(type)); });
  using T = SysTimerConf;
  // Two getters here return rows and need Row; the rest give their result to Lua directly. The
  // method names are the keys scripts use, so their spelling must stay as it is even where it
  // looks odd.
  lua::Class<T>("SysTimerConf")
      .ReadOnly("data_complete", [](T& c) { return c.data_complete(); })
      .Method("GetSysTimerBaseCount", [](T& c) { return c.GetSysTimerBaseCount(); })
      .Method("GetSysTimerByIdx", [](T& c, int32_t n) { return Row(c.GetSysTimerByIdx(n)); })
      .Method("FindSysTimerBase", [](T& c, int32_t idx) { return Row(c.FindSysTimerBase(idx)); })
      .Method("GetTimeBeforeWorldBossStart", [](T& c) { return c.GetTimeBeforeWorldBossStart(); })
      .Method("GetStatusWorldBoss", [](T& c) { return c.GetStatusWorldBoss(); })
      .Method("GetTimeBeforeDomanationStart", [](T& c) { return c.GetTimeBeforeDomanationStart(); })
      .Method("GetDetailTimeBeforeDomanationStart", [](T& c) { return c.GetDetailTimeBeforeDomanationStart(); })
      .Method("GetTimeBeforeBreakThroughStart", [](T& c) { return c.GetTimeBeforeBreakThroughStart(); })
      .Method("GetDetailTimeBeforeBreakThroughStart", [](T& c) { return c.GetDetailTimeBeforeBreakThroughStart(); })
      .Method("GetTimeBeforeBreakThroughEnd", [](T& c) { return c.GetTimeBeforeBreakThroughEnd(); })
      .Method("GetStatusRushChanlenage", [](T& c) { return c.GetStatusRushChanlenage(); })
      .Method("IsDragonOpenTime", [](T& c) { return c.IsDragonOpenTime(); })
      .Method("CalcCountDownOfHeroHall", [](T& c) { return c.CalcCountDownOfHeroHall(); })
      .Method("CalcCountDownPreADay", [](T& c) { return c.CalcCountDownPreADay(); })
      .Method("CalcGuildWarCountDown", [](T& c, bool account) { return c.CalcGuildWarCountDown(account); })
      .Method("IsGuildWarOpen", [](T& c) { return c.IsGuildWarOpen(); });
  // Rank entries reach Lua as copies: a later answer of the same type replaces the list.
  lua::Class<RankListMgr>("RankListMgr")
      .Method("GetMyRank", [](RankListMgr& m, int32_t type) { return Row(m.GetMyRank(type)); })
      .Method("GetRankListByType", [](RankListMgr& m, int32_t type) {
        // Holding the shared pointer in a local keeps the list alive while Rows copies its
        // entries.
        const RankListMgr::RankListPtr l = m.GetRankListByType(type);
        // A type with no held list gives an empty LuaValue, not an empty table, so a script can
        // tell "nothing received" from "received with no entries". Type 3 is built on demand and
        // so always gives a table.
        return l ? Rows(l->lstRank) : lua::LuaValue();
      });
  // getMyRank is static in C++; the unnamed instance parameter is there only so that scripts can
  // call it as a method on the holder.
  lua::Class<WorldBossMgr>("WorldBossMgr").Method("getMyRank", [](WorldBossMgr&) { return Row(WorldBossMgr::getMyRank()); });
  // The fixed arrays and the dictionary reach Lua as copies; the sharing quest id is the
  // scripts' own to set.
  lua::Class<QuestUtil>("QuestUtil")
      .Static("getUnlockQuestMes", [](int32_t idx) { return QuestUtil::getUnlockQuestMes(idx); })
      .Static("GetShareTitleQuest", [](int32_t itemId) { return Row(QuestUtil::GetShareTitleQuest(itemId)); })
      .StaticReadOnly("TitleSubClass",
                      [] { return std::vector<int32_t>(QuestUtil::TitleSubClass.begin(), QuestUtil::TitleSubClass.end()); })
      .StaticReadOnly("attrType", [] { return std::vector<int32_t>(QuestUtil::attrType.begin(), QuestUtil::attrType.end()); })
      .StaticReadOnly("attrTotal",
                      []() -> lua::LuaValue {
                        // The map is copied key by key into a new table, so a script that changes
                        // the table leaves attrTotal as it was.
                        lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
                        // Without a valid table there is nowhere to put the entries, so the field
                        // reads as an empty value.
                        if (!t.IsValid()) return {};
                        for (const auto& [text, n] : QuestUtil::attrTotal) t.Set(text, n);
                        return t;
                      })
      .StaticProperty("_SharingQuestId", &QuestUtil::_SharingQuestId);
}

// Describing comes first because the class info published below must already hold its members.
// With a null state the classes are still described and only the global is left out.
void QuestConfLuaBinding::Publish(lua::LuaState* ls) {
  DescribeClasses();
  if (ls) ls->PublishClass(lua::ClassInfoOf<QuestUtil>());
}
