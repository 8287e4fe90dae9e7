#pragma once
// The toolkit's fixed font metrics, colour markup and line wrapping, so that text sizes are
// the same on every build and device. Namespace `widgets`.
//
// Metrics, for a font size S (any font):
// - a wide character (East Asian wide and full-width forms: U+1100-115F, U+2E80-303E,
//   U+3041-33FF, U+3400-4DBF, U+4E00-9FFF, U+A000-A4CF, U+AC00-D7A3, U+F900-FAFF,
//   U+FE30-FE4F, U+FF00-FF60, U+FFE0-FFE6, U+20000-3FFFD) advances S;
// - every other character, the space included, advances S / 2;
// - a line is S high; a line's width is the sum of its advances plus spacingX between
//   neighbouring characters; the text is the widest line wide and
//   lines * S + (lines - 1) * spacingY high. No text has no line and size zero.
// Markup (when encoding is on): "[RRGGBB]" and "[RRGGBBAA]" (hexadecimal) start a colour,
// "[-]" returns to the previous one; markup is not printed. Any other bracket is text.
// A glyph's colour is its markup colour times the tint.
// Wrapping (when maxWidth > 0): a line ends before the character that would make it wider
// than maxWidth, at the last break opportunity on the line: after a space, or before or
// after a wide character; without one the word is cut there. Spaces at a wrap are dropped
// (the end of the line's spaces and the spaces that would start the next). "\n" always
// ends a line; "\r" is ignored. Lines beyond maxLines (when > 0) or beyond what
// maxHeight holds (when > 0; at least one line) are dropped and `fits` is false.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace widgets {

bool IsWideGlyph(char32_t c);
float GlyphAdvance(char32_t c, float fontSize);

std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
// Parses "RRGGBB" or "RRGGBBAA"; false for anything else.
bool ParseColorCode(std::string_view hex, engine::Color* out);
// The text without its markup.
std::string StripMarkup(std::string_view s);

struct TextStyle {
  float fontSize = 20;
  float spacingX = 0;
  float spacingY = 0;
  float maxWidth = 0;   // <= 0: no wrapping
  float maxHeight = 0;  // <= 0: no limit
  int maxLines = 0;     // <= 0: no limit
  bool encoding = true;
  engine::Color tint;
};

struct LaidGlyph {
  char32_t ch = 0;
  engine::Color color;
  int line = 0;
  float x = 0;  // from the line's start
  float advance = 0;
};

struct TextLayout {
  std::u32string text;               // printed text, "\n" between lines
  std::vector<engine::Color> colors; // one per character of `text`
  std::vector<LaidGlyph> glyphs;     // printed characters without the line breaks
  std::vector<float> lineWidths;
  float width = 0;
  float height = 0;
  bool fits = true;
  int lines() const { return static_cast<int>(lineWidths.size()); }
};

TextLayout LayoutText(std::string_view utf8, const TextStyle& style);

}  // namespace widgets
