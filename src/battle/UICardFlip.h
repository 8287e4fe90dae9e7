#pragma once
// A row of face-down cards whose reward is known when it is dealt (UICardFlip): one card hides
// the reward, the others decoys from a reward group; the row's animation makes it pickable,
// a pick (or its 60 s count-down) reveals the reward and then calls the owner back. Nothing
// goes to the server. UICardFlipCard is one card of such a row and of the bounty's rows; its
// click reaches the row by message name. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "item/Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"

class UICountDown;
class UIItemButton;

class UICardFlipCard : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Sprite> picBack;
  engine::Handle<widgets::Sprite> picFront;
  engine::Handle<UIItemButton> btnItem;
  engine::Handle<widgets::Animator> ant;
  engine::Handle<widgets::Button> btnClick;
  engine::Handle<UIItemButton> btnCostItem;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent = "OnSelectCard";

  void ShowItem(const ItemPtr& it);
  void ShowCost(const ItemPtr& it);
  void ShowText(const std::string& info);
  void EnableCard(bool bIsEnable);
  bool IsEnabled() const;
  void Flip(bool bOpen);
  void OnClick();
  // What the face cell shows; none while it shows nothing.
  ItemPtr ShownItem() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UICardFlipCard>& b);
};

class UICardFlip : public engine::Component, public widgets::MessageReceiver {
 public:
  using CBOnDone = std::function<void()>;
  static constexpr int kAutoFlipSeconds = 60;

  std::vector<engine::Handle<UICardFlipCard>> arCards;
  engine::Handle<widgets::Animator> antCards;
  engine::Handle<UICountDown> cdAutoFlip;
  CBOnDone cbOnFlipDone;
  ItemPtr mRew;
  std::vector<ItemPtr> lstFakeItem;

  void ShowCard(const ItemPtr& itRew, int32_t nItemGroupIdx);
  void OnAnmEvent(const std::string& sEvent);
  void OnSelectCard(UICardFlipCard* sel);
  void OnCountDownZero(UICountDown* cd);

  // Up to nCount display items (count 1) of the group's rows in table order, leaving out
  // rows of the reward's item.
  static std::vector<ItemPtr> _GenFakeItem(const ItemPtr& itRew, int32_t nGroup, int32_t nCount);
  // For each index from 0 up, a swap with a uniform random index of the list.
  static void ShuffleFakes(std::vector<ItemPtr>& lst);
  // A uniform random position in [0, n), from the engine's shared generator.
  static int RandomPos(int n);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UICardFlip>& b);

 private:
  int _IndexOf(const UICardFlipCard* card) const;
  engine::Routine _crFlipAll(bool bOpen);
  engine::Routine _crReveal(engine::Handle<UICardFlipCard> sel);
};

// Shows or hides a count-down; a shown one restarts at `sec` with the zero handler.
void CardFlipStartCountDown(UICountDown* cd, int sec, std::function<void(UICountDown*)> onZero);
void CardFlipHideCountDown(UICountDown* cd);
