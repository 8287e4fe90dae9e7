#pragma once
// A texture, as the toolkit knows it (name, size, format and pixels, whatever the loader
// read), and the widget that draws one. Namespace `widgets`; template type
// "widgets.TextureWidget" with the widget fields plus "texture" (name, loaded through the
// texture loader hook when first needed).
//
// Geometry: one quad over the drawn rectangle with uvRect, nothing while the texture is
// missing.
#include <memory>
#include <string>

#include "platform/widgets/Widget.h"

namespace widgets {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  int format = 0;
  std::string pixels;
};

class TextureWidget : public Widget {
 public:
  std::shared_ptr<Texture> mainTexture() const;
  void SetMainTexture(std::shared_ptr<Texture> t);
  engine::Rect uvRect() const { return mUVRect; }
  void SetUVRect(engine::Rect r);
  // Sets the size to the texture's size in pixels.
  void MakePixelPerfect();

  std::string materialName() const override;

  static void RegisterFields(engine::ComponentTypeBuilder<TextureWidget>& b) { AddFields(b); }
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    Widget::AddFields(b);
    b.Field("texture", &TextureWidget::mTextureName);
  }

 protected:
  void OnFill(Geometry& g) override;

 private:
  mutable std::shared_ptr<Texture> mTexture;
  std::string mTextureName;
  mutable bool mLooked = false;
  engine::Rect mUVRect{0, 0, 1, 1};
};

}  // namespace widgets
