#pragma once
// A sprite atlas: one texture and the named rectangles of its sprites. Namespace
// `widgets`; template type "widgets.Atlas". Its name is its object's name; sprites find
// atlases by name through the atlas loader hook (Toolkit.h).
//
// Template fields: "texture" (name), "textureWidth", "textureHeight" (pixels),
// "premultipliedAlpha", "sprites" (names) and "rects" (x, y, width, height per sprite, in
// pixels, y from the top edge of the texture).
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"

namespace widgets {

struct AtlasSprite {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

class Atlas : public engine::Component {
 public:
  const std::string& atlasName() const;
  const std::string& textureName() const { return mTexture; }
  int textureWidth() const { return mTextureWidth; }
  int textureHeight() const { return mTextureHeight; }
  bool premultipliedAlpha() const { return mPremultipliedAlpha; }

  // Replaces the texture facts and the sprite list (for code-built atlases).
  void SetTexture(std::string name, int width, int height);
  void SetSprites(std::vector<AtlasSprite> sprites);
  const std::vector<AtlasSprite>& sprites() const;
  const AtlasSprite* GetSprite(std::string_view name) const;
  // A sprite's rectangle in texture coordinates (x, y = bottom-left, v up).
  engine::Rect SpriteUV(const AtlasSprite& s) const;

  static void RegisterFields(engine::ComponentTypeBuilder<Atlas>& b) {
    b.Field("texture", &Atlas::mTexture)
        .Field("textureWidth", &Atlas::mTextureWidth)
        .Field("textureHeight", &Atlas::mTextureHeight)
        .Field("premultipliedAlpha", &Atlas::mPremultipliedAlpha)
        .Field("sprites", &Atlas::mSpriteNames)
        .Field("rects", &Atlas::mSpriteRects);
  }

 private:
  void Unpack() const;

  std::string mTexture;
  int mTextureWidth = 1;
  int mTextureHeight = 1;
  bool mPremultipliedAlpha = false;
  std::vector<std::string> mSpriteNames;
  std::vector<int> mSpriteRects;
  mutable std::vector<AtlasSprite> mSprites;
  mutable bool mUnpacked = false;
};

}  // namespace widgets
