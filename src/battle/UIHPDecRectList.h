#pragma once
// The decrease strip of an HP bar: the HP just lost, measured in bars (1.0 is one full bar),
// kept as pieces inside one bar each that linger, fade and then slide down to the new value.
#include <functional>
#include <vector>

#include "platform/widgets/Sprite.h"

class UIHPDecRectList : public widgets::Sprite {
 public:
  static constexpr int HP_BAR_TYPE_COUNT = 5;
  static constexpr int MAX_BARS = 10;
  static constexpr int MAX_SEGS = 100;

  struct DecRect {
    float mMin = 0, mMax = 0;
    float mMinFrac = 0, mMaxFrac = 0;
    float mTime = 0;
  };

  bool mRightZero = false;
  std::vector<DecRect> mListRect;
  float mBeforeFadeTime = 0.1f;
  float mFadeTime = 0.6f;
  float mAfterFadeTime = 0;
  float mSlipSpeed = 1;
  engine::Color mColorBegin{1, 1, 1, 1};
  std::vector<engine::Color> mColorFadeEnd{{0.5f, 0.3f, 0.2f, 0.5f}, {0.5f, 0.4f, 0.2f, 0.5f}, {0.3f, 0.5f, 0.1f, 0.5f},
                                           {0.1f, 0.3f, 0.5f, 0.5f}, {0.5f, 0.1f, 0.6f, 0.5f}};
  // Runs after the strip's quads are filled.
  std::function<void(widgets::Geometry&)> onPostFill;

  bool RightZero() const { return mRightZero; }
  void SetRightZero(bool on) {
    mRightZero = on;
    MarkAsChanged();
  }
  virtual void PushHPDecRect(float fMin, float fMax);
  void Clear();
  // One frame of ageing and sliding (the toolkit's update calls it).
  void Step(float dt);

  static void RegisterFields(engine::ComponentTypeBuilder<UIHPDecRectList>& b);

 protected:
  void Update() override;
  void OnFill(widgets::Geometry& g) override;
};
