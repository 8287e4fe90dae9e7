/*
 * Fills small display widgets with ranks, levels, digit strings and text that appears bit by bit.
 * The rank and level setters write straight into their linked widgets and keep nothing. The digit
 * strip stores its string first, and OnFill later builds one quad per character from it. The
 * typewriter caches the label's processed text in ShowText; Update and the two fast-forward calls
 * then move one shared count through it.
 */
#include "ui/UISmallWidgets.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

// Ranks 0 to 3 use the picture and blank the label, the others hide the picture and use the label.
// Rank 1 picks frame 0, rank 4 shows "4", and a negative rank shows "-".
void UIRankNum::ShowRank(int num) {
  UIImageFrame* pic = picRank.Get();
  widgets::Label* txt = txtNum.Get();
  if (num >= 0 && num <= 3) {
    if (pic) {
      pic->gameObject()->SetActive(true);
      pic->SetSprite(num - 1);  // rank 0 names no frame: the picture keeps its own
    }
    if (txt) txt->SetText("");
    return;
  }
  if (pic) pic->gameObject()->SetActive(false);
  if (txt) txt->SetText(num < 0 ? "-" : std::to_string(num));
}

void UIRankNum::RegisterFields(engine::ComponentTypeBuilder<UIRankNum>& b) {
  b.Field("txtNum", &UIRankNum::txtNum).Field("picRank", &UIRankNum::picRank);
}

void UIVipNumber::ShowVip(int vip) {
  if (mode == static_cast<int>(eMode::zerohide) && vip < 1) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  widgets::Sprite* p1 = picVip1.Get();
  widgets::Sprite* p2 = picVip2.Get();
  // Level 7 puts 7 in the first sprite and hides the second; level 12 puts 1 in the first and 2 in
  // the second.
  if (vip < 10) {
    if (p2) p2->gameObject()->SetActive(false);
    if (p1) p1->SetSpriteName(sPrefix + std::to_string(vip));
  } else {
    if (p2) {
      p2->gameObject()->SetActive(true);
      p2->SetSpriteName(sPrefix + std::to_string(vip % 10));
    }
    if (p1) p1->SetSpriteName(sPrefix + std::to_string(vip / 10));
  }
  // Runs last, once the second digit has been shown or hidden.
  if (UIAlignChildren* a = alNums.Get()) a->Reposition();
}

void UIVipNumber::RegisterFields(engine::ComponentTypeBuilder<UIVipNumber>& b) {
  b.Field("picVip1", &UIVipNumber::picVip1)
      .Field("picVip2", &UIVipNumber::picVip2)
      .Field("alNums", &UIVipNumber::alNums)
      .Field("sPrefix", &UIVipNumber::sPrefix)
      .Field("mode", &UIVipNumber::mode);
}

// The string is stored before the width is set, because _TotalWidth measures the stored string.
void UINumberTexture::SetText(std::string s) {
  sNumString = std::move(s);
  SetWidth(_TotalWidth());
  MarkAsChanged();
}

int UINumberTexture::_TotalWidth() const {
  int w = 0;
  for (char c : sNumString) w += _Width(_Digit(c));
  // The spacing lies between characters only: three digits 10 wide with a spacing of 2 take 30 + 4
  // = 34.
  if (!sNumString.empty()) w += nCharSpace * (static_cast<int>(sNumString.size()) - 1);
  return w;
}

void UINumberTexture::OnFill(widgets::Geometry& g) {
  if (!mainTexture()) return;
  const int width = _TotalWidth();
  const float h = static_cast<float>(height());
  // The run starts where the pivot requires: a width of 34 starts at 0 for the left pivots, at -34
  // for the right ones and at -17 for the rest.
  int x = -width / 2;
  switch (pivot()) {
    case widgets::Pivot::TopLeft: case widgets::Pivot::Left: case widgets::Pivot::BottomLeft: x = 0; break;
    case widgets::Pivot::TopRight: case widgets::Pivot::Right: case widgets::Pivot::BottomRight: x = -width; break;
    default: break;
  }
  // At least one column and one row, since both counts are used as divisors below.
  const int segX = std::max(1, nSrcTexSegmentX), segY = std::max(1, nSrcTexSegmentY);
  const engine::Color col = drawingColor();
  for (char c : sNumString) {
    const int d = _Digit(c), w = _Width(d);
    // Digits fill the texture row by row from the top, while v grows upward. With 5 columns and 2
    // rows, digit 7 is column 2, row 1: u from 0.4 to 0.6, v from 0 to 0.5.
    const int column = d % segX, row = d / segX;
    const float u0 = static_cast<float>(column) / segX, u1 = static_cast<float>(column + 1) / segX;
    const float vTop = 1 - static_cast<float>(row) / segY, vBottom = 1 - static_cast<float>(row + 1) / segY;
    g.verts.insert(g.verts.end(), {{float(x), -h / 2, 0}, {float(x), h / 2, 0}, {float(x + w), h / 2, 0}, {float(x + w), -h / 2, 0}});
    // Same corner order as the vertices above: bottom left, top left, top right, bottom right.
    g.uvs.insert(g.uvs.end(), {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}});
    g.cols.insert(g.cols.end(), 4, col);
    x += w + nCharSpace;
  }
}

void UINumberTexture::RegisterFields(engine::ComponentTypeBuilder<UINumberTexture>& b) {
  widgets::TextureWidget::AddFields(b);
  b.Field("arNumWidth", &UINumberTexture::arNumWidth)
      .Field("nCharSpace", &UINumberTexture::nCharSpace)
      .Field("nSrcTexSegmentX", &UINumberTexture::nSrcTexSegmentX)
      .Field("nSrcTexSegmentY", &UINumberTexture::nSrcTexSegmentY)
      .Field("sNumString", &UINumberTexture::sNumString);
}

namespace {

// Byte offset of code point `n` of `s` (the size when beyond its end).
size_t ByteOfChar(const std::string& s, int n) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. After a two-byte
  // character, code point 1 is therefore at byte 2.
  size_t i = 0;
  for (int k = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (k++ == n) return i;
  }
  return s.size();
}

}  // namespace

void UILabelTypeWriter::Awake() {
  if (!txtDest) txtDest = gameObject()->GetComponent<widgets::Label>();
}

int UILabelTypeWriter::_Length() const {
  int n = 0;
  for (unsigned char c : sTextCached) n += (c & 0xC0) != 0x80;
  return n;
}

void UILabelTypeWriter::_Show(int n) {
  if (widgets::Label* l = txtDest.Get()) l->SetVisibleCharacters(n);
}

void UILabelTypeWriter::ShowText(std::string sContent_) {
  fCurShowCount = 0;
  // An empty sIgnore would be found at 0 for ever. Searching again from the start also removes a
  // match that an erase has joined: with "ab", the text "aabb" becomes "ab" and then empty.
  if (!sIgnore.empty())
    for (size_t at; (at = sContent_.find(sIgnore)) != std::string::npos;) sContent_.erase(at, sIgnore.size());
  widgets::Label* l = txtDest.Get();
  if (!l) return;
  l->SetText(std::move(sContent_));
  // Read back after SetText, because the reveal counts the processed text and not the string
  // passed in.
  sTextCached = l->processedText();
  _Show(0);
}

void UILabelTypeWriter::Update() {
  const int len = _Length();
  // Comes before the wait, so fSpecWaitSec does not run down while there is nothing left to
  // reveal.
  if (fCurShowCount >= static_cast<float>(len)) return;
  const float dt = engine().time().deltaTime;
  if (fSpecWaitSec > 0) {
    fSpecWaitSec -= dt;
    return;
  }
  const int before = static_cast<int>(fCurShowCount);
  // The count keeps its fraction between frames. At 30 characters per second and 0.02 s per frame
  // it goes 0.6, 1.2, 1.8, 2.4, which shows 0, 1, 1 and 2 characters.
  fCurShowCount = std::min(fCurShowCount + dt * static_cast<float>(nCharPerSec), static_cast<float>(len));
  const int now = static_cast<int>(fCurShowCount);
  _Show(now);
  if (CBShowChar && now < len)
    for (int i = before + 1; i <= now; ++i) CBShowChar(static_cast<unsigned char>(sTextCached[ByteOfChar(sTextCached, i)]));
}

// With the count at the full length IsDoing turns false and Update returns at once; CBShowChar is
// not called for the characters skipped.
void UILabelTypeWriter::FastForward() {
  fCurShowCount = static_cast<float>(_Length());
  _Show(_Length());
}

// Searches from the first character not yet shown and reveals up to and including the match. For
// "ab,cd" with one character shown, a search for ',' finds byte 2 and shows 3 characters. Without
// a match the whole text appears.
void UILabelTypeWriter::FastForwardToChar(char ch) {
  const size_t from = ByteOfChar(sTextCached, static_cast<int>(fCurShowCount));
  const size_t at = sTextCached.find(ch, from);
  if (at == std::string::npos) return FastForward();
  int n = 0;
  for (size_t i = 0; i <= at; ++i) n += (static_cast<unsigned char>(sTextCached[i]) & 0xC0) != 0x80;
  fCurShowCount = static_cast<float>(n);
  _Show(n);
}

void UILabelTypeWriter::RegisterFields(engine::ComponentTypeBuilder<UILabelTypeWriter>& b) {
  b.Field("txtDest", &UILabelTypeWriter::txtDest)
      .Field("nCharPerSec", &UILabelTypeWriter::nCharPerSec)
      .Field("fSpecWaitSec", &UILabelTypeWriter::fSpecWaitSec)
      .Field("sIgnore", &UILabelTypeWriter::sIgnore);
}
