#include "battle/FrameSync.h"

#include <algorithm>
#include <cmath>

#include "actor/PlayerActTimeLine.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerSkillChain.h"
#include "actor/PlayerState.h"
#include "actor/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "combat/Ustate.h"
#include "combat/UstateMgr.h"
#include "core/RandomCached.h"

namespace {

void RestoreRandom(const BattleSync::BState& bst) {
  if (RandomCached* r = RandomCached::InstInMode()) r->InitWithFullParams(bst.rand(), bst.randi());
}

// Position, facing, HP and MP; a position that is not a number is left as it is.
void ApplyBody(PlayerMain* pl, const BattleSync::BState::Player& p) {
  if (std::isfinite(p.posx()) && std::isfinite(p.posy()) && std::isfinite(p.posz())) pl->SetPos(p.posx(), p.posy(), p.posz());
  pl->SetFace(p.face());
  if (pl->mPlayerAttr) {
    if (std::isfinite(p.hp())) pl->mPlayerAttr->SetHP(p.hp());
    if (std::isfinite(p.mp())) pl->mPlayerAttr->SetMP(p.mp());
  }
}

}  // namespace

void FrameSync::RefillBattlePlayers(Battle* btt, const BattleSync::BState& bst) {
  if (!btt) return;
  RestoreRandom(bst);
  for (const auto& p : bst.roles())
    if (PlayerMain* pl = btt->GetPlayerByID(p.id())) ApplyBody(pl, p);
}

void FrameSync::ProcBattleRefill(Battle* btt, const BattleSync::BState& bst) {
  if (!btt) return;
  RestoreRandom(bst);
  for (const auto& p : bst.roles())
    if (PlayerMain* pl = btt->GetPlayerByID(p.id())) ProcPlayerRefill(btt, pl, p);
}

void FrameSync::ProcPlayerRefill(Battle* btt, PlayerMain* pl, const BattleSync::BState::Player& p) {
  if (!pl) return;
  pl->SetAction(p.st());
  ApplyBody(pl, p);
  if (PlayerStateMgr* sm = pl->mStateMgr.get(); sm && sm->curState && sm->curState->mTimeLine && std::isfinite(p.st_frame()))
    sm->curState->mTimeLine->SetSubActState(p.st_sub(), p.st_frame());
  if (UstateMgr* um = pl->mUstateMgr) {
    um->RemoveAll();
    for (const auto& u : p.ustates()) {
      if (!std::isfinite(u.time()) || !std::isfinite(u.timemax()) || !std::isfinite(u.str())) continue;
      UstateStartParam sp;
      sp.nUstateID = u.idx();
      sp.fDuration = std::clamp(u.timemax(), 0.0f, 3600.0f);
      sp.fStrength = u.str();
      sp.nOverlap = std::clamp(u.overlap(), 1, 99);
      sp.Caster = u.caster() != 0 && btt ? btt->GetPlayerByID(u.caster()) : nullptr;
      if (Ustate* added = um->AddUstate(sp)) added->TimeEllapsed(u.time());
    }
  }
  if (PlayerBattleSkillMgr* sk = pl->mBattleSkills.get())
    for (int i = 0; i < p.skcs_size(); ++i)
      if (PlayerSkillChain* c = sk->GetChainByIndex(i)) {
        const auto& r = p.skcs(i);
        Skc s;
        s.idx = r.idx();
        s.cd = std::isfinite(r.cd()) ? r.cd() : 0;
        s.mute = std::isfinite(r.mute()) ? r.mute() : 0;
        s.ellaps = std::isfinite(r.ellaps()) ? r.ellaps() : 0;
        c->SyncFromRemote(s);
      }
}
