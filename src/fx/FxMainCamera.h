#pragma once
// The camera the effects face and project through: the one on the object tagged "MainCamera"
// of the current engine; null without one. Main thread only.
namespace engine {
class Camera;
}

engine::Camera* FxMainCamera();
