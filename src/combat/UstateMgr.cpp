#include "combat/UstateMgr.h"

#include <algorithm>
#include <stdexcept>

#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerStateMgr.h"
#include "core/LogMgr.h"
#include "platform/engine/GameObject.h"

namespace {

// End scripts may add ustates that end at once (a duration below 0 from a script); a frame
// stops ending after this many so such a chain cannot hang it.
constexpr int kMaxEndsPerPass = 256;

}  // namespace

UstateMgr::UstateMgr(PlayerMain* player)
    : mPlayer(player), mEffectMgr(std::make_unique<UstateEffectMgr>(player)), mPlayerHandle(player) {
  ResetUstateAttr(mUstateAttr);
  SetEngineStepped(false);
}

UstateMgr::~UstateMgr() = default;

UstateMgr* UstateMgr::CreateFor(PlayerMain* player) {
  if (!player || !player->gameObject()) return nullptr;
  if (player->mUstateMgr) return player->mUstateMgr;
  UstateMgr* m = player->gameObject()->AddComponent<UstateMgr>(player);
  player->mUstateMgr = m;
  ++PlayerAttr::sTargetStateChanges;  // the character's target checks read its fold from now on
  return m;
}

void UstateMgr::OnDestroy() {
  if (PlayerMain* p = Player(); p && p->mUstateMgr == this) {
    p->mUstateMgr = nullptr;
    ++PlayerAttr::sTargetStateChanges;
  }
}

void UstateMgr::ResetUstateAttr(PlayerUstateAttr& attr) { attr.SetZero(); }

// ---- adding ----

Ustate* UstateMgr::AddUstate(const UstateStartParam& ussp) {
  std::shared_ptr<Ustate> us;
  for (size_t i = 0; i < lstUstate.size(); ++i)
    if (lstUstate[i]->mStartParam.nUstateID == ussp.nUstateID) {
      us = lstUstate[i];
      break;
    }
  const bool bFreshNew = !us;
  UstateStartParam p = ussp;
  if (us) {
    const int o = us->mStartParam.nOverlap;
    const int cap = us->mConfig ? us->mConfig->nMaxOverlap : 1;
    us->Terminate();
    p.nOverlap = std::min(o + 1, cap);
  } else {
    us = std::make_shared<Ustate>(this);
    lstUstate.push_back(us);
  }
  us->Start(p);
  if (!us->mConfig) {
    _Detach(us.get());
    return nullptr;
  }
  ++nApplied;
  _Refresh();
  if (!us->mConfig->sStartCallScript.empty()) us->CallScript(us->mConfig->sStartCallScript);
  mListener.Notify([&](Listener& l) { l.OnUstateAdded(us.get(), bFreshNew); });
  PlayerMain* pl = Player();
  if (fnSendUstate && pl && pl->mSync && pl->IsSyncActive()) {
    PlayerMain* caster = us->GetCaster();
    fnSendUstate(pl, us->mStartParam.nUstateID, us->mStartParam.fDuration, us->mStartParam.fStrength,
                 us->mStartParam.nOverlap, caster ? caster->GetID() : 0, us->mStartParam.nSkillIdx);
  }
  // A start script or a listener may have ended it already: then the caller gets none rather
  // than a ustate about to go.
  const bool kept = std::find(lstUstate.begin(), lstUstate.end(), us) != lstUstate.end();
  return kept ? us.get() : nullptr;
}

Ustate* UstateMgr::AddUstate(int id, float dur, float str, int overlap, PlayerMain* ocaster) {
  if (!Player()) return nullptr;
  UstateStartParam p;
  p.nUstateID = id;
  p.fDuration = dur;
  p.fStrength = str;
  p.nOverlap = overlap;
  p.Caster = ocaster;
  if (ocaster && ocaster->mBattleSkills)
    if (PlayerBattleSkillMgr::SkillPtr sk = ocaster->mBattleSkills->GetLastSkill()) p.nSkillIdx = sk->src.idx();
  return AddUstate(p);
}

// ---- stepping and ending ----

void UstateMgr::Update(float fTime) {
  // Index walk re-reading the size: ustates added meanwhile are stepped in this pass, and one
  // removed meanwhile does not invalidate the walk. One removed while it steps stays alive in
  // mKeepUntilFold, which no fold empties during the walk.
  ++nWalkDepth;
  for (size_t i = 0; i < lstUstate.size(); ++i) {
    Ustate* u = lstUstate[i].get();
    const bool quiet = u->OnlyCountsTime();
    u->Update(fTime);
    if (quiet || (i < lstUstate.size() && lstUstate[i].get() == u)) continue;
    auto same = [u](const std::shared_ptr<Ustate>& p) { return p.get() == u; };
    auto it = std::find_if(lstUstate.begin(), lstUstate.end(), same);
    if (it != lstUstate.end()) i = size_t(it - lstUstate.begin());
    else --i;  // its place now holds the next one (wraps back to 0 at the loop's step)
  }
  --nWalkDepth;
  bool removed = false;
  for (int n = 0; n < kMaxEndsPerPass; ++n) {
    std::shared_ptr<Ustate> e;
    for (size_t i = 0; i < lstUstate.size(); ++i)
      if (lstUstate[i]->IsEnded()) {
        e = lstUstate[i];
        break;
      }
    if (!e) break;
    e->Terminate();
    _Detach(e.get());
    _EndScript(*e);
    removed = true;
    if (n + 1 == kMaxEndsPerPass)
      LogMgr::LogWarning(LogMgr::LOG_BATTLE, "ustates keep ending within one frame; the rest wait for the next");
  }
  if (removed) _Refresh();
  if (mEffectMgr) mEffectMgr->DoUpdate(fTime);
}

void UstateMgr::Remove(int id) {
  for (size_t i = 0; i < lstUstate.size(); ++i) {
    if (!lstUstate[i]->mConfig || lstUstate[i]->mConfig->nID != id) continue;
    std::shared_ptr<Ustate> u = lstUstate[i];
    u->Terminate();
    _EndScript(*u);
    _Detach(u.get());
    _Refresh();
    return;
  }
}

void UstateMgr::RemoveAll() {
  if (lstUstate.empty()) return;
  // The ones running now end; one that an end script adds meanwhile is a new ustate and stays.
  const std::vector<std::shared_ptr<Ustate>> ending = lstUstate;
  for (const std::shared_ptr<Ustate>& u : ending) {
    u->Terminate();
    _EndScript(*u);
  }
  for (const std::shared_ptr<Ustate>& u : ending) _Detach(u.get());
  _Refresh();
}

void UstateMgr::NotifyBehit(PlayerMain* /*att*/, const PlayerHitResult& /*hitres*/) {
  for (size_t i = 0; i < lstUstate.size(); ++i) {
    std::shared_ptr<Ustate> u = lstUstate[i];
    if (u->mConfig && !u->mConfig->sBehitCallScript.empty()) u->CallScript(u->mConfig->sBehitCallScript);
    if (i < lstUstate.size() && lstUstate[i] == u) continue;
    auto it = std::find(lstUstate.begin(), lstUstate.end(), u);
    if (it != lstUstate.end()) i = size_t(it - lstUstate.begin());
    else --i;
  }
  bool any = false;
  for (size_t k = lstUstate.size(); k > 0;) {
    k = std::min(k, lstUstate.size());
    if (k == 0) break;
    --k;
    std::shared_ptr<Ustate> u = lstUstate[k];
    if (!u->mConfig || !u->mConfig->mStopCond.bEndBeHit || u->mTime <= 0.01f) continue;
    u->Terminate();
    _EndScript(*u);
    _Detach(u.get());
    any = true;
  }
  if (any) _Refresh();
}

void UstateMgr::NotifyPlayerStateChanged(int /*st_old*/, int st_new) {
  const bool passive = PlayerStateMgr::IsPassiveState(st_new);
  bool any = false;
  for (size_t k = lstUstate.size(); k > 0;) {
    k = std::min(k, lstUstate.size());
    if (k == 0) break;
    --k;
    std::shared_ptr<Ustate> u = lstUstate[k];
    if (!u->mConfig) continue;
    const UstateStopCond& c = u->mConfig->mStopCond;
    if (!c.bEndStateChanged && !(c.bEndStatePassive && passive)) continue;
    u->Terminate();
    _EndScript(*u);
    _Detach(u.get());
    any = true;
  }
  if (any) _Refresh();
}

// ---- queries ----

Ustate* UstateMgr::GetUstateByIndex(int nIndex) const {
  if (nIndex < 0 || size_t(nIndex) >= lstUstate.size())
    throw std::out_of_range("ustate index " + std::to_string(nIndex) + " outside " + std::to_string(lstUstate.size()));
  return lstUstate[size_t(nIndex)].get();
}

Ustate* UstateMgr::Find(int id) const {
  for (const std::shared_ptr<Ustate>& u : lstUstate)
    if (u->mConfig && u->mConfig->nID == id) return u.get();
  return nullptr;
}

std::string UstateMgr::GetCurModelEffect() const {
  for (const std::shared_ptr<Ustate>& u : lstUstate)
    if (u->mConfig && !u->mConfig->sModelEffect.empty()) return u->mConfig->sModelEffect;
  return {};
}

// ---- the fold ----

void UstateMgr::_FoldUstateAttr() {
  PlayerUstateAttr& a = mUstateAttr;
  // Counted on both sides: a target check taken while the logics fold (they may ask) is not
  // kept past the fold either.
  ++PlayerAttr::sTargetStateChanges;
  a.SetZero();
  a.lstBeHitOverrideUstate.clear();
  // One pass: the head text takes the first three long ustates with one, in list order.
  int lines = 0;
  for (const std::shared_ptr<Ustate>& u : lstUstate) {
    // A ustate without a record has no logics.
    if (!u->HasLogics()) continue;
    u->FoldLogics(a);
    if (!u->FoldReadsConfig()) continue;
    const UstateConfig& c = *u->mConfig;
    if (!c.sBeHitModifierScript.empty()) a.lstBeHitOverrideUstate.push_back(u);
    if (lines < 3 && !c.DisplayConf.sHeadText.empty() && u->mStartParam.fDuration > 500) {
      if (lines > 0) a.sHeadText += '\n';
      a.sHeadText += c.DisplayConf.sHeadText;
      ++lines;
    }
  }
  if (nWalkDepth == 0) mKeepUntilFold.clear();
  ++PlayerAttr::sTargetStateChanges;
}

void UstateMgr::_Refresh() {
  _FoldUstateAttr();
  if (PlayerMain* p = Player()) p->NotifyUstateChanged();
}

void UstateMgr::_EndScript(Ustate& us) {
  if (us.mConfig && !us.mConfig->sEndCallScript.empty()) us.CallScript(us.mConfig->sEndCallScript);
}

bool UstateMgr::_Detach(const Ustate* us) {
  auto it = std::find_if(lstUstate.begin(), lstUstate.end(), [&](const std::shared_ptr<Ustate>& p) { return p.get() == us; });
  if (it == lstUstate.end()) return false;
  mKeepUntilFold.push_back(std::move(*it));
  lstUstate.erase(it);
  return true;
}
