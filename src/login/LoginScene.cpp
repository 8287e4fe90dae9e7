#include "login/LoginScene.h"

#include "login/UILogin.h"
#include "login/UILoginMusic.h"
#include "platform/engine/Engine.h"

void BuildLoginScene(engine::Engine& eng) {
  eng.CreateGameObject("Anchor_Center_Up");
  eng.CreateGameObject("LoginMusic")->AddComponent<UILoginMusic>();
  eng.CreateGameObject("UILogin")->AddComponent<UILogin>();
}
