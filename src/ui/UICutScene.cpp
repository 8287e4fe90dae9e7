/*
 * Loads a fade effect under the curtain's own transform and plays its closing and opening states.
 * CreateRes names the object after its resource path, and a later call compares that name to spot
 * a repeat. Both fades share one routine, which starts the animator state and then waits.
 */
#include "ui/UICutScene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/UIFormRes.h"

engine::Handle<UICutScene> UICutScene::mCurUI;

void UICutSceneEff::RegisterFields(engine::ComponentTypeBuilder<UICutSceneEff>& b) {
  b.Field("ant", &UICutSceneEff::ant).Field("fFadeInDur", &UICutSceneEff::fFadeInDur).Field("fFadeOutDur", &UICutSceneEff::fFadeOutDur);
}

void UICutScene::OnDestroy() {
  // A newer curtain may already have registered itself in Awake; its handle must survive the end
  // of this one.
  if (mCurUI.Get() == this) mCurUI.Reset();
}

void UICutScene::CreateRes(const std::string& sCutSceneRes_) {
  if (UICutSceneEff* e = effCutScene.Get()) {
    if (e->gameObject()->name() == sCutSceneRes_) return;
    ReleaseRes();
  }
  mCutSceneRes = sCutSceneRes_;
  if (engine::GameObject* go = UIFormRes::LoadUIObject(sCutSceneRes_, sCutSceneRes_, transform())) {
    go->SetName(sCutSceneRes_);
    effCutScene = go->GetComponent<UICutSceneEff>();
  }
}

void UICutScene::ReleaseRes() {
  if (UICutSceneEff* e = effCutScene.Get()) engine().Destroy(e->gameObject());
  effCutScene.Reset();
}

engine::Routine UICutScene::crCutSceneIn() { return _Fade("FadeIn", true); }
engine::Routine UICutScene::crCutSceneOut() { return _Fade("FadeOut", false); }

engine::Routine UICutScene::_Fade(const char* state, bool in) {
  UICutSceneEff* e = effCutScene.Get();
  widgets::Animator* ant = e ? e->ant.Get() : nullptr;
  if (!ant) co_return;
  ant->Play(state, 0, 0);
  // The wait follows the seconds set on the effect, not the animator's progress, so the two have
  // to agree in the template.
  co_await engine::WaitForSeconds(in ? e->fFadeInDur : e->fFadeOutDur);
}
