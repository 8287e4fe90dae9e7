/*
 * Builds the player's skill chains from the owner's skill list, steps them every frame and turns
 * key presses into skill starts. InitForBattle has to run first, since it picks one of two layouts
 * and fills m_arSkillChain. Update then passes pressed keys to InvokeSkillInput, which asks
 * CanStartSkill before triggering the chain; DoStartSkill applies a start's mutes, act, MP cost
 * and notifications. What a chain index means depends on nLayout, so the two builders and
 * IsUltraChain, CombinationGroup and IgnoresPassive must be changed together.
 */
#include "actor/skill/PlayerBattleSkillMgr.h"

#include <cmath>

#include "actor/Player.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/skill/PlayerBattleSkillNotifier.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/skill/PlayerSkillCDShakeCtrl.h"
#include "actor/skill/PlayerSkillList.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "item/SkillItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"
#include "scene/GroundSlopeCalc.h"
#include "platform/lua/LuaState.h"

namespace {

// A missing skill gives an empty list rather than a list holding null, so the chain counts as
// empty.
std::vector<PlayerBattleSkillMgr::SkillPtr> One(PlayerBattleSkillMgr::SkillPtr s) {
  std::vector<PlayerBattleSkillMgr::SkillPtr> v;
  if (s) v.push_back(std::move(s));
  return v;
}

// Past the end the result is an empty list, so the chain is still created and later indexes do not
// shift.
std::vector<PlayerBattleSkillMgr::SkillPtr> Nth(const std::vector<PlayerBattleSkillMgr::SkillPtr>& l, size_t n) {
  return n < l.size() ? One(l[n]) : std::vector<PlayerBattleSkillMgr::SkillPtr>{};
}

// A cost that is no number would pass every check and leave MP unreadable.
float SkillCost(const Config::AbilityDetail::Item& d) { return std::isfinite(d.cost()) ? d.cost() : 0.0f; }

PlayerBattleSkillMgr::SkillPtr AsSkill(const ItemPtr& it) { return std::dynamic_pointer_cast<SkillItem>(it); }

}  // namespace

// ---- building ------------------------------------------------------------------

PlayerBattleSkillMgr::~PlayerBattleSkillMgr() { lua::LuaState::ForgetEverywhere(this); }

// The layout preference is read only here, so a changed setting takes effect at the next call.
// Without an engine layout 1 is used; a value other than 1 selects the second layout. Clearing the
// list destroys the old chains, so pointers to them must not be kept across this call.
void PlayerBattleSkillMgr::InitForBattle() {
  if (!mPlayer || mPlayer->IsDestroyed()) return;
  engine::Engine* eng = engine::Engine::Current();
  nLayout = eng ? eng->prefs().GetInt("BattleBtnModel", 1) : 1;
  m_arSkillChain.clear();
  if (nLayout == 1)
    _BuildSkillChainByClass();
  else
    _BuildNewSkillChainByClass();
  mLastSkill.reset();
}

// Puts a chain at exactly idx, replacing one already there. Growing the list can leave null slots
// in between, which is why the loops over m_arSkillChain test each pointer.
void PlayerBattleSkillMgr::_AddChain(int idx, const std::vector<SkillPtr>& skills, int type, int input, bool vibrate) {
  if (static_cast<int>(m_arSkillChain.size()) <= idx) m_arSkillChain.resize(static_cast<size_t>(idx) + 1);
  auto ch = std::make_unique<PlayerSkillChain>();
  ch->Init(this, skills, idx, type, input, vibrate);
  m_arSkillChain[static_cast<size_t>(idx)] = std::move(ch);
}

void PlayerBattleSkillMgr::_BuildSkillChainByClass() {
  Player* owner = mPlayer->mOwner;
  PlayerSkillList* list = owner ? owner->mSkills.get() : nullptr;
  // Stands in when there is no owner or skill list, so that the fixed chains still exist, only
  // without skills.
  PlayerSkillList empty;
  if (!list) list = &empty;
  _AddChain(0, list->GetAttackSkills(true), 1, 1, false);
  _AddChain(1, list->GetCombinable1Skills(true), 2, 2, true);
  _AddChain(2, list->GetCombinable2Skills(true), 2, 3, true);
  _AddChain(3, One(list->GetHelpSkill()), 3, 4, false);
  _AddChain(4, list->GetUltraSkills(true), 4, 5, false);
  _AddChain(5, One(owner ? AsSkill(owner->GetPetItem()) : nullptr), 5, 6, false);
  _AddChain(6, One(list->GetBurstSkill()), 6, 7, false);
  // The ride chain is the one chain that is left out altogether when its item is missing, so the
  // chain count varies by one.
  if (SkillPtr ride = owner ? AsSkill(owner->GetRideItem()) : nullptr) _AddChain(7, One(ride), 7, 8, false);
}

void PlayerBattleSkillMgr::_BuildNewSkillChainByClass() {
  Player* owner = mPlayer->mOwner;
  PlayerSkillList* list = owner ? owner->mSkills.get() : nullptr;
  PlayerSkillList empty;
  if (!list) list = &empty;
  _AddChain(0, list->GetAttackSkills(true), 1, 1, false);
  // Each combinable list is split into three chains of one skill. For i = 2, c1[2] goes to chain 3
  // with input 4 and c2[2] to chain 6 with input 7; a fourth skill in either list gets no chain.
  const auto c1 = list->GetCombinable1Skills(true), c2 = list->GetCombinable2Skills(true);
  for (int i = 0; i < 3; ++i) _AddChain(1 + i, Nth(c1, static_cast<size_t>(i)), 2, 2 + i, true);
  for (int i = 0; i < 3; ++i) _AddChain(4 + i, Nth(c2, static_cast<size_t>(i)), 2, 5 + i, true);
  _AddChain(7, One(list->GetHelpSkill()), 3, 8, false);
  _AddChain(8, One(list->GetUltra_1Skills()), 4, 9, false);
  _AddChain(9, One(list->GetUltra_2Skills()), 4, 10, false);
  _AddChain(10, One(list->GetUltra_3Skills()), 4, 11, false);
  _AddChain(11, One(owner ? AsSkill(owner->GetPetItem()) : nullptr), 5, 12, false);
  _AddChain(12, One(list->GetBurstSkill()), 6, 13, false);
  if (SkillPtr ride = owner ? AsSkill(owner->GetRideItem()) : nullptr) _AddChain(13, One(ride), 7, 14, false);
}

// The indexes match the builders: the ultra skills share chain 4 in layout 1 and have chains 8 to
// 10 of their own in the other.
bool PlayerBattleSkillMgr::IsUltraChain(int i) const { return nLayout == 1 ? i == 4 : (i >= 8 && i <= 10); }

// Returns 1 or 2 for chains built from the first or second combinable list and 0 for the rest;
// GetCDRForChain picks the cooldown reduction by it.
int PlayerBattleSkillMgr::CombinationGroup(int i) const {
  if (nLayout == 1) return i == 1 ? 1 : i == 2 ? 2 : 0;
  return (i >= 1 && i <= 3) ? 1 : (i >= 4 && i <= 6) ? 2 : 0;
}

// Covers the pet, burst and ride chains, which Update gates with CanStartSkill(true) instead of
// CanStartSkill(false).
bool PlayerBattleSkillMgr::IgnoresPassive(int i) const {
  return nLayout == 1 ? (i >= 5 && i <= 7) : (i >= 11 && i <= 13);
}

// ---- stepping ------------------------------------------------------------------

void PlayerBattleSkillMgr::Update(float deltatime) {
  if (!mPlayer) return;
  const PlayerActTiming* timing = mPlayer->mStateMgr ? mPlayer->mStateMgr->m_ActTiming.get() : nullptr;
  const float outDelta = timing ? timing->m_TimeDeltaOutput : deltatime;
  // Blends 70% of the act timing's delta with 30% of the frame's, so cooldowns slow down with the
  // act but do not stop. A frame of 0.02 with an act delta of 0 still advances the chains by
  // 0.006; without timing the result is the plain frame delta.
  const float dt = outDelta + (deltatime - outDelta) * 0.3f;
  // Both gates are sampled once, before any chain steps, so a skill started by one chain does not
  // change the answer for later chains in the same frame.
  const bool a = mPlayer->CanStartSkill(false);
  const bool b = mPlayer->CanStartSkill(true);
  for (auto& ch : m_arSkillChain)
    if (ch && !ch->IsEmpty()) ch->Update(dt);
  // Comes after the chain updates on purpose of order: chains keep stepping for a dead or remotely
  // driven player, and only the input is ignored.
  if (mPlayer->IsHPZero() || mPlayer->IsSyncPassive()) return;
  for (size_t i = 0; i < m_arSkillChain.size(); ++i) {
    PlayerSkillChain* ch = m_arSkillChain[i].get();
    if (!ch || ch->IsEmpty()) continue;
    const bool allowed = IgnoresPassive(static_cast<int>(i)) ? b : a;
    if (allowed && mPlayer->mInput && mPlayer->mInput->AttackKeyDown(ch->mInputCode)) InvokeSkillInput(ch);
  }
}

// Starts the chain's next skill if allowed, and otherwise gives feedback for a cooldown only; lack
// of MP and a mute fail silently.
void PlayerBattleSkillMgr::InvokeSkillInput(PlayerSkillChain* skc) {
  if (!skc || !mPlayer || mPlayer->IsSyncPassive()) return;
  std::string reason;
  if (CanStartSkill(skc, reason)) {
    if (!skc->InputTrigger()) return;
    // A start ends running chains of the same type, except one already on its last skill. In
    // layout 1 chains 1 and 2 are both type 2, so starting one cuts off the other.
    for (auto& other : m_arSkillChain)
      if (other && other.get() != skc && other->mChainType == skc->mChainType && other->IsRunning() &&
          !other->IsLastSkillOfChain())
        other->TerminateSkill();
    PlayerBattleSkillNotifier::Instance().OnSkillStart(skc, skc->CurSkill());
    return;
  }
  if (reason == "CD" && skc->mCDVibrate) {
    if (mPlayer->m_SkillCDShakeCtrl) mPlayer->m_SkillCDShakeCtrl->InvokeShake(0.4f);
    if (skc->IsLastSkillOfChain() && fnShowSkillActivateFail) fnShowSkillActivateFail();
  }
}

// Skips CanStartSkill, so MP, cooldown and mute are not tested, and running chains of the same
// type are left alone.
void PlayerBattleSkillMgr::InvokeSkillInputNoCheck(PlayerSkillChain* skc) {
  if (!skc || !mPlayer || mPlayer->IsSyncPassive()) return;
  if (skc->InputTrigger()) PlayerBattleSkillNotifier::Instance().OnSkillStart(skc, skc->CurSkill());
}

// The first failing test names the reason, in the order MP, cooldown, mute. With too little MP
// during a cooldown the reason is "MP", so InvokeSkillInput does not shake. It stays empty when
// there is no skill to start or an ultra is used up.
bool PlayerBattleSkillMgr::CanStartSkill(PlayerSkillChain* psc, std::string& sReason) const {
  sReason.clear();
  if (!psc || psc->IsEmpty()) return false;
  SkillPtr n = psc->NextSkill();
  // An ultra chain whose release count is 1 stays refused until that count changes; Reset sets it
  // back to 0.
  if (IsUltraChain(psc->mChainIndex) && (!n || psc->m_haveRealseCount == 1)) return false;
  if (!n) return false;
  const float cost = n->skdetail ? SkillCost(*n->skdetail) : 0.0f;
  // Without attributes MP counts as 0, so only skills that cost nothing pass.
  const float mp = mPlayer && mPlayer->mPlayerAttr ? mPlayer->mPlayerAttr->GetMP() : 0.0f;
  if (mp < cost) {
    sReason = "MP";
    return false;
  }
  if (psc->GetCoolDownRemain() > 0) {
    sReason = "CD";
    return false;
  }
  if (psc->m_fMuteRemain > 0) {
    sReason = "Mute";
    return false;
  }
  return true;
}

void PlayerBattleSkillMgr::TurnToInputX() {
  if (mPlayer && mPlayer->mStateMgr) mPlayer->mStateMgr->SetFaceDirToInputX();
}

// Carries out a start without checking MP, cooldown or mute again; those tests belong to
// CanStartSkill.
void PlayerBattleSkillMgr::DoStartSkill(const SkillPtr& psk, PlayerSkillChain* pschain) {
  if (!psk || !psk->skdetail || !mPlayer) return;
  const bool isPet = dynamic_cast<PetItem*>(psk.get()) != nullptr;
  // Pet skills mute nothing. Other skills mute the chains they list, skipping indexes out of range
  // and the chain being started; with no pschain given, no chain is exempt.
  if (!isPet)
    for (const SkillItem::SkillMute& m : psk->arMute)
      if (m.nChain >= 0 && m.nChain < ChainCount() && (!pschain || m.nChain != pschain->mChainIndex))
        if (PlayerSkillChain* ch = m_arSkillChain[static_cast<size_t>(m.nChain)].get()) ch->SetMute(m.fLen);
  mLastSkill = psk;
  const auto& d = *psk->skdetail;
  if (d.act_id() != 0 && mPlayer->mStateMgr) mPlayer->mStateMgr->SetStateByParam(d.act_id());
  // The mount fires the projectile of its own index from the ground under the rider; the
  // pet's act starts in NotifySkillStart below.
  if (dynamic_cast<RideItem*>(psk.get()) && PlayerMain::fnCreateShoot)
    PlayerMain::fnCreateShoot(mPlayer, psk->src.idx(), GroundSlopeCalc::Instance().SnapToSlop(mPlayer->GetPos()),
                              mPlayer->GetFaceVector(), nullptr, engine::Vector3{});
  // Uses the same SkillCost as the check in CanStartSkill, so a cost that is not finite is free in
  // both places.
  if (mPlayer->mPlayerAttr) mPlayer->mPlayerAttr->ChangeMPBy(-SkillCost(d));
  // Only the device driving the character tells the others; a replayed start stays here.
  if (mPlayer->IsSyncActive()) mPlayer->mSync->SendSkill(psk->src.idx());
  // Runs last, so whatever it triggers already sees the new mLastSkill, the new act and the
  // reduced MP.
  mPlayer->NotifySkillStart(psk);
}

void PlayerBattleSkillMgr::OnSkillForceEnd(PlayerSkillChain* sc, const SkillPtr& psk) {
  if (sc && psk) PlayerBattleSkillNotifier::Instance().OnSkillForceEnd(sc, psk);
}

// Only a normal hit lifts mutes, and it lifts them on all chains, including those set by
// DoStartSkill.
void PlayerBattleSkillMgr::OnPlayerBeHit(const PlayerHitResult& hit_result) {
  if (hit_result.eBeHitType == eBattlePlayerBeHitType::normalhit) UnMuteAll();
}

void PlayerBattleSkillMgr::MuteAll(float time) {
  for (auto& ch : m_arSkillChain)
    if (ch) ch->SetMute(time);
}

void PlayerBattleSkillMgr::UnMuteAll() { MuteAll(0); }

// ---- queries -------------------------------------------------------------------

PlayerSkillChain* PlayerBattleSkillMgr::GetChainByIndex(int nIndex) {
  if (nIndex < 0 || nIndex >= ChainCount()) return nullptr;
  return m_arSkillChain[static_cast<size_t>(nIndex)].get();
}

// Compares item pointers, not skill indexes: a copy of the same skill is not found, nor is an item
// that OverrideSkillStarLevel has since replaced.
PlayerSkillChain* PlayerBattleSkillMgr::GetChainBySkill(const SkillItem* sk) {
  if (!sk) return nullptr;
  for (auto& ch : m_arSkillChain)
    if (ch)
      for (const SkillPtr& s : ch->arSkills)
        if (s.get() == sk) return ch.get();
  return nullptr;
}

// Chains are searched in index order and the first match wins.
PlayerBattleSkillMgr::SkillPtr PlayerBattleSkillMgr::GetSkill(int idx) const {
  for (const auto& ch : m_arSkillChain)
    if (ch)
      if (SkillPtr s = ch->GetSkill(idx)) return s;
  return nullptr;
}

int PlayerBattleSkillMgr::ChainLength(int id) {
  PlayerSkillChain* ch = GetChainByIndex(id);
  return ch ? ch->ChainLength() : 0;
}

float PlayerBattleSkillMgr::ChainCD(int id) {
  PlayerSkillChain* ch = GetChainByIndex(id);
  return ch ? ch->GetCoolDownRemain() : 0.0f;
}

bool PlayerBattleSkillMgr::CanUseChain(int id) {
  PlayerSkillChain* ch = GetChainByIndex(id);
  std::string reason;
  return ch && CanStartSkill(ch, reason);
}

// idx counts from 0: in a chain of three skills, 2 is the last. A missing chain gives false.
bool PlayerBattleSkillMgr::IsLastSkillInChain(int id, int idx) {
  PlayerSkillChain* ch = GetChainByIndex(id);
  return ch && ch->ChainLength() == idx + 1;
}

// Leaves out untouched when it returns false, so the caller must test the result before reading
// it.
bool PlayerBattleSkillMgr::QueryCurStatus(const SkillItem* skit, CurSkillStatus& out) {
  PlayerSkillChain* ch = GetChainBySkill(skit);
  if (!ch || !mPlayer || !mPlayer->mStateMgr || mPlayer->mStateMgr->CurStateType() == ePlayerState::none) return false;
  out.chain = ch;
  const int act = skit->skdetail ? skit->skdetail->act_id() : 0;
  // Compares act ids, so another skill that uses the same act also counts as being done.
  out.bDoing = mPlayer->mStateMgr->GetCurActParam() == act;
  const PlayerState* st = mPlayer->mStateMgr->curState;
  // A skill not in progress counts as interruptible; one in progress needs a free-move entry at
  // the current point of its time line.
  out.bCanInterruptByMove = !out.bDoing || (st && st->mTimeLine && st->mTimeLine->GetCurFreeMove() != nullptr);
  // Looks at the cooldown only; MP and mutes are left to CanStartSkill.
  out.bCanDoNext = !ch->IsEmpty() && ch->GetCoolDownRemain() <= 0;
  return true;
}

// Gives the factor for a chain's cooldown, 1 meaning unchanged. With cddec 0.2 and skcdrate 0.5 it
// is (1 - 0.2) * 0.5 = 0.4. Chains outside the two combinable groups get 1, so skcdrate does not
// reach them either.
float PlayerBattleSkillMgr::GetCDRForChain(int nChainIdx) const {
  const int g = CombinationGroup(nChainIdx);
  if (g == 0 || !mPlayer || !mPlayer->mPlayerAttr) return 1.0f;
  const PlayerBattleAttr* b = mPlayer->mPlayerAttr->BattleAttr();
  if (!b) return 1.0f;
  const float cddec = g == 1 ? b->skchain1.cddec : b->skchain2.cddec;
  return (1.0f - cddec) * b->skcdrate;
}

// ---- changes -------------------------------------------------------------------

void PlayerBattleSkillMgr::AppendCDForCurSkill(float fTime) {
  // Extends only cooldowns already under way on running chains; a chain with none left is not put
  // on cooldown.
  for (auto& ch : m_arSkillChain)
    if (ch && ch->IsRunning() && ch->GetCoolDownRemain() > 0) ch->SetCoolDownRemain(ch->GetCoolDownRemain() + fTime);
}

namespace {
// Builds a new item from a copy of the source's record, keeping its other fields, and leaves the
// source unchanged. The result is null when the record does not parse into a skill.
PlayerBattleSkillMgr::SkillPtr MakeSkillCopy(int32_t idx, int32_t lvl, int32_t star, const SkillItem* from) {
  Def::Item rec;
  if (from) rec = from->src;
  rec.set_idx(idx);
  rec.set_lvl(lvl);
  rec.set_star(star);
  ItemPtr it = Item::ParsePB(rec);
  return std::dynamic_pointer_cast<SkillItem>(it);
}
}  // namespace

// Replaces the skill at nIdxNum, or appends when that is negative or past the end: in a chain of
// three, 1 replaces the second skill, while 3 or -1 adds a fourth. It lasts until InitForBattle
// rebuilds the chains.
void PlayerBattleSkillMgr::SetTempSkill(int skidx, int nChain, int nIdxNum) {
  PlayerSkillChain* ch = GetChainByIndex(nChain);
  if (!ch) return;
  SkillPtr sk = MakeSkillCopy(skidx, 1, 0, nullptr);
  if (!sk) return;
  if (nIdxNum >= 0 && nIdxNum < ch->ChainLength())
    ch->arSkills[static_cast<size_t>(nIdxNum)] = sk;
  else
    ch->arSkills.push_back(sk);
}

// Resets ultra chains only; cooldowns and stages of the other chains carry on.
void PlayerBattleSkillMgr::Reset() {
  for (int i = 0; i < ChainCount(); ++i) {
    PlayerSkillChain* ch = m_arSkillChain[static_cast<size_t>(i)].get();
    if (!ch || ch->IsEmpty() || !IsUltraChain(i)) continue;
    ch->m_haveRealseCount = 0;
    ch->mCurStage = -1;
    ch->SetCoolDownRemain(0);
  }
}

// A negative star or lvl keeps each skill's own value, so (-1, 5) changes only the level. Skills
// are swapped for new items, and one that cannot be copied stays as it is.
void PlayerBattleSkillMgr::OverrideSkillStarLevel(int star, int lvl) {
  for (auto& ch : m_arSkillChain) {
    if (!ch || ch->IsEmpty()) continue;
    for (SkillPtr& s : ch->arSkills) {
      if (!s) continue;
      SkillPtr n = MakeSkillCopy(s->src.idx(), lvl < 0 ? s->src.lvl() : lvl, star < 0 ? s->src.star() : star, s.get());
      if (n) s = n;
    }
  }
}
