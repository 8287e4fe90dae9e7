#include "lobby/UILobbyPanels.h"

#include "lobby/UILobbyFuncNotif.h"

UILobbySysBtn* UILobbySysEntrance::GetSysBtn(int32_t eFuncSys) const {
  for (const auto& b : arSysBtns)
    if (b && b->eFuncSys == eFuncSys) return b.Get();
  return nullptr;
}

void UILobbySysEntrance::RegisterFields(engine::ComponentTypeBuilder<UILobbySysEntrance>& b) {
  b.Field("arSysBtns", &UILobbySysEntrance::arSysBtns);
}

void RegisterHubPanels(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UILobbySysBtn>("UILobbySysBtn");
  reg.RegisterWithFields<UILobbySysEntrance>("UILobbySysEntrance");
  reg.RegisterWithFields<UILobbyFuncNotif>("UILobbyFuncNotif");
  reg.Register<UIRecommandEquipPl>("UIRecommandEquipPl");
  reg.Register<UILobbyMessageTipBtn>("UILobbyMessageTipBtn");
  reg.Register<UIMyPlayerPanel>("UIMyPlayerPanel");
}
