#include "ui/FormKit.h"

#include "data/GameLang.h"
#include "platform/widgets/Label.h"

namespace FormKit {

void SetText(widgets::Label* l, std::string_view text) {
  if (l) l->SetText(std::string(text));
}

void SetText(const engine::Handle<widgets::Label>& h, std::string_view text) { SetText(h.Get(), text); }

std::string Text(int32_t code) { return GameLang::GetText(code); }

void ShownSubscriptions::LeaveAll() {
  // Taken first: a leave may show or hide the form again.
  std::vector<std::function<void()>> leaves;
  leaves.swap(mLeaves);
  for (const auto& leave : leaves) leave();
}

}  // namespace FormKit
