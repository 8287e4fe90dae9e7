#pragma once
// The content of the scene "Login": the anchor of the update screen and the login view with
// its two form anchors.
namespace engine {
class Engine;
}

void BuildLoginScene(engine::Engine& eng);
