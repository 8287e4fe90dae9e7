#pragma once
// One card of the team fights' result rows (UIBattleTeamPVECard): face down until the fighter
// who turned it is known, then its face shows that fighter's name and the won item; the paid
// row's cards also show their cost. The owning form sets the click callback. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "fx/ui/UIEffectObjSpawn.h"
#include "item/Item.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"

class UIItemButton;

class UIBattleTeamPVECard : public UIListItem, public widgets::MessageReceiver {
 public:
  using CBOnClick = std::function<void(UIBattleTeamPVECard*)>;

  int32_t pos = 0;
  int32_t tp = 0;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Sprite> picBack, picFront;
  engine::Handle<UIItemButton> btnItem;
  engine::Handle<widgets::Animator> ant;
  engine::Handle<widgets::Button> btnClick;
  // The gain and stay effects, by their objects: the card only shows and hides them.
  engine::Handle<UIEffectObjSpawn> effGain, effStay;
  engine::Handle<UIItemButton> btnCostItem;
  bool bOpen = false;
  CBOnClick cbOnClick;

  // The face: the item cell shows the item, the name label the fighter who turned it.
  void ShowItem(const std::string& sName, const ItemPtr& it);
  void ShowCost(const ItemPtr& it);
  void Flip(bool bOpen_);
  void EnableCard(bool bIsEnable);
  // Whether the card can be picked now.
  bool IsEnabled() const;
  void OnClick();
  // Both effects cleared and the name emptied.
  void Reset();
  void FlipAndGray();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamPVECard>& b);

 private:
  void _Play(std::string_view state);
};
