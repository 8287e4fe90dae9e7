/*
 * Runs a reward row like UICardFlip's through the same shared templates, but allows one pick per
 * deal and also opens the cards that were not picked. ShowCard deals, the animation events enable
 * the cards and start the count-down, and a click or the count-down's end calls OnSelectCard.
 * mSelCard holds the pick and blocks further ones until the next ShowCard clears it. _crReveal
 * then opens the picked card with its effects, turns the others over one by one and calls
 * cbOnFlipDone.
 */
#include "battle/UIDungeonCardFlip.h"

#include <utility>

#include "battle/UIBattleWin.h"
#include "battle/UICardFlip.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"
#include "ui/UICountDown.h"

// ---- a card ----

void UIDungeonCardFlipCard::RegisterFields(engine::ComponentTypeBuilder<UIDungeonCardFlipCard>& b) {
  b.Field("mParent", &UIDungeonCardFlipCard::mParent)
      .Field("picBack", &UIDungeonCardFlipCard::picBack)
      .Field("picFront", &UIDungeonCardFlipCard::picFront)
      .Field("btnItem", &UIDungeonCardFlipCard::btnItem)
      .Field("ant", &UIDungeonCardFlipCard::ant)
      .Field("btnClick", &UIDungeonCardFlipCard::btnClick)
      .Field("txtNeedNum", &UIDungeonCardFlipCard::txtNeedNum)
      .Field("effGain", &UIDungeonCardFlipCard::effGain)
      .Field("effStay", &UIDungeonCardFlipCard::effStay);
}

// Clears the two effects that _crReveal played on the picked card, so they do not carry over into
// the next deal.
void UIDungeonCardFlipCard::Reset() {
  UIBattleResultClear(effGain.Get());
  UIBattleResultClear(effStay.Get());
}

// The label is emptied when there is no item, which happens when the group gave fewer decoys than
// there are cards.
void UIDungeonCardFlipCard::ShowItem(const ItemPtr& it) {
  if (UIItemButton* cell = btnItem.Get()) cell->ShowItemContent(it);
  if (widgets::Label* l = txtNeedNum.Get()) l->SetText(it ? std::to_string(it->src.stack()) : std::string());
}

void UIDungeonCardFlipCard::EnableCard(bool bIsEnable) {
  if (widgets::Button* b = btnClick.Get()) b->SetIsEnabled(bIsEnable);
}

bool UIDungeonCardFlipCard::IsEnabled() const {
  const widgets::Button* b = btnClick.Get();
  return b && b->isEnabled();
}

void UIDungeonCardFlipCard::Flip(bool bOpen) {
  if (widgets::Animator* a = ant.Get()) a->Play(bOpen ? "Open" : "Close");
}

void UIDungeonCardFlipCard::FlipAndGray() {
  if (widgets::Animator* a = ant.Get()) a->Play("OpenGray");
}

void UIDungeonCardFlipCard::OnClick() {
  if (UIDungeonCardFlip* row = mParent.Get()) row->OnSelectCard(this);
}

ItemPtr UIDungeonCardFlipCard::ShownItem() const {
  const UIItemButton* cell = btnItem.Get();
  return cell ? cell->mItem : nullptr;
}

bool UIDungeonCardFlipCard::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClick") return false;
  OnClick();
  return true;
}

// ---- the row ----

void UIDungeonCardFlip::RegisterFields(engine::ComponentTypeBuilder<UIDungeonCardFlip>& b) {
  b.Field("arCards", &UIDungeonCardFlip::arCards)
      .Field("antCards", &UIDungeonCardFlip::antCards)
      .Field("cdAutoFlip", &UIDungeonCardFlip::cdAutoFlip);
}

// Fills in the row just where a card has none set, as OnClick does nothing without it.
void UIDungeonCardFlip::Start() {
  for (auto& h : arCards)
    if (UIDungeonCardFlipCard* c = h.Get(); c && !c->mParent.Get()) c->mParent = engine::Handle<UIDungeonCardFlip>(this);
}

std::vector<ItemPtr> UIDungeonCardFlip::_GenFakeItem(const ItemPtr& itRew, int32_t nGroup, int32_t nCount) {
  return UICardFlip::_GenFakeItem(itRew, nGroup, nCount);
}

void UIDungeonCardFlip::ShowCard(const ItemPtr& itRew, int32_t nGroup) {
  // A new deal starts over: a reveal still running belongs to the old row.
  StopAllCoroutines();
  nItemGroupIdx = nGroup;
  // Without this the pick of the last deal would make OnSelectCard refuse the new one.
  mSelCard = {};
  mRew = itRew;
  lstFakeItem = _GenFakeItem(itRew, nGroup, int(arCards.size()) - 1);
  for (auto& h : arCards)
    if (UIDungeonCardFlipCard* card = h.Get()) card->Reset();
  CardFlipDeal(arCards, mRew, lstFakeItem);
  if (widgets::Animator* a = antCards.Get()) a->Play("Start");
  CardFlipHideCountDown(cdAutoFlip.Get());
}

void UIDungeonCardFlip::OnAnmEvent(const std::string& sEvent) { CardFlipOnAnmEvent(this, sEvent); }

void UIDungeonCardFlip::OnCountDownZero(UICountDown*) {
  if (arCards.empty()) return;
  OnSelectCard(arCards[size_t(UICardFlip::RandomPos(int(arCards.size())))].Get());
}

void UIDungeonCardFlip::OnSelectCard(UIDungeonCardFlipCard* sel) {
  // A card of another row, or a second pick of this deal, is not taken.
  if (CardFlipIndexOf(arCards, sel) < 0 || mSelCard.Get()) return;
  CardFlipHideCountDown(cdAutoFlip.Get());
  mSelCard = engine::Handle<UIDungeonCardFlipCard>(sel);
  // The whole row is locked at once because CardFlipDealOthers, which also disables cards, does
  // not run until 0.2 seconds into the reveal.
  for (auto& h : arCards)
    if (UIDungeonCardFlipCard* c = h.Get()) c->EnableCard(false);
  StartCoroutine(_crReveal(mSelCard));
}

// With four live cards the callback comes after 0.2 + 3 * 0.15 = 0.65 seconds. A new ShowCard
// stops the routine, and the callback of the old deal is then not made.
engine::Routine UIDungeonCardFlip::_crReveal(engine::Handle<UIDungeonCardFlipCard> sel) {
  if (UIDungeonCardFlipCard* c = sel.Get()) {
    c->ShowItem(mRew);
    c->Flip(true);
    c->EnableCard(false);
  }
  co_await engine::WaitForSeconds(0.2f);
  // The handle is read again because the card may have been destroyed during the wait.
  if (UIDungeonCardFlipCard* c = sel.Get()) {
    UIBattleResultPlay(c->effGain.Get());
    UIBattleResultPlay(c->effStay.Get());
  }
  // The decoys go onto the unpicked cards before these open, so the reward dealt to one of them is
  // replaced before its face turns up.
  const auto others = CardFlipDealOthers(arCards, sel.Get(), lstFakeItem);
  for (auto& h : others) {
    if (UIDungeonCardFlipCard* c = h.Get()) c->FlipAndGray();
    co_await engine::WaitForSeconds(0.15f);
  }
  if (cbOnFlipDone) cbOnFlipDone();
}

// There is no pick message here, since cards call OnSelectCard directly through mParent.
bool UIDungeonCardFlip::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  return CardFlipAnmMessage(this, name, arg);
}
