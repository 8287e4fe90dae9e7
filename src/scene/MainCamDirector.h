#pragma once
// Puts the main camera on the current camera place every frame: a change of place blends
// linearly from the previous place over the new place's blend time, and the camera shake is
// added on top. Stepped by the scene that owns the camera (DoUpdate in its update,
// DoLateUpdate last in its late update), not by the engine. Template type "MainCamDirector".
// Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "scene/CamPlace.h"

class MainCamDirector : public engine::Component {
 public:
  MainCamDirector() { SetEngineStepped(false); }

  // Picks up a change of the current place.
  void DoUpdate();
  // Places and orients the camera.
  void DoLateUpdate();
  // Follows that place at once, without a blend.
  void Teleport(CamPlace* place);

  engine::Handle<CamPlace> m_Place;
  engine::Vector3 vBlendBegin;
  engine::Vector3 vBlendLookBegin;
  float fBlendEllaps = 999;  // 999: no blend running
};

// Fits a camera to the screen's aspect ratio once at start, then removes itself: narrow
// screens get a 3:2 viewport centred vertically, wide ones (optionally) a narrower field of
// view. Template type "CamAspectRatioAdjust". Main thread only.
class CamAspectRatioAdjust : public engine::Component {
 public:
  bool bAddBlackBorderOnTopBottom = true;
  bool bAdjustFOVIfTooWide = false;

 protected:
  void Start() override;
};

// Tries a camera place in a running scene: after every frame its camera sits on the place
// and looks at its look-at point (no blending). Unless told to stay on while playing, it
// deactivates its object at start. Template type "TestCamDirector". Main thread only.
class TestCamDirector : public engine::Component {
 public:
  engine::Handle<CamPlace> mPlace;
  bool bEnableWhenPlaying = false;

 protected:
  void Start() override;
  void LateUpdate() override;
};
