/*
 * Finds fonts by name among those registered with the toolkit between Awake and OnDestroy, and
 * follows replacements to the font that draws.
 */
#include "platform/widgets/Font.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toolkit.h"

namespace widgets {

const std::string& Font::fontName() const { return mFontName.empty() ? gameObject()->name() : mFontName; }

void Font::SetReplacement(Font* f) {
  mReplacement = f;
  // A label holds a font name, not a pointer, so all labels are marked, whichever font they use.
  for (Widget* w : Toolkit::Widgets(engine()))
    if (auto* l = dynamic_cast<Label*>(w)) l->MarkAsChanged();
}

const Font* Font::finalFont() const {
  const Font* f = this;
  std::vector<const Font*> seen{f};
  while (const Font* next = f->replacement()) {
    // With A replaced by B and B by A, a walk from A returns B.
    for (const Font* s : seen)
      if (s == next) return f;
    seen.push_back(next);
    f = next;
  }
  return f;
}

Font* Font::Find(engine::Engine& e, std::string_view name) {
  for (Font* f : Toolkit::Fonts(e))
    if (f->fontName() == name) return f;
  return nullptr;
}

void Font::Awake() { Toolkit::Add(this); }
void Font::OnDestroy() { Toolkit::Remove(this); }

}  // namespace widgets
