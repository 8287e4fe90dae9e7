/*
 * Writes the preload's progress and text into two widgets, each checked separately.
 */
#include "login/UILoginLoadInfo.h"

#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"

void UILoginLoadInfo::RegisterFields(engine::ComponentTypeBuilder<UILoginLoadInfo>& b) {
  b.Field("progLoad", &UILoginLoadInfo::progLoad).Field("txtInfo", &UILoginLoadInfo::txtInfo);
}

void UILoginLoadInfo::ShowProg(float prog, const std::string& txt) {
  ShowProg(prog);
  if (widgets::Label* l = txtInfo.Get()) l->SetText(txt);
}

// Leaves the text as the last two-argument call set it.
void UILoginLoadInfo::ShowProg(float prog) {
  if (widgets::ProgressBar* p = progLoad.Get()) p->SetValue(prog);
}
