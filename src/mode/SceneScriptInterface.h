#pragma once
// What scripts reach of the current game mode's scene: here the light power of the scene
// model's lit renderers. Static, main thread only; nothing happens without a current mode,
// scene or model.
namespace ScriptInterface {

class SceneScriptInterface {
 public:
  // Every "Scene/Alpha Light" renderer under the model's child "model" gets its SceneLight
  // (added, or enabled again) and moves to the power over the seconds (at once for 0 or less).
  static void ChangeSceneLightPower(float fPower, float fTimeLength);
  // Publishes the class to Lua as "SceneScriptInterface".
  static void Describe();
};

}  // namespace ScriptInterface
