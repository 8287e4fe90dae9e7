#pragma once
// Small single-purpose widgets: a rank shown as a picture for the top three or as a number,
// a VIP level in one or two digit sprites, and a digit string drawn from a digit strip
// texture. Missing parts are skipped, nothing is logged. Owned by their object; main thread.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextureWidget.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIUtils.h"

class UIRankNum : public engine::Component {
 public:
  engine::Handle<widgets::Label> txtNum;
  engine::Handle<UIImageFrame> picRank;

  void ShowRank(int num);
  static void RegisterFields(engine::ComponentTypeBuilder<UIRankNum>& b);
};

class UIVipNumber : public engine::Component {
 public:
  enum class eMode { normal = 0, zerohide = 1 };
  engine::Handle<widgets::Sprite> picVip1;
  engine::Handle<widgets::Sprite> picVip2;
  engine::Handle<UIAlignChildren> alNums;
  std::string sPrefix;
  int mode = static_cast<int>(eMode::normal);

  void ShowVip(int vip);
  static void RegisterFields(engine::ComponentTypeBuilder<UIVipNumber>& b);
};

// Its width follows the digits; any character other than a digit draws as 0 or 9.
class UINumberTexture : public widgets::TextureWidget {
 public:
  std::vector<int> arNumWidth = std::vector<int>(10, 0);  // a shorter list draws the rest 0 wide
  int nCharSpace = 0;
  int nSrcTexSegmentX = 10;
  int nSrcTexSegmentY = 1;
  std::string sNumString;

  const std::string& text() const { return sNumString; }
  void SetText(std::string s);
  static void RegisterFields(engine::ComponentTypeBuilder<UINumberTexture>& b);

 protected:
  void OnFill(widgets::Geometry& g) override;

 private:
  int _Digit(char c) const { return std::clamp(c - '0', 0, 9); }
  int _Width(int d) const { return d < static_cast<int>(arNumWidth.size()) ? arNumWidth[static_cast<size_t>(d)] : 0; }
  int _TotalWidth() const;
};

// Reveals its label's text at nCharPerSec characters per second after fSpecWaitSec.
// Characters are counted in code points of the label's processed text.
class UILabelTypeWriter : public engine::Component {
 public:
  engine::Handle<widgets::Label> txtDest;
  int nCharPerSec = 30;
  float fSpecWaitSec = 0;
  std::string sIgnore;
  std::function<void(char32_t)> CBShowChar;
  std::string sTextCached;
  float fCurShowCount = 0;

  void ShowText(std::string sContent_);
  void FastForward();
  void FastForwardToChar(char ch);
  bool IsDoing() const { return fCurShowCount < static_cast<float>(_Length()); }
  static void RegisterFields(engine::ComponentTypeBuilder<UILabelTypeWriter>& b);

 protected:
  void Awake() override;
  void Update() override;

 private:
  int _Length() const;
  void _Show(int n);
};
