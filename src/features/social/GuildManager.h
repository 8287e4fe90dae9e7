#pragma once
// The guild model of the logged-in role, owned by the client: the current guild (its sid is
// the guild's server line) and the guild-war line. Stand-in until the guild features land:
// the requests it would send are kept in order instead. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "Def/Guild.pb.h"
#include "actor/PlayerManager.h"
#include "data/EventLogMgr.h"

class GuildManager : public EventLogMgr::GuildView {
 public:
  static constexpr int32_t COUNTER_GUILD_TITLE = 2031;

  void Clear() { mCurGuild.reset(); }
  // Seconds left of the guild dungeon; none is known yet.
  int32_t GetGuildDungeonCountDown() const { return 0; }
  // The main role's title in the current guild: its member counter 2031; 0 without guild.
  int32_t GetGuildTitle() const override {
    PlayerManager* players = PlayerManager::Cur();
    MainRole* me = players ? players->m_MainRole : nullptr;
    if (!mCurGuild || !me) return 0;
    const int64_t roleId = me->i64ID();
    for (const Def::Member& m : mCurGuild->member()) {
      if (m.role().id() != roleId) continue;
      for (const Def::Counter& c : m.counter())
        if (c.type() == COUNTER_GUILD_TITLE) return c.num();
    }
    return 0;
  }
  // "Msg.OperGuild.Req" with the operation code.
  void SendOperGuild(int32_t oper) override { lstSentOper.push_back(oper); }
  const Def::Guild* CurGuild() const override { return mCurGuild ? &*mCurGuild : nullptr; }

  std::optional<Def::Guild> mCurGuild;
  int32_t nGuildWarLine = 0;
  int32_t nGuildWarSceneId = 0;
  std::vector<int32_t> lstSentOper;
};
