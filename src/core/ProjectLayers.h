#pragma once
// The project's named engine layers (the interface camera's "GUI", the characters' "Player",
// the scene objects' "SceneObj", the post-effect quads' "PostProcess", and "Hide" for particle
// systems that a shared batch draws instead). Named once when the engine's types are registered;
// a name a scene or another caller already gave is left alone. "UI3D" holds the forms' mini
// scenes. Main thread only.
namespace engine {
class Physics;
}

namespace ProjectLayers {
constexpr int kGUI = 5;
constexpr int kPlayer = 8;
constexpr int kSceneObj = 9;
constexpr int kPostProcess = 12;  // the post-effect quads, never drawn by the main camera
constexpr int kHide = 13;
constexpr int kUI3D = 14;  // the forms' mini 3D scenes, seen only by their own cameras

void Name(engine::Physics& ph);
}  // namespace ProjectLayers
