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
  engine::Routine _crReveal(engine::Handle<UICardFlipCard> sel);
};

// Shows or hides a count-down; a shown one restarts at `sec` with the zero handler.
void CardFlipStartCountDown(UICountDown* cd, int sec, std::function<void(UICountDown*)> onZero);
void CardFlipHideCountDown(UICountDown* cd);

// What the reward rows share; `Row` has arCards of its card type, cdAutoFlip and OnCountDownZero.

template <class Card>
int CardFlipIndexOf(const std::vector<engine::Handle<Card>>& cards, const Card* card) {
  for (size_t i = 0; card && i < cards.size(); ++i)
    if (cards[i].Get() == card) return int(i);
  return -1;
}

// Deals the reward to a random card and the decoys to the others, all shut and starting.
template <class Card>
void CardFlipDeal(const std::vector<engine::Handle<Card>>& cards, const ItemPtr& rew, const std::vector<ItemPtr>& fakes) {
  const int n = int(cards.size());
  const int rewPos = UICardFlip::RandomPos(n);
  size_t nextFake = 0;
  for (int i = 0; i < n; ++i) {
    Card* card = cards[size_t(i)].Get();
    if (!card) continue;
    if (i == rewPos) card->ShowItem(rew);
    else card->ShowItem(nextFake < fakes.size() ? fakes[nextFake++] : nullptr);
    card->EnableCard(false);
    if (widgets::Animator* a = card->ant.Get()) a->Play("Start");
  }
}

// After a pick: the decoys shuffled onto the cards other than `sel`, which are returned.
template <class Card>
std::vector<engine::Handle<Card>> CardFlipDealOthers(const std::vector<engine::Handle<Card>>& cards, const Card* sel,
                                                     std::vector<ItemPtr>& fakes) {
  UICardFlip::ShuffleFakes(fakes);
  std::vector<engine::Handle<Card>> others;
  size_t nextFake = 0;
  for (auto& h : cards) {
    Card* c = h.Get();
    if (!c || c == sel) continue;
    c->ShowItem(nextFake < fakes.size() ? fakes[nextFake++] : nullptr);
    c->EnableCard(false);
    others.push_back(h);
  }
  return others;
}

template <class Card>
engine::Routine CardFlipFlipAll(const std::vector<engine::Handle<Card>>& cards, bool bOpen) {
  for (size_t i = 0; i < cards.size(); ++i) {
    if (i > 0) co_await engine::WaitForSeconds(0.1f);
    if (Card* c = cards[i].Get()) c->Flip(bOpen);
  }
}

template <class Row>
void CardFlipOnAnmEvent(Row* row, const std::string& sEvent) {
  if (sEvent == "FlipOpen") row->StartCoroutine(CardFlipFlipAll(row->arCards, true));
  else if (sEvent == "FlipClose") row->StartCoroutine(CardFlipFlipAll(row->arCards, false));
  else if (sEvent == "ShuffleEnd") {
    for (auto& h : row->arCards)
      if (auto* c = h.Get()) c->EnableCard(true);
    engine::Handle<Row> self(row);
    CardFlipStartCountDown(row->cdAutoFlip.Get(), UICardFlip::kAutoFlipSeconds, [self](UICountDown* cd) {
      if (Row* f = self.Get()) f->OnCountDownZero(cd);
    });
  }
}

// The row's animation events, by their own name or as the argument of OnAnmEvent.
template <class Row>
bool CardFlipAnmMessage(Row* row, std::string_view name, const widgets::MessageArg& arg) {
  if (name == "FlipOpen" || name == "FlipClose" || name == "ShuffleEnd") {
    row->OnAnmEvent(std::string(name));
    return true;
  }
  if (name == "OnAnmEvent") {
    row->OnAnmEvent(widgets::ArgOr<std::string>(arg, ""));
    return true;
  }
  return false;
}
