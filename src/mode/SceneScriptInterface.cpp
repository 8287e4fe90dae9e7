#include "mode/SceneScriptInterface.h"

#include "mode/GameMode.h"
#include "platform/lua/LuaClass.h"
#include "scene/SceneLight.h"
#include "script/ScriptMgr.h"

namespace ScriptInterface {

void SceneScriptInterface::ChangeSceneLightPower(float fPower, float fTimeLength) {
  GameMode* mode = GameMode::Cur();
  if (GameScene* scene = mode ? mode->GetScene() : nullptr) SceneLight::ChangeSceneLightPower(scene, fPower, fTimeLength);
}

void SceneScriptInterface::Describe() {
  static const bool described = [] {
    lua::Class<SceneScriptInterface>("ScriptInterface.SceneScriptInterface")
        .Static("ChangeSceneLightPower", [](float p, float t) { ChangeSceneLightPower(p, t); });
    return true;
  }();
  (void)described;
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->PublishClass(lua::ClassInfoOf<SceneScriptInterface>());
}

}  // namespace ScriptInterface
