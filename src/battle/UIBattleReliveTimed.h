#pragma once
// The timed relive dialogs of the world-boss and break-through fights: a count-down that
// revives the character for free when it runs out, and a purchase through the dialog's counter
// that only skips the wait. Each answers cbResult (once) and hides; the HUD brings the
// character back. A MainRoleNotifier listener while shown; main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "actor/MainRoleNotifier.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UIBattleReliveTimed : public UIForm, public MainRoleNotifier::Listener, public widgets::MessageReceiver {
 public:
  using CBResult = std::function<void()>;

  engine::Handle<widgets::Label> txtCost, txtCountDown;
  CBResult cbResult;
  int nCountDown = 15;

  void OnBuy();
  void OnSecond();
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("txtCost", &T::txtCost).Field("txtCountDown", &T::txtCountDown);
  }

 protected:
  // The dialog's counter, its count-down start and its count-down and wait texts.
  virtual int32_t _Counter() const = 0;
  virtual int _StartSeconds() const = 0;
  virtual int _CountDownText() const = 0;
  virtual int _WaitText() const = 0;

  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void OnDestroy() override;

 private:
  void _Answer();

  FormKit::ShownSubscriptions mShown;
};

class UIBattleReliveWorldBoss : public UIBattleReliveTimed {
 public:
  static constexpr int32_t COUNTER_TIMES_RELIVE_BOSS = 15103;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleReliveWorldBoss>& b) { AddFields(b); }

 protected:
  int32_t _Counter() const override { return COUNTER_TIMES_RELIVE_BOSS; }
  int _StartSeconds() const override { return 15; }
  int _CountDownText() const override { return 154; }
  int _WaitText() const override { return 155; }
};

class UIBattleReliveBreakThrough : public UIBattleReliveTimed {
 public:
  static constexpr int32_t COUNTER_TIMES_RELIVE_BREAKTHROUGH = 15104;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleReliveBreakThrough>& b) { AddFields(b); }

 protected:
  int32_t _Counter() const override { return COUNTER_TIMES_RELIVE_BREAKTHROUGH; }
  int _StartSeconds() const override;
  int _CountDownText() const override { return 152; }
  int _WaitText() const override { return 153; }
};
