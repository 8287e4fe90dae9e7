#pragma once
// The camera the effects face and project through: the current scene's main camera, else the one
// on the object tagged "MainCamera"; null without one. Main thread only.
namespace engine {
class Camera;
}

engine::Camera* FxMainCamera();
