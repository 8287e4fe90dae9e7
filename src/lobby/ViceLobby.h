#pragma once
// The domination lobby's mode, a sibling of the town mode; owned by the Client as its current
// mode, main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "mode/GameMode.h"

class ViceLobby : public GameMode {
 public:
  ViceLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  // The current mode when it is the domination lobby, else none.
  static ViceLobby* Cur();
  // "ViceLobby.DoAutoLevel(idx)" for scripts, in the domination lobby (nothing elsewhere).
  static void PublishToLua();
  // One sweep clear of a level paid with premium currency.
  void DoAutoLevel(int32_t nSceneIdx);
  // The boost dialogs are battle forms, above this area: the boost choice after a lost
  // domination duel (asked each time the town is shown) and the blessing shop.
  static inline std::function<void()> fnShowLostDuelBoost;
  static inline std::function<void()> fnShowBlessing;
  void OnSceneComplete() override;
  void InvokeUIBlessing();
  void OnModeExit(GameMode* next) override;
  void Release() override;
  std::string DebugOut() override { return "ViceLobby"; }

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
};
