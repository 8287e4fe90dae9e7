/*
 * Reads shader source as plain text, without a full grammar, to collect the shader's name and its
 * 2D texture properties. Parse loads a file and hands its text to ParseText, which first strips
 * comments, then takes the quoted name after the word Shader and goes through the Properties
 * blocks, passing them line by line to ReadShaderProperty. Text that does not fit is passed over
 * without a report, so a caller sees only missing entries.
 */
#include "fx/helper/CShaderParse.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

// The header fixes the size at 17: a longer list does not compile, and a shorter one leaves empty
// names at its end.
const std::array<std::string_view, 17> CShaderParse::s_asCommonTextureProperty = {
    "_Alpha",       "_Blend_Texture", "_Blend_Texture01", "_BumpMap",         "_DarkTex",        "_DissolveTex",
    "_DecalTex",    "_DissolveSrc",   "_DissolveSrcBump", "_HightlightTex",   "_MainTex",        "_Mask",
    "_MaskTex",     "_Offset",        "_OffsetTex",       "_ParallaxMap",     "_SecondTex"};

void CShaderParse::CInfo::AddTextureProperty(const std::string& name) {
  if (std::find(lisTextureProperty.begin(), lisTextureProperty.end(), name) == lisTextureProperty.end())
    lisTextureProperty.push_back(name);
}

namespace {

std::string_view ShaderTextTrim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The text with "//" and "#" comments cut to their line ends.
std::string ShaderWithoutComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inQuote = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Quotes shield the comment marks, so a "#" or "//" inside a label is kept.
    if (c == '"') inQuote = !inQuote;
    // An unclosed quote ends with its line; otherwise it would hide the comments of the lines
    // after it.
    if (c == '\n') inQuote = false;
    if (!inQuote && (c == '#' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/'))) {
      while (i < text.size() && text[i] != '\n') ++i;
      // The line end survives the cut because ParseText separates declarations by it.
      if (i < text.size()) out += '\n';
      continue;
    }
    out += c;
  }
  return out;
}

bool ShaderWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The position after the whole word `w` at or after `from`, or npos.
size_t FindShaderWord(std::string_view s, std::string_view w, size_t from) {
  // Whole words only: "Shader" inside "SubShader" has a letter before it, so the search goes on
  // one character later.
  for (size_t p = s.find(w, from); p != std::string_view::npos; p = s.find(w, p + 1)) {
    const bool startOk = p == 0 || !ShaderWordChar(s[p - 1]);
    const bool endOk = p + w.size() >= s.size() || !ShaderWordChar(s[p + w.size()]);
    if (startOk && endOk) return p + w.size();
  }
  return std::string_view::npos;
}

// One property declaration: NAME ( "label", TYPE ) = default.
void ReadShaderProperty(std::string_view decl, CShaderParse::CInfo& info) {
  decl = ShaderTextTrim(decl);
  while (!decl.empty() && decl.front() == '[') {  // attributes before the name
    const size_t close = decl.find(']');
    if (close == std::string_view::npos) return;
    decl = ShaderTextTrim(decl.substr(close + 1));
  }
  size_t n = 0;
  while (n < decl.size() && ShaderWordChar(decl[n])) ++n;
  if (n == 0) return;
  const size_t eq = decl.find('=', n);
  const size_t open = decl.find('(', n);
  if (open == std::string_view::npos || eq == std::string_view::npos || open > eq) return;
  // Searching back from the equals sign finds the bracket that closes the type, whatever brackets
  // the label holds: _MainTex ("Base (RGB)", 2D) = "white" {} leaves "Base (RGB)", 2D, and the
  // part after its last comma is the type.
  const size_t close = decl.rfind(')', eq);
  if (close == std::string_view::npos || close < open) return;
  std::string_view inner = decl.substr(open + 1, close - open - 1);
  const size_t comma = inner.rfind(',');
  if (ShaderTextTrim(comma == std::string_view::npos ? inner : inner.substr(comma + 1)) == "2D")
    info.AddTextureProperty(std::string(decl.substr(0, n)));
}

}  // namespace

CShaderParse::CInfo CShaderParse::ParseText(std::string_view raw, std::string fileName) {
  CInfo info;
  info.sShaderFileName = std::move(fileName);
  const std::string text = ShaderWithoutComments(raw);
  const std::string_view s = text;
  if (size_t p = FindShaderWord(s, "Shader", 0); p != std::string_view::npos) {
    const size_t q1 = s.find('"', p);
    const size_t q2 = q1 == std::string_view::npos ? q1 : s.find('"', q1 + 1);
    if (q2 != std::string_view::npos) info.sShaderName = std::string(s.substr(q1 + 1, q2 - q1 - 1));
  }
  for (size_t p = FindShaderWord(s, "Properties", 0); p != std::string_view::npos; p = FindShaderWord(s, "Properties", p)) {
    const size_t open = s.find('{', p);
    if (open == std::string_view::npos) break;
    // Each declaration ends with its line; braces of default values nest inside the block.
    int depth = 1;
    size_t lineStart = open + 1, i = open + 1;
    for (; i < s.size() && depth > 0; ++i) {
      if (s[i] == '{') ++depth;
      else if (s[i] == '}') --depth;
      // The block's closing brace ends a declaration too, so one on the same line is still read.
      // The {} of a default value takes the depth from 1 to 2 and back to 1, which keeps the block
      // open.
      if (s[i] == '\n' || depth == 0) {
        ReadShaderProperty(s.substr(lineStart, i - lineStart), info);
        lineStart = i + 1;
      }
    }
    p = i;
  }
  return info;
}

CShaderParse::CInfo CShaderParse::Parse(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The path is still filled in, so the caller can tell which file gave nothing.
  if (!in) {
    CInfo none;
    none.sShaderFileName = path;
    return none;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseText(text, path);
}
