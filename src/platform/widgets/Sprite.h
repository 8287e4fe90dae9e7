#pragma once
// A widget that draws one sprite of an atlas. Namespace `widgets`; template type
// "widgets.Sprite" with the widget fields plus "atlas" (atlas name, found through the
// atlas loader when first needed), "spriteName", "type", "fillDirection", "fillAmount",
// "invert".
//
// Geometry: nothing without an atlas or a sprite of that name. Simple and sliced sprites
// fill one quad over the drawn rectangle (no nine-slicing). Filled sprites keep
// fillAmount (0..1) as state; horizontal and vertical fills draw the filled part (from the
// left or bottom, from the other side with invert); a radial fill draws the whole quad
// while fillAmount > 0.
#include <string>

#include "platform/engine/Object.h"
#include "platform/widgets/Widget.h"

namespace widgets {

class Atlas;
struct AtlasSprite;

enum class SpriteType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillDirection { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Sprite : public Widget {
 public:
  Atlas* atlas() const;
  // Null clears the atlas; the sprite name is kept.
  void SetAtlas(Atlas* a);
  const std::string& spriteName() const { return mSpriteName; }
  void SetSpriteName(std::string name);
  const AtlasSprite* GetAtlasSprite() const;
  // The sprite's rectangle in texture coordinates; (0, 0, 1, 1) without a sprite.
  engine::Rect outerUV() const;

  SpriteType type() const { return static_cast<SpriteType>(mType); }
  void SetType(SpriteType t);
  FillDirection fillDirection() const { return static_cast<FillDirection>(mFillDirection); }
  void SetFillDirection(FillDirection d);
  float fillAmount() const { return mFillAmount; }
  void SetFillAmount(float f);
  bool invert() const { return mInvert; }
  void SetInvert(bool on);

  // Sets the size to the sprite's size in pixels.
  void MakePixelPerfect();

  std::string materialName() const override;
  bool premultipliedAlpha() const override;

  static void RegisterFields(engine::ComponentTypeBuilder<Sprite>& b) { AddFields(b); }
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    Widget::AddFields(b);
    b.Field("atlas", &Sprite::mAtlasName)
        .Field("spriteName", &Sprite::mSpriteName)
        .Field("type", &Sprite::mType)
        .Field("fillDirection", &Sprite::mFillDirection)
        .Field("fillAmount", &Sprite::mFillAmount)
        .Field("invert", &Sprite::mInvert);
  }

 protected:
  void OnFill(Geometry& g) override;

 private:
  mutable engine::Handle<Atlas> mAtlas;
  std::string mAtlasName;
  mutable bool mAtlasLooked = false;
  std::string mSpriteName;
  int mType = static_cast<int>(SpriteType::Simple);
  int mFillDirection = static_cast<int>(FillDirection::Horizontal);
  float mFillAmount = 1;
  bool mInvert = false;
};

}  // namespace widgets
