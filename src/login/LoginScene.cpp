/*
 * Builds the objects of the login scene in one pass and wires the view by plain pointers, so each
 * object exists before a field refers to it.
 */
#include "login/LoginScene.h"

#include "login/UILogin.h"
#include "login/UILoginLoadInfo.h"
#include "login/UILoginMusic.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"

void BuildLoginScene(engine::Engine& eng) {
  eng.CreateGameObject("Anchor_Center_Up");
  eng.CreateGameObject("LoginMusic")->AddComponent<UILoginMusic>();
  engine::GameObject* go = eng.CreateGameObject("UILogin");
  UILogin* view = go->AddComponent<UILogin>();
  // Passing the view's transform makes both anchors its children; BGModel is created without a
  // parent.
  view->trAnchorForm = eng.CreateGameObject("Anchor_Form", go->transform())->transform();
  view->trAnchorFormModal = eng.CreateGameObject("Anchor_FormModal", go->transform())->transform();
  view->goBGModel = eng.CreateGameObject("BGModel");
  // The preload's bar and text, hidden until the preload.
  engine::GameObject* load = eng.CreateGameObject("LoadInfo", go->transform());
  UILoginLoadInfo* info = load->AddComponent<UILoginLoadInfo>();
  // The bar sits on the LoadInfo object itself and the text on a child, so switching LoadInfo off
  // hides both.
  info->progLoad = load->AddComponent<widgets::ProgressBar>();
  info->txtInfo = eng.CreateGameObject("Text", load->transform())->AddComponent<widgets::Label>();
  load->SetActive(false);
  view->mLoadInfo = info;
}
