/*
 * Instantiates the settings template on demand, remembers its component in a file-wide handle, and
 * answers by name whether an atlas is listed for removal.
 */
#include "ui/GUIUpdateSettings.h"

#include "platform/engine/Engine.h"
#include "platform/widgets/Atlas.h"
#include "platform/widgets/Font.h"

namespace {
// A handle rather than a pointer: once the instance is gone, Get gives null and LoadSetting builds
// a new one.
engine::Handle<GUIUpdateSettings> gLoaded;
}

GUIUpdateSettings* GUIUpdateSettings::LoadSetting() {
  if (GUIUpdateSettings* s = gLoaded.Get()) return s;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  auto t = e->resources().LoadTemplate("Object/GUI/GUISettings");
  if (!t) return nullptr;
  engine::GameObject* go = e->Instantiate(*t);
  if (!go) return nullptr;
  go->SetActive(false);
  gLoaded = go->GetComponent<GUIUpdateSettings>();
  // Without the component the handle stays empty and the next call would instantiate again, so the
  // useless copy is destroyed here.
  if (!gLoaded) e->DestroyImmediate(go);
  return gLoaded.Get();
}

bool GUIUpdateSettings::IsRemoveAtlas(std::string_view sName) const {
  for (const auto& a : arRemoveAtlas)
    if (a && a->atlasName() == sName) return true;
  return false;
}

void GUIUpdateSettings::RegisterFields(engine::ComponentTypeBuilder<GUIUpdateSettings>& b) {
  b.Field("mFontDefault", &GUIUpdateSettings::mFontDefault)
      .Field("mFontDefaultP", &GUIUpdateSettings::mFontDefaultP)
      .Field("mFontDefault2", &GUIUpdateSettings::mFontDefault2)
      .Field("mFontDefaultP2", &GUIUpdateSettings::mFontDefaultP2)
      .Field("arRemoveAtlas", &GUIUpdateSettings::arRemoveAtlas);
}
