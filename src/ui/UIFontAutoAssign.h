#pragma once
// Marker components of the screen templates, without run-time behaviour of their own:
// UIFontAutoAssign (destroys itself when enabled), PrefabInstance (one object-template
// reference, kept as its resource path) and LabelOverride (a display label for a field, an
// authoring aid; C++ has no field attributes, so it is a plain record).
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

class UIFontAutoAssign : public engine::Component {
 public:
  static void RegisterFields(engine::ComponentTypeBuilder<UIFontAutoAssign>&) {}

 protected:
  void OnEnable() override;
};

class PrefabInstance : public engine::Component {
 public:
  std::string prefab;
  static void RegisterFields(engine::ComponentTypeBuilder<PrefabInstance>& b) {
    b.Field("prefab", &PrefabInstance::prefab);
  }
};

struct LabelOverride {
  explicit LabelOverride(std::string s) : label(std::move(s)) {}
  std::string label;
};
