#include "platform/widgets/TextureWidget.h"

#include "platform/widgets/Toolkit.h"

namespace widgets {

std::shared_ptr<Texture> TextureWidget::mainTexture() const {
  if (!mTexture && !mLooked && !mTextureName.empty()) {
    mLooked = true;
    mTexture = Toolkit::LoadTexture(mTextureName);
  }
  return mTexture;
}

void TextureWidget::SetMainTexture(std::shared_ptr<Texture> t) {
  mTexture = std::move(t);
  mTextureName = mTexture ? mTexture->name : std::string();
  mLooked = true;
  MarkAsChanged();
}

void TextureWidget::SetUVRect(engine::Rect r) {
  if (r == mUVRect) return;
  mUVRect = r;
  MarkAsChanged();
}

void TextureWidget::MakePixelPerfect() {
  if (auto t = mainTexture()) SetDimensions(t->width, t->height);
}

std::string TextureWidget::materialName() const {
  auto t = mainTexture();
  return t ? t->name : std::string();
}

void TextureWidget::OnFill(Geometry& g) {
  if (!mainTexture()) return;
  g.AddQuad(drawingDimensions(), mUVRect, drawingColor());
}

}  // namespace widgets
