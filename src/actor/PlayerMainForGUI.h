#pragma once
// The component of a display-only character inside a form (role view, dressing, previews,
// dialog portraits): only the parts that pose and animate the model, stepped by the engine
// every frame on its own, whether or not a game mode runs; never snapped to the ground.
// Added by Player::BuildPlayerForGUIDisplay; the form owns and destroys its object. The
// form calls OnPlayerBuildComplete after the display build. Main thread only.
#include <cstdint>

#include "actor/PlayerMain.h"

class PlayerMainForGUI : public PlayerMain {
 public:
  void InitComponents() override;
  void OnPlayerBuildComplete() override;
  bool IsInScene() const override { return false; }

  int32_t GetRenderQueue() const { return nRenderQueue; }
  void SetRenderQueue(int32_t q) { nRenderQueue = q; }

  int32_t nRenderQueue = 0;
  float fUpdateTimeScale = 1.0f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override {}
};
