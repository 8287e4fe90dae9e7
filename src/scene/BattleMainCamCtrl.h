#pragma once
// The side-view camera rig of a fight: after every frame the battle scene has it put its
// object over the main role, x clamped so the view never shows beyond the movable bounds by
// more than VIEW_MARGIN, height and depth interpolated along the ground slope between the
// scene's camera ranges. The rig carries the scene's CamPlace; the main camera director
// follows that place. Stepped by the battle scene, not by the engine. Template type
// "BattleMainCamCtrl" (field "m_CamForInit": the camera whose view is measured).
// Main thread only; a missing camera, ground or main role leaves the step out.
#include <functional>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class GameScene;
class Player;

class BattleMainCamCtrl : public engine::Component {
 public:
  static constexpr float VIEW_MARGIN = 0.4f;

  // The main role's position and whether it has a scene object; assigned by the process
  // wiring (the main role lives above this layer).
  static inline std::function<bool(engine::Vector3&)> fnMainRolePos;
  // A character's position, false without its scene object; assigned by the process wiring.
  static inline std::function<bool(Player*, engine::Vector3&)> fnPlayerPos;

  BattleMainCamCtrl() { SetEngineStepped(false); }

  // Measures the half width of ground in view and copies the scene's camera ranges.
  void RecalculateParams(GameScene* scene);
  // The camera's x range and the ground heights at the bounds' near and far edge.
  void UpdateSceneBounds(GameScene* scene);
  // Places the rig for the main role.
  void DoLateUpdate();
  void TeleportToPlayer(Player* pl);
  void ChangeRefPos(engine::Vector3 v) { vRefPos = v; }

  float CamXHalfSize() const { return m_fCamXHalfSize; }
  float PlayerPosYMin() const { return m_fPlayerPosYMin; }
  float PlayerPosYMax() const { return m_fPlayerPosYMax; }

  engine::Handle<engine::Camera> m_CamForInit;
  float m_fCamXHalfSize = 0;
  float m_fCamYRangeMin = 0, m_fCamYRangeMax = 0, m_fCamZRangeMin = 0, m_fCamZRangeMax = 0;
  float m_fPlayerPosYMin = 0, m_fPlayerPosYMax = 0;
  float m_fLookAtMinX = 0, m_fLookAtMaxX = 0;
  engine::Vector3 vRefPos;
  engine::Vector3 vOriPos;
  // The push speed's factor a fight may raise (the duel's is 5); no step of the rig reads it yet.
  float fCamPushSpeedMul = 1;

  static void RegisterFields(engine::ComponentTypeBuilder<BattleMainCamCtrl>& b);

 protected:
  void Awake() override;
};
