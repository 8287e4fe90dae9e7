/*
 * Retires an effect in two stages. AddEffect lists an instance under its ustate's config id only
 * after the persist hook has accepted it, DelEffect merely starts the fade of the instances listed
 * under that id, and the update destroys an entry once it has ended or been deactivated. The
 * destructor destroys whatever is still listed, faded or not.
 */
#include "combat/UstateEffectMgr.h"

#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "combat/Ustate.h"
#include "data/EffectResourceMgr.h"
#include "platform/engine/Engine.h"

UstateEffectMgr::~UstateEffectMgr() {
  for (EffItem& e : lstEffect)
    if (engine::GameObject* go = e.efobj.Get()) go->engine().Destroy(go);
}

void UstateEffectMgr::AddEffect(Ustate* ust, const PlayerBindEffectConf& conf) {
  if (!ust || !ust->mConfig || !mPlayer) return;
  engine::Transform* anchor = nullptr;
  if (!conf.sBind.empty()) anchor = mPlayer->mModel ? mPlayer->mModel->GetTagPointByName(conf.sBind) : nullptr;
  else if (fnActEffectAnchor) anchor = fnActEffectAnchor(mPlayer);
  if (!anchor) return;
  std::shared_ptr<engine::Template> t = EffectResourceMgr::Instance().GetEffectPrefab(conf.sFile);
  if (!t) return;
  engine::GameObject* go = mPlayer->engine().Instantiate(t, mPlayer->transform());
  if (!go) return;
  go->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
  go->transform()->SetLocalRotation(engine::Quaternion::Identity());
  // A refused instance is not in the list yet, so no later step would destroy it.
  if (!fnStartPersist || !fnStartPersist(go, anchor)) {
    go->engine().Destroy(go);
    return;
  }
  lstEffect.push_back(EffItem{ust->mConfig->nID, go});
}

void UstateEffectMgr::DelEffect(Ustate* ust) {
  if (!ust || !ust->mConfig) return;
  const int32_t id = ust->mConfig->nID;
  // Matching by id fades all effects of a ustate together; the entries stay listed until the
  // update finds them ended.
  for (EffItem& e : lstEffect)
    if (e.ustate_id == id)
      if (engine::GameObject* go = e.efobj.Get(); go && fnPersistEnded && !fnPersistEnded(go) && fnFadeOutPersist)
        fnFadeOutPersist(go);
}

void UstateEffectMgr::_DoUpdate(float /*time*/) {
  for (size_t i = 0; i < lstEffect.size(); ++i) {
    engine::GameObject* go = lstEffect[i].efobj.Get();
    if (go && go->activeSelf() && !(fnPersistEnded && fnPersistEnded(go))) continue;
    // An entry whose object is already gone is dropped too.
    lstEffect.erase(lstEffect.begin() + std::ptrdiff_t(i));
    if (go) go->engine().Destroy(go);
    return;  // at most one per frame
  }
}
