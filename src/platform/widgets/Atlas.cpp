/*
 * Builds the sprite list from the template's parallel name and rectangle lists on first use, then
 * serves lookups and texture coordinates from it. SetSprites supplies a list directly and marks it
 * unpacked, so template entries are not appended to it.
 */
#include "platform/widgets/Atlas.h"

#include "platform/engine/GameObject.h"

namespace widgets {

const std::string& Atlas::atlasName() const { return gameObject()->name(); }

void Atlas::SetTexture(std::string name, int width, int height) {
  mTexture = std::move(name);
  mTextureWidth = width;
  mTextureHeight = height;
}

void Atlas::SetSprites(std::vector<AtlasSprite> sprites) {
  mSprites = std::move(sprites);
  mUnpacked = true;
}

void Atlas::Unpack() const {
  if (mUnpacked) return;
  mUnpacked = true;
  for (size_t i = 0; i < mSpriteNames.size(); ++i) {
    AtlasSprite s;
    s.name = mSpriteNames[i];
    // Sprite i owns numbers i*4 to i*4+3; numbers missing at the end of the list read as 0.
    auto at = [&](size_t k) { return i * 4 + k < mSpriteRects.size() ? mSpriteRects[i * 4 + k] : 0; };
    s.x = at(0);
    s.y = at(1);
    s.width = at(2);
    s.height = at(3);
    mSprites.push_back(std::move(s));
  }
}

const std::vector<AtlasSprite>& Atlas::sprites() const {
  Unpack();
  return mSprites;
}

// The first of equal names wins. The pointer leads into the sprite list, so SetSprites invalidates
// it.
const AtlasSprite* Atlas::GetSprite(std::string_view name) const {
  for (auto& s : sprites())
    if (s.name == name) return &s;
  return nullptr;
}

// Flips y: in a 100x100 texture, x 10, y 20, width 30, height 40 gives (0.1, 0.4, 0.3, 0.4).
engine::Rect Atlas::SpriteUV(const AtlasSprite& s) const {
  float tw = mTextureWidth > 0 ? static_cast<float>(mTextureWidth) : 1.0f;
  float th = mTextureHeight > 0 ? static_cast<float>(mTextureHeight) : 1.0f;
  float u0 = static_cast<float>(s.x) / tw, u1 = static_cast<float>(s.x + s.width) / tw;
  float vTop = 1.0f - static_cast<float>(s.y) / th, vBottom = 1.0f - static_cast<float>(s.y + s.height) / th;
  return {u0, vBottom, u1 - u0, vTop - vBottom};
}

}  // namespace widgets
