#pragma once
// What scripts reach of the current game mode's scene: the scene model's children, effects,
// the ground, the camera shake and the light power of the model's lit renderers. Static,
// main thread only; nothing happens without a current mode, scene or model.
#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class GameScene;

namespace ScriptInterface {

class SceneScriptInterface {
 public:
  // Every "Scene/Alpha Light" renderer under the model's child "model" gets its SceneLight
  // (added, or enabled again) and moves to the power over the seconds (at once for 0 or less).
  static void ChangeSceneLightPower(float fPower, float fTimeLength);
  // The model's child by name or slash-separated path; none for an empty name.
  static engine::Transform* ModelGetChild(const std::string& sObj);
  // On the child's animator and on its legacy animation, whichever it has.
  static void ModelPlayAnm(const std::string& sObj, const std::string& sAnm);
  static void ModelShowChild(const std::string& sObj);
  static void ModelHideChild(const std::string& sObj);
  // The main texture of the child renderer's material.
  static void ModelSetTexture(const std::string& sObj, const std::string& sTex);
  // The effect template under the parent at its origin, on the parent's layer; none without
  // parent or template.
  static engine::GameObject* PlayEffect(engine::Transform* trParent, const std::string& sRes);
  static float GroundY(float x, float z);
  static engine::Vector3 GroundPos(engine::Vector3 p);
  static void CamShake(float x, float z, float fTime);
  // Only during a battle: the battle's public effect at the point; none otherwise.
  static engine::GameObject* PlayEffectPos(float x, float y, float z, const std::string& sRes);
  // During a battle with a scene: the point clamped into the movable bounds shrunk by the
  // margins (the later clamp wins where the bounds are narrower than two margins), y moved
  // by the ground's rise between the old and the new (x, z); unchanged otherwise.
  static engine::Vector3 DoSceneBoundaryPush(engine::Vector3 p, float fMarginX, float fMarginNearZ, float fMarginFarZ);
  // The current battle's scene and its effect spawn live above this layer; assigned by the
  // process wiring. Unset or outside a battle: none.
  static inline std::function<GameScene*()> fnBattleScene;
  static inline std::function<engine::GameObject*(const std::string&, engine::Vector3)> fnSpawnBattleEffect;
  // Publishes the class to Lua as "SceneScriptInterface".
  static void Describe();
};

}  // namespace ScriptInterface
