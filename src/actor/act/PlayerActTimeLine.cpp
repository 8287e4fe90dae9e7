#include "actor/act/PlayerActTimeLine.h"

#include <algorithm>
#include <cmath>

#include "actor/act/ActFrameWindow.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerActEventProc.h"
#include "actor/PlayerDef.h"
#include "actor/act/PlayerGrab.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerRootMotionCalc.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "core/ClientSettings.h"
#include "scene/GroundSlopeCalc.h"
#include "platform/engine/FrameText.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

namespace {
constexpr float kFps = PlayerDef::PLAYER_ANM_FPS;

float LogicStepTime() { return PlayerActTimeLine::fnLogicStepTime ? PlayerActTimeLine::fnLogicStepTime() : 0.0f; }

bool Approximately(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }
}  // namespace

PlayerActTimeLine::PlayerActTimeLine(PlayerState* Owner) : mOwnerState(Owner) {}

void PlayerActTimeLine::Reset() {
  std::vector<HitHistory> hist = std::move(lstHitHist);
  hist.clear();
  *this = PlayerActTimeLine(mOwnerState);
  lstHitHist = std::move(hist);
}

PlayerStateMgr* PlayerActTimeLine::StateMgr() const { return mOwnerState ? mOwnerState->mOwner : nullptr; }
PlayerMain* PlayerActTimeLine::Player() const { return mOwnerState ? mOwnerState->m_Player : nullptr; }

bool PlayerActTimeLine::Start(int nStateParam) {
  m_bJustStart = true;
  PlayerStateMgr* sm = StateMgr();
  mConf = sm ? PlayerActConfMgr::Instance().GetActConf(sm->nActType, nStateParam) : nullptr;
  fLastFrame = fCurFrame = 0;
  lstHitHist.clear();
  if (!mConf) return false;
  _StartSubAnm(0, LogicStepTime());
  PlayerActEventProc::ProcHide(*this);
  PlayerActEventProc::ProcFrameFlags(*this);
  return true;
}

void PlayerActTimeLine::_CallActScript(const std::string& sFunction) const {
  PlayerStateMgr* sm = StateMgr();
  PlayerMain* pl = Player();
  ScriptMgr& script = ScriptMgr::Instance();
  if (!sm || !pl || !script.env() || sFunction.empty()) return;
  static constexpr lua::SandboxEnv kActEnv{"act"};  // the act document names the function
  script.ScriptDataCall(kActEnv, "Act" + std::to_string(sm->nActType) + "." + sFunction, {lua::LuaValue::Object(pl)});
}

engine::Vector3 PlayerActTimeLine::_LocalToWorldFaced(engine::Vector3 v) const {
  PlayerMain* pl = Player();
  PlayerStateMgr* sm = StateMgr();
  if (!pl || !sm) return v;
  engine::Vector3 w = pl->transform()->TransformDirection(v);
  w.x *= sm->FaceDirToScaleX();
  return w;
}

void PlayerActTimeLine::_StartSubAnm(int nIndex, float fDeltaTime) {
  PlayerStateMgr* sm = StateMgr();
  if (!mConf || !sm) return;
  const auto& subs = mConf->m_arSubAct;
  if (subs.empty()) return;
  // A refill or a grab key may name any index: below the list starts the first sub-act.
  nIndex = std::clamp(nIndex, 0, static_cast<int>(subs.size()) - 1);
  nSubActIndex = nIndex;
  const PlayerSubActConf& sac = subs[static_cast<size_t>(nIndex)];
  sm->sCurAnmName = sac.m_sAnmClip;
  sm->fCurAnmFrame = sac.m_fAnmClipStartFrame;
  if (sac.m_ScriptCallStart) _CallActScript(sac.m_ScriptCallStart->sFunction);
  PlayerMain* pl = Player();
  PlayerRootMotionCalc* rm = pl && pl->mModel ? pl->mModel->mRootMotion : nullptr;
  if (rm && !sac.m_sAnmClip.empty()) rm->OnAnmReset();
  fLastFrame = fCurFrame = sac.fStartFrame;
  if (rm) rm->bApplyMotion = sac.m_eMoveMode != ePlayerSubActMoveMode::fall;
  if (sac.m_eMoveMode == ePlayerSubActMoveMode::fall) {
    m_vCurFallMotionSpeed = sac.m_vFallInitSpeed;
    sm->DeltaMove(_LocalToWorldFaced(m_vCurFallMotionSpeed * fDeltaTime));
  }
}

bool PlayerActTimeLine::UpdateFrame(float fDeltaTime) {
  PlayerStateMgr* sm = StateMgr();
  if (!sm) return false;
  sm->mStateMgrBattleAttr.nWarningBarFrame = 0;
  if (m_bJustStart) {
    m_bJustStart = false;
    return true;
  }
  fLastFrame = fCurFrame;
  fCurFrame += kFps * fDeltaTime * m_fStateTimeScale;
  if (!mConf) return false;

  PlayerActEventProc::ProcGrab(*this);
  if (PlayerActEventProc::ProcStateSwitch(*this)) return false;
  PlayerMain* pl = Player();
  const bool bPassive = pl && pl->IsSyncPassive();
  PlayerActEventProc::ProcAttackBox(*this);
  if (bPassive) {
    PlayerActEventProc::ProcForceField(*this);
  } else {
    PlayerActEventProc::ProcFreeMove(*this, fDeltaTime);
    PlayerActEventProc::ProcTargetSelect(*this);
    PlayerActEventProc::ProcScriptCall(*this);
    PlayerActEventProc::ProcShoot(*this);
    PlayerActEventProc::ProcForceField(*this);
    PlayerActEventProc::ProcSetFace(*this);
    PlayerActEventProc::ProcBoundsPush(*this);
    PlayerActEventProc::ProcUstate(*this);
    PlayerActEventProc::ProcSkillUstate(*this);
  }
  PlayerActEventProc::ProcEffects(*this);
  PlayerActEventProc::ProcCamera(*this);
  PlayerActEventProc::ProcHide(*this);
  PlayerActEventProc::ProcFrameFlags(*this);
  // Kill self only marks the character's object for destruction after the frame: the step goes on.
  const auto& subs = mConf->m_arSubAct;
  if (nSubActIndex < 0 || nSubActIndex >= static_cast<int>(subs.size())) return false;
  const PlayerSubActConf& sac = subs[static_cast<size_t>(nSubActIndex)];
  auto& ba = sm->mStateMgrBattleAttr;
  if (_CheckSubActEnd(sac, fDeltaTime)) {
    if (sac.m_bWarningBar) ba.nWarningBarFrame = ba.nWarningBarTotalFrame = static_cast<int>(std::floor(sac.fEndFrame - sac.fStartFrame));
    ++nSubActIndex;
    if (nSubActIndex < static_cast<int>(subs.size())) {
      _StartSubAnm(nSubActIndex, fDeltaTime);
    } else {
      mOwnerState->OnTimelineEnd();
      nSubActIndex = 0;
    }
  } else {
    if (sac.m_eMoveMode == ePlayerSubActMoveMode::groundtrack) _ProcSubActTracking(sac, fDeltaTime);
    _UpdateSubAnm(sac, fDeltaTime);
    if (sac.m_bWarningBar) {
      ba.nWarningBarFrame = static_cast<int>(std::floor(fCurFrame - sac.fStartFrame));
      ba.nWarningBarTotalFrame = static_cast<int>(std::floor(sac.fEndFrame - sac.fStartFrame));
    }
  }
  return true;
}

bool PlayerActTimeLine::_CheckSubActEnd(const PlayerSubActConf& sac, float fDeltaTime) {
  PlayerMain* pl = Player();
  switch (sac.m_eMoveMode) {
    case ePlayerSubActMoveMode::ground:
    case ePlayerSubActMoveMode::fly:
      return fCurFrame >= sac.fEndFrame;
    case ePlayerSubActMoveMode::fall: {
      if (!pl) return true;
      const engine::Vector3 p = pl->GetPos();
      return p.y - GroundSlopeCalc::Instance().CalcGroundHeight(p.x, p.z) < ClientSettings::fPlayerGroundFallMargin;
    }
    case ePlayerSubActMoveMode::groundtrack: {
      PlayerMain* target = pl ? PlayerActEventProc::DefaultTarget(*pl) : nullptr;
      if (!sac.m_Track || !target) return true;
      const float step = sac.m_Track->fTrackSpeed * fDeltaTime;
      engine::Vector3 d = target->GetPos() - pl->GetPos();
      const float dist = d.Magnitude();
      if (dist < step) return true;
      if (dist > 0) d = d * (step / dist);
      if (d.SqrMagnitude() > 0.01f) StateMgr()->DeltaMove(d);
      return false;
    }
  }
  return true;
}

void PlayerActTimeLine::_ProcSubActTracking(const PlayerSubActConf& sac, float fDeltaTime) {
  PlayerMain* pl = Player();
  PlayerMain* target = pl ? PlayerActEventProc::DefaultTarget(*pl) : nullptr;
  if (!sac.m_Track || !target) return;
  const float step = sac.m_Track->fTrackSpeed * fDeltaTime;
  engine::Vector3 d = target->GetPos() - pl->GetPos();
  const float dist = d.Magnitude();
  if (dist > step && dist > 0) d = d * (step / dist);
  if (d.SqrMagnitude() > 0.01f) StateMgr()->DeltaMove(d);
}

void PlayerActTimeLine::_UpdateSubAnm(const PlayerSubActConf& sac, float fDeltaTime) {
  PlayerStateMgr* sm = StateMgr();
  const float L = fLastFrame, C = fCurFrame, S = sac.fStartFrame;
  // A fall wraps its frame inside the sub-act window; this step still works from L and C.
  if (sac.m_eMoveMode == ePlayerSubActMoveMode::fall) {
    if (sac.fEndFrame == S || C <= S)
      fCurFrame = S;
    else if (C > sac.fEndFrame)
      fCurFrame = C - (sac.fEndFrame - S);
  }
  float clip = sac.m_fAnmClipStartFrame;
  if (!Approximately(sac.m_fAnmClipStartFrame, sac.m_fAnmClipEndFrame)) {
    clip = (C - S) * sac.m_fAnmClipSpeed + sac.m_fAnmClipStartFrame;
    const float len = sac.m_fAnmClipEndFrame - sac.m_fAnmClipStartFrame;
    if (sac.m_bAnmLoop && len > 0) {
      if (clip > sac.m_fAnmClipEndFrame) clip -= len * std::ceil((clip - sac.m_fAnmClipEndFrame) / len);
    } else if (clip > sac.m_fAnmClipEndFrame) {
      clip = sac.m_fAnmClipEndFrame;
    }
  }
  sm->fCurAnmFrame = clip;
  if (!engine::SameText(sm->sCurAnmName, sac.m_sAnmClip)) sm->sCurAnmName = sac.m_sAnmClip;

  engine::Vector3 total;
  engine::Vector3 v;
  if (sac.m_Motion && sac.m_Motion->calcDeltaMove(L - S, C - S, v)) total = total + _LocalToWorldFaced(v);
  if (m_PushMotion) {
    if (m_PushMotion->calcDeltaMove(m_fLastHitMotionTime * kFps, m_fCurHitMotionTime * kFps, v)) total = total + v;
    m_fLastHitMotionTime = m_fCurHitMotionTime;
    m_fCurHitMotionTime += fDeltaTime;
  }
  if (m_ScriptMotion) {
    if (m_ScriptMotion->calcDeltaMove(m_fLastScriptMotionTime * kFps, m_fCurScriptMotionTime * kFps, v))
      total = total + v;
    m_fLastScriptMotionTime = m_fCurScriptMotionTime;
    m_fCurScriptMotionTime += fDeltaTime;
  }
  if (sac.m_eMoveMode == ePlayerSubActMoveMode::fall) {
    m_vCurFallMotionSpeed.y -= ClientSettings::fPlayerFallAccelerate * fDeltaTime;
    total = total + _LocalToWorldFaced(m_vCurFallMotionSpeed * fDeltaTime);
  }
  sm->DeltaMove(total);
}

void PlayerActTimeLine::OnOwnerStateExit(int nStateParam) {
  if (!mConf) return;
  if (mConf->arExitConf) {
    for (const PlayerActStateExitConf& e : *mConf->arExitConf) {
      if (!(e.fStartFrame <= fCurFrame && fCurFrame <= e.fEndFrame)) continue;
      if (e.mapAllowStateParams && !e.mapAllowStateParams->empty() && !e.mapAllowStateParams->count(nStateParam)) continue;
      if (e.mapDisallowStateParams && e.mapDisallowStateParams->count(nStateParam)) continue;
      if (e.mScriptCall) _CallActScript(e.mScriptCall->sFunction);
      break;
    }
  }
  PlayerMain* pl = Player();
  if (mConf->mGrabConf && pl && pl->mGrab && pl->mGrab->IsGrabing()) {
    const auto& g = *mConf->mGrabConf;
    if (g.mInterruptConf)
      pl->mGrab->DoActGrabEnd(*g.mInterruptConf);
    else if (g.mEndConf)
      pl->mGrab->DoActGrabEnd(*g.mEndConf);
  }
  nSubActIndex = 0;
}

void PlayerActTimeLine::ForceStart() {
  if (!mConf || mConf->m_arSubAct.empty()) return;
  _StartSubAnm(0, LogicStepTime());
}

void PlayerActTimeLine::SetSubActState(int nSubIdx, float fFrame) {
  if (!mConf || mConf->m_arSubAct.empty()) return;
  _StartSubAnm(nSubIdx, LogicStepTime());
  fLastFrame = fCurFrame = fFrame;
  const auto& subs = mConf->m_arSubAct;
  if (nSubActIndex >= 0 && nSubActIndex < static_cast<int>(subs.size()))
    _UpdateSubAnm(subs[static_cast<size_t>(nSubActIndex)], 0);
}

const PlayerSubActConf* PlayerActTimeLine::GetSubActConf() const {
  if (!mConf || nSubActIndex < 0 || nSubActIndex >= static_cast<int>(mConf->m_arSubAct.size())) return nullptr;
  return &mConf->m_arSubAct[static_cast<size_t>(nSubActIndex)];
}

const PlayerActAttackBoxConf* PlayerActTimeLine::GetAttackBoxConf(float fLastFrame_, float fCurFrame_) const {
  if (!mConf) return nullptr;
  for (const auto& b : mConf->m_arAttackBox)
    if (ActFrameWindow::SpanCatchUp(fLastFrame_, fCurFrame_, b.fStartFrame, b.fEndFrame)) return &b;
  return nullptr;
}

const PlayerActBehitOverride* PlayerActTimeLine::GetBehitOverride() const {
  if (!mConf) return nullptr;
  for (const auto& b : mConf->m_arBehitOverride)
    if (ActFrameWindow::SpanCatchUp(fLastFrame, fCurFrame, b.fStartFrame, b.fEndFrame)) return &b;
  return nullptr;
}

const PlayerActFreeMove* PlayerActTimeLine::GetCurFreeMove() const {
  if (!mConf) return nullptr;
  for (const auto& f : mConf->m_arFreeMove)
    if (ActFrameWindow::HalfOpen(fCurFrame, f.fStartFrame, f.fEndFrame)) return &f;
  return nullptr;
}

bool PlayerActTimeLine::IsDoingHitMotion() const {
  return m_PushMotion && m_fCurHitMotionTime * kFps < m_PushMotion->m_fTotalFrame;
}

void PlayerActTimeLine::SetHitSlip(engine::Vector3 vPushDelta, float fTotalFrame) {
  if (!m_PushMotion) m_PushMotion = std::make_shared<PlayerStateActMotion_EaseOut>();
  m_PushMotion->SetVector(vPushDelta);
  m_PushMotion->m_fTotalFrame = fTotalFrame;
  m_fLastHitMotionTime = m_fCurHitMotionTime = 0;
}

void PlayerActTimeLine::StartScriptMotion(const std::string& sType, engine::Vector3 vDelta, float fTotalFrame) {
  m_fLastScriptMotionTime = m_fCurScriptMotionTime = 0;
  m_ScriptMotion = PlayerStateActMotionCreator::CreateMotionByType(sType);
  if (!m_ScriptMotion) return;
  m_ScriptMotion->SetVector(vDelta);
  m_ScriptMotion->m_fTotalFrame = fTotalFrame;
}

void PlayerActTimeLine::SetStateTimeScale(float fTimeScale) {
  // NaN falls to the slowest speed rather than poisoning the frame count.
  m_fStateTimeScale = std::isnan(fTimeScale) ? 0.5f : std::clamp(fTimeScale, 0.5f, 2.0f);
}

void PlayerActTimeLine::NotifyHit(PlayerMain* plHit, const PlayerHitResult& /*hitres*/) {
  if (!plHit || !mConf) return;
  // Only the act's hit-range switches read the history, and each asks whether any hit lies in
  // its range: a hit is kept when it is the first in one of those ranges. A looping act that
  // hits on every pass keeps at most one hit per range, and every switch answers as before.
  const float frame = fCurFrame;
  const auto inRange = [&](const ValueRange& r) { return r.v2 > 0 && r.Contains(frame); };
  for (const PlayerStateSwitchConf& sw : mConf->m_arPlayerStateSwitch) {
    if (!inRange(sw.vrHitRange)) continue;
    const bool covered = std::any_of(lstHitHist.begin(), lstHitHist.end(),
                                     [&](const HitHistory& h) { return sw.vrHitRange.Contains(h.frame); });
    if (!covered) {
      lstHitHist.push_back({plHit->GetID(), frame});
      return;
    }
  }
}
