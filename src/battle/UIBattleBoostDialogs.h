#pragma once
// The second town's boost dialogs, bought through role counters: UIBattleStrong, the boost
// choice (attack, defence, HP) offered after a lost domination duel, and UIBattleBlessing, the
// shop of two blessings that also shows the boosts gained. Both are MainRoleNotifier
// listeners while shown and refill on every counter update; main thread only.
#include <cstdint>
#include <functional>

#include "actor/MainRoleNotifier.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIToggleGroup.h"

class UIBattleStrong : public UIForm, public MainRoleNotifier::Listener, public widgets::MessageReceiver {
 public:
  using CBResult = std::function<void(int32_t)>;
  static constexpr int32_t COUNTER_TIMES_RELIVE = 2501;
  static constexpr int32_t COUNTER_BOOST_ATT = 10000401, COUNTER_BOOST_DEF = 10000402, COUNTER_BOOST_HP = 10000403;

  engine::Handle<UIToggleGroup> tggSel;
  engine::Handle<widgets::Toggle> tgAtt, tgDef, tgHP;
  engine::Handle<widgets::Label> cost1, cost2, cost3;
  CBResult cbResult;
  int32_t nCurRelive = 0;
  engine::Handle<widgets::Label> txtAttRemain, txtDefRemain, txtHpRemain;

  // The second town's opener: after a lost domination duel (the duel's flag 2, cleared here)
  // loads "UIBattlegroundfailed" under the current view's modal anchor and shows it.
  static void OpenAfterLostDuel();
  // The opener's answer: asks for the chosen boost's counter raised by one and gives the
  // main role the relive unit state of that boost.
  static void OnBoostChosen(int32_t choice);

  // 1 attack, 2 defence, 3 anything else (the HP boost).
  int32_t Choice() const;
  void OnBuy();
  void OnClose();
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleStrong>& b) {
    b.Field("tggSel", &UIBattleStrong::tggSel)
        .Field("tgAtt", &UIBattleStrong::tgAtt)
        .Field("tgDef", &UIBattleStrong::tgDef)
        .Field("tgHP", &UIBattleStrong::tgHP)
        .Field("cost1", &UIBattleStrong::cost1)
        .Field("cost2", &UIBattleStrong::cost2)
        .Field("cost3", &UIBattleStrong::cost3)
        .Field("txtAttRemain", &UIBattleStrong::txtAttRemain)
        .Field("txtDefRemain", &UIBattleStrong::txtDefRemain)
        .Field("txtHpRemain", &UIBattleStrong::txtHpRemain);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void OnDestroy() override;

 private:
  void _Fill();

  FormKit::ShownSubscriptions mShown;
};

class UIBattleBlessing : public UIForm, public MainRoleNotifier::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t COUNTER_BLESSING_1 = 10000404, COUNTER_BLESSING_2 = 10000405;

  engine::Handle<widgets::Button> btnBlessing1, btnBlessing2;
  engine::Handle<widgets::Sprite> sp2, sp1;
  int32_t nCurRelive = 0;
  engine::Handle<widgets::Label> att1, att2, att3;
  engine::Handle<widgets::Label> txtAttRemain, txtDefRemain, txtHpRemain;
  engine::Handle<widgets::Label> cost1, cost2;

  // The second town's opener of the shop: "UIMyExtraBuff" of the bundle "UIEquip", loaded
  // once under the current view's form anchor.
  static void Open();

  void OnBuy1();
  void OnBuy2();
  void OnClose();
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleBlessing>& b) {
    b.Field("btnBlessing1", &UIBattleBlessing::btnBlessing1)
        .Field("btnBlessing2", &UIBattleBlessing::btnBlessing2)
        .Field("sp2", &UIBattleBlessing::sp2)
        .Field("sp1", &UIBattleBlessing::sp1)
        .Field("att1", &UIBattleBlessing::att1)
        .Field("att2", &UIBattleBlessing::att2)
        .Field("att3", &UIBattleBlessing::att3)
        .Field("txtAttRemain", &UIBattleBlessing::txtAttRemain)
        .Field("txtDefRemain", &UIBattleBlessing::txtDefRemain)
        .Field("txtHpRemain", &UIBattleBlessing::txtHpRemain)
        .Field("cost1", &UIBattleBlessing::cost1)
        .Field("cost2", &UIBattleBlessing::cost2);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void _Refresh();
  void _Buy(int32_t counter, int32_t waitText);

  FormKit::ShownSubscriptions mWhileEnabled;
};
