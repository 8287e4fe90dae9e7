/*
 * Rebuilds what a title icon shows: Show empties the icon, lets LoadAnimated hang the bundle
 * object below it when asked, then sets the sprite from the same row. LoadAnimated leaves the
 * parsing of the icon name to SplitAnimated.
 */
#include "features/equip/UITitleIcon.h"

#include <vector>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/UIFormRes.h"
#include "ui/UIUtils.h"

bool UITitleIcon::SplitAnimated(std::string_view icon, std::string& bundle, std::string& name) {
  const size_t slash = icon.find('/');
  if (slash == std::string_view::npos || icon.find('/', slash + 1) != std::string_view::npos) return false;
  const std::string_view b = icon.substr(0, slash), n = icon.substr(slash + 1);
  auto bad = [](std::string_view s) {
    return s.empty() || s == "." || s == ".." || s.find('\\') != std::string_view::npos;
  };
  // Both outputs are written only after both halves pass, so a refused name leaves the caller's
  // strings as they were.
  if (bad(b) || bad(n)) return false;
  bundle.assign(b);
  name.assign(n);
  return true;
}

void UITitleIcon::ClearChildren(widgets::Sprite* icon) {
  if (!icon) return;
  engine::Transform* tr = icon->gameObject()->transform();
  std::vector<engine::GameObject*> kids;
  // Children are collected first because destroying one at once shortens the child list this index
  // walks.
  for (int i = 0; i < tr->childCount(); ++i) kids.push_back(tr->GetChild(i)->gameObject());
  for (engine::GameObject* go : kids) icon->engine().DestroyImmediate(go);
}

bool UITitleIcon::LoadAnimated(widgets::Sprite* icon, const ItemProMgr::Row& row) {
  if (!icon || !row || row->subclass() != kAnimatedKind) return false;
  std::string bundle, name;
  if (!SplitAnimated(row->icon(), bundle, name)) {
    // A name without any slash fails quietly; one such as "a/b/c" is logged.
    if (row->icon().find('/') != std::string::npos)
      LogMgr::LogWarning(LogMgr::LOG_UI, "UITitleIcon: title " + std::to_string(row->idx()) + " names no icon object: " +
                                             row->icon());
    return false;
  }
  return UIFormRes::LoadUIObjectFromBundle(bundle, name, icon->gameObject()->transform()) != nullptr;
}

void UITitleIcon::Show(widgets::Sprite* icon, const ItemProMgr::Row& row, bool animated) {
  if (!icon) return;
  ClearChildren(icon);
  if (!row) return;
  if (animated) LoadAnimated(icon, row);
  UIUtils::SetAtlasAndSprite(icon, row->icon());
}
