#include "lobby/UILobbySysEntrance.h"

UILobbySysBtn* UILobbySysEntrance::GetSysBtn(int32_t eFuncSys) const {
  for (const auto& b : arSysBtns)
    if (b && b->eFuncSys == eFuncSys) return b.Get();
  return nullptr;
}

void UILobbySysEntrance::RegisterFields(engine::ComponentTypeBuilder<UILobbySysEntrance>& b) {
  b.Field("arSysBtns", &UILobbySysEntrance::arSysBtns);
}
