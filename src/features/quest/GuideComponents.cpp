#include "features/quest/GuideComponents.h"

#include "features/quest/UIOpGuideBlocker.h"

void RegisterGuideComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIOpGuideBlocker>("UIOpGuideBlocker");
}
