#pragma once
// The full-screen curtain of a scene: callers load an effect, await the closing routine,
// make their change, await the opening routine and release the effect. Without an effect
// (or its animator) both routines end at once, so the change happens uncovered. Owned by
// the screen root; the latest one made is the current one. Main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"

class UICutSceneEff : public engine::Component {
 public:
  engine::Handle<widgets::Animator> ant;
  float fFadeInDur = 0.1f;
  float fFadeOutDur = 0.1f;

  static void RegisterFields(engine::ComponentTypeBuilder<UICutSceneEff>& b);
};

class UICutScene : public engine::Component {
 public:
  static engine::Handle<UICutScene> mCurUI;
  static UICutScene* Cur() { return mCurUI.Get(); }

  engine::Handle<UICutSceneEff> effCutScene;
  const std::string& sCutSceneRes() const { return mCutSceneRes; }

  // The same path twice keeps the loaded effect; another path replaces it.
  void CreateRes(const std::string& sCutSceneRes_);
  void ReleaseRes();
  engine::Routine crCutSceneIn();
  engine::Routine crCutSceneOut();

  static void RegisterFields(engine::ComponentTypeBuilder<UICutScene>& b) { (void)b; }

 protected:
  void Awake() override { mCurUI = this; }
  void OnDestroy() override;

 private:
  engine::Routine _Fade(const char* state, bool in);
  std::string mCutSceneRes;
};
