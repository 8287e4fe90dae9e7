#pragma once
// A holder of references set on its template: objects (the font code reads arGo[0] and
// arGo[1], each an object carrying a toolkit font), atlases and shader names. The engine
// layer has no shaders, so arShader holds their names. No behaviour.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class UIRef : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> arGo;
  std::vector<engine::Handle<engine::GameObject>> arAtlas;
  std::vector<std::string> arShader;

  static void RegisterFields(engine::ComponentTypeBuilder<UIRef>& b) {
    b.Field("arGo", &UIRef::arGo).Field("arAtlas", &UIRef::arAtlas).Field("arShader", &UIRef::arShader);
  }
};
