/*
 * Steers a fighter frame by frame through a machine of six states. UpdatePerFrame makes sure of a
 * target and then lets the current state act; the states write a move direction into the
 * character's input or trigger a skill chain, rather than queueing actions. They judge spots with
 * StateInfluenceQuery, asked about the opponent when choosing where to go and about the own
 * character when choosing a skill. nCurSkChain carries the combo from one state to the next.
 * _ChangeState runs the next state's OnStart before it returns, so changes can nest.
 */
#include "combat/ai/PlayerAIBrain_PVP.h"

#include <utility>

#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "combat/ai/AIActionQueue.h"
#include "combat/ai/AIUtil.h"
#include "combat/ai/PlayerAI.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"

namespace {

// Entry 0 stands still, which AIState_MoveAtt relies on when it reads arMoves[0]; the second
// component becomes world z. The diagonals are about as long as the straight steps.
constexpr engine::Vector2 kPvpMoveDirs[9] = {{0, 0},      {-1, 0},      {0, 1},        {0, -1},     {1, 0},
                                          {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}, {0.7f, 0.7f}};

// A uniform integer in [0, n); 0 without an engine.
int PvpRandomIndex(int n) {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->random().Range(0, n) : 0;
}

engine::Vector2 PvpNormalised(engine::Vector2 v) {
  const float m = v.Magnitude();
  return m > 0 ? v / m : engine::Vector2{};
}

PlayerBattleSkillMgr* PvpSkills(PlayerMain* pl) { return pl ? pl->mBattleSkills.get() : nullptr; }

bool PvpIsPassive(PlayerMain* pl) { return pl && pl->mStateMgr && pl->mStateMgr->IsCurPassive(); }

void PvpClearInput(PlayerMain* pl) {
  if (pl && pl->mInput) pl->mInput->ClearOnce();
}

// The chain's own pointer to one of its skills.
std::shared_ptr<SkillItem> PvpSkillOf(PlayerSkillChain* ch, const SkillItem* sk) {
  if (!ch) return nullptr;
  // The query results name skills by raw pointer; the chain's shared pointer lets a state keep the
  // skill alive while it watches it.
  for (const auto& s : ch->arSkills)
    if (s.get() == sk) return s;
  return nullptr;
}

}  // namespace

// ---- the brain --------------------------------------------------------------------

void PlayerAIBrain_PVP::Start(PlayerMain* pl, std::shared_ptr<AIParam> aip) {
  PlayerAIBrain::Start(pl, std::move(aip));
  if (mActionQueue) mActionQueue->Clear();
  arStates[size_t(eAIState::idle)] = std::make_unique<AIState_Idle>(this);
  arStates[size_t(eAIState::moveattack)] = std::make_unique<AIState_MoveAtt>(this);
  arStates[size_t(eAIState::movedodge)] = std::make_unique<AIState_MoveDodge>(this);
  arStates[size_t(eAIState::attack)] = std::make_unique<AIState_AttackOnce>(this);
  arStates[size_t(eAIState::counterattack)] = std::make_unique<AIState_CounterAttack>(this);
  arStates[size_t(eAIState::pursueattrack)] = std::make_unique<AIState_PursueAttack>(this);
  // On a second start the old state has just been destroyed, and _ChangeState would otherwise call
  // its OnEnd.
  mCurState = nullptr;
  _ChangeState(eAIState::idle);
}

bool PlayerAIBrain_PVP::_CanSteer() const {
  // A character at 0 HP is dying: steering it would move a corpse or start a skill from it.
  if (!mPlayer) return false;
  if (mPlayer->mPlayerAttr && mPlayer->mPlayerAttr->GetHP() <= 0) return false;
  const int st = mPlayer->mStateMgr ? mPlayer->mStateMgr->CurStateType() : 0;
  return st != int(ePlayerState::dead) && st != int(ePlayerState::deadlie);
}

void PlayerAIBrain_PVP::UpdatePerFrame() {
  if (!_CanSteer()) return;
  _UpdateTarget();
  if (mCurState) mCurState->OnUpdate();
}

// Changing to the current state is allowed and runs OnEnd and OnStart again; AIState_AttackOnce
// does this to begin its next swing.
void PlayerAIBrain_PVP::_ChangeState(eAIState s) {
  if (s == eAIState::count) return;
  if (mCurState) mCurState->OnEnd();
  // Set before OnStart, because that may change state itself and the inner change must be the one
  // that stays.
  mCurState = arStates[size_t(s)].get();
  if (mCurState) mCurState->OnStart();
}

PlayerMain* PlayerAIBrain_PVP::GetTarget() const {
  return mPlayer && mPlayer->mTargetMgr ? mPlayer->mTargetMgr->GetTarget() : nullptr;
}

void PlayerAIBrain_PVP::_UpdateTarget() {
  if (!mPlayer || !mPlayer->mTargetMgr || GetTarget()) return;
  mPlayer->mTargetMgr->ScanTarget(0, 0, 999, 999, "");
}

// Gives a score where lower is better: nearness to the target counts negative and noise is added.
// With fFavorForApproach 1 and a reference of 10, a distance of 4 gives -(1 - 0.4) = -0.6, and 10
// or more gives 0 before the noise.
float PlayerAIBrain_PVP::CalcMoveingDanger(engine::Vector3 vMoveDest) const {
  PlayerMain* t = GetTarget();
  if (!t) return 0;
  const float d = engine::Vector3::Distance(vMoveDest, t->GetPos());
  const float a = d >= fFavorForApproachDistRef ? 0 : -(1 - d * fFavorForApproach / fFavorForApproachDistRef);
  return a + AIUtil::RandomValue() * fFavorRandom;
}

void PlayerAIBrain_PVP::_RandomizeRanges(std::vector<StateInfluenceQuery::ResultForSkill>& lst) {
  const int n = int(lst.size());
  if (n < 2) return;
  for (int i = 0; i < n; ++i) {
    const int j = PvpRandomIndex(n);
    if (j != i) std::swap(lst[size_t(i)], lst[size_t(j)]);
  }
}

PlayerSkillChain* PlayerAIBrain_PVP::_GetASkillChainReady() {
  PlayerMain* t = GetTarget();
  PlayerBattleSkillMgr* skm = PvpSkills(mPlayer);
  if (!t || !skm) return nullptr;
  StateInfluenceQuery::Instance().QueryInfluence(t->GetPos(), mPlayer, &mOwnResult);
  if (!(mOwnResult.fDanger > 0) || mOwnResult.lstDangerRanges.empty()) return nullptr;
  _RandomizeRanges(mOwnResult.lstDangerRanges);
  return skm->GetChainBySkill(mOwnResult.lstDangerRanges.front().skit);
}

// Above 0 when the chain's next skill would reach the target from here; without a chain, target or
// next skill it is 0, so callers need only one test.
float PlayerAIBrain_PVP::_NextSkillDangerAtTarget(PlayerSkillChain* ch) const {
  PlayerMain* t = GetTarget();
  if (!ch || !t || !mPlayer) return 0;
  const std::shared_ptr<SkillItem> next = ch->NextSkill();
  if (!next) return 0;
  StateInfluenceQuery::ResultForSkill r;
  StateInfluenceQuery::Instance().CalcResultForSkill(t->GetPos() - mPlayer->GetPos(), mPlayer, next.get(), true, r);
  return r.fDanger;
}

// Prefers the given chain while it is off cool-down and its next skill reaches the target; a
// negative index or a failed test falls back to a random chain that reaches it, or null.
PlayerSkillChain* PlayerAIBrain_PVP::_GetSkillChainRecommanded(int nPriorChain) {
  PlayerBattleSkillMgr* skm = PvpSkills(mPlayer);
  if (!GetTarget() || !skm) return nullptr;
  if (nPriorChain >= 0) {
    PlayerSkillChain* ch = skm->GetChainByIndex(nPriorChain);
    if (ch && !ch->IsEmpty() && ch->GetCoolDownRemain() <= 0 && ch->NextSkill() && _NextSkillDangerAtTarget(ch) > 0)
      return ch;
  }
  return _GetASkillChainReady();
}

void PlayerAIBrain_PVP::_AddLog(const std::string& s) const {
  if (mPlayer && mPlayer->mAI) mPlayer->mAI->AddLog(s);
}

// ---- idle ---------------------------------------------------------------------------

void AIState_Idle::OnStart() { PvpClearInput(owner->mPlayer); }

void AIState_Idle::OnUpdate() {
  if (owner->GetTarget()) owner->_ChangeState(eAIState::movedodge);
}

// ---- moving -------------------------------------------------------------------------

AIState_Move::AIState_Move(PlayerAIBrain_PVP* o, eAIState s) : AIStateBase(o, s) {
  for (size_t i = 0; i < arMoves.size(); ++i) arMoves[i].vMoveDir = kPvpMoveDirs[i];
}

// Without a current battle or movable bounds it returns early and arMoves keeps its earlier
// values.
void AIState_Move::_CalcMoveDirStatus() {
  PlayerMain* pl = owner->mPlayer;
  engine::Vector3 lo, hi;
  if (!pl || !PlayerMain::fnIsBattleCurrent || !PlayerMain::fnIsBattleCurrent() || !PlayerMain::fnMovableBounds ||
      !PlayerMain::fnMovableBounds(lo, hi))
    return;
  engine::Bounds bounds;
  bounds.SetMinMax(lo, hi);
  PlayerMain* t = owner->GetTarget();
  const engine::Vector3 at = pl->GetPos();
  for (MoveDestStatus& m : arMoves) {
    m.vPos = at + engine::Vector3{m.vMoveDir.x, 0, m.vMoveDir.y} * frRandMoveLen;
    m.bReachable = bounds.Contains(m.vPos);
    if (m.bReachable) StateInfluenceQuery::Instance().QueryInfluence(m.vPos, t, &m.result);
  }
  // This replaces the queried fDanger with the approach score, so it must follow the queries;
  // fDangerNow keeps the queried value. From here on an fDanger of 0 or less means a spot worth
  // going to.
  for (MoveDestStatus& m : arMoves) m.result.fDanger = owner->CalcMoveingDanger(m.vPos);
}

// Skips spots outside the bounds or under present danger and takes the lowest score; a zero vector
// means that no spot qualified or that standing still won.
engine::Vector2 AIState_Move::_GetFavoriteMoveDir() const {
  const MoveDestStatus* best = nullptr;
  for (const MoveDestStatus& m : arMoves) {
    if (!m.bReachable || m.result.fDangerNow > 0) continue;
    if (!best || m.result.fDanger < best->result.fDanger) best = &m;
  }
  return best ? best->vMoveDir : engine::Vector2{};
}

bool AIState_Move::_HasSafeFavourable() const {
  for (const MoveDestStatus& m : arMoves)
    if (m.bReachable && !(m.result.fDangerNow > 0) && !(m.result.fDanger > 0)) return true;
  return false;
}

void AIState_Move::_ApplyMove(engine::Vector2 v) {
  PlayerMain* pl = owner->mPlayer;
  if (!pl) return;
  if (!pl->mInput) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, GameLang::GetText(860));
    return;
  }
  // Lengths under 0.1 stop the character and longer ones become unit length, so the length of v
  // matters only for this cut-off.
  const engine::Vector2 d = v.SqrMagnitude() < 0.01f ? engine::Vector2{} : PvpNormalised(v);
  pl->mInput->mfDirXOuter = d.x;
  pl->mInput->mfDirZOuter = d.y;
}

void AIState_MoveAtt::OnStart() {
  if (!owner->GetTarget()) return owner->_ChangeState(eAIState::idle);
  _CalcMoveDirStatus();
  vCurInput = _GetFavoriteMoveDir();
  _ApplyMove(vCurInput);
}

void AIState_MoveAtt::OnUpdate() {
  PlayerMain* pl = owner->mPlayer;
  if (PvpIsPassive(pl)) return;
  PlayerMain* t = owner->GetTarget();
  if (!t) return owner->_ChangeState(eAIState::idle);
  if (_IsInDanger()) return owner->_ChangeState(eAIState::counterattack);
  _CalcMoveDirStatus();
  if (!_HasSafeFavourable()) return owner->_ChangeState(eAIState::attack);
  // Entry 0 is the character's own spot: with little present danger there, a skill that reaches
  // the target is taken at once.
  if (arMoves[0].result.fDangerNow <= 1) {
    StateInfluenceQuery::Result& own = owner->mOwnResult;
    StateInfluenceQuery::Instance().QueryInfluence(t->GetPos(), pl, &own);
    if (own.fDanger > 0 && !own.lstDangerRanges.empty()) return owner->_ChangeState(eAIState::attack);
  }
  const engine::Vector2 f = _GetFavoriteMoveDir();
  // Adding half the favourite direction turns gradually: from (1, 0) towards (0, 1) the sum (1,
  // 0.5) is normalised to about (0.89, 0.45).
  if (f.SqrMagnitude() > 0.01f) vCurInput += f * 0.5f;
  vCurInput = PvpNormalised(vCurInput);
  _ApplyMove(vCurInput);
}

void AIState_MoveDodge::OnStart() {
  if (!owner->GetTarget()) return owner->_ChangeState(eAIState::idle);
  _CalcMoveDirStatus();
  vCurInput = _GetFavoriteMoveDir();
  _ApplyMove(vCurInput);
}

void AIState_MoveDodge::OnUpdate() {
  PlayerMain* pl = owner->mPlayer;
  if (PvpIsPassive(pl)) return;
  if (!owner->GetTarget()) return owner->_ChangeState(eAIState::idle);
  if (PlayerBattleSkillMgr* skm = PvpSkills(pl); skm && (skm->CanUseChain(1) || skm->CanUseChain(2)))
    return owner->_ChangeState(eAIState::moveattack);
  _CalcMoveDirStatus();
  if (_IsInDanger() || !_HasSafeFavourable()) return owner->_ChangeState(eAIState::counterattack);
  // Drawn on every frame that gets this far, so a long dodge tends to turn into an attack even
  // when nothing else changes.
  if (AIUtil::RandomValue() < 0.1f) return owner->_ChangeState(eAIState::attack);
  const engine::Vector2 f = _GetFavoriteMoveDir();
  if (f.SqrMagnitude() > 0.01f)
    vCurInput += f * 0.5f + engine::Vector2{AIUtil::RandomBetween(-0.2f, 0.2f), AIUtil::RandomBetween(-0.2f, 0.2f)};
  // Without a favourite the kept input fades by a fifth each frame: from length 1 it falls below
  // 0.1 on the eleventh, and _ApplyMove then stops the character.
  vCurInput = vCurInput * 0.8f;
  if (vCurInput.SqrMagnitude() > 1) vCurInput = vCurInput / vCurInput.Magnitude();
  _ApplyMove(vCurInput);
}

void AIState_PursueAttack::OnStart() {
  PlayerSkillChain* ch = owner->_GetSkillChainRecommanded(owner->nCurSkChain);
  psc_use = ch ? ch->mChainIndex : -1;
  if (!ch) owner->_ChangeState(eAIState::idle);
}

void AIState_PursueAttack::OnUpdate() {
  PlayerMain* pl = owner->mPlayer;
  PlayerMain* t = owner->GetTarget();
  PlayerBattleSkillMgr* skm = PvpSkills(pl);
  PlayerSkillChain* ch = skm && psc_use >= 0 ? skm->GetChainByIndex(psc_use) : nullptr;
  if (!t || !ch || !ch->NextSkill()) return owner->_ChangeState(eAIState::idle);
  if (owner->_NextSkillDangerAtTarget(ch) > 0) return owner->_ChangeState(eAIState::attack);
  const engine::Vector3 d3 = t->GetPos() - pl->GetPos();
  const engine::Vector2 d{d3.x, d3.z};
  // The offset is not normalised, so a far target outweighs the old heading: (0, 1) plus half of
  // (4, 0) is (2, 1), about (0.89, 0.45).
  if (d.SqrMagnitude() > 0.01f) vCurInput += d * 0.5f;
  vCurInput = PvpNormalised(vCurInput);
  _ApplyMove(vCurInput);
}

// ---- attacking ------------------------------------------------------------------------

void AIState_AttackOnce::OnStart() {
  // A negative index means no combo is under way; otherwise the remembered chain is tried first.
  if (owner->nCurSkChain < 0) _TryAttackFresh();
  else _TryAttackCombo();
  // The pet chain goes with every attack start, whatever the attempt did.
  PlayerBattleSkillMgr* skm = PvpSkills(owner->mPlayer);
  if (!skm) return;
  engine::Engine* eng = engine::Engine::Current();
  // BattleBtnModel 1, also the value without an engine or a stored entry, selects chain 5; any
  // other selects 11.
  const int pet = (eng ? eng->prefs().GetInt("BattleBtnModel", 1) : 1) == 1 ? 5 : 11;
  if (skm->CanUseChain(pet))
    if (PlayerSkillChain* ch = skm->GetChainByIndex(pet)) ch->InputTrigger();
}

bool AIState_AttackOnce::_TryAttackFresh() {
  PlayerMain* pl = owner->mPlayer;
  PlayerMain* t = owner->GetTarget();
  if (!t) {
    owner->_ChangeState(eAIState::idle);
    return false;
  }
  StateInfluenceQuery::Result& own = owner->mOwnResult;
  StateInfluenceQuery::Instance().QueryInfluence(t->GetPos(), pl, &own);
  if (!(own.fDanger > 0) || own.lstDangerRanges.empty()) {
    owner->_ChangeState(eAIState::moveattack);
    return false;
  }
  // The search below keeps the first of equal dangers, so mixing the list lets chance settle ties.
  PlayerAIBrain_PVP::_RandomizeRanges(own.lstDangerRanges);
  const StateInfluenceQuery::ResultForSkill* best = &own.lstDangerRanges.front();
  for (const auto& r : own.lstDangerRanges)
    if (r.fDanger > best->fDanger) best = &r;
  PvpClearInput(pl);
  pl->SetFaceToPlayer(t);
  PlayerBattleSkillMgr* skm = PvpSkills(pl);
  PlayerSkillChain* ch = skm ? skm->GetChainBySkill(best->skit) : nullptr;
  if (!ch) return false;
  skit_cur = PvpSkillOf(ch, best->skit);
  skm->InvokeSkillInput(ch);
  // Remembering the chain makes the next attack start go through _TryAttackCombo.
  owner->nCurSkChain = ch->mChainIndex;
  return true;
}

bool AIState_AttackOnce::_TryAttackCombo() {
  PlayerMain* pl = owner->mPlayer;
  PlayerMain* t = owner->GetTarget();
  if (!t) {
    owner->_ChangeState(eAIState::idle);
    return false;
  }
  PlayerSkillChain* ch = owner->_GetSkillChainRecommanded(owner->nCurSkChain);
  if (!ch) {
    owner->_ChangeState(eAIState::pursueattrack);
    owner->_AddLog("AIState_AttackOnce:fDanger<0, goto pursue");
    return false;
  }
  PvpClearInput(pl);
  pl->SetFaceToPlayer(t);
  // Read before the trigger, which may move the chain on.
  skit_cur = ch->NextSkill();
  PvpSkills(pl)->InvokeSkillInput(ch);
  return true;
}

void AIState_AttackOnce::OnUpdate() {
  PlayerBattleSkillMgr* skm = PvpSkills(owner->mPlayer);
  if (!owner->GetTarget()) return owner->_ChangeState(eAIState::idle);
  if (!skit_cur) return owner->_ChangeState(eAIState::attack);
  PlayerBattleSkillMgr::CurSkillStatus st;
  if (!skm || !skm->QueryCurStatus(skit_cur.get(), st)) return owner->_ChangeState(eAIState::idle);
  // Once the swing lets go, a next skill that reaches the target continues the combo; otherwise a
  // permitted move interrupt leads to the chase. If only the next skill is open and it would miss,
  // the state waits for the swing to end.
  if (st.bCanDoNext || st.bCanInterruptByMove) {
    const float fNext = owner->_NextSkillDangerAtTarget(st.chain);
    if (st.bCanDoNext && fNext > 0) {
      owner->nCurSkChain = st.chain->mChainIndex;
      return owner->_ChangeState(eAIState::attack);
    }
    if (st.bCanInterruptByMove) {
      owner->nCurSkChain = st.chain->mChainIndex;
      return owner->_ChangeState(eAIState::pursueattrack);
    }
    return;
  }
  if (!st.bDoing) owner->_ChangeState(eAIState::attack);
}

void AIState_CounterAttack::OnStart() {
  if (!_TryDodge()) owner->_ChangeState(eAIState::attack);
}

bool AIState_CounterAttack::_TryDodge() {
  PlayerMain* pl = owner->mPlayer;
  PlayerBattleSkillMgr* skm = PvpSkills(pl);
  PlayerSkillChain* ch = skm ? skm->GetChainByIndex(3) : nullptr;
  if (!ch || !skm->CanUseChain(3)) return false;
  PvpClearInput(pl);
  // Turns away from the target before the dodge: a target at 2 and self at 5 gives right.
  if (PlayerMain* t = owner->GetTarget())
    pl->SetFace(t->GetPos().x < pl->GetPos().x ? ePlayerFaceDir::right : ePlayerFaceDir::left);
  skm->InvokeSkillInput(ch);
  skit_cur = ch->CurSkill();
  return true;
}

void AIState_CounterAttack::OnUpdate() {
  PlayerBattleSkillMgr* skm = PvpSkills(owner->mPlayer);
  PlayerBattleSkillMgr::CurSkillStatus st;
  // Holds the state while the dodge runs and allows no follow-up; a missing skill or lost status
  // goes straight to attack.
  if (skit_cur && skm && skm->QueryCurStatus(skit_cur.get(), st) && st.bDoing && !st.bCanDoNext) return;
  owner->_ChangeState(eAIState::attack);
}
