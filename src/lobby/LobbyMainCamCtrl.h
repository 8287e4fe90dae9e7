#pragma once
// The town's side-scrolling camera place (component on "LobbyMainCamPos"): measured once
// against the ground plane through a measuring camera, then each frame it follows the main
// role sideways within the look-at range and rises or pulls back with the role's depth.
// Rays that miss leave the earlier values. Main thread only.
#include <cstdint>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class GameScene;

class LobbyMainCamCtrl : public engine::Component {
 public:
  static constexpr float VIEW_MARGIN = 0.4f;

  void RecalculateParams(GameScene* scene);
  void DoLateUpdate();
  // A town scene's camera: the director of "MainCamera" becomes the scene's, and the
  // controller on "LobbyMainCamPos" is measured against the scene and the director put at its
  // place. Without the controller text `missingText` is shown, `missingLog` logged as an
  // error, and none returned.
  static LobbyMainCamCtrl* SetUpTownCamera(GameScene& scene, int32_t missingText, int32_t missingLog);

  float m_fCamYRangeMin = 0;
  float m_fCamYRangeMax = 0;
  float m_fCamZRangeMin = 0;
  float m_fCamZRangeMax = 0;
  float m_fPlayerPosYMin = 0;
  float m_fPlayerPosYMax = 0;
  float m_fCamXHalfSize = 0;
  // `b` narrowed on x to what the camera shows around its place.
  engine::Bounds ClampToView(engine::Bounds b) const;
  engine::Handle<engine::Camera> m_CamForInit;
  engine::Vector3 m_vOriPos;
  float m_fLookAtMinX = 0;
  float m_fLookAtMaxX = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<LobbyMainCamCtrl>& b);

 protected:
  void Awake() override;
};
