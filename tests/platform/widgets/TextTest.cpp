// Fixed metrics, markup and wrapping, and the label built on them.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextLayout.h"

using widgets::LayoutText;
using widgets::TextStyle;

namespace {

// The printed text is what is left after markup is removed and lines are broken, and the width is
// that of the widest line. The flag fits turns false when a limit cut text off.
struct LayoutCase {
  const char* text;
  TextStyle style;
  const char* printed;
  float width, height;
  bool fits;
  // googletest finds this by argument lookup; without it a failing case would be shown as the raw
  // bytes of the struct.
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

// Zero for the width, height or line limit means no limit.
TextStyle Style(float size, float maxWidth = 0, float spacingX = 0, float spacingY = 0, int maxLines = 0,
                float maxHeight = 0, bool encoding = true) {
  TextStyle s;
  s.fontSize = size;
  s.maxWidth = maxWidth;
  s.spacingX = spacingX;
  s.spacingY = spacingY;
  s.maxLines = maxLines;
  s.maxHeight = maxHeight;
  s.encoding = encoding;
  return s;
}

class TextLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutCases, PrintsAndMeasures) {
  const LayoutCase& c = GetParam();
  widgets::TextLayout l = LayoutText(c.text, c.style);
  EXPECT_EQ(widgets::EncodeUtf8(l.text), c.printed);
  EXPECT_FLOAT_EQ(l.width, c.width);
  EXPECT_FLOAT_EQ(l.height, c.height);
  EXPECT_EQ(l.fits, c.fits);
}

// A Latin character advances by half the font size and a Chinese or full-width one by the whole
// size: "a中 " at 20 gives 10 + 20 + 10 = 40, trailing space included. Spacing goes between
// characters, so "abc" with 2 is 30 + 2 * 2 = 34. A carriage return is dropped, a final newline
// opens one more line, and empty text has no height.
INSTANTIATE_TEST_SUITE_P(
    Metrics, TextLayoutCases,
    ::testing::Values(
        LayoutCase{"abc", Style(20), "abc", 30, 20, true},
        LayoutCase{"", Style(20), "", 0, 0, true},
        LayoutCase{"中文", Style(20), "中文", 40, 20, true},
        LayoutCase{"a中 ", Style(20), "a中 ", 40, 20, true},
        LayoutCase{"ａｂ", Style(10), "ａｂ", 20, 10, true},  // full-width forms
        LayoutCase{"abc", Style(20, 0, 2), "abc", 34, 20, true},
        LayoutCase{"ab\ncd e", Style(20, 0, 0, 4), "ab\ncd e", 40, 44, true},
        LayoutCase{"a\r\nb", Style(20), "a\nb", 10, 40, true},
        LayoutCase{"x\n", Style(20), "x\n", 10, 40, true}));

// Codes of six or eight hex digits take no width, and a closing code without an opening one
// vanishes as well. Brackets that hold no code stay as text: "[zz]a" is five characters, 50 wide.
// With encoding off, all nine characters of the last case are measured.
INSTANTIATE_TEST_SUITE_P(
    Markup, TextLayoutCases,
    ::testing::Values(LayoutCase{"[ff0000]ab[-]c", Style(20), "abc", 30, 20, true},
                      LayoutCase{"[00FF60]+1[-]", Style(20), "+1", 20, 20, true},
                      LayoutCase{"[ff000080]a", Style(20), "a", 10, 20, true},
                      LayoutCase{"[zz]a", Style(20), "[zz]a", 50, 20, true},
                      LayoutCase{"[-][-]a", Style(20), "a", 10, 20, true},
                      LayoutCase{"[ff0000]a", Style(20, 0, 0, 0, 0, 0, false), "[ff0000]a", 90, 20, true}));

// A line may fill the width exactly: "hello" takes 50 of 50. Lines break at spaces, which are
// dropped there, between Chinese characters, and inside a word too long for a line of its own. A
// height of 45 holds two lines of 20, since a third would need 60. The first line is kept even
// under a height of 5, and fits then reports the overflow.
INSTANTIATE_TEST_SUITE_P(
    Wrapping, TextLayoutCases,
    ::testing::Values(LayoutCase{"hello world", Style(20, 50), "hello\nworld", 50, 40, true},
                      LayoutCase{"abcdefgh", Style(20, 30), "abc\ndef\ngh", 30, 60, true},
                      LayoutCase{"中文字符", Style(20, 45), "中文\n字符", 40, 40, true},
                      LayoutCase{"ab中文", Style(20, 30), "ab\n中\n文", 20, 60, true},
                      LayoutCase{"go 中文", Style(20, 45), "go\n中文", 40, 40, true},
                      LayoutCase{"aa bb cc", Style(20, 55), "aa bb\ncc", 50, 40, true},
                      LayoutCase{"aa  bb", Style(20, 20), "aa\nbb", 20, 40, true},
                      LayoutCase{"ab  cd e", Style(20, 45), "ab\ncd e", 40, 40, true},
                      LayoutCase{"hello world", Style(20, 50, 0, 0, 1), "hello", 50, 20, false},
                      LayoutCase{"a b c d", Style(20, 10, 0, 0, 0, 45), "a\nb", 10, 40, false},
                      LayoutCase{"a b", Style(20, 10, 0, 0, 0, 5), "a", 10, 20, false}));

TEST(TextLayoutTest, GlyphsCarryMarkupColourTimesTint) {
  TextStyle s = Style(20);
  s.tint = {0.5f, 1, 1, 1};
  widgets::TextLayout l = LayoutText("[ff0000]a[-]b", s);
  ASSERT_EQ(l.glyphs.size(), 2u);
  // The tint multiplies channel by channel, so red becomes (0.5, 0, 0); after the closing code
  // white gives the tint itself.
  EXPECT_EQ(l.glyphs[0].color, (engine::Color{0.5f, 0, 0, 1}));
  EXPECT_EQ(l.glyphs[1].color, (engine::Color{0.5f, 1, 1, 1}));
  EXPECT_FLOAT_EQ(l.glyphs[1].x, 10);
}

TEST(TextLayoutTest, Utf8RoundTripsAndStripsMarkup) {
  EXPECT_EQ(widgets::EncodeUtf8(widgets::DecodeUtf8("a中𠀀é")), "a中𠀀é");
  // A byte that cannot start a character still yields one code point instead of vanishing.
  EXPECT_EQ(widgets::DecodeUtf8("\xff").size(), 1u);
  EXPECT_EQ(widgets::StripMarkup("[39baed]hi[-] there"), "hi there");
  engine::Color c;
  EXPECT_FALSE(widgets::ParseColorCode("12345", &c));
  EXPECT_FALSE(widgets::ParseColorCode("gg0000", &c));
}

class LabelTest : public WidgetFixture {
 protected:
  widgets::Label* MakeLabel(widgets::Overflow o, int w, int h, const char* text) {
    auto* l = MakeWith<widgets::Label>("Label");
    l->SetFontSize(20);
    l->SetDimensions(w, h);
    l->SetOverflow(o);
    l->SetText(text);
    return l;
  }
};

TEST_F(LabelTest, SizeFollowsTextByOverflowMode) {
  struct Case {
    widgets::Overflow overflow;
    int w, h;
    const char* text;
    int width, height;
    const char* processed;
    int fontSize;
  };
  // At size 10 "hello world" is 55 wide, over 50, so it takes two lines of 10, which just fill a
  // height of 20; size 11 would need 22. In the 40 x 10 box size 7 wins on a single line, 11 * 3.5
  // = 38.5 wide, where size 8 would wrap and be 16 high.
  const Case cases[] = {
      {widgets::Overflow::ResizeFreely, 5, 5, "abc", 30, 20, "abc", 20},
      {widgets::Overflow::ResizeFreely, 5, 5, "abc de", 60, 20, "abc de", 20},
      {widgets::Overflow::ResizeFreely, 5, 5, "a\nbcd", 30, 40, "a\nbcd", 20},
      {widgets::Overflow::ResizeHeight, 50, 5, "hello world", 50, 40, "hello\nworld", 20},
      {widgets::Overflow::ClampContent, 50, 25, "hello world", 50, 25, "hello", 20},
      {widgets::Overflow::ShrinkContent, 50, 40, "hello world", 50, 40, "hello\nworld", 20},
      {widgets::Overflow::ShrinkContent, 50, 20, "hello world", 50, 20, "hello\nworld", 10},
      {widgets::Overflow::ShrinkContent, 40, 10, "hello world", 40, 10, "hello world", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    widgets::Label* l = MakeLabel(c.overflow, c.w, c.h, c.text);
    EXPECT_EQ(l->width(), c.width);
    EXPECT_EQ(l->height(), c.height);
    EXPECT_EQ(l->processedText(), c.processed);
    EXPECT_EQ(l->finalFontSize(), c.fontSize);
  }
}

TEST_F(LabelTest, TextChangeResizesAtOnce) {
  widgets::Label* l = MakeLabel(widgets::Overflow::ResizeFreely, 1, 1, "ab");
  l->SetText("中文中文");
  EXPECT_EQ(l->width(), 80);
  l->SetText("");
  EXPECT_EQ(l->width(), 0);
  EXPECT_EQ(l->height(), 0);
  EXPECT_EQ(l->lineCount(), 0);
}

TEST_F(LabelTest, VisibleCharactersLimitPrintedGlyphs) {
  widgets::Label* l = MakeLabel(widgets::Overflow::ResizeFreely, 1, 1, "[ff0000]ab[-]\ncd e");
  Frames(1);
  EXPECT_EQ(l->geometry().vertexCount(), 5 * 4);  // the space draws nothing
  // The limit counts the line break as a character but not the markup, so three leave "ab" and the
  // newline, and only two quads.
  l->SetVisibleCharacters(3);
  EXPECT_EQ(l->visibleText(), "ab\n");
  Frames(1);
  EXPECT_EQ(l->geometry().vertexCount(), 2 * 4);
  l->SetVisibleCharacters(0);
  Frames(1);
  EXPECT_EQ(l->geometry().vertexCount(), 0);
  EXPECT_FALSE(l->isVisible());
}

TEST_F(LabelTest, RunsSplitByColour) {
  widgets::Label* l = MakeLabel(widgets::Overflow::ResizeFreely, 1, 1, "[ff0000]ab[-]c");
  auto runs = l->runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "ab");
  EXPECT_EQ(runs[0].color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(runs[1].text, "c");
}

TEST_F(LabelTest, GlyphQuadsFollowAlignmentAndPivot) {
  widgets::Label* l = MakeLabel(widgets::Overflow::ClampContent, 100, 40, "ab");
  l->SetPivot(widgets::Pivot::TopLeft);
  l->SetAlignment(widgets::TextAlignment::Right);
  Frames(1);
  const auto& v = l->geometry().verts;
  // Two glyphs of four vertices. With a top-left pivot the widget spans x from 0 to 100 and y from
  // 0 to -40, so text 20 wide pushed to the right starts at 80.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_FLOAT_EQ(v[0].x, 80);   // right-aligned: "ab" is 20 wide
  EXPECT_FLOAT_EQ(v[0].y, -20);  // first line's bottom
  EXPECT_FLOAT_EQ(v[1].y, 0);    // top of the widget
}

TEST_F(LabelTest, TranslatorReplacesTextBeforeFirstFrame) {
  // An empty optional leaves the text alone. The hook is shared by the whole toolkit; the
  // fixture's reset keeps it from reaching other tests.
  widgets::Toolkit::SetTranslator([](std::string_view s) -> std::optional<std::string> {
    if (s == "Hello") return std::string("Bonjour");
    return std::nullopt;
  });
  widgets::Label* hello = MakeLabel(widgets::Overflow::ResizeFreely, 1, 1, "Hello");
  widgets::Label* other = MakeLabel(widgets::Overflow::ResizeFreely, 1, 1, "Other");
  EXPECT_EQ(hello->text(), "Hello");
  Frames(1);
  EXPECT_EQ(hello->text(), "Bonjour");
  EXPECT_EQ(hello->TranslationGetOriginal(), "Hello");
  EXPECT_EQ(hello->width(), 70);
  EXPECT_EQ(other->text(), "Other");
  EXPECT_EQ(other->TranslationGetOriginal(), "Other");
}

TEST_F(LabelTest, FontReplacementDecidesTheDrawingFont) {
  auto* ref = MakeWith<widgets::Font>("RefFont");
  auto* app = MakeWith<widgets::Font>("AppFont");
  widgets::Label* l = MakeLabel(widgets::Overflow::ResizeFreely, 1, 1, "ab");
  l->SetFontName("RefFont");
  EXPECT_EQ(l->materialName(), "RefFont");
  ref->SetReplacement(app);
  EXPECT_EQ(l->font(), app);
  EXPECT_EQ(l->materialName(), "AppFont");
  app->SetReplacement(ref);  // a cycle stops at its start
  EXPECT_NE(l->font(), nullptr);
  // A name that matches nothing leaves the label without a font rather than with the previous one.
  l->SetFontName("Missing");
  EXPECT_EQ(l->font(), nullptr);
}

}  // namespace
