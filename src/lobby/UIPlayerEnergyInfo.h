#pragma once
// The energy pop-up of the hub: how many energy purchases are left today (the VIP limit of
// counter 15001 less those made) and the time until the next energy point, which the server
// grants on its clock's 6-minute grid. A plain object under the hub's modal anchor, not a
// form: closing destroys it, the next opening makes a new one. Listens from its start to its
// destruction. Template type of its name; owned by its object; main thread.
#include <cstdint>

#include "actor/MainRoleNotifier.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"

class UICountDown;
namespace widgets {
class Animator;
class Label;
}  // namespace widgets

class UIPlayerEnergyInfo : public engine::Component,
                           public MainRoleNotifier::Listener,
                           public ItemPackage::Listener,
                           public widgets::MessageReceiver {
 public:
  static constexpr int32_t COUNTER_TIMES_BUY_STRENGTH = 15001, ITEM_STRENGTH = 502002;
  static constexpr int32_t kGenSeconds = 360;

  engine::Handle<widgets::Label> txtCurBuyCount;
  engine::Handle<UICountDown> cdNextGenTime;
  // The pop-up's open and close animations, when it has them.
  engine::Handle<widgets::Animator> anim;

  // Seconds until the next energy point at server second `now`.
  static int32_t SecondsToNextGen(int32_t now) { return kGenSeconds - (((now % kGenSeconds) + kGenSeconds) % kGenSeconds); }

  void OnClose();

  void OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) override {
    if (cnt.type() == COUNTER_TIMES_BUY_STRENGTH) _RefreshCtrl();
  }
  void OnItemAdd(const ItemPtr&, int32_t) override {}
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t idx, int32_t, int32_t, int32_t) override {
    if (idx == ITEM_STRENGTH) _RefreshCtrl();
  }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIPlayerEnergyInfo>& b);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void _RefreshCtrl();
  engine::Routine crClose();
  FormKit::ShownSubscriptions mLifelong;
};
