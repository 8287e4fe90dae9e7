/*
 * Starts, steps and stops the act effects of one character. StartEffect takes an inactive object
 * of the same name from lstEffObj or instantiates a template, then gives it its follow point,
 * facing and time scale. OnUpdate steps the listed effects by hand and deactivates those that
 * ended, which is also what makes them available again. Interruption, stopping by tag and
 * disabling work the same way, by deactivating objects and leaving them in the list.
 */
#include "fx/PlayerEffectMgr.h"

#include "actor/BattleDebug.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerStateMgr.h"
#include "data/EffectResourceMgr.h"
#include "fx/EffectCounts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace {

void SetLayerRecursive(engine::Transform* t, int layer) {
  t->gameObject()->SetLayer(layer);
  for (engine::Transform* ch : t->Children()) SetLayerRecursive(ch, layer);
}

// Gives none while the player has no state manager, and StartEffect then skips the left/right
// filtering.
int FaceOf(const PlayerMain& pl) { return pl.mStateMgr ? pl.mStateMgr->eFaceDir : ePlayerFaceDir::none; }

}  // namespace

// Act time runs at normal speed, 1, while the player, its state manager or its act timing is
// missing.
float PlayerEffectMgr::GetTimeScale() const {
  const PlayerMain* pl = mPlayer.Get();
  if (!pl || !pl->mStateMgr || !pl->mStateMgr->m_ActTiming) return 1;
  return pl->mStateMgr->m_ActTiming->CurFrameTimeScaleRecorded();
}

EfAct* PlayerEffectMgr::StartEffect(const std::string& sPrefab) {
  PlayerActEffectConf c;
  c.sEffectPrefab = sPrefab;
  c.nBindPos = -1;
  return StartEffect(c);
}

EfAct* PlayerEffectMgr::StartEffect(const PlayerActEffectConf& EffConf) {
  PlayerMain* pl = mPlayer.Get();
  if (BattleDebug::Instance().bHideActEff || !pl) return nullptr;
  // The conditional yields a temporary string in both cases; binding it to the const reference
  // keeps it alive to the end of the function.
  const std::string& tag = EffConf.sBindTag.empty() ? std::string("RootEff") : EffConf.sBindTag;
  engine::Transform* point = pl->mModel ? pl->mModel->GetTagPointByName(tag) : nullptr;
  engine::Handle<PlayerEffectMgr> self(this);
  // Captures a handle instead of the raw pointer, so an effect that outlives this manager reads a
  // scale of 1 rather than a dead object.
  auto timeScale = [self] {
    const PlayerEffectMgr* m = self.Get();
    return m ? m->GetTimeScale() : 1.0f;
  };
  const int face = FaceOf(*pl);
  EfAct* ef = nullptr;
  // Tests activeSelf, not activeInHierarchy: an effect hidden only because a parent is inactive is
  // still in use and must not be taken.
  for (auto& h : lstEffObj)
    if (EfAct* e = h.Get(); e && !e->gameObject()->activeSelf() && e->gameObject()->name() == EffConf.sEffectPrefab) {
      ef = e;
      break;
    }
  if (ef) {
    ef->gameObject()->SetActive(true);
    ef->mcbGetTimeScale = timeScale;
    ef->trFollow = point;
    ef->eFace = face;
    // Comes after the callback, point and facing are set, so the restart does not see the values
    // of the previous use.
    ef->EffectStart();
    EffectCounts::Instance().nReused++;
  } else {
    std::shared_ptr<engine::Template> t = EffectResourceMgr::Instance().GetEffectPrefab(EffConf.sEffectPrefab);
    engine::GameObject* go = t ? engine().Instantiate(t, nullptr) : nullptr;
    if (!go) return nullptr;
    EffectCounts::Instance().nSpawned++;
    engine::Transform* tr = go->transform();
    const engine::Vector3 lp = tr->localPosition();
    const engine::Quaternion lr = tr->localRotation();
    // The reuse search above compares this name with the prefab name, so without it the object
    // would never be found again.
    go->SetName(EffConf.sEffectPrefab);
    tr->SetParent(transform(), false);
    // Puts back the template's local position and rotation under the new parent; the scale is not
    // kept but forced to 1.
    tr->SetLocalPosition(lp);
    tr->SetLocalRotation(lr);
    tr->SetLocalScale(engine::Vector3(1, 1, 1));
    go->SetActive(true);
    // The template's own layers give way to the character's, through the whole hierarchy.
    SetLayerRecursive(tr, pl->gameObject()->layer());
    ef = go->GetComponent<EfAct>();
    if (ef) {
      // Removes any earlier entry for this effect, so that it is listed and stepped once, and
      // clears out handles of destroyed effects on the way.
      std::erase_if(lstEffObj, [ef](const engine::Handle<EfAct>& h) { return h.Get() == ef || !h; });
      lstEffObj.emplace_back(ef);
      // In manual mode the effect is advanced by OnUpdate, with the character's time scale.
      ef->mUpdateMode = eTimeUpdateMode::manual;
      ef->mcbGetTimeScale = timeScale;
      ef->trFollow = point;
      ef->eFace = face;
    }
  }
  // Must follow the activation above, since the filter may switch off tagged objects, the root
  // included.
  if (ef && face != ePlayerFaceDir::none) _FilterEffectDirection(ef->transform(), face);
  return ef;
}

void PlayerEffectMgr::OnUpdate(float fTime) {
  if (!mPlayer) return;
  const float scale = GetTimeScale();
  for (auto& h : lstEffObj) {
    EfAct* e = h.Get();
    if (!e || !e->gameObject()->activeInHierarchy()) continue;
    e->EffectUpdateManual(fTime, scale);
    // The object is kept, so the next StartEffect with the same name can reuse it.
    if (e->IsEnded()) e->gameObject()->SetActive(false);
  }
}

void PlayerEffectMgr::OnInterupt() {
  for (auto& h : lstEffObj)
    if (EfAct* e = h.Get(); e && e->gameObject()->activeSelf() && e->bInteruptByHit) e->gameObject()->SetActive(false);
}

void PlayerEffectMgr::OnFaceChange(int f) {
  for (auto& h : lstEffObj)
    if (EfAct* e = h.Get(); e && e->gameObject()->activeSelf() && e->bFollowPlayerFace) {
      e->eFace = f;
      _FilterEffectDirection(e->transform(), f);
    }
}

void PlayerEffectMgr::StopEffectByTag(const std::string& tag) {
  for (auto& h : lstEffObj)
    if (EfAct* e = h.Get(); e && e->gameObject()->activeSelf() && e->sEffTag == tag) e->gameObject()->SetActive(false);
}

bool PlayerEffectMgr::IsPlaying(const std::string& sName) const {
  for (auto& h : lstEffObj)
    if (EfAct* e = h.Get(); e && e->gameObject()->activeInHierarchy() && e->gameObject()->name() == sName) return true;
  return false;
}

void PlayerEffectMgr::RebindEfBind(engine::Component* efb) {
  if (efb && !efb->IsDestroyed()) efb->transform()->SetParent(transform(), true);
}

// Only tagged objects are switched and untagged ones keep their state; any facing other than left
// or right changes nothing. The walk also goes below objects it has just hidden, so nested tags
// are right when their parent is shown again.
void PlayerEffectMgr::_FilterEffectDirection(engine::Transform* tr, int face) {
  if (!tr) return;
  engine::GameObject* go = tr->gameObject();
  if (face == ePlayerFaceDir::right) {
    if (go->CompareTag("EffectLeft")) go->SetActive(false);
    else if (go->CompareTag("EffectRight")) go->SetActive(true);
  } else if (face == ePlayerFaceDir::left) {
    if (go->CompareTag("EffectLeft")) go->SetActive(true);
    else if (go->CompareTag("EffectRight")) go->SetActive(false);
  }
  for (engine::Transform* ch : tr->Children()) _FilterEffectDirection(ch, face);
}

// Switching each effect off itself keeps it from resuming when this object is enabled again, and
// frees it for reuse.
void PlayerEffectMgr::OnDisable() {
  for (auto& h : lstEffObj)
    if (EfAct* e = h.Get(); e && e->gameObject()->activeSelf()) e->gameObject()->SetActive(false);
}
