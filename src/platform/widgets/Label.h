#pragma once
// A widget that prints text with the toolkit's fixed metrics (TextLayout.h). Namespace
// `widgets`; template type "widgets.Label" with the widget fields plus "text", "font"
// (font name, found among live fonts), "fontSize", "overflow", "alignment", "spacingX",
// "spacingY", "maxLineCount", "encoding".
//
// What a caller may rely on:
// - Setting the text lays it out at once; processedText is the printed text after markup
//   and wrapping ("\n" between lines), and the size follows the overflow mode:
//   ResizeFreely: no wrapping, the widget becomes the text's size (rounded up);
//   ResizeHeight: wraps at the width, the height becomes the text's height (rounded up);
//   ClampContent: wraps at the width, drops the lines the height does not hold;
//   ShrinkContent: wraps at the width, lowers the font size one step at a time (not below
//   1) until the text fits the height.
// - visibleCharacters (-1: all) limits how many characters of processedText are printed,
//   the "\n" between lines counted; visibleText is that part.
// - runs() are the printed text in pieces of one colour.
// - The label is Translatable: the output is the text; when a translator is installed the
//   label asks it once, before its first frame.
// - Geometry: one quad per printed character other than spaces, glyph-sized, aligned in
//   the widget by `alignment`, lines from the top.
#include <string>
#include <vector>

#include "platform/widgets/TextLayout.h"
#include "platform/widgets/Toolkit.h"
#include "platform/widgets/Widget.h"

namespace widgets {

class Font;

enum class Overflow { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct TextRun {
  std::string text;
  engine::Color color;
};

class Label : public Widget, public Translatable {
 public:
  const std::string& text() const { return mText; }
  void SetText(std::string t);
  const std::string& fontName() const { return mFontName; }
  void SetFontName(std::string n);
  // The font that draws (after replacements), or null when no live font has the name.
  const Font* font() const;
  int fontSize() const { return mFontSize; }
  void SetFontSize(int s);
  // The size used after shrinking.
  int finalFontSize() const { return mFinalFontSize; }
  Overflow overflow() const { return static_cast<Overflow>(mOverflow); }
  void SetOverflow(Overflow o);
  TextAlignment alignment() const { return static_cast<TextAlignment>(mAlignment); }
  void SetAlignment(TextAlignment a);
  int spacingX() const { return mSpacingX; }
  int spacingY() const { return mSpacingY; }
  void SetSpacing(int x, int y);
  int maxLineCount() const { return mMaxLineCount; }
  void SetMaxLineCount(int n);
  bool supportEncoding() const { return mEncoding; }
  void SetSupportEncoding(bool on);

  const std::string& processedText() const { return mProcessed; }
  engine::Vector2 printedSize() const { return {mLayout.width, mLayout.height}; }
  int lineCount() const { return mLayout.lines(); }
  std::vector<TextRun> runs() const;
  int visibleCharacters() const { return mVisibleCharacters; }
  void SetVisibleCharacters(int n);
  std::string visibleText() const;

  std::string TranslationGetOuput() const override { return mText; }
  std::string TranslationGetOriginal() const override { return mTextBeforeTranslation; }
  void TranslationSetOriginal(std::string s) override { mTextBeforeTranslation = std::move(s); }
  void TranslationSetOutput(std::string sOutput) override;

  std::string materialName() const override;

  static void RegisterFields(engine::ComponentTypeBuilder<Label>& b);

 protected:
  void Awake() override;
  void Start() override;
  void OnFill(Geometry& g) override;
  void OnDimensionsChanged() override;

 private:
  void ProcessText();
  TextStyle StyleFor(int size, bool wrap) const;

  std::string mText;
  std::string mFontName;
  int mFontSize = 20;
  int mFinalFontSize = 20;
  int mOverflow = static_cast<int>(Overflow::ShrinkContent);
  int mAlignment = static_cast<int>(TextAlignment::Left);
  int mSpacingX = 0;
  int mSpacingY = 0;
  int mMaxLineCount = 0;
  bool mEncoding = true;
  int mVisibleCharacters = -1;
  std::string mTextBeforeTranslation;
  TextLayout mLayout;
  std::string mProcessed;
  bool mProcessing = false;
};

}  // namespace widgets
