#include "login/LoginScene.h"

#include "login/UILogin.h"
#include "login/UILoginMusic.h"
#include "platform/engine/Engine.h"

void BuildLoginScene(engine::Engine& eng) {
  eng.CreateGameObject("Anchor_Center_Up");
  eng.CreateGameObject("LoginMusic")->AddComponent<UILoginMusic>();
  engine::GameObject* go = eng.CreateGameObject("UILogin");
  UILogin* view = go->AddComponent<UILogin>();
  view->trAnchorForm = eng.CreateGameObject("Anchor_Form", go->transform())->transform();
  view->trAnchorFormModal = eng.CreateGameObject("Anchor_FormModal", go->transform())->transform();
}
