#pragma once
// The user agreement and privacy policy pagers of the login scene: the configuration text
// cut into pages of 449 UTF-16 units, paged with last and next; forms shown and hidden
// through the form manager. Kept to the pages and the page label until they have widgets.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/UIForm.h"

class UIUserArgumentUtils {
 public:
  static std::string getConfig();        // the text "UserArgument", or empty
  static std::string getPolicyConfig();  // the text "PrivacyPolicy", or empty
};

class UIUserArgument : public UIForm {
 public:
  std::string content;
  std::string textCurPage;
  std::vector<std::string> arList;
  int32_t ArCount = 0;
  int32_t curPage = 1;
  static constexpr int32_t distance = 449;

  void _OnShow(const FunctionParamSet* fps = nullptr) override;
  using UIForm::_OnHide;
  void OnLast();
  void OnNext();
  void OnConfirm();
  // Hides the form through the form manager.
  void OnClose();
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
