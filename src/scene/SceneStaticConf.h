#pragma once
// What level designers set on a scene model's root: its kind, id, model and the camera
// ranges that the camera controllers read. The scene object only finds it. Template type
// "SceneStaticConf". Main thread only.
#include <cstdint>
#include <string>

#include "Def/Common.pb.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

class SceneStaticConf : public engine::Component {
 public:
  Def::SceneType eSceneType = static_cast<Def::SceneType>(0);
  int32_t id = 0;
  std::string sModel;
  float fCamYMin = 0, fCamYMax = 0, fCamZMin = 0, fCamZMax = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<SceneStaticConf>& b) {
    b.Field("id", &SceneStaticConf::id)
        .Field("sModel", &SceneStaticConf::sModel)
        .Field("fCamYMin", &SceneStaticConf::fCamYMin)
        .Field("fCamYMax", &SceneStaticConf::fCamYMax)
        .Field("fCamZMin", &SceneStaticConf::fCamZMin)
        .Field("fCamZMax", &SceneStaticConf::fCamZMax)
        .FieldWith("eSceneType", [](SceneStaticConf& c, const nlohmann::json& j) {
          if (!j.is_number_integer() || !Def::SceneType_IsValid(j.get<int>()))
            throw engine::TemplateError("eSceneType: not a scene type");
          c.eSceneType = static_cast<Def::SceneType>(j.get<int>());
        });
  }
};
