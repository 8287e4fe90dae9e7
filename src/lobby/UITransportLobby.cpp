#include "lobby/UITransportLobby.h"

#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "ui/UIForm.h"
#include "ui/UIFormRes.h"

engine::GameObject* UITransportLobby::Find(std::string_view tmpl) {
  auto it = mapLoaded.find(tmpl);
  return it == mapLoaded.end() ? nullptr : it->second.Get();
}

engine::GameObject* UITransportLobby::_Load(std::string_view tmpl) {
  if (engine::GameObject* go = Find(tmpl)) return go;
  UILobby* hub = Lobby::UI();
  if (!hub || !hub->trAnchorForm) return nullptr;
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kBundle, tmpl, hub->trAnchorForm);
  if (!go) {
    LogMgr::Log(LogMgr::LOG_UI, "escort lobby: no template " + std::string(tmpl));
    return nullptr;
  }
  mapLoaded[std::string(tmpl)] = go;
  return go;
}

UIForm* UITransportLobby::InvokeForm(std::string_view tmpl) {
  engine::GameObject* go = _Load(tmpl);
  UIForm* form = go ? go->GetComponent<UIForm>() : nullptr;
  if (UILobby* hub = Lobby::UI(); form && hub) hub->ShowForm(form, false, nullptr);
  return form;
}

engine::GameObject* UITransportLobby::InvokePanel(std::string_view tmpl) {
  engine::GameObject* go = _Load(tmpl);
  if (go) go->SetActive(true);
  return go;
}
