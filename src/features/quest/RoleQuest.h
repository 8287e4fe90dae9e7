#pragma once
// A quest of the role: the server record bound to its configuration row (the detail table
// below m_Division, the base table from there on); both rows stay empty when the table lacks
// one. The rows share their table, which stays as delivered: a brief with dollar signs is
// rewritten ("$" -> "@") in this quest's own copy of the row. Value type; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "Def/Quest.pb.h"
#include "features/quest/QuestConfMgr.h"
#include "item/ItemDef.h"
#include "item/ItemGroupConfMgr.h"
#include "platform/lua/LuaState.h"

class RoleQuest {
 public:
  static constexpr int32_t m_Division = 1000000;

  static RoleQuest ParsePB(const Def::Quest& src_);

  int32_t GetClientProgress() const { return src.prog_c(); }
  int32_t GetServerProgress() const { return src.prog_s(); }
  // A progress reward is waiting.
  bool IsQuestHasRewardEx() const { return src.prog_s() < src.prog_c(); }
  // Status 5, 6 or 7 (a failed quest, 4, has not ended).
  bool IsQuestEnded() const;
  bool HasConf() const { return detail || conf; }
  bool HasReward() const;
  // Experience (502000), the two reward items, then the items of the reward group.
  std::vector<ItemIdxNumPair> GetReward() const;

  // Progress reward tiers of the extended reward groups (event 210113, arg_a = idx).
  ItemGroupExConf::Rows GetRewardItemGroupEx() const;
  const ItemGroupExConf::Row* GetARewardItemGroup() const;
  std::vector<ItemIdxNumPair> GetRewardEx() const;
  // Every tier whose mark is exactly prog (-1: every tier of the quest).
  std::vector<ItemIdxNumPair> GetRewardForProgress(int32_t prog) const;
  // Claims the next progress tier ("Msg.SetEvent.Req" 210113, idx, the tier's mark); nothing without one.
  void SendQuest() const;

  // "desc,current/goal, status" from "QuestLua.GetQuestDesc"; empty parts when Lua gives fewer
  // than four values or fails.
  std::string ToString() const;
  // The quest as Lua sees it (a copy): the record's fields, with the row as "detail" or
  // "conf"; nil without a Lua environment.
  lua::LuaValue ToLua() const;
  static bool SortByID(const RoleQuest& a, const RoleQuest& b) { return a.src.id() < b.src.id(); }

  Def::Quest src;
  QuestConfMgr::DetailRow detail;
  QuestConfMgr::BaseRow conf;
};
