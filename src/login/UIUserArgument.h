#pragma once
// The user agreement and privacy policy pagers of the login scene: the configuration text
// cut into pages of 449 UTF-16 units, paged with last and next, the page label "n/count".
// Forms from the bundles "UIUserArgument.bytes" and "UIPrivacyPolicy.bytes", bound to
// their widgets by the template (widgets they lack are skipped); shown and hidden through
// the form manager. The page stays across shows. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

namespace widgets {
class Button;
class Label;
class ScrollView;
}  // namespace widgets

class UIUserArgumentUtils {
 public:
  static std::string getConfig();        // the text "UserArgument", or empty
  static std::string getPolicyConfig();  // the text "PrivacyPolicy", or empty
};

class UIUserArgument : public UIForm, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Button> btnBack;
  engine::Handle<widgets::Button> btnStart;
  engine::Handle<widgets::Label> content;
  engine::Handle<widgets::Label> textCurPage;
  engine::Handle<widgets::ScrollView> uv;
  std::vector<std::string> arList;
  int32_t ArCount = 0;
  int32_t curPage = 1;
  static constexpr int32_t distance = 449;

  void OnLast();
  void OnNext();
  void OnConfirm();
  // Hides the form through the form manager.
  void OnClose();
  // Pages of a text, as the show cuts them.
  static std::vector<std::string> Pages(const std::string& text);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIUserArgument>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  virtual std::string Text() const { return UIUserArgumentUtils::getConfig(); }

 private:
  void ShowPage();
};

class UIPrivacyPolicy : public UIUserArgument {
 public:
  static void RegisterFields(engine::ComponentTypeBuilder<UIPrivacyPolicy>& b);

 protected:
  std::string Text() const override { return UIUserArgumentUtils::getPolicyConfig(); }
};
