/*
 * Spawns, recycles and counts the effect objects of landed hits. A request first passes the debug
 * switch and the budget check, then its end points and direction are gathered into a
 * HitEffStartParam, and an object comes from the pool or, failing that, from a template. Started
 * objects queue in lstActiveHitEff in start order, and Update periodically moves the ended ones to
 * epInactiveEff or destroys them. An effect signals its end by its object being inactive.
 */
#include "fx/HitEffectMgr.h"

#include <cmath>

#include "actor/BattleDebug.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "core/ClientSettings.h"
#include "data/EffectResourceMgr.h"
#include "fx/hit/EfHitBase.h"
#include "fx/hit/EfHitObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace {
// Falls back to the model's m_HitEffectBind when the named point is not found; null only if there
// is no player or model, or that bind is null as well.
engine::Transform* AttackerPoint(PlayerMain* pl, const std::string& sPt) {
  PlayerModel* m = pl ? pl->mModel.get() : nullptr;
  if (!m) return nullptr;
  engine::Transform* tr = m->GetTagPointByName(sPt);
  return tr ? tr : m->m_HitEffectBind;
}
}  // namespace

HitEffectMgr::HitEffectMgr() { epInactiveEff.CountBudget = 20; }

std::string HitEffectMgr::CountsLine() const {
  return "hit effects: " + std::to_string(mCounts.nSpawned) + " spawned, " + std::to_string(mCounts.nReused) +
         " reused from the pool, " + std::to_string(mCounts.nDestroyed) + " destroyed, pool peak " +
         std::to_string(mCounts.nPoolPeak);
}

// Thins new effects by the length of the active list. With a budget of 30, up to 9 active always
// pass, 10 to 19 pass half the time, 20 to 29 about a third of the time, and from 30 on none do.
bool HitEffectMgr::_CheckAddHitEffect() {
  const int n = static_cast<int>(lstActiveHitEff.size());
  const int B = ClientSettings::nHitEffectBugdet;
  engine::Engine* eng = engine::Engine::Current();
  if (n < B / 3) return true;
  if (!eng) return false;
  if (n < (2 * B) / 3) return eng->random().value() < 0.5f;
  if (n < B) return eng->random().value() < 0.33f;
  return false;
}

// The configured angle is in degrees, drawn anew for each effect, and is mirrored for an attacker
// facing left: 30 degrees gives about (0.87, 0.5), or (-0.87, 0.5) facing left.
engine::Vector3 HitEffectMgr::_Direction(const HitEffObjConf& conf, PlayerMain* plAtt) {
  const float a = conf.angle.RandValue() * 0.017453292f;
  engine::Vector3 v{std::cos(a), std::sin(a), 0};
  if (plAtt && plAtt->GetFace() == ePlayerFaceDir::left) v.x = -v.x;
  return v;
}

void HitEffectMgr::AddHitEffect_Player(const HitEffObjConf& effconf, PlayerMain* plAtt,
                                       PlayerMain* plTarg, engine::Transform* trHit) {
  if (BattleDebug::Instance().bHideHitEff || !_CheckAddHitEffect()) return;
  HitEffStartParam p;
  p.conf = effconf;
  p.trAtt = AttackerPoint(plAtt, effconf.sAttBindPt);
  engine::Transform* targ = plTarg && plTarg->mModel ? plTarg->mModel->GetTagPointByName(effconf.sTargBindPt) : nullptr;
  p.trTarg = targ ? targ : trHit;
  p.vDir = _Direction(effconf, plAtt);
  _AddHitEffect(p);
}

void HitEffectMgr::AddHitEffect_PlayerSceneObj(const HitEffObjConf& effconf, PlayerMain* plAtt,
                                               engine::Transform* trSceneObjHit) {
  if (BattleDebug::Instance().bHideHitEff || !trSceneObjHit || !_CheckAddHitEffect()) return;
  HitEffStartParam p;
  p.conf = effconf;
  p.trAtt = AttackerPoint(plAtt, effconf.sAttBindPt);
  p.trTarg = trSceneObjHit;
  p.vDir = _Direction(effconf, plAtt);
  _AddHitEffect(p);
}

void HitEffectMgr::_AddHitEffect(const HitEffStartParam& param) {
  engine::GameObject* go = epInactiveEff.GrabByName(param.conf.file);
  if (go) {
    _RestartHitEffect(go, param, true);
    ++mCounts.nReused;
  } else {
    go = _CreateNewHitEffect(param);
  }
  if (!go) return;
  // Counts reused objects too, so nReused is a part of nSpawned; a failed creation has already
  // returned.
  ++mCounts.nSpawned;
  lstActiveHitEff.emplace_back(go);
}

engine::GameObject* HitEffectMgr::_CreateNewHitEffect(const HitEffStartParam& param) {
  engine::Engine* eng = engine::Engine::Current();
  auto tpl = eng ? EffectResourceMgr::Instance().GetEffectPrefab(param.conf.file) : nullptr;
  if (!tpl) return nullptr;
  engine::GameObject* go = eng->Instantiate(tpl);
  if (!go) return nullptr;
  go->SetName(param.conf.file);  // the pool matches by this name
  _RestartHitEffect(go, param, false);
  return go;
}

void HitEffectMgr::_RestartHitEffect(engine::GameObject* go, const HitEffStartParam& param, bool bFromPool) {
  go->SetActive(true);
  go->transform()->SetRotation(engine::LookRotation(param.vDir, engine::Vector3::Up()));
  if (EfHitBase* h = go->GetComponent<EfHitBase>()) {
    // Init hands over the new parameters before Reset restarts the effect, so the restart does not
    // run on those of a pooled object's previous hit.
    h->Init(param);
    h->Reset();
  }
  // A pooled stand-alone effect would otherwise keep the time it ended with and end at once.
  if (bFromPool)
    if (EfHitObject* o = go->GetComponent<EfHitObject>()) o->Reset();
}

void HitEffectMgr::Update(float fTime) {
  fLastCheckInActiveEllaps += fTime;
  if (fLastCheckInActiveEllaps > 0.1f) {
    fLastCheckInActiveEllaps = 0;
    _CheckEffectInActivate();
  }
}

// Stops at the first object still active, so an ended effect behind it stays listed, and counts
// towards the budget, until those ahead have ended.
void HitEffectMgr::_CheckEffectInActivate() {
  while (!lstActiveHitEff.empty()) {
    engine::GameObject* go = lstActiveHitEff.front().Get();
    if (go && go->activeSelf()) return;
    lstActiveHitEff.pop_front();
    if (epInactiveEff.Add(go)) {
      if (epInactiveEff.Count() > mCounts.nPoolPeak) mCounts.nPoolPeak = epInactiveEff.Count();
    } else if (go) {
      // The pool did not take the object, so nothing else would keep track of it.
      go->engine().Destroy(go);
      ++mCounts.nDestroyed;
    }
  }
}

void HitEffectMgr::NotifySceneChanged() {
  // mCounts is left alone, so the closing line covers every scene of the fight.
  lstActiveHitEff.clear();
  epInactiveEff.Clear();
}
