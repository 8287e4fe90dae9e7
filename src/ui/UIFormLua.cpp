/*
 * Routes a form's hooks to Lua members whose names are fields of the template. The show hook calls
 * the script object directly, since it has an argument to pass, while hide and regain focus go
 * through the node's OnEvent with the name alone. An empty name or a missing node skips the call.
 */
#include "ui/UIFormLua.h"

#include <memory>

#include "core/FunctionParamSet.h"
#include "platform/engine/GameObject.h"
#include "script/ScriptObject.h"
#include "ui/UIFormManager.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"

void UIFormLua::RegisterFields(engine::ComponentTypeBuilder<UIFormLua>& b) {
  b.Field("sEventShow", &UIFormLua::sEventShow)
      .Field("sEventHide", &UIFormLua::sEventHide)
      .Field("sEventRegainFocus", &UIFormLua::sEventRegainFocus)
      .Field("nodeEvent", &UIFormLua::nodeEvent)
      .Field("fDelayHide", &UIFormLua::fDelayHide);
}

void UIFormLua::_OnShow(const FunctionParamSet* fps) {
  UILuaNode* node = nodeEvent.Get();
  if (node && !sEventShow.empty() && node->mScrObj) {
    UILuaBinding::DescribeClasses();
    // Lua gets its own copy: it may keep the set beyond the call.
    lua::LuaValue arg = fps ? lua::LuaValue::Object(std::make_shared<FunctionParamSet>(*fps)) : lua::LuaValue();
    // This second reference keeps the script object alive should the call drop the node's own.
    std::shared_ptr<ScriptRun> run = node->mScrObj;
    run->CallMember(sEventShow, {arg});
  }
  _DefaultAudioOnShow();
}

void UIFormLua::_OnHide() {
  if (UILuaNode* node = nodeEvent.Get(); node && !sEventHide.empty()) node->OnEvent(sEventHide);
}

void UIFormLua::_OnRegainFocus() {
  if (UILuaNode* node = nodeEvent.Get(); node && !sEventRegainFocus.empty()) node->OnEvent(sEventRegainFocus);
}

engine::Routine UIFormLua::crHide() {
  // At 0 nothing suspends and the hide completes at once; at 0.5 the form stays in fadeout for
  // half a second, and a DoShowUI in that time cancels the rest.
  if (fDelayHide > 0) co_await engine::WaitForSeconds(fDelayHide);
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

void UIFormLua::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

bool UIFormLua::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}
