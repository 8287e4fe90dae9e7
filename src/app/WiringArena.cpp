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
#include "battle/UIBattleArena.h"
#include "battle/UIBattleArenaSucc.h"
#include "features/quest/RankListMgr.h"
#include "features/social/MailManager.h"
#include "lobby/Lobby.h"
#include "lobby/ViceLobby.h"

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
  UIBattleArena::fnGetMyRankEntry = [](int32_t type) { return RankListMgr::Instance().GetMyRank(type); };
  // The arena view hears the own-rank answers through one relay on the rank lists.
  struct ArenaRankRelay : RankListMgr::Listener {
    engine::Handle<UIBattleArena> ui;
    void OnSelfRankUpdate() override {
      if (UIBattleArena* v = ui.Get()) v->OnSelfRankUpdate();
    }
    void OnRankUpdate(int32_t type) override {
      if (UIBattleArena* v = ui.Get()) v->OnRankUpdate(type);
    }
  };
  static ArenaRankRelay relay;
  UIBattleArena::fnRankListen = [](UIBattleArena* ui, bool bAdd) {
    if (bAdd) {
      relay.ui = ui;
      RankListMgr::Instance().RemoveListener(&relay);
      RankListMgr::Instance().AddListener(&relay);
    } else if (relay.ui.Get() == ui || !relay.ui.Get()) {
      relay.ui.Reset();
      RankListMgr::Instance().RemoveListener(&relay);
    }
  };
  RankListMgr::fnGetArenaRoleTip = [](int64_t id) { return ArenaRoleDataMgr::Instance().GetRoleTip(id); };
  Battle_Dragon::fnGetArenaRival = []() -> const Def::Role* {
    return ArenaRival::mCurRival ? &*ArenaRival::mCurRival : nullptr;
  };
  Battle_GuildWar::fnGetRoleForArena = [](int64_t id) { return ArenaRoleDataMgr::Instance().GetRoleForArena(id); };
  // The arena script starts the arena from the town.
  Lobby::PublishToLua();
  ViceLobby::PublishToLua();
  // The arena win form's reward: the last arena reward mail that still holds its items.
  UIBattleArenaSucc::fnArenaRewardNum = []() -> int32_t {
    constexpr int32_t kArenaRewardMail = 10101;
    MailManager* mails = MailManager::Cur();
    if (!mails) return 0;
    const MailList arena = mails->mNormalMails.GetByType(kArenaRewardMail, kArenaRewardMail);
    for (auto it = arena.lstMail.rbegin(); it != arena.lstMail.rend(); ++it)
      if (*it && MailManager::MailCanExtractItem(**it)) return (*it)->item_stack_a();
    return 0;
  };
}
