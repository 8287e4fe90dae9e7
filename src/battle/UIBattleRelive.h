#pragma once
// The relive dialog of a fight: the price of the next relive (counter 2501's increment row)
// and the boost to take with it (attack, defence or HP). Buying asks the server to raise the
// counter; when its update arrives the dialog answers cbResult with the boost (1, 2, 3) and
// hides, and the HUD brings the character back. No relive left, or closed: a single-player
// level is lost (the defeat form follows), other fights go back to the last town. In team, world-boss and break-through fights, 10 s with nobody of the fight alive also
// return to town. A MainRoleNotifier listener while shown; main thread only.
#include <cstdint>
#include <functional>

#include "actor/MainRoleNotifier.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIToggleGroup.h"

class UIBattleRelive : public UIForm, public MainRoleNotifier::Listener, public widgets::MessageReceiver {
 public:
  using CBResult = std::function<void(int32_t)>;
  static constexpr int32_t COUNTER_TIMES_RELIVE = 2501;
  static constexpr int kCountDownSeconds = 10;

  engine::Handle<UIToggleGroup> tggSel;
  engine::Handle<widgets::Toggle> tgAtt, tgDef, tgHP;
  engine::Handle<widgets::Label> txtCost, txtCountDown, txtRemainTimes;
  CBResult cbResult;
  int32_t nCurRelive = 0;
  bool bShowCountDown = false;
  int nCountDown = kCountDownSeconds;

  // 1 attack, 2 defence, 3 anything else (the HP boost).
  int32_t Choice() const;
  void OnBuy();
  void OnClose();
  // Once a second: the count-down to the town while nobody of the fight is alive.
  void OnSecond();
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleRelive>& b) {
    b.Field("tggSel", &UIBattleRelive::tggSel)
        .Field("tgAtt", &UIBattleRelive::tgAtt)
        .Field("tgDef", &UIBattleRelive::tgDef)
        .Field("tgHP", &UIBattleRelive::tgHP)
        .Field("txtCost", &UIBattleRelive::txtCost)
        .Field("txtCountDown", &UIBattleRelive::txtCountDown)
        .Field("txtRemainTimes", &UIBattleRelive::txtRemainTimes);
  }

 protected:
  void Start() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void OnDestroy() override;

 private:
  void _Tick();
  void _SetCountDownText();

  FormKit::ShownSubscriptions mShown;
};
