#pragma once
// The content of the scene "Login": the anchor of the update screen, the login music, the
// background model, and the login view with its two form anchors and the preload display.
namespace engine {
class Engine;
}

void BuildLoginScene(engine::Engine& eng);
