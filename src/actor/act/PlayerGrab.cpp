#include "actor/act/PlayerGrab.h"

#include <algorithm>

#include "actor/Player.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"

namespace {

bool InBattle() { return PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent(); }
bool MarkedForRemoval(PlayerMain* pl) { return !pl || (pl->mOwner && pl->mOwner->bRemoveFromMainLogic); }

}  // namespace

int PlayerGrab::GetCurGrabbingCount() const {
  if (plGrabBy && !MarkedForRemoval(plGrabBy.Get())) return 0;
  return static_cast<int>(lstGrabing.size());
}

void PlayerGrab::GrabOtherAddMark(PlayerMain* pl, std::shared_ptr<SkillItem> skit) {
  if (pl && std::find(lstGrabing.begin(), lstGrabing.end(), pl) == lstGrabing.end()) lstGrabing.emplace_back(pl);
  mSkit = std::move(skit);
}

void PlayerGrab::GrabOtherEnd(PlayerMain* pl) {
  std::erase_if(lstGrabing, [pl](const engine::Handle<PlayerMain>& h) { return h.Get() == pl; });
}

void PlayerGrab::GrabByOtherMark(PlayerMain* plGrabber_, float fTime_) {
  plGrabBy = plGrabber_;
  fGrabMarkTimeRemain = fTime_;
}

void PlayerGrab::GrabByOtherEnd() {
  PlayerMain* g = plGrabBy.Get();
  if (g && !MarkedForRemoval(g) && g->mGrab) g->mGrab->GrabOtherEnd(plOwner);
  plGrabBy.Reset();
  fGrabMarkTimeRemain = 0;
}

void PlayerGrab::DoActGrabCtrl(engine::Vector3 vOffset, int nStateParam, int nSubAct, float fSubActFrame, bool bInvFace) {
  if (!plOwner || !plOwner->mStateMgr) return;
  const int face = plOwner->GetFace();
  const int heldFace = bInvFace ? face : PlayerStateMgr::NegativeFace(face);
  const float sign = face == ePlayerFaceDir::left ? -1.0f : 1.0f;
  const engine::Vector3 at = plOwner->GetPos();
  // Entering a state may release characters; walk a snapshot.
  const auto held = lstGrabing;
  for (const auto& h : held) {
    PlayerMain* pl = h.Get();
    if (!pl || !pl->mStateMgr) continue;
    pl->mStateMgr->SetStateByParam(nStateParam);
    if (fSubActFrame > 0 && pl->mStateMgr->curState) pl->mStateMgr->curState->mTimeLine->SetSubActState(nSubAct, fSubActFrame);
    pl->SetFaceForce(heldFace);
    pl->SetPos(at.x + vOffset.z * sign, at.y + vOffset.y, at.z);
  }
}

void PlayerGrab::DoActGrabDamage(const PlayerActGrabDamageConf& gdam) {
  if (!InBattle() || !fnForceBehit) return;
  const auto held = lstGrabing;
  for (const auto& h : held)
    if (PlayerMain* pl = h.Get()) fnForceBehit(pl, gdam.nHitPro, mSkit.get(), plOwner, 1.0f);
}

void PlayerGrab::DoActGrabEnd(const PlayerActGrabEndConf& gend) {
  if (!InBattle() || !plOwner) return;
  const int face = plOwner->GetFace();
  const int f = gend.bInvertFace ? face : PlayerStateMgr::NegativeFace(face);
  for (const auto& h : lstGrabing)
    if (PlayerMain* pl = h.Get()) pl->SetFace(f);
  const auto held = std::move(lstGrabing);
  lstGrabing.clear();
  for (const auto& h : held) {
    PlayerMain* pl = h.Get();
    if (!pl) continue;
    if (pl->mGrab) pl->mGrab->GrabByOtherEnd();
    if (fnForceBehit) fnForceBehit(pl, gend.nHitPro, nullptr, plOwner, 1.0f);
  }
  lstGrabing.clear();
}

void PlayerGrab::DoUpdate(float ftime) {
  if (plGrabBy && MarkedForRemoval(plGrabBy.Get())) plGrabBy.Reset();
  std::erase_if(lstGrabing, [](const engine::Handle<PlayerMain>& h) { return MarkedForRemoval(h.Get()); });
  PlayerStateMgr* sm = plOwner ? plOwner->mStateMgr.get() : nullptr;
  if (sm && sm->mStateMgrBattleAttr.mGrabConf) {
    const auto& ba = sm->mStateMgrBattleAttr;
    DoActGrabCtrl(ba.vGrabOffset, ba.nGrabStateParam, ba.nGrabSubAct, ba.fGrabSubActFrame, ba.bGrabInvFace);
  }
  PlayerMain* g = plGrabBy.Get();
  if (g && !MarkedForRemoval(g)) {
    fGrabMarkTimeRemain -= ftime;
    if (fGrabMarkTimeRemain <= 0) GrabByOtherEnd();
  }
}

void PlayerGrab::Release() {
  lstGrabing.clear();
  plGrabBy.Reset();
}
