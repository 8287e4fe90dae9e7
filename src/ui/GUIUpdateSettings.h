#pragma once
// A UI settings record set on the packaged template "Object/GUI/GUISettings": four fonts
// and the atlases to remove. No client code calls it; kept for the templates that carry it.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

namespace widgets {
class Atlas;
class Font;
}  // namespace widgets

class GUIUpdateSettings : public engine::Component {
 public:
  engine::Handle<widgets::Font> mFontDefault;
  engine::Handle<widgets::Font> mFontDefaultP;
  engine::Handle<widgets::Font> mFontDefault2;
  engine::Handle<widgets::Font> mFontDefaultP2;
  std::vector<engine::Handle<widgets::Atlas>> arRemoveAtlas;

  // The component of the resource "Object/GUI/GUISettings" (instantiated once, inactive, in
  // the current scene), or null when that resource is missing.
  static GUIUpdateSettings* LoadSetting();
  bool IsRemoveAtlas(std::string_view sName) const;

  static void RegisterFields(engine::ComponentTypeBuilder<GUIUpdateSettings>& b);
};
