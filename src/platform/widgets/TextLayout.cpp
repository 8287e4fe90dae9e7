/*
 * Breaks marked-up UTF-8 text into positioned, coloured glyphs without font metrics, using half or
 * full font size as the advance. LayoutText runs the stages in order: Parse decodes the text and
 * turns colour tags into a colour per character, Wrap splits each paragraph into lines, then the
 * line and height limits cut the list, and a last pass sets x positions and sizes. StripMarkup
 * reuses Parse, so it removes the same tags that the layout does.
 */
#include "platform/widgets/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

struct Ch {
  char32_t c;
  engine::Color col;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

engine::Color Mul(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Decodes and removes markup: the characters with their markup colour.
std::vector<Ch> Parse(std::string_view utf8, bool encoding) {
  std::u32string s = DecodeUtf8(utf8);
  std::vector<Ch> out;
  // The bottom entry is the default colour; surplus closing tags cannot pop it, so back() stays
  // valid.
  std::vector<engine::Color> stack{engine::Color{}};
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (encoding && c == U'[') {
      size_t close = s.find(U']', i + 1);
      if (close != std::u32string::npos) {
        std::u32string_view inner(s.data() + i + 1, close - i - 1);
        if (inner == U"-") {
          if (stack.size() > 1) stack.pop_back();
          i = close;
          continue;
        }
        std::string narrow;
        bool ascii = true;
        for (char32_t k : inner) {
          // Narrowing could turn a foreign character into a hex digit, as U+0141 becomes 'A', so
          // such tags are refused. A refused or unclosed tag falls through and is shown as text.
          if (k > 0x7f) ascii = false;
          narrow.push_back(static_cast<char>(k));
        }
        engine::Color col;
        if (ascii && ParseColorCode(narrow, &col)) {
          stack.push_back(col);
          i = close;
          continue;
        }
      }
    }
    // Dropped so that a CR LF pair counts as one line break.
    if (c == U'\r') continue;
    out.push_back({c, stack.back()});
  }
  return out;
}

float Width(const std::vector<Ch>& line, const TextStyle& st) {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) w += GlyphAdvance(line[i].c, st.fontSize) + (i ? st.spacingX : 0);
  return w;
}

// Where the line may end before `next` (the character that overflows): the start index of
// the following line; 0 when there is no break opportunity.
size_t BreakPoint(const std::vector<Ch>& line, char32_t next) {
  // Searches backwards for the latest break. For "ab cd" before 'e' it returns 3, just after the
  // space, so "cd" moves to the next line.
  for (size_t i = line.size(); i >= 1; --i) {
    char32_t before = line[i - 1].c;
    char32_t after = i < line.size() ? line[i].c : next;
    if (IsSpace(before)) {
      // Only a space would stay behind, and emit would trim it to nothing.
      if (i == 1) continue;  // the line would be empty
      return i;
    }
    // Wide glyphs allow a break on either side, without a space.
    if (IsWideGlyph(before) || IsWideGlyph(after)) return i;
  }
  return 0;
}

void Wrap(const std::vector<Ch>& para, const TextStyle& st, std::vector<std::vector<Ch>>& lines) {
  std::vector<Ch> line;
  bool wrapped = false;  // the current line began at a wrap
  auto emit = [&](std::vector<Ch> l) {
    while (!l.empty() && IsSpace(l.back().c)) l.pop_back();
    lines.push_back(std::move(l));
    wrapped = true;
  };
  for (const Ch& ch : para) {
    float adv = GlyphAdvance(ch.c, st.fontSize);
    // An empty line never overflows, so a glyph wider than maxWidth still gets a line of its own
    // and the loops end. The tolerance lets an exact fit stay.
    auto overflows = [&] { return !line.empty() && Width(line, st) + st.spacingX + adv > st.maxWidth + 1e-3f; };
    // A space that overflows ends the line and vanishes, as do spaces right after a wrap;
    // indentation at the start of a paragraph is kept.
    if (IsSpace(ch.c) && ((wrapped && line.empty()) || (st.maxWidth > 0 && overflows()))) {
      if (!line.empty()) {
        emit(std::move(line));
        line.clear();
      }
      continue;
    }
    // Repeats because the carried-over tail plus the new character may still be too wide.
    while (st.maxWidth > 0 && overflows()) {
      size_t b = BreakPoint(line, ch.c);
      // A single long word has no break, so it is cut right before this character.
      if (b == 0) {
        emit(std::move(line));
        line.clear();
        break;
      }
      std::vector<Ch> tail(line.begin() + static_cast<long>(b), line.end());
      line.resize(b);
      emit(std::move(line));
      line = std::move(tail);
    }
    line.push_back(ch);
  }
  // Pushed even when empty, so an empty paragraph shows as a blank line. Unlike wrapped lines, it
  // keeps its trailing spaces, which count towards the width.
  lines.push_back(std::move(line));
}

}  // namespace

bool IsWideGlyph(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

float GlyphAdvance(char32_t c, float fontSize) {
  if (c == U'\n') return 0;
  // At font size 20, two Latin letters and one wide glyph take 10 + 10 + 20 = 40, before spacing.
  return IsWideGlyph(c) ? fontSize : fontSize * 0.5f;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length: 0xE3 starts with 1110, so 3 bytes. A
    // stray continuation byte gives 0.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
      out.push_back(0xFFFD);  // a broken byte stands for itself
      ++i;
      continue;
    }
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cb >> 6) != 2) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so valid characters behind it survive: E3 41 42 becomes U+FFFD,
      // 'A', 'B'.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool ParseColorCode(std::string_view hex, engine::Color* out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Alpha defaults to opaque for six digits: "FF8000" gives 255, 128, 0, 255. The output is
  // untouched on failure.
  int v[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < hex.size() / 2; ++k) {
    int hi = HexDigit(hex[k * 2]), lo = HexDigit(hex[k * 2 + 1]);
    if (hi < 0 || lo < 0) return false;
    v[k] = hi * 16 + lo;
  }
  *out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

std::string StripMarkup(std::string_view s) {
  std::u32string out;
  for (const Ch& c : Parse(s, true)) out.push_back(c.c);
  return EncodeUtf8(out);
}

TextLayout LayoutText(std::string_view utf8, const TextStyle& st) {
  TextLayout out;
  std::vector<Ch> chars = Parse(utf8, st.encoding);
  if (chars.empty()) return out;
  std::vector<std::vector<Ch>> lines;
  std::vector<Ch> para;
  for (const Ch& c : chars) {
    if (c.c == U'\n') {
      Wrap(para, st, lines);
      para.clear();
    } else {
      para.push_back(c);
    }
  }
  // The last paragraph has no newline to close it; text ending in a newline thus gets a blank last
  // line.
  Wrap(para, st, lines);

  size_t limit = lines.size();
  if (st.maxLines > 0) limit = std::min(limit, static_cast<size_t>(st.maxLines));
  if (st.maxHeight > 0) {
    float per = st.fontSize + st.spacingY;
    // The last line needs no spacing below it, so one spacing is added before dividing: size 20,
    // spacing 4 and height 70 give 74 / 24, hence 3 lines.
    size_t byHeight = per > 0 ? static_cast<size_t>(std::floor((st.maxHeight + st.spacingY) / per)) : 1;
    // At least one line is kept, however small the height.
    limit = std::min(limit, std::max<size_t>(1, byHeight));
  }
  if (limit < lines.size()) {
    lines.resize(limit);
    out.fits = false;
  }

  for (size_t li = 0; li < lines.size(); ++li) {
    if (li) {
      out.text.push_back(U'\n');
      // Text and colours stay index for index, so the newline takes the colour before it, or the
      // tint when nothing precedes it. Glyphs get no newline entry, so their indices differ from
      // the text's.
      out.colors.push_back(out.colors.empty() ? st.tint : out.colors.back());
    }
    float x = 0;
    for (size_t k = 0; k < lines[li].size(); ++k) {
      const Ch& c = lines[li][k];
      if (k) x += st.spacingX;
      float adv = GlyphAdvance(c.c, st.fontSize);
      engine::Color col = Mul(c.col, st.tint);
      out.glyphs.push_back({c.c, col, static_cast<int>(li), x, adv});
      out.text.push_back(c.c);
      out.colors.push_back(col);
      x += adv;
    }
    out.lineWidths.push_back(x);
    out.width = std::max(out.width, x);
  }
  float n = static_cast<float>(lines.size());
  // Spacing lies only between lines: 3 lines of size 20 with spacing 4 are 68 high.
  out.height = n * st.fontSize + (n - 1) * st.spacingY;
  return out;
}

}  // namespace widgets
