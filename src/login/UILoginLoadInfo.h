#pragma once
// The progress display of the login preload: a bar and a text. A component placed in the
// login scene; a part it lacks is skipped. Main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

namespace widgets {
class Label;
class ProgressBar;
}  // namespace widgets

class UILoginLoadInfo : public engine::Component {
 public:
  engine::Handle<widgets::ProgressBar> progLoad;
  engine::Handle<widgets::Label> txtInfo;

  void ShowProg(float prog, const std::string& txt);
  void ShowProg(float prog);

  static void RegisterFields(engine::ComponentTypeBuilder<UILoginLoadInfo>& b);
};
