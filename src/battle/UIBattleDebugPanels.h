#pragma once
// The HUD's testing panels: the performance panel that switches scene parts and effect kinds
// on and off (UIBattlePerformance), the network status text (UIBattleSceneNetwork) and the
// button that opens the game status overlay on its tenth click (UIBattleShowStatusBtn).
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

namespace widgets {
class Label;
class Toggle;
}  // namespace widgets

class UIBattlePerformance : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> plPerformance;
  engine::Handle<widgets::Toggle> tgSceneEff, tgSceneBG, tgSceneAll, tgActEff, tgHitEff;
  // The objects of the scene's effect nodes.
  std::vector<engine::Handle<engine::GameObject>> arEf;
  engine::Handle<engine::GameObject> goSceneBGCam;

  // The objects of the effect nodes under a scene's model root; unset, there are none.
  static inline std::function<std::vector<engine::Handle<engine::GameObject>>(engine::GameObject*)> fnSceneEffectNodes;

  void DoStart();
  void OnShowPerformance();
  void OnCheckSceneEff();
  void OnCheckSceneBG();
  void OnCheckScene();
  void OnCheckActEff();
  void OnCheckHitEff();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattlePerformance>& b);

 protected:
  void Start() override;

 private:
  static engine::GameObject* _ModelRoot();
};

class UIBattleSceneNetwork : public engine::Component {
 public:
  engine::Handle<widgets::Label> txtStatus;

  static UIBattleSceneNetwork* GetCurrent() { return mCurTestMS.Get(); }
  void ShowStatus(const std::string& s);
  void OnClientMode() {}
  void OnServerMode() {}
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleSceneNetwork>& b);

 protected:
  void Awake() override { mCurTestMS = this; }

 private:
  static inline engine::Handle<UIBattleSceneNetwork> mCurTestMS;
};

class UIBattleShowStatusBtn : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int kClicksToShow = 10;
  int nCount = 0;
  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleShowStatusBtn>&) {}
};
