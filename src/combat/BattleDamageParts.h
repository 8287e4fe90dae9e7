#pragma once
// Small reads of a character that hit resolution shares across its files: the folded unit
// state block (a zero block without a manager), battle attributes, state and defences. Inline,
// main thread only; every pointer may be none.
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerStateMgr.h"
#include "combat/UstateMgr.h"

namespace hitparts {

inline const PlayerUstateAttr* UsAttr(const PlayerMain* pl) {
  return pl && pl->mUstateMgr ? &pl->mUstateMgr->mUstateAttr : nullptr;
}
inline const PlayerUstateAttr& UsAttrOrZero(const PlayerMain* pl) {
  static const PlayerUstateAttr zero;
  const PlayerUstateAttr* u = UsAttr(pl);
  return u ? *u : zero;
}
inline const PlayerBattleAttr* BA(const PlayerMain* pl) {
  return pl && pl->mPlayerAttr ? pl->mPlayerAttr->BattleAttr() : nullptr;
}
inline const PlayerBattleAttr& BAOrDefault(const PlayerMain* pl) {
  static const PlayerBattleAttr def;
  const PlayerBattleAttr* b = BA(pl);
  return b ? *b : def;
}
inline int CurState(const PlayerMain* pl) { return pl && pl->mStateMgr ? pl->mStateMgr->GetCurState() : 0; }
inline bool HasCurState(const PlayerMain* pl) { return pl && pl->mStateMgr && pl->mStateMgr->curState; }
inline PlayerActTimeLine* TimeLine(const PlayerMain* pl) {
  if (!pl || !pl->mStateMgr || !pl->mStateMgr->curState) return nullptr;
  return pl->mStateMgr->curState->mTimeLine.get();
}
inline bool IsLie(const PlayerMain* pl) { return pl && pl->mStateMgr && pl->mStateMgr->IsLieState(); }
inline bool IsInvincible(const PlayerMain* pl) {
  if (!pl) return false;
  if (const PlayerUstateAttr* u = UsAttr(pl); u && u->bInvincipal) return true;
  return pl->mStateMgr && pl->mStateMgr->mStateMgrBattleAttr.invincipal;
}
inline bool NoHitBack(const PlayerMain* pl) { return pl->mResistance.bNoHitBack || UsAttrOrZero(pl).bNoHitBack; }
inline bool SameTeam(const PlayerMain* a, const PlayerMain* b) {
  return a->mOwner && b->mOwner && a->mOwner->nTeam == b->mOwner->nTeam;
}
inline float HP(const PlayerMain* pl) { return pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetHP() : 0; }
inline float MP(const PlayerMain* pl) { return pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetMP() : 0; }
// Forward direction: face 1 looks along −x, face 2 along +x.
inline engine::Vector3 Forward(int face) {
  return face == 1 ? engine::Vector3(-1, 0, 0) : face == 2 ? engine::Vector3(1, 0, 0) : engine::Vector3();
}
inline int OppositeFace(int face) { return face == 1 ? 2 : face == 2 ? 1 : 0; }

}  // namespace hitparts
