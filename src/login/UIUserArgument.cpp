/*
 * Cuts a configuration text into pages when the form is shown and moves a page number through
 * them. _OnShow fetches the text through the virtual Text(), so the privacy policy form reuses all
 * the paging with another text. ShowPage draws from arList, ArCount and curPage, and OnLast and
 * OnNext keep curPage between 1 and ArCount.
 */
#include "login/UIUserArgument.h"

#include <algorithm>

#include "data/ConfigMgr.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ScrollView.h"
#include "ui/UIFormManager.h"

namespace {

std::string ConfText(const char* name) {
  auto ta = ConfigMgr::Instance().GetConfigText(name);
  return ta ? ta->text : std::string();
}

// A template because each form type has its own builder type, although the fields are the same.
template <class T>
void PagerFields(engine::ComponentTypeBuilder<T>& b) {
  b.Field("btnBack", &T::btnBack)
      .Field("btnStart", &T::btnStart)
      .Field("content", &T::content)
      .Field("textCurPage", &T::textCurPage)
      .Field("uv", &T::uv);
}

}  // namespace

void UIUserArgument::RegisterFields(engine::ComponentTypeBuilder<UIUserArgument>& b) { PagerFields(b); }
void UIPrivacyPolicy::RegisterFields(engine::ComponentTypeBuilder<UIPrivacyPolicy>& b) { PagerFields(b); }

std::string UIUserArgumentUtils::getConfig() { return ConfText("UserArgument"); }
std::string UIUserArgumentUtils::getPolicyConfig() { return ConfText("PrivacyPolicy"); }

std::vector<std::string> UIUserArgument::Pages(const std::string& text) {
  // Byte offsets of each UTF-16 unit's start: a character beyond U+FFFF counts twice and a
  // page boundary may fall between its two units; such a character stays on the first page.
  std::vector<size_t> unitStart;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Bytes of the form 10xxxxxx continue a UTF-8 character and start no unit. A lead byte from
    // 0xF0 up begins a four-byte character, hence the second entry below with the same offset.
    if ((c & 0xC0) == 0x80) continue;
    unitStart.push_back(i);
    if (c >= 0xF0) unitStart.push_back(i);
  }
  const size_t units = unitStart.size();
  // 1000 units give 1000 / 449 + 1 = 3 pages of 449, 449 and 102 units. An empty text gives one
  // empty page, so ArCount is at least 1 and the clamp in _OnShow has a valid range.
  const size_t count = units / distance + 1;
  std::vector<std::string> pages;
  for (size_t p = 0; p < count; ++p) {
    size_t from = p * distance, to = std::min(units, (p + 1) * distance);
    size_t b = from < units ? unitStart[from] : text.size();
    size_t e = to < units ? unitStart[to] : text.size();
    pages.push_back(b < e ? text.substr(b, e - b) : std::string());
  }
  return pages;
}

void UIUserArgument::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  arList = Pages(Text());
  ArCount = static_cast<int32_t>(arList.size());
  // The page survives hiding; this pulls it back in range if the text now has fewer pages.
  curPage = std::clamp(curPage, 1, ArCount);
  ShowPage();
}

void UIUserArgument::_OnHide() { UIForm::_OnHide(); }

void UIUserArgument::ShowPage() {
  // curPage counts from 1, the list from 0.
  if (content) content->SetText(arList.empty() ? std::string() : arList[curPage - 1]);
  if (textCurPage) textCurPage->SetText(std::to_string(curPage) + "/" + std::to_string(ArCount));
}

void UIUserArgument::OnLast() {
  curPage = std::max(curPage - 1, 1);
  ShowPage();
  // Otherwise the new page would keep the scroll offset of the one before.
  if (uv) uv->ResetPosition();
}

void UIUserArgument::OnNext() {
  curPage = std::min(curPage + 1, ArCount);
  ShowPage();
  if (uv) uv->ResetPosition();
}

// Differs from OnClose by storing the preference before hiding the form.
void UIUserArgument::OnConfirm() {
  if (engine::Engine* eng = engine::Engine::Current()) eng->prefs().SetInt("isFirstSetup", 1);
  OnClose();
}

void UIUserArgument::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

bool UIUserArgument::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  using Handler = void (UIUserArgument::*)();
  static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"OnLast", &UIUserArgument::OnLast},
      {"OnNext", &UIUserArgument::OnNext},
      {"OnConfirm", &UIUserArgument::OnConfirm},
      {"OnClose", &UIUserArgument::OnClose},
  };
  for (const auto& [n, fn] : kHandlers)
    if (n == name) {
      (this->*fn)();
      return true;
    }
  return false;
}
