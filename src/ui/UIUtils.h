#pragma once
// Shared UI routines of compiled and Lua forms: sprites and textures by name, scrolling a
// scroll view to a child, placing widgets beside each other or inside a panel or the
// screen, colouring a combat-power text and starting tweens. UIDef holds two shared colours
// and the render-queue reference kinds; UIImageFrame is a sprite that switches between a
// list of sprite names. Null arguments give false or do nothing; nothing logs. Main
// thread.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Sprite.h"

namespace widgets {
class Animation;
class AlphaTween;
class Label;
class Panel;
class PositionTween;
class ScrollView;
class TextureWidget;
class TransformTween;
class Widget;
}  // namespace widgets
class TweenPositionPara;

class UIDef {
 public:
  static constexpr engine::Color COLOR_FUNCTION_NORMAL{1, 1, 1, 1};
  static constexpr engine::Color COLOR_FUNCTION_GRAY{0, 0, 1, 1};
  enum class eRenderQueueRefType { min = 0, max = 1 };
};

class UIUtils {
 public:
  static constexpr int ALIGN_LEFT = 1;
  static constexpr int ALIGN_RIGHT = 2;
  static constexpr int ALIGN_TOP = 3;
  static constexpr int ALIGN_BOTTOM = 4;
  static constexpr int ALIGN_CENTER = 5;
  static constexpr int ALIGN_DISABLE = 6;
  static inline const std::string sAtlasResDir = "Object/GUI/Atlas/";
  static inline const std::string sTextureResDir = "Object/Texture/";
  static constexpr engine::Color COLOR_CAN_DO{0, 1, 96 / 255.0f, 1};
  static constexpr engine::Color COLOR_CANT_DO{1, 72 / 255.0f, 0, 1};
  static constexpr engine::Color COLOR_YELLOW{1, 235 / 255.0f, 4 / 255.0f, 1};
  static constexpr engine::Color COLOR_ORANGE{251 / 255.0f, 173 / 255.0f, 65 / 255.0f, 1};

  static bool SetAtlasAndSprite(widgets::Sprite* pic, std::string_view atlassprite);
  static bool SetAtlasAndSpriteSize(widgets::Sprite* pic, int x, int y);
  static bool SetTexture(widgets::TextureWidget* pic, std::string_view name);
  static void DraggablePanelShowChild(widgets::ScrollView* svContainer, engine::Component* comp);
  static void DraggablePanelShowChildWithAlign(widgets::ScrollView* svContainer, engine::Component* comp, int nAlign);
  static widgets::Bounds GetWidgetBoundsWorldSpace(engine::Transform* tr);
  static widgets::Bounds GetWidgetBounds(engine::Transform* tr, engine::Transform* trRef);
  static float StandardPix2ActualPix(engine::Engine& e, float pix);
  // 1 reachable, -1 close (within a tenth of own power), -2 near (within a fifth), -3 far.
  static int SetCombatTxtColor(widgets::Label* txt, int nCombatRecomm, int my);
  static void AlignUI(engine::Transform* trAlignSubject, engine::Transform* trRefSubject, engine::Transform* trAlignDest,
                      int nDir);
  static void ClamPositionWithinPanel(widgets::Panel* panel, engine::Transform* trans, bool considerInactive,
                                      bool immediate);
  static void ClampXWithinScreen(engine::Transform* trans);
  static widgets::PositionTween* BeginTweenPosition(engine::GameObject* go, float duration, engine::Vector3 vpos,
                                                    bool bWorldSpace);
  static TweenPositionPara* BeginTweenPositionPara(engine::GameObject* go, float duration, engine::Vector3 vpos,
                                                   engine::Vector3 vmidoffset, bool bWorldSpace);
  static widgets::TransformTween* BeginTweenTransform(engine::GameObject* go, float duration, engine::Transform* trFrom,
                                                      engine::Transform* trDest);
  static widgets::AlphaTween* BeginTweenAlpha(engine::GameObject* go, float duration, float fEnd);
  static void FitWidgetToContain(widgets::Widget* wSubject, engine::Transform* trRef, float fMarginX, float fMarginY);
  static void FitWidgetCollider(widgets::Widget* wSubject);
  // Rewinds the clip and plays it; nothing without an animation.
  static void PlayAnimation(widgets::Animation* anm, std::string_view sName);

 private:
  static void _SpringToChild(widgets::ScrollView* sv, engine::Component* comp, bool align, int nAlign);
};

class UIImageFrame : public widgets::Sprite {
 public:
  std::vector<std::string> lstSprite;
  int Count() const { return static_cast<int>(lstSprite.size()); }
  void SetSprite(int i);
  static void RegisterFields(engine::ComponentTypeBuilder<UIImageFrame>& b) {
    widgets::Sprite::AddFields(b);
    b.Field("lstSprite", &UIImageFrame::lstSprite);
  }
};
