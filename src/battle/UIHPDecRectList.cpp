/*
 * Cuts a loss of HP into pieces that each stay inside one bar, ages them per frame and draws each
 * as one tinted quad. PushHPDecRect appends pieces from the top bar down, so the front of
 * mListRect is the highest piece of the oldest loss. Step ages them all but slides only that front
 * piece, and OnFill reads the fractions and ages they leave behind.
 */
#include "battle/UIHPDecRectList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace {
// Position inside its own bar: 2.25 gives 0.25, while a whole 3 gives 0, the start of the next
// bar.
float HPDecFrac(float v) { return std::clamp(v - std::floor(v), 0.0f, 0.9999f); }
}  // namespace

void UIHPDecRectList::RegisterFields(engine::ComponentTypeBuilder<UIHPDecRectList>& b) {
  widgets::Sprite::AddFields(b);
  b.Field("mRightZero", &UIHPDecRectList::mRightZero)
      .Field("mBeforeFadeTime", &UIHPDecRectList::mBeforeFadeTime)
      .Field("mFadeTime", &UIHPDecRectList::mFadeTime)
      .Field("mAfterFadeTime", &UIHPDecRectList::mAfterFadeTime)
      .Field("mSlipSpeed", &UIHPDecRectList::mSlipSpeed)
      .Field("mColorBegin", &UIHPDecRectList::mColorBegin);
}

void UIHPDecRectList::PushHPDecRect(float fMin, float fMax) {
  fMin = std::max(fMin, 0.0f);
  fMax = std::max(fMax, 0.0f);
  // Tested after the clamp to 0, which lets NaN and positive infinity through but has already
  // turned negative infinity into 0.
  if (!std::isfinite(fMin) || !std::isfinite(fMax)) return;
  if (int(mListRect.size()) >= MAX_SEGS) return;
  // Keeps the upper end of a huge loss: 15 down to 2 becomes 15 down to 5.
  if (fMax - fMin > float(MAX_BARS)) fMin = fMax - float(MAX_BARS);
  float top = fMax;
  float bottom = std::max(std::floor(fMax), fMin);
  bool added = false;
  // A loss from 3.2 to 1.4 gives the pieces 3 to 3.2, 2 to 2.9999 and 1.4 to 1.9999. From exactly
  // 3 the first piece would be empty, and the width test below skips it.
  while (top > fMin && int(mListRect.size()) < MAX_SEGS) {
    if (top - bottom > 0.001f) {
      mListRect.push_back({bottom, top, HPDecFrac(bottom), HPDecFrac(top), 0});
      added = true;
    }
    if (bottom <= fMin) break;
    // Steps just under the whole number, as a top of exactly 2 would have the fraction 0 and the
    // piece would lose its width.
    top = bottom - 0.0001f;
    bottom = std::max(std::floor(top), fMin);
  }
  if (added) MarkAsChanged();
}

void UIHPDecRectList::Clear() {
  mListRect.clear();
  MarkAsChanged();
}

void UIHPDecRectList::Update() { Step(engine().time().deltaTime); }

void UIHPDecRectList::Step(float dt) {
  if (mListRect.empty()) return;
  float sum = 0;
  for (DecRect& r : mListRect) {
    r.mTime += dt;
    sum += r.mMax - r.mMin;
  }
  // Much lost at once slides faster, so a big blow does not leave the strip up for long.
  const float factor = std::clamp(sum * 3, 1.0f, 15.0f);
  DecRect& first = mListRect.front();
  // The other pieces wait for their turn even when their own time is up. With 2 bars in the list
  // the factor is 6, so a frame of 0.02 s at slip speed 1 takes 0.12 of a bar off the top end.
  if (first.mTime > mBeforeFadeTime + mFadeTime + mAfterFadeTime) {
    first.mMax -= factor * dt * mSlipSpeed;
    if (first.mMax <= first.mMin)
      mListRect.erase(mListRect.begin());
    else
      first.mMaxFrac = first.mMax - std::floor(first.mMax);
  }
  // Needed even when nothing slid, since the colour in OnFill depends on the age.
  MarkAsChanged();
}

void UIHPDecRectList::OnFill(widgets::Geometry& g) {
  const float w = float(width()), h = float(height());
  const engine::Rect uv = outerUV();
  // Read once: the quads' appends would otherwise make every piece read the strip's fields again.
  const bool right = mRightZero;
  const engine::Color begin = mColorBegin;
  const engine::Color* fadeEnd = mColorFadeEnd.data();
  const size_t nEnd = mColorFadeEnd.size();
  const float before = mBeforeFadeTime, fade = mFadeTime, perFade = fade > 0 ? 1.0f / fade : 0.0f;
  for (const DecRect& r : mListRect) {
    float x0 = r.mMinFrac * w, x1 = r.mMaxFrac * w;
    float u0 = uv.x + r.mMinFrac * uv.width, u1 = uv.x + r.mMaxFrac * uv.width;
    // Mirrored, the strip grows leftwards from x = 0 and takes its texture from the right edge.
    // The min and fabs in AddQuad make the widths positive again.
    if (right) {
      x0 = -x0;
      x1 = -x1;
      u0 = uv.xMax() - r.mMinFrac * uv.width;
      u1 = uv.xMax() - r.mMaxFrac * uv.width;
    }
    // The bars take the fade colours in turn; a division only past their second round.
    size_t bar = size_t(int(std::floor(r.mMin)));
    // With five colours bar 7 takes index 2 by subtraction and bar 12 index 2 by remainder. An
    // empty list skips this, and the piece then keeps the begin colour.
    if (bar >= nEnd && nEnd) bar = bar - nEnd < nEnd ? bar - nEnd : bar % nEnd;
    const engine::Color end = nEnd == 0 ? begin : fadeEnd[bar];
    // With 0.1 s before and 0.6 s of fade, an age of 0.4 s is halfway. A fade time of 0 switches
    // the colour at once when the wait is over.
    const float k = fade > 0 ? std::clamp((r.mTime - before) * perFade, 0.0f, 1.0f) : (r.mTime >= before ? 1.0f : 0.0f);
    const engine::Color c{begin.r + (end.r - begin.r) * k, begin.g + (end.g - begin.g) * k,
                          begin.b + (end.b - begin.b) * k, begin.a + (end.a - begin.a) * k};
    g.AddQuad({std::min(x0, x1), -h, std::fabs(x1 - x0), h}, {std::min(u0, u1), uv.y, std::fabs(u1 - u0), uv.height}, c);
  }
  if (onPostFill) onPostFill(g);
}
