#pragma once
// The feature tutorial's overlay, driven by the tutorial scripts: a mask whose hole sits over
// the widget the player must touch (UIGuideMask), a click marker, a tip line and a speech
// bubble on one of four sides of a widget. Every part is optional; an operation on a missing
// part does nothing. Main thread only.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"

namespace engine {
class Transform;
}

class UIGuideMask : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Animator> antTip;
  engine::Handle<engine::GameObject> trPics;  // hint pictures shown after a click beside the hole
  engine::Handle<engine::GameObject> trBtns;  // the click areas, scaled to change their size
  engine::Handle<widgets::Button> btnCenter;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEventFunc;
  bool bClicked = false;

  bool IsPressing() const;
  // Moves the mask over the widget; false for a missing widget or one under one unit either way.
  bool SetToWidget(engine::Transform* trWidget);
  void SetRect(float vCenter_x, float vCenter_y, float vExtend_x, float vExtend_y);
  void SetAlpha(float /*alpha*/) {}
  void OnClickCenter();
  void OnClickSides();

  void Awake() override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGuideMask>& b) {
    b.Field("antTip", &UIGuideMask::antTip)
        .Field("trPics", &UIGuideMask::trPics)
        .Field("trBtns", &UIGuideMask::trBtns)
        .Field("btnCenter", &UIGuideMask::btnCenter)
        .Field("goEvent", &UIGuideMask::goEvent)
        .Field("sEventFunc", &UIGuideMask::sEventFunc);
  }
};

class UIGuideCtrls : public engine::Component {
 public:
  enum class Side { L, R, U, D };

  engine::Handle<UIGuideMask> mMask;
  engine::Handle<engine::GameObject> goTipClick, goTipTxt;
  engine::Handle<widgets::Label> txtTip;
  engine::Handle<engine::GameObject> trBubble;  // its parent is the space bubbles are placed in
  engine::Handle<engine::GameObject> goBubbleL, goBubbleR, goBubbleU, goBubbleD;
  engine::Handle<widgets::Label> txtBubbleL, txtBubbleR, txtBubbleU, txtBubbleD;
  engine::Handle<widgets::Sprite> picBubbleL, picBubbleR, picBubbleU, picBubbleD;

  void HideAll();
  bool MaskClicked() const;
  void SetMaskClicked(bool on);
  bool MaskPressing() const;
  void ShowMask(engine::Transform* tr);
  void HideMask();
  void SetMaskAlpha(float alpha);
  void SetMaskClickSize(float v);
  void ResetMaskClickSize() { SetMaskClickSize(1); }
  void ShowTipClick(engine::Transform* tr);
  void HideTipClick();
  void ShowTipText(std::string_view s);
  void ShowBubbleL(engine::Transform* tr, std::string_view s) { ShowBubble(Side::L, tr, s); }
  void ShowBubbleR(engine::Transform* tr, std::string_view s) { ShowBubble(Side::R, tr, s); }
  void ShowBubbleU(engine::Transform* tr, std::string_view s) { ShowBubble(Side::U, tr, s); }
  void ShowBubbleD(engine::Transform* tr, std::string_view s) { ShowBubble(Side::D, tr, s); }
  void HideBubble();

  void Awake() override { HideAll(); }
  static void RegisterFields(engine::ComponentTypeBuilder<UIGuideCtrls>& b);

  // The town's one overlay, made on first ask over the hub's modal forms from the bundle
  // "UIGuide"; none outside a town or without the bundle.
  static UIGuideCtrls* Overlay();
  // The overlay if one was made, without making it.
  static UIGuideCtrls* CurOverlay() { return mOverlay.Get(); }
  // The hole's button while the mask is shown, else none.
  widgets::Button* ShownHole() const;

 private:
  static inline engine::Handle<UIGuideCtrls> mOverlay;
  void ShowBubble(Side side, engine::Transform* tr, std::string_view s);
};
