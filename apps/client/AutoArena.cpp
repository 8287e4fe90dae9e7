/*
 * Update carries the step from the town to the fight and back, while OnPassLevel, called from
 * outside, supplies the end of the fight. The two share mStage and mTime. Update asks for the
 * fight, watches for it to run and then waits; OnPassLevel logs the result and hands over to the
 * result and return stages.
 */
#include "AutoArena.h"

#include <cstdio>

#include "ResultFormExit.h"
#include "AutoTownReturn.h"
#include "Def/Role.pb.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/ArenaRival.h"
#include "battle/ArenaRoleDataMgr.h"
#include "battle/Battle_Arena.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"

namespace {
// Also passed by name to BackInTown, so its signature must keep suiting that helper.
void ArenaRunLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoArena: " + text); }
}  // namespace

void AutoArena::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready || !PlayerManager::CurMainRoleComponent()) {
        mTime = 0;
        return;
      }
      Def::Role rival;
      // The rival is named only by id and type: the base id for robots plus the rank, so a base of
      // 1000 would give 1500.
      rival.set_id(ClientSettings::Instance().lBotID + kRivalRank);
      rival.set_type(ArenaRoleDataMgr::ROLE_BOT);
      // The stage and clock are set before StartArena, so a callback raised during that call would
      // already find the step waiting.
      mStage = Stage::asked;
      mTime = 0;
      town->StartArena(&rival);
      // Checked directly after the call: without a rival there is nothing to wait for, and the
      // step ends instead of spending kStartSeconds.
      if (!ArenaRival::mCurRival) {
        ArenaRunLog("no arena rival; going on");
        mStage = Stage::done;
        return;
      }
      const Def::Role& r = *ArenaRival::mCurRival;
      ArenaRunLog("challenging " + r.name() + " (rank " + std::to_string(kRivalRank) + ", level " +
                  std::to_string(r.lvl()) + ", HP " + std::to_string(r.attr().hp()) + ", attack " +
                  std::to_string(r.attr().atk()) + ", " + std::to_string(r.item_size()) + " skills)");
      break;
    }
    case Stage::asked:
      if (Battle_Arena* arena = Battle_Arena::Cur(); arena && arena->mState == Battle::State::run) {
        ArenaRunLog("arena fight start");
        mStage = Stage::fight;
      } else if (mTime >= kStartSeconds) {
        ArenaRunLog("the arena fight did not start; going on");
        mStage = Stage::done;
      }
      break;
    case Stage::fight:
      // Nothing is steered or timed here; OnPassLevel moves the stage on.
      break;
    case Stage::result:
      if (std::string shown; LeaveByResultForm(mTime, shown) != ResultExit::waiting) {
        ArenaRunLog(shown + "; returning to the town");
        mStage = Stage::returning;
      }
      break;
    case Stage::returning:
      if (BackInTown(ArenaRunLog)) mStage = Stage::done;
      break;
    case Stage::done:
      break;
  }
}

void AutoArena::OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& /*lstItemGain*/) {
  // The asked stage is accepted too, because a result may arrive before Update has seen the battle
  // in its run state.
  if (mStage != Stage::fight && mStage != Stage::asked) return;
  if (!Battle_Arena::Cur()) return;
  const int32_t st = res.status();
  Battle_Arena* arena = Battle_Arena::Cur();
  // Gives a dash when the player, its component or its attributes are missing, so the log line can
  // still be built. The cast drops fractions: 87.9 is logged as 87.
  auto hp = [](Player* p) {
    PlayerMain* c = p ? p->PlayerComponent() : nullptr;
    return c && c->mPlayerAttr ? std::to_string(int(c->mPlayerAttr->GetHP())) : std::string("-");
  };
  char clock[32];
  std::snprintf(clock, sizeof clock, "%.2f", arena->mBattleTimeEllaps);
  ArenaRunLog(std::string("result ") + ResultWord(st) + " (status " +
              std::to_string(st) + ") after " + clock + " s of the fight's clock, HP " + hp(PlayerManager::CurMainRole()) +
              " to " + hp(arena->plEnemy()) + ", damage scale " + std::to_string(arena->fBalanceDamScale));
  mStage = Stage::result;
  // LeaveByResultForm is given mTime, so it has to count from the result and not from the request
  // for the fight.
  mTime = 0;
}
