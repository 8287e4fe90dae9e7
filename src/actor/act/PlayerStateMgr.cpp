#include "actor/act/PlayerStateMgr.h"

#include <cmath>
#include <cstring>
#include <typeinfo>

#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerState.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "core/ClientSettings.h"
#include "platform/engine/GameObject.h"
#include "scene/GroundSlopeCalc.h"

PlayerStateMgr::PlayerStateMgr(PlayerMain* player) : m_Player(player), m_ActTiming(std::make_unique<PlayerActTiming>()) {
  if (player && player->gameObject()) m_CharCtrl = player->gameObject()->GetComponent<engine::CharacterController>();
}

PlayerStateMgr::~PlayerStateMgr() = default;

PlayerStateMgr::StateList PlayerStateMgr::TakeStates() {
  curState = nullptr;
  return std::move(arStateList);
}

void PlayerStateMgr::AdoptStates(StateList&& states) {
  for (size_t i = 0; i < arStateList.size(); ++i)
    if (!arStateList[i]) arStateList[i] = std::move(states[i]);
}

namespace {
// A slot keeps a state of exactly the kind it is to hold, reset as new (a rebuild reuses the
// old character's states); any other is made anew.
template <class T, class... A>
void KeepOrMake(PlayerStateMgr::StateList& states, int slot, PlayerStateMgr* mgr, A... args) {
  std::unique_ptr<PlayerState>& s = states[slot];
  if (s && typeid(*s) == typeid(T)) s->Reset(mgr);
  else s = std::make_unique<T>(mgr, args...);
}
}  // namespace

void PlayerStateMgr::_CreateStates() {
  curState = nullptr;
  const bool bNPCMove = fnIsNPCComponent && fnIsNPCComponent(m_Player);
  StateList& st = arStateList;
  KeepOrMake<PlayerState_Stand>(st, 10, this);
  if (bNPCMove) KeepOrMake<PlayerState_NPCMove>(st, 11, this);
  else KeepOrMake<PlayerState_Move>(st, 11, this);
  KeepOrMake<PlayerState_Pose>(st, 12, this);
  KeepOrMake<PlayerState_GroundLie>(st, 13, this);
  KeepOrMake<PlayerState_StandUp>(st, 14, this);
  KeepOrMake<PlayerState_Born>(st, 15, this);
  KeepOrMake<PlayerState_Win>(st, 16, this);
  KeepOrMake<PlayerState_Reborn>(st, 17, this);
  for (int i = ePlayerState::skill1; i <= ePlayerState::skilla; ++i) KeepOrMake<PlayerState_Skill>(st, i, this, i);
  KeepOrMake<PlayerState_HurtBack>(st, 30, this);
  KeepOrMake<PlayerState_HurtFly>(st, 31, this);
  KeepOrMake<PlayerState_HurtLie>(st, 32, this);
  KeepOrMake<PlayerState_Dead>(st, 33, this);
  // A grabbed character is flown: the slot reports hurtfly.
  KeepOrMake<PlayerState_HurtFly>(st, 34, this);
  KeepOrMake<PlayerState_DeadLie>(st, 39, this);
}

void PlayerStateMgr::Start(int eStartState) {
  _CreateStates();
  SetStateByType(eStartState);
  if (m_Player && m_Player->gameObject() && m_Player->IsInScene())
    m_Player->transform()->SetPosition(GroundSlopeCalc::Instance().SnapToSlop(m_Player->transform()->position()));
}

bool PlayerStateMgr::SetStateByType(int pstate) { return _SetState(pstate, pstate * 10); }
bool PlayerStateMgr::SetStateByTypeParam(int pstate, int stparam) { return _SetState(pstate, stparam); }
bool PlayerStateMgr::SetStateByParam(int nstparam) { return _SetState(StateOfParam(nstparam), nstparam); }

bool PlayerStateMgr::_SetState(int nPSt, int nParam) {
  if (nPSt < 0 || nPSt >= ePlayerState::state_max || !arStateList[nPSt]) return false;
  int oldState = 0, oldParam = 0;
  if (curState) {
    oldState = curState->eState;
    oldParam = m_curStateParam;
    curState->StateExit(nParam);
    curState = nullptr;
  }
  int param = nParam;
  if (int p = 0; m_Player && fnCheckTriggerChangeAct && fnCheckTriggerChangeAct(m_Player, param, p)) param = p;
  int state = nPSt;
  if (int s = 0, p = 0; m_Player && m_Player->OnPlayerStatePreChange(state, param, s, p)) {
    state = s;
    param = p;
  }
  if (state < 0 || state >= ePlayerState::state_max || !arStateList[state]) return false;
  curState = arStateList[state].get();
  m_curStateParam = param;
  PlayerState* entered = curState;
  if (!entered->StateEnter(param)) return false;
  if (m_Player && m_Player->gameObject()) m_Player->OnPlayerStateChange(oldState, oldParam, entered->eState, param);
  return true;
}

void PlayerStateMgr::UpdateFrame(float fDeltaTime) {
  m_ActTiming->Update(fDeltaTime);
  if (curState) curState->UpdateFrame(fDeltaTime, m_ActTiming->DeltaTime());
}

int PlayerStateMgr::GetCurState() const { return curState ? curState->eState : ePlayerState::none; }

int PlayerStateMgr::GetCurActParam() const {
  if (!curState) return 0;
  const PlayerActConf* conf = curState->mTimeLine->GetActConf();
  return conf ? conf->m_nID : 0;
}

void PlayerStateMgr::ReserveHitHistory(size_t n) {
  for (auto& s : arStateList)
    if (s && s->mTimeLine) s->mTimeLine->lstHitHist.reserve(n);
}

bool PlayerStateMgr::HasStateForParam(int nParam) const {
  return PlayerActConfMgr::Instance().GetActConf(nActType, nParam) != nullptr;
}

bool PlayerStateMgr::IsOffGround() const {
  const PlayerSubActConf* sub = curState ? curState->mTimeLine->GetSubActConf() : nullptr;
  return sub && sub->m_eMoveMode != ePlayerSubActMoveMode::ground;
}

bool PlayerStateMgr::IsLieState() const {
  if (GetCurState() == ePlayerState::groundlie) return true;
  const PlayerSubActConf* sub = curState ? curState->mTimeLine->GetSubActConf() : nullptr;
  return sub && sub->m_bIsLieState;
}

// ---- facing --------------------------------------------------------------------

void PlayerStateMgr::SetFaceDir(int eFace) {
  if (eFace == eFaceDir) return;
  eFaceDir = eFace;
  if (m_Player) m_Player->OnFaceChange(eFace);
}

bool PlayerStateMgr::SetFaceDirToInputX() {
  if (!m_Player || m_Player->mResistance.bFixFace || !m_Player->mInput) return false;
  const float x = _SegmentedInputFloat(m_Player->mInput->mfDirX);
  if (x < -0.01f) {
    SetFaceDir(ePlayerFaceDir::left);
    return true;
  }
  if (x > 0.01f) {
    SetFaceDir(ePlayerFaceDir::right);
    return true;
  }
  return false;
}

bool PlayerStateMgr::SetFaceDirToAITarget() {
  if (!m_Player || !m_Player->mAI || m_Player->mResistance.bFixFace || !m_Player->mTargetMgr) return false;
  const PlayerMain* target = m_Player->mTargetMgr->GetDefaultTarget();
  if (!target) return false;
  // Straight from the transforms (what GetPos reads): every AI character asks this every frame.
  const float dx =
      target->gameObject()->transform()->position().x - m_Player->gameObject()->transform()->position().x;
  // Chosen by arithmetic, not by a jump on the target's side, which differs from character to
  // character and was mispredicted; only a turn, which is rare, takes a branch.
  const int toLeft = dx < -0.5f, toRight = dx > 0.5f;  // never both
  const int face = toLeft * ePlayerFaceDir::left + toRight * ePlayerFaceDir::right + (1 - toLeft - toRight) * eFaceDir;
  if (face != eFaceDir) SetFaceDir(face);
  return true;
}

float PlayerStateMgr::FaceDirToScaleX() const {
  return eFaceDir == ePlayerFaceDir::left ? -1.0f : eFaceDir == ePlayerFaceDir::right ? 1.0f : 0.0f;
}

engine::Vector3 PlayerStateMgr::GetForwardDirByFace() const { return {FaceDirToScaleX(), 0, 0}; }

int PlayerStateMgr::NegativeFace(int ef) {
  return ef == ePlayerFaceDir::left ? ePlayerFaceDir::right : ef == ePlayerFaceDir::right ? ePlayerFaceDir::left : ePlayerFaceDir::none;
}

// ---- movement ------------------------------------------------------------------

void PlayerStateMgr::DeltaMove(engine::Vector3 v) {
  engine::CharacterController* cc = m_Player ? m_CharCtrl.Get() : nullptr;
  if (!cc || !cc->enabled()) return;
  if (const PlayerActCheckPlayerCollide* col = mStateMgrBattleAttr.checkcollide; col && fnCheckCollideWithPlayer) {
    float fFree = 0;
    if (fnCheckCollideWithPlayer(m_Player, col->fWidth, col->fMargin, v.x, fFree)) {
      const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      const float k = len > 0 ? fFree * 0.75f / len : 0.0f;
      v = engine::Vector3(v.x * k, v.y * k, v.z * k);
    }
  }
  cc->Move(v);
}

bool PlayerStateMgr::DoMoveByInput(float fSpeedx, float fSpeedz, float fDeltaTime) {
  if (!m_Player || !m_Player->mInput) return false;
  const float x = m_Player->mInput->mfDirX, z = m_Player->mInput->mfDirZ;
  if (x == 0 && z == 0) return false;
  if ((fnIsStunned && fnIsStunned(m_Player)) || (fnIsGrabbed && fnIsGrabbed(m_Player))) return false;
  DirMemo& m = mDirMemo;
  const int32_t segments = ClientSettings::nJoyStickSegments;
  // Compared bit for bit: the answer is a function of the two inputs and the segment count.
  if (!m.bValid || std::memcmp(&m.fDirx, &x, sizeof x) != 0 || std::memcmp(&m.fDirz, &z, sizeof z) != 0 ||
      m.nSegments != segments) {
    m.bOK = ConvertDirToSpeedMul(x, z, m.fMulx, m.fMulz);
    m.fDirx = x;
    m.fDirz = z;
    m.nSegments = segments;
    m.bValid = true;
  }
  if (!m.bOK) return false;
  DeltaMove(engine::Vector3(m.fMulx * fSpeedx * fDeltaTime, 0, m.fMulz * fSpeedz * fDeltaTime));
  return true;
}

bool PlayerStateMgr::ConvertDirToSpeedMul(float fDirx, float fDirz, float& fSpdMulx, float& fSpdMulz) {
  fSpdMulx = fSpdMulz = 0;
  // Peer input arrives as fixed point and need not be a unit vector; zero would divide by 0.
  // The squares and their sum are taken in double, as the library's float hypot does, without
  // its call on every step of every moving character.
  const float len = static_cast<float>(std::sqrt(double(fDirx) * fDirx + double(fDirz) * fDirz));
  if (!std::isfinite(len) || len == 0) return false;
  const float x = fDirx / len, z = fDirz / len;
  float mx, mz;
  if (x > 0.707f) {
    mx = 1;
    mz = z / x;
  } else if (x < -0.707f) {
    mx = -1;
    mz = z / -x;
  } else if (z > 0.707f) {
    mz = 1;
    mx = x / z;
  } else {
    mz = -1;
    mx = x / -z;
  }
  fSpdMulx = _SegmentedInputFloat(mx);
  fSpdMulz = _SegmentedInputFloat(mz);
  return true;
}

namespace {
// nearbyint of v >= 0 without the library call (every moving character's step takes two):
// below 2^23 the sum with 2^23 keeps no fraction bit, so it rounds as nearbyint does in the
// current mode and the difference is exact; from 2^23 on v is whole (or not finite) already.
float NearbyIntNonNegative(float v) {
  constexpr float kNoFraction = 8388608.0f;
  if (!(v < kNoFraction)) return v;
  return (v + kNoFraction) - kNoFraction;
}
}  // namespace

float PlayerStateMgr::_SegmentedInputFloat(float fInp) {
  const float n = static_cast<float>(ClientSettings::nJoyStickSegments);
  if (n < 1 || fInp == 0) return fInp;
  // Halves round to even in the default rounding mode.
  if (fInp > 0) return NearbyIntNonNegative(n * fInp) / n;
  return -(NearbyIntNonNegative(-n * fInp) / n);
}
