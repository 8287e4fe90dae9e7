#pragma once
// A font: a name that labels refer to, and an optional replacement that draws in its place
// (the shared reference fonts of a bundle are bound to the application's fonts this way).
// Glyph metrics do not depend on the font: they are the toolkit's fixed metrics
// (TextLayout.h). Namespace `widgets`; template type "widgets.Font" with "fontName"
// (default: the object's name) and "replacement" (reference to another font object).
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

namespace engine {
class Engine;
}

namespace widgets {

class Font : public engine::Component {
 public:
  const std::string& fontName() const;
  Font* replacement() const { return mReplacement.Get(); }
  // Every label drawing with this font fills again.
  void SetReplacement(Font* f);
  // The font that draws: the end of the replacement chain (a cycle stops at its start).
  const Font* finalFont() const;

  // The first live font of that name.
  static Font* Find(engine::Engine& e, std::string_view name);

  static void RegisterFields(engine::ComponentTypeBuilder<Font>& b) {
    b.Field("fontName", &Font::mFontName).Field("replacement", &Font::mReplacement);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string mFontName;
  engine::Handle<Font> mReplacement;
};

}  // namespace widgets
