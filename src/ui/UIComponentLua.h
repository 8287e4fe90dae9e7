#pragma once
// Forwards the engine's life-cycle moments of its object to members of a node's Lua
// object: start, each frame (with the frame time), after each frame's updates, enable and
// disable. Each only when the node is set and the member name is not empty. Owned by its
// object; main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class UILuaNode;

class UIComponentLua : public engine::Component {
 public:
  engine::Handle<UILuaNode> nodeEvent;
  std::string sEventStart;
  std::string sEventUpdate;
  std::string sEventLateUpdate;
  std::string sEventOnEnable;
  std::string sEventOnDisable;

  static void RegisterFields(engine::ComponentTypeBuilder<UIComponentLua>& b);

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Relay(const std::string& sEvent);
};
