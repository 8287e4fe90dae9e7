/*
 * Keeps the two ends of a hold in step: the holder's list lstGrabing, and the held character's
 * plGrabBy with its countdown. The two ends are marked by separate calls; DoUpdate then prunes
 * leaving bodies, puppets the held ones while the state machine has a grab conf, and runs the
 * countdown. A hold ends from the holder's act, with a final hit, or from the held side, which
 * takes itself off the holder's list.
 */
#include "actor/act/PlayerGrab.h"

#include <algorithm>

#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"

namespace {

bool MarkedForRemoval(const PlayerBody* pl) { return !pl || pl->LeavingLogic(); }

}  // namespace

int PlayerGrab::GetCurGrabbingCount() const {
  if (plGrabBy && !MarkedForRemoval(plGrabBy.Get())) return 0;
  return static_cast<int>(lstGrabing.size());
}

// The skill is replaced even when pl is null or already listed; DoActGrabDamage uses this one
// skill for the whole list.
void PlayerGrab::GrabOtherAddMark(PlayerBody* pl, std::shared_ptr<SkillItem> skit) {
  if (pl && std::find(lstGrabing.begin(), lstGrabing.end(), pl) == lstGrabing.end()) lstGrabing.emplace_back(pl);
  mSkit = std::move(skit);
}

void PlayerGrab::GrabOtherEnd(PlayerBody* pl) {
  std::erase_if(lstGrabing, [pl](const BodyHandle& h) { return h.Get() == pl; });
}

void PlayerGrab::GrabByOtherMark(PlayerBody* plGrabber_, float fTime_) {
  plGrabBy = plGrabber_;
  fGrabMarkTimeRemain = fTime_;
}

// A grabber that is gone or leaving is not called back, but the mark and time on this side are
// cleared either way.
void PlayerGrab::GrabByOtherEnd() {
  PlayerBody* g = plGrabBy.Get();
  if (g && !MarkedForRemoval(g) && g->GrabPart()) g->GrabPart()->GrabOtherEnd(plOwner);
  plGrabBy.Reset();
  fGrabMarkTimeRemain = 0;
}

void PlayerGrab::DoActGrabCtrl(engine::Vector3 vOffset, int nStateParam, int nSubAct, float fSubActFrame, bool bInvFace) {
  if (!plOwner || !plOwner->StateMachine()) return;
  const int face = plOwner->GetFace();
  const int heldFace = bInvFace ? face : PlayerStateMgr::NegativeFace(face);
  const float sign = face == ePlayerFaceDir::left ? -1.0f : 1.0f;
  const engine::Vector3 at = plOwner->GetPos();
  // Entering a state may release characters; walk a snapshot.
  const auto held = lstGrabing;
  for (const auto& h : held) {
    PlayerBody* pl = h.Get();
    PlayerStateMgr* sm = pl ? pl->StateMachine() : nullptr;
    if (!sm) continue;
    sm->SetStateByParam(nStateParam);
    if (fSubActFrame > 0 && sm->curState) sm->curState->mTimeLine->SetSubActState(nSubAct, fSubActFrame);
    pl->SetFaceForce(heldFace);
    // Offset z runs along the holder's facing: a holder at x 10 facing left with vOffset.z 1.5
    // puts the held one at x 8.5.
    pl->SetPos(at.x + vOffset.z * sign, at.y + vOffset.y, at.z);
  }
}

void PlayerGrab::DoActGrabDamage(const PlayerActGrabDamageConf& gdam) {
  if (!plOwner || !plOwner->InFight() || !fnForceBehit) return;
  const auto held = lstGrabing;
  for (const auto& h : held)
    if (PlayerBody* pl = h.Get()) fnForceBehit(pl->Character(), gdam.nHitPro, mSkit.get(), plOwner->Character(), 1.0f);
}

void PlayerGrab::DoActGrabEnd(const PlayerActGrabEndConf& gend) {
  if (!plOwner || !plOwner->InFight()) return;
  const int face = plOwner->GetFace();
  const int f = gend.bInvertFace ? face : PlayerStateMgr::NegativeFace(face);
  for (const auto& h : lstGrabing)
    if (PlayerBody* pl = h.Get()) pl->SetFace(f);
  // GrabByOtherEnd below calls back into GrabOtherEnd, which erases from lstGrabing, so the list
  // is moved out first; erasing during the walk would break the iteration.
  const auto held = std::move(lstGrabing);
  lstGrabing.clear();
  for (const auto& h : held) {
    PlayerBody* pl = h.Get();
    if (!pl) continue;
    if (PlayerGrab* g = pl->GrabPart()) g->GrabByOtherEnd();
    if (fnForceBehit) fnForceBehit(pl->Character(), gend.nHitPro, nullptr, plOwner->Character(), 1.0f);
  }
  lstGrabing.clear();
}

void PlayerGrab::DoUpdate(float ftime) {
  if (plGrabBy && MarkedForRemoval(plGrabBy.Get())) plGrabBy.Reset();
  std::erase_if(lstGrabing, [](const BodyHandle& h) { return MarkedForRemoval(h.Get()); });
  PlayerStateMgr* sm = plOwner ? plOwner->StateMachine() : nullptr;
  if (sm && sm->mStateMgrBattleAttr.mGrabConf) {
    const auto& ba = sm->mStateMgrBattleAttr;
    DoActGrabCtrl(ba.vGrabOffset, ba.nGrabStateParam, ba.nGrabSubAct, ba.fGrabSubActFrame, ba.bGrabInvFace);
  }
  PlayerBody* g = plGrabBy.Get();
  if (g && !MarkedForRemoval(g)) {
    // Runs only while the grabber stays: a mark of 0.5 with steps of 0.25 ends on the second step,
    // as 0 already counts as over.
    fGrabMarkTimeRemain -= ftime;
    if (fGrabMarkTimeRemain <= 0) GrabByOtherEnd();
  }
}

void PlayerGrab::Release() {
  lstGrabing.clear();
  plGrabBy.Reset();
}
