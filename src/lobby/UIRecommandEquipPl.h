#pragma once
// The hub's recommended-equipment pop-up: offers one piece newly brought from a fight when it
// beats what the main role wears in its slot, with a button to wear it at once (one arming
// request; the item model applies the answer). Every check consumes the bag's fresh-add list
// unless the tutorial blocks input, so a piece is offered at most once unless it stays the
// current offer. The offer is kept by record id and looked up in the bag again at each use.
// Hidden at start. Template type of its name; owned by its object; main thread.
#include <cstdint>

#include "item/Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"

class EquipItem;
class UIItemButton;
namespace widgets {
class Animator;
}

class UIRecommandEquipPl : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t EVENT_ITEM_ARM = 200301;

  engine::Handle<UIItemButton> btnEquip;
  engine::Handle<widgets::Animator> antFade;
  // The record id of the piece on offer, 0 for none.
  int64_t mCurEqit = 0;

  void EnterLobby() { ReCheck(); }
  void ReCheck();
  void ShowRecommandItem(const EquipItem* eqit);
  void OnEquipNow();
  void OnClose();
  void OnPressItem(UIItemButton* btn);
  // The piece on offer as the bag holds it now; none when it left the bag.
  ItemPtr CurItem() const;
  bool IsShown() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIRecommandEquipPl>& b);

 protected:
  void Start() override;

 private:
  engine::Routine crClose();
  void _SetShown(bool on);
};
