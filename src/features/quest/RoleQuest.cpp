/*
 * Binds a server quest record to its configuration row, lists the rewards that follow from it and
 * hands the result to Lua. ParsePB fills the record and at most one of the two rows, and later
 * methods test those rows for null. Progress rewards take another path: GetRewardItemGroupEx
 * chooses a tier from the extended groups, and the list, single-row and claim methods all build on
 * its choice.
 */
#include "features/quest/RoleQuest.h"

#include <algorithm>

#include "Def/Common.pb.h"
#include "core/TextFormat.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace {

// A row with its dollar signs turned into at signs, copied only when there is one to turn.
template <class Row>
std::shared_ptr<const Row> WithBrief(std::shared_ptr<const Row> row) {
  // A null row passes straight through, so a quest without configuration stays unbound.
  if (!row || row->brief().find('$') == std::string::npos) return row;
  auto copy = std::make_shared<Row>(*row);
  std::string b = copy->brief();
  std::replace(b.begin(), b.end(), '$', '@');
  copy->set_brief(std::move(b));
  return copy;
}

}  // namespace

RoleQuest RoleQuest::ParsePB(const Def::Quest& src_) {
  RoleQuest q;
  q.src = src_;
  const QuestConfMgr& confs = QuestConfMgr::Instance();
  // Idx 999999 reads the detail table and 1000000 the base table. Base quests thus have no detail,
  // so HasReward and GetReward find nothing for them.
  if (src_.idx() < m_Division) q.detail = WithBrief(confs.GetQuestDetailConf(src_.idx()));
  else q.conf = WithBrief(confs.GetQuestBaseConf(src_.idx()));
  return q;
}

bool RoleQuest::IsQuestEnded() const {
  const int32_t s = src.status();
  return s == Def::QUEST_STATUS_DONE || s == Def::QUEST_STATUS_REMOVED || s == Def::QUEST_STATUS_END;
}

// Tests the same four sources GetReward lists, and the two must stay in step: RoleQuestMgr claims
// a finished quest by itself when this is false. Amounts are not looked at, so an item with a
// count of 0 still counts as a reward.
bool RoleQuest::HasReward() const {
  return detail && (detail->exp() > 0 || detail->reward_a() != 0 || detail->reward_b() != 0 || detail->group_a() != 0);
}

// Entries are not merged: an item named both directly and in the group appears twice.
std::vector<ItemIdxNumPair> RoleQuest::GetReward() const {
  std::vector<ItemIdxNumPair> out;
  if (!detail) return out;
  if (detail->exp() > 0) out.emplace_back(Def::ITEM_EXP, detail->exp());
  if (detail->reward_a() != 0) out.emplace_back(detail->reward_a(), detail->num_a());
  if (detail->reward_b() != 0) out.emplace_back(detail->reward_b(), detail->num_b());
  if (detail->group_a() != 0)
    for (const ItemIdxNumPair& p : ItemGroupConfMgr::Instance().GetItemsForGroup(detail->group_a())) out.push_back(p);
  return out;
}

ItemGroupExConf::Rows RoleQuest::GetRewardItemGroupEx() const {
  const ItemGroupExConf& ex = ItemGroupExConf::Instance();
  // The tier still ahead of prog_c is preferred. Only when it is missing or empty does the lookup
  // fall back to the tier already reached.
  auto next = ex.GetNextConfGroupForQuest(Def::EVENT_QUEST_PROG_C_SET, src.idx(), src.prog_c());
  if (next && !next->empty()) return *next;
  auto reached = ex.GetConfGroupForRankReward(Def::EVENT_QUEST_PROG_C_SET, src.idx(), src.prog_c());
  return reached ? *reached : ItemGroupExConf::Rows{};
}

const ItemGroupExConf::Row* RoleQuest::GetARewardItemGroup() const {
  const ItemGroupExConf::Rows rows = GetRewardItemGroupEx();
  // The list is local, but its elements point at the configuration rows themselves, so the
  // returned pointer outlives it.
  return rows.empty() ? nullptr : rows.front();
}

std::vector<ItemIdxNumPair> RoleQuest::GetRewardEx() const {
  std::vector<ItemIdxNumPair> out;
  for (const auto* r : GetRewardItemGroupEx()) out.emplace_back(r->item_idx(), r->item_num_min());
  return out;
}

std::vector<ItemIdxNumPair> RoleQuest::GetRewardForProgress(int32_t prog) const {
  std::vector<ItemIdxNumPair> out;
  auto rows = ItemGroupExConf::Instance().GetGroupConfList(Def::EVENT_QUEST_PROG_C_SET, src.idx(), prog);
  if (!rows) return out;
  for (const auto* r : *rows) out.emplace_back(r->item_idx(), r->item_num_min());
  return out;
}

void RoleQuest::SendQuest() const {
  if (const auto* row = GetARewardItemGroup())
    ScriptInterface::MainRoleScriptInterface::SendEvent2(Def::EVENT_QUEST_PROG_C_SET, src.idx(), row->arg_b());
}

lua::LuaValue RoleQuest::ToLua() const {
  lua::LuaValue v = ProtoLua::ToLua(src);
  // Without a table there is nothing to attach the rows to, so the value goes back as it came.
  if (!v.IsTable()) return v;
  // t refers to the same Lua table as v, so the fields set through it show up in the returned
  // value.
  const lua::LuaTable t = v.ToTable();
  if (detail) t.Set("detail", ProtoLua::ToLua(*detail));
  if (conf) t.Set("conf", ProtoLua::ToLua(*conf));
  return v;
}

std::string RoleQuest::ToString() const {
  std::string desc;
  int64_t goal = 0, cur = 0;
  lua::LuaValues ret;
  // Lua returns the goal before the current count, while the text shows them the other way round:
  // "Hunt", 10, 3 and status 2 print as "Hunt,3/10, 2". A failed call leaves ",0/0, 2".
  if (ScriptMgr::Instance().ScriptStaticCall("QuestLua.GetQuestDesc", {ToLua()}, ret) &&
      ret.size() >= 4) {
    desc = ret[0].ToString();
    goal = ret[1].ToInt64();
    cur = ret[2].ToInt64();
  }
  return TextFormat::FormatData("{0},{1}/{2}, {3}", desc, cur, goal, src.status());
}
