/*
 * Lays text out by the overflow mode and fills quads from the stored result. Setters that affect
 * the layout run ProcessText again, while those that affect drawing alone just mark the label
 * changed. The stored layout then serves visibleText, runs and OnFill, so these agree on
 * characters, lines and colours.
 */
#include "platform/widgets/Label.h"

#include <cmath>

#include "platform/widgets/Font.h"

namespace widgets {

void Label::RegisterFields(engine::ComponentTypeBuilder<Label>& b) {
  Widget::AddFields(b);
  b.Field("text", &Label::mText)
      .Field("font", &Label::mFontName)
      .Field("fontSize", &Label::mFontSize)
      .Field("overflow", &Label::mOverflow)
      .Field("alignment", &Label::mAlignment)
      .Field("spacingX", &Label::mSpacingX)
      .Field("spacingY", &Label::mSpacingY)
      .Field("maxLineCount", &Label::mMaxLineCount)
      .Field("encoding", &Label::mEncoding);
}

void Label::Awake() {
  Widget::Awake();
  ProcessText();
}

void Label::Start() {
  if (Toolkit::HasTranslator()) Toolkit::ApplyTranslation(*this);
}

void Label::SetText(std::string t) {
  if (t == mText) return;
  mText = std::move(t);
  ProcessText();
}

void Label::TranslationSetOutput(std::string sOutput) {
  if (sOutput != mText) SetText(std::move(sOutput));
}

void Label::SetFontName(std::string n) {
  mFontName = std::move(n);
  MarkAsChanged();
}

// Looked up on each call, so a font that appears or gets a replacement later is picked up. An
// empty name or a label without an object gives null.
const Font* Label::font() const {
  if (mFontName.empty() || !gameObject()) return nullptr;
  Font* f = Font::Find(engine(), mFontName);
  return f ? f->finalFont() : nullptr;
}

void Label::SetFontSize(int s) {
  // Keeps the size at 1 or more, since the shrink loop in ProcessText makes no pass from a lower
  // start.
  mFontSize = s > 0 ? s : 1;
  ProcessText();
}

void Label::SetOverflow(Overflow o) {
  mOverflow = static_cast<int>(o);
  ProcessText();
}

void Label::SetAlignment(TextAlignment a) {
  mAlignment = static_cast<int>(a);
  MarkAsChanged();
}

void Label::SetSpacing(int x, int y) {
  mSpacingX = x;
  mSpacingY = y;
  ProcessText();
}

void Label::SetMaxLineCount(int n) {
  mMaxLineCount = n;
  ProcessText();
}

void Label::SetSupportEncoding(bool on) {
  mEncoding = on;
  ProcessText();
}

void Label::SetVisibleCharacters(int n) {
  if (n == mVisibleCharacters) return;
  mVisibleCharacters = n;
  MarkAsChanged();
}

std::string Label::visibleText() const {
  if (mVisibleCharacters < 0) return mProcessed;
  // A count beyond the end yields the whole text, and cutting before encoding keeps multi-byte
  // characters intact.
  std::u32string s = mLayout.text.substr(0, static_cast<size_t>(mVisibleCharacters));
  return EncodeUtf8(s);
}

std::vector<TextRun> Label::runs() const {
  std::vector<TextRun> out;
  for (size_t i = 0; i < mLayout.text.size(); ++i) {
    // Colours run parallel to the characters, so "aab" in red, red, blue gives the runs "aa" and
    // "b".
    if (out.empty() || out.back().color != mLayout.colors[i]) out.push_back({{}, mLayout.colors[i]});
    out.back().text += EncodeUtf8(std::u32string(1, mLayout.text[i]));
  }
  return out;
}

TextStyle Label::StyleFor(int size, bool wrap) const {
  TextStyle st;
  st.fontSize = static_cast<float>(size);
  st.spacingX = static_cast<float>(mSpacingX);
  st.spacingY = static_cast<float>(mSpacingY);
  st.maxWidth = wrap ? static_cast<float>(width()) : 0.0f;
  st.maxLines = mMaxLineCount;
  st.encoding = mEncoding;
  return st;
}

void Label::ProcessText() {
  // Setting the dimensions below may lead back here through OnDimensionsChanged; the flag stops a
  // second layout inside the first.
  if (mProcessing) return;
  mProcessing = true;
  mFinalFontSize = mFontSize;
  switch (overflow()) {
    case Overflow::ResizeFreely:
      mLayout = LayoutText(mText, StyleFor(mFontSize, false));
      // Rounded up so the whole-number size still holds the text: 41.2 by 20 becomes 42 by 20.
      SetDimensions(static_cast<int>(std::ceil(mLayout.width)), static_cast<int>(std::ceil(mLayout.height)));
      break;
    case Overflow::ResizeHeight:
      mLayout = LayoutText(mText, StyleFor(mFontSize, true));
      SetHeight(static_cast<int>(std::ceil(mLayout.height)));
      break;
    case Overflow::ClampContent: {
      TextStyle st = StyleFor(mFontSize, true);
      st.maxHeight = static_cast<float>(height());
      mLayout = LayoutText(mText, st);
      break;
    }
    case Overflow::ShrinkContent:
      // Each size is laid out without a height limit to learn its full height. If the text
      // measures 40 at size 20 and 38 at 19, a widget 38 high ends the loop at 19. The small
      // tolerance keeps float rounding from costing a size.
      for (int s = mFontSize; s >= 1; --s) {
        TextStyle st = StyleFor(s, true);
        mLayout = LayoutText(mText, st);
        mFinalFontSize = s;
        if (mLayout.fits && mLayout.height <= static_cast<float>(height()) + 1e-3f) break;
        // Not even size 1 fitted, so the text is laid out once more with the height as a limit.
        if (s == 1) {
          st.maxHeight = static_cast<float>(height());
          mLayout = LayoutText(mText, st);
        }
      }
      break;
  }
  mProcessed = EncodeUtf8(mLayout.text);
  mProcessing = false;
  MarkAsChanged();
}

void Label::OnDimensionsChanged() {
  if (!mProcessing) ProcessText();
}

std::string Label::materialName() const {
  const Font* f = font();
  return f ? f->fontName() : std::string();
}

void Label::OnFill(Geometry& g) {
  engine::Rect r = localRect();
  float size = static_cast<float>(mFinalFontSize);
  float lineStep = size + static_cast<float>(mSpacingY);
  engine::Color base = drawingColor();
  size_t limit = mVisibleCharacters < 0 ? mLayout.text.size() : static_cast<size_t>(mVisibleCharacters);
  // Glyph k of line l sits at text index (k + l): one "\n" before each later line.
  for (size_t k = 0; k < mLayout.glyphs.size(); ++k) {
    const LaidGlyph& gl = mLayout.glyphs[k];
    if (k + static_cast<size_t>(gl.line) >= limit) break;
    // Blanks draw nothing but still count towards the limit; 0x3000 is the ideographic space.
    if (gl.ch == U' ' || gl.ch == U'\t' || gl.ch == 0x3000) continue;
    float lineW = mLayout.lineWidths[static_cast<size_t>(gl.line)];
    float off = 0;
    // In a widget 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned. A
    // line wider than the widget gets a negative offset.
    if (alignment() == TextAlignment::Center) off = (r.width - lineW) * 0.5f;
    if (alignment() == TextAlignment::Right) off = r.width - lineW;
    float x = r.x + off + gl.x;
    float y = r.yMax() - static_cast<float>(gl.line) * lineStep - size;
    // Multiplying lets the widget's colour and alpha tint the colours set by markup.
    engine::Color c{gl.color.r * base.r, gl.color.g * base.g, gl.color.b * base.b, gl.color.a * base.a};
    g.AddQuad({x, y, gl.advance, size}, {0, 0, 1, 1}, c);
  }
}

}  // namespace widgets
