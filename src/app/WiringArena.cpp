// The arena (battle, lobby, feature_quest): the town's arena start stores its rival (a robot's
// record built from its rank), the arena fight reads the role's own arena place, the dragon
// fight reads the stored rival, the guild war fights a robot, and the rank lists show robots
// with their cards.
#include "app/Wiring.h"

#include "battle/ArenaRival.h"
#include "battle/ArenaRoleDataMgr.h"
#include "battle/Battle_Arena.h"
#include "battle/Battle_Dragon.h"
#include "battle/Battle_GuildWar.h"
#include "features/quest/RankListMgr.h"
#include "lobby/Lobby.h"

void WireArena() {
  Lobby::SetArenaRival = [](const Def::Role& rival) {
    if (rival.type() != ArenaRoleDataMgr::ROLE_BOT) {
      ArenaRival::mCurRival = rival;
      return true;
    }
    std::optional<Def::Role> bot = ArenaRoleDataMgr::Instance().GetRoleForArena(rival.id());
    if (!bot) return false;
    ArenaRival::mCurRival = std::move(*bot);
    return true;
  };
  Battle_Arena::fnGetMyRank = [](int32_t type) -> std::optional<int32_t> {
    std::optional<Def::Rank> own = RankListMgr::Instance().GetMyRank(type);
    if (!own) return std::nullopt;
    return own->cur_rank();
  };
  RankListMgr::fnGetArenaRoleTip = [](int64_t id) { return ArenaRoleDataMgr::Instance().GetRoleTip(id); };
  Battle_Dragon::fnGetArenaRival = []() -> const Def::Role* {
    return ArenaRival::mCurRival ? &*ArenaRival::mCurRival : nullptr;
  };
  Battle_GuildWar::fnGetRoleForArena = [](int64_t id) { return ArenaRoleDataMgr::Instance().GetRoleForArena(id); };
  // The arena script starts the arena from the town.
  Lobby::PublishToLua();
}
