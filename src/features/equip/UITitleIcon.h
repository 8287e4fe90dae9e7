#pragma once
// The title icon of the title forms and the role view: the sprite from the row's icon and,
// for the animated kind (4203), the object that icon names in a form bundle as
// "bundle/template" loaded under it. A malformed name loads nothing. Main thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "item/ItemProMgr.h"
#include "platform/widgets/Sprite.h"

class UITitleIcon {
 public:
  static constexpr int32_t kAnimatedKind = 4203;

  // Bundle and template of an animated icon name: exactly one "/" with text on both sides,
  // neither part a path step ("." or ".."); false otherwise.
  static bool SplitAnimated(std::string_view icon, std::string& bundle, std::string& name);
  // Destroys the objects under the icon.
  static void ClearChildren(widgets::Sprite* icon);
  // Loads the animated object of a kind-4203 row under the icon; false when none loaded.
  static bool LoadAnimated(widgets::Sprite* icon, const ItemProMgr::Row& row);
  // Children cleared, the animated object loaded when `animated`, the sprite set.
  static void Show(widgets::Sprite* icon, const ItemProMgr::Row& row, bool animated);
};
