/*
 * Resolves a named sprite from an atlas and emits at most one quad for it, cropped when the type
 * is Filled. The atlas is loaded on first use, which is why const getters can change the cached
 * handle. Setters that alter the look call MarkAsChanged, and two of them skip it when the value
 * stays the same.
 */
#include "platform/widgets/Sprite.h"

#include <algorithm>

#include "platform/widgets/Atlas.h"
#include "platform/widgets/Toolkit.h"

namespace widgets {

Atlas* Sprite::atlas() const {
  if (!mAtlas && !mAtlasLooked && !mAtlasName.empty()) {
    // Set before loading, so a name that cannot be found is tried once and not again at each draw.
    mAtlasLooked = true;
    mAtlas = Toolkit::LoadAtlas(mAtlasName);
  }
  return mAtlas.Get();
}

void Sprite::SetAtlas(Atlas* a) {
  mAtlas = a;
  mAtlasName = a ? a->atlasName() : std::string();
  // The given atlas is final, even null, so the lazy lookup must not run after it.
  mAtlasLooked = true;
  MarkAsChanged();
}

void Sprite::SetSpriteName(std::string name) {
  if (name == mSpriteName) return;
  mSpriteName = std::move(name);
  MarkAsChanged();
}

const AtlasSprite* Sprite::GetAtlasSprite() const {
  Atlas* a = atlas();
  return a ? a->GetSprite(mSpriteName) : nullptr;
}

engine::Rect Sprite::outerUV() const {
  const AtlasSprite* s = GetAtlasSprite();
  return s ? atlas()->SpriteUV(*s) : engine::Rect{0, 0, 1, 1};
}

void Sprite::SetType(SpriteType t) {
  mType = static_cast<int>(t);
  MarkAsChanged();
}

void Sprite::SetFillDirection(FillDirection d) {
  mFillDirection = static_cast<int>(d);
  MarkAsChanged();
}

void Sprite::SetFillAmount(float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  if (f == mFillAmount) return;
  mFillAmount = f;
  MarkAsChanged();
}

void Sprite::SetInvert(bool on) {
  mInvert = on;
  MarkAsChanged();
}

void Sprite::MakePixelPerfect() {
  if (const AtlasSprite* s = GetAtlasSprite()) SetDimensions(s->width, s->height);
}

std::string Sprite::materialName() const {
  Atlas* a = atlas();
  if (!a) return {};
  // Sprites whose atlases name the same texture get the same material name; the atlas name stands
  // in when there is none.
  return a->textureName().empty() ? a->atlasName() : a->textureName();
}

bool Sprite::premultipliedAlpha() const {
  Atlas* a = atlas();
  return a && a->premultipliedAlpha();
}

void Sprite::OnFill(Geometry& g) {
  if (!GetAtlasSprite()) return;
  engine::Rect r = drawingDimensions(), uv = outerUV();
  if (type() == SpriteType::Filled) {
    if (mFillAmount <= 0) return;
    if (fillDirection() == FillDirection::Horizontal) {
      // Rectangle and texture coordinates shrink by the same share, so the image is cropped, not
      // squeezed. A width of 200 at 0.25 draws 50, starting 150 further right when inverted.
      float w = r.width * mFillAmount, uw = uv.width * mFillAmount;
      if (mInvert) {
        r.x += r.width - w;
        uv.x += uv.width - uw;
      }
      r.width = w;
      uv.width = uw;
    } else if (fillDirection() == FillDirection::Vertical) {
      float h = r.height * mFillAmount, vh = uv.height * mFillAmount;
      if (mInvert) {
        r.y += r.height - h;
        uv.y += uv.height - vh;
      }
      r.height = h;
      uv.height = vh;
    }
  }
  g.AddQuad(r, uv, drawingColor());
}

}  // namespace widgets
