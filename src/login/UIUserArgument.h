#pragma once
// The user agreement and privacy policy pagers of the login scene: the configuration text
// cut into pages of 449 UTF-16 units, paged with last and next. Kept to the pages and the
// page label until the forms have their widgets.
#include <cstdint>
#include <string>
#include <vector>

class UIUserArgumentUtils {
 public:
  static std::string getConfig();        // the text "UserArgument", or empty
  static std::string getPolicyConfig();  // the text "PrivacyPolicy", or empty
};

class UIUserArgument {
 public:
  virtual ~UIUserArgument() = default;
  std::string content;
  std::string textCurPage;
  std::vector<std::string> arList;
  int32_t ArCount = 0;
  int32_t curPage = 1;
  static constexpr int32_t distance = 449;
  bool bShown = false;

  void _OnShow();
  void _OnHide() { bShown = false; }
  void OnLast();
  void OnNext();
  void OnConfirm();
  void OnClose() { _OnHide(); }
  // Pages of a text, as _OnShow cuts them.
  static std::vector<std::string> Pages(const std::string& text);

 protected:
  virtual std::string Text() const { return UIUserArgumentUtils::getConfig(); }

 private:
  void ShowPage();
};

class UIPrivacyPolicy : public UIUserArgument {
 protected:
  std::string Text() const override { return UIUserArgumentUtils::getPolicyConfig(); }
};
