/*
 * Binds an engine component to a Lua node: four of the life-cycle hooks go through Relay to the
 * node's OnEvent, while Update calls the Lua member itself because it has the frame time to pass.
 */
#include "ui/UIComponentLua.h"

#include "platform/engine/Engine.h"
#include "script/ScriptObject.h"
#include "ui/UILuaNode.h"

void UIComponentLua::Relay(const std::string& sEvent) {
  if (UILuaNode* n = nodeEvent.Get(); n && !sEvent.empty()) n->OnEvent(sEvent);
}

void UIComponentLua::Start() { Relay(sEventStart); }
void UIComponentLua::LateUpdate() { Relay(sEventLateUpdate); }
void UIComponentLua::OnEnable() { Relay(sEventOnEnable); }
void UIComponentLua::OnDisable() { Relay(sEventOnDisable); }

void UIComponentLua::Update() {
  UILuaNode* n = nodeEvent.Get();
  if (!n || sEventUpdate.empty() || !n->mScrObj) return;
  // The local shared_ptr keeps the Lua object alive until CallMember returns, even if the script
  // drops the node that held it.
  std::shared_ptr<ScriptRun> run = n->mScrObj;
  run->CallMember(sEventUpdate, {lua::LuaValue(engine().time().deltaTime)});
}


void UIComponentLua::RegisterFields(engine::ComponentTypeBuilder<UIComponentLua>& b) {
  b.Field("nodeEvent", &UIComponentLua::nodeEvent)
      .Field("sEventStart", &UIComponentLua::sEventStart)
      .Field("sEventUpdate", &UIComponentLua::sEventUpdate)
      .Field("sEventLateUpdate", &UIComponentLua::sEventLateUpdate)
      .Field("sEventOnEnable", &UIComponentLua::sEventOnEnable)
      .Field("sEventOnDisable", &UIComponentLua::sEventOnDisable);
}
