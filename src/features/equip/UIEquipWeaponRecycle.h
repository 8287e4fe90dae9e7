#pragma once
// The weapon form's recycle panel: one row per weapon rank with a tick; the request sends
// the bag's weakly strengthened weapons and add-ons of the ticked ranks in one go. An engine
// component inside the weapon form. Main thread.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Msg/OperItems.pb.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIEquipWeapon;

class UIEquipWeaponRecycle : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEventItemFuse = 200212;

  engine::Handle<UIEquipWeapon> mParent;
  engine::Handle<UIList> uilstRanks;
  engine::Handle<UIGrid> grRanks;
  int32_t nStartRank = 5;

  // The request for these ranks: the bag's weapons, then fight souls, then defences below
  // the strengthen level that recycling stops at.
  static Msg::OperItems::Req BuildRequest(const std::vector<int32_t>& ranks);
  // The ranks of the rows whose tick is on.
  std::vector<int32_t> TickedRanks() const;

  void Show();
  void OnBtnRecycle();
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponRecycle>& b);
};
