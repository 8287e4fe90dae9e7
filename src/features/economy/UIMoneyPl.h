#pragma once
// The town screens' money panel: gold, premium currency and energy from the bag, each number
// rolling toward a new value over ten frames, the energy flash on an energy change, and the
// plus buttons that lead to buying gold or energy or to the charge screen. Listens to the bag
// while enabled. Owned by its object; main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/SmoothValue.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"

class UIMoneyPl : public engine::Component, public ItemPackage::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kGold = 501001, kPremium = 501002, kEnergy = 502002;

  engine::Handle<widgets::Label> txtGold, txtYB, txtEnergy;
  engine::Handle<widgets::Animator> antGainEnergy;
  SmoothValueInt snCurDispGold, snCurDispYB, snCurDispEnergy;

  // The escort town's view (a later step) opens the gold purchase and the charge screen;
  // unset, the buttons do nothing there.
  static inline std::function<bool()> fnTransportInvokeBuyGold;
  static inline std::function<bool()> fnTransportInvokeUICharge;

  // The label texts: gold above 1,000,000 in its short form; energy out of 200.
  static std::string GoldText(int32_t gold);
  static std::string EnergyText(int32_t energy) { return std::to_string(energy) + "/200"; }

  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;
  void OnItemAdd(const ItemPtr&, int32_t) override {}
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}

  void OnBtnAddGold();
  void OnBtnAddYB();
  void OnBtnAddEnergy();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMoneyPl>& b) {
    b.Field("txtGold", &UIMoneyPl::txtGold)
        .Field("txtYB", &UIMoneyPl::txtYB)
        .Field("txtEnergy", &UIMoneyPl::txtEnergy)
        .Field("antGainEnergy", &UIMoneyPl::antGainEnergy);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void _WriteGold();
  void _WriteYB();
  void _WriteEnergy();

  FormKit::ShownSubscriptions mWhileEnabled;
};
