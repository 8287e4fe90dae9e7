#pragma once
// The hub's own-role panel: face, name, level, combat value, VIP level, experience bar and the
// max-level badge of the main role, redrawn by the bag's experience, the main role's level,
// attribute and VIP notices and a successful rename. Without a main role nothing changes.
// Listens from its start to its destruction. Template type of its name; owned by its object;
// main thread.
#include <cstdint>

#include "Msg/SetEvent.pb.h"
#include "actor/MainRoleNotifier.h"
#include "data/SetEventNotifier.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIMyPlayerPanel : public engine::Component,
                        public ItemPackage::Listener,
                        public MainRoleNotifier::Listener,
                        public SetEventNotifier::Listener,
                        public widgets::MessageReceiver {
 public:
  static constexpr int32_t ITEM_EXP = 502000;
  static constexpr int32_t CONST_MAX_ROLE_LEVEL = 501503;
  static constexpr int32_t EVENT_ROLE_RENAME = 100020;

  engine::Handle<widgets::Sprite> picFace;
  engine::Handle<widgets::Label> txtName, txtLv, txtBattleEF, txtVIP;
  engine::Handle<widgets::Sprite> picExp;
  engine::Handle<widgets::Sprite> picMaxLvl;

  // The experience bar's fill for `exp` between the totals of the level below (lo) and the
  // role's level (hi): clamped to 0..1; a level spanning no experience (hi <= lo) is full
  // once reached.
  static float ExpFill(int64_t exp, int64_t lo, int64_t hi);

  // Asks the hub for the charge panel's VIP page.
  void ShowVipPanel();

  void OnItemAdd(const ItemPtr&, int32_t) override {}
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t idx, int32_t, int32_t, int32_t) override {
    if (idx == ITEM_EXP) _RefreshBaseUI();
  }
  void OnLevelChange(int32_t, int32_t) override { _RefreshBaseUI(); }
  void OnCounterUpdate(const Def::Counter*, const Def::Counter&) override {}
  void OnAttrChanged(const Def::RoleAttr&, const Def::RoleAttr&, int32_t, int32_t) override { _RefreshBaseUI(); }
  void OnPlayerVipInfoChange() override { _RefreshBaseUI(); }
  void OnSetEvent(const Msg::SetEvent::Res& res) override {
    if (res.code() == 0 && res.evt() == EVENT_ROLE_RENAME) _RefreshBaseUI();
  }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMyPlayerPanel>& b);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void _RefreshBaseUI();
  FormKit::ShownSubscriptions mLifelong;
};
