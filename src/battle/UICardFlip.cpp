/*
 * Deals a known reward and decoys onto a row of cards, then gives the reward to whichever card is
 * picked, so the pick does not change the outcome. ShowCard deals and starts the row's animation,
 * whose events come back through ReceiveMessage; "ShuffleEnd" makes the cards pickable and starts
 * the count-down. A click and the count-down's end both lead to OnSelectCard, and _crReveal then
 * shows mRew, lays the decoys on the other cards and calls cbOnFlipDone. mRew and lstFakeItem
 * carry the deal from ShowCard to the reveal.
 */
#include "battle/UICardFlip.h"

#include <utility>

#include "item/ItemGroupConfMgr.h"
#include "item/UIItemButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "ui/UICountDown.h"

void CardFlipStartCountDown(UICountDown* cd, int sec, std::function<void(UICountDown*)> onZero) {
  if (!cd) return;
  cd->gameObject()->SetActive(true);
  cd->cbTimeZero = std::move(onZero);
  cd->isStop = false;
  cd->SetCountDownSecond(sec);
}

void CardFlipHideCountDown(UICountDown* cd) {
  if (!cd) return;
  // Stopped as well: a count-down sharing its object with a shown widget must not fire.
  cd->stopTime();
  cd->gameObject()->SetActive(false);
}

// ---- a card ----

void UICardFlipCard::RegisterFields(engine::ComponentTypeBuilder<UICardFlipCard>& b) {
  b.Field("picBack", &UICardFlipCard::picBack)
      .Field("picFront", &UICardFlipCard::picFront)
      .Field("btnItem", &UICardFlipCard::btnItem)
      .Field("ant", &UICardFlipCard::ant)
      .Field("btnClick", &UICardFlipCard::btnClick)
      .Field("btnCostItem", &UICardFlipCard::btnCostItem)
      .Field("goEvent", &UICardFlipCard::goEvent)
      .Field("sEvent", &UICardFlipCard::sEvent);
}

void UICardFlipCard::ShowItem(const ItemPtr& it) {
  if (UIItemButton* cell = btnItem.Get()) cell->ShowItemContent(it);
}

void UICardFlipCard::ShowCost(const ItemPtr& it) {
  if (UIItemButton* cell = btnCostItem.Get()) cell->ShowItemContent(it);
}

void UICardFlipCard::ShowText(const std::string& info) {
  if (UIItemButton* cell = btnCostItem.Get()) cell->ShowContent(info);
}

void UICardFlipCard::EnableCard(bool bIsEnable) {
  if (widgets::Button* b = btnClick.Get()) b->SetIsEnabled(bIsEnable);
}

bool UICardFlipCard::IsEnabled() const {
  const widgets::Button* b = btnClick.Get();
  return b && b->isEnabled();
}

void UICardFlipCard::Flip(bool bOpen) {
  if (widgets::Animator* a = ant.Get()) a->Play(bOpen ? "Open" : "Close");
}

// The card is sent as an engine::Component pointer because the row's ReceiveMessage asks for that
// type and then casts it down to a card.
void UICardFlipCard::OnClick() {
  if (goEvent.Get() && !sEvent.empty()) widgets::SendMessage(goEvent.Get(), sEvent, static_cast<engine::Component*>(this));
}

ItemPtr UICardFlipCard::ShownItem() const {
  const UIItemButton* cell = btnItem.Get();
  return cell ? cell->mItem : nullptr;
}

bool UICardFlipCard::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClick") return false;
  OnClick();
  return true;
}

// ---- the presentation row ----

void UICardFlip::RegisterFields(engine::ComponentTypeBuilder<UICardFlip>& b) {
  b.Field("arCards", &UICardFlip::arCards).Field("antCards", &UICardFlip::antCards).Field("cdAutoFlip", &UICardFlip::cdAutoFlip);
}

// For reward 7, rows 5, 7, 9, 11 and nCount 2, the result holds 5 and 9. A short group gives fewer
// items, and an nCount of 0 or less gives none. A null reward counts as index 0.
std::vector<ItemPtr> UICardFlip::_GenFakeItem(const ItemPtr& itRew, int32_t nGroup, int32_t nCount) {
  std::vector<ItemPtr> out;
  const int32_t rewIdx = itRew ? itRew->src.idx() : 0;
  for (const ItemGroupConfMgr::Row* row : ItemGroupConfMgr::Instance().GetGroupConfList(nGroup)) {
    if (int32_t(out.size()) >= nCount) break;
    if (row->fix_a() == rewIdx) continue;
    // A row naming an item the tables do not know has nothing to show.
    if (ItemPtr fake = Item::CreateTempItem(row->fix_a(), 1)) out.push_back(std::move(fake));
  }
  return out;
}

// An empty range also returns 0, so callers check for an empty list before they index with the
// result.
int UICardFlip::RandomPos(int n) {
  engine::Engine* eng = engine::Engine::Current();
  if (n <= 0) return 0;
  return eng ? eng->random().Range(0, n) : 0;
}

void UICardFlip::ShuffleFakes(std::vector<ItemPtr>& lst) {
  const int n = int(lst.size());
  for (int i = 0; i < n; ++i) {
    const int j = RandomPos(n);
    if (j != i) std::swap(lst[size_t(i)], lst[size_t(j)]);
  }
}

void UICardFlip::ShowCard(const ItemPtr& itRew, int32_t nItemGroupIdx) {
  // A new deal starts over: a reveal still running belongs to the old row.
  StopAllCoroutines();
  mRew = itRew;
  // One card is kept for the reward: four cards ask for three decoys.
  lstFakeItem = _GenFakeItem(itRew, nItemGroupIdx, int(arCards.size()) - 1);
  CardFlipDeal(arCards, mRew, lstFakeItem);
  if (widgets::Animator* a = antCards.Get()) a->Play("Start");
  // A count-down left running from the previous deal could otherwise pick a card before this
  // deal's ShuffleEnd.
  CardFlipHideCountDown(cdAutoFlip.Get());
}

void UICardFlip::OnAnmEvent(const std::string& sEvent) { CardFlipOnAnmEvent(this, sEvent); }

void UICardFlip::OnCountDownZero(UICountDown*) {
  if (arCards.empty()) return;
  OnSelectCard(arCards[size_t(RandomPos(int(arCards.size())))].Get());
}

void UICardFlip::OnSelectCard(UICardFlipCard* sel) {
  // Only a card of this row can be picked.
  if (CardFlipIndexOf(arCards, sel) < 0) return;
  CardFlipHideCountDown(cdAutoFlip.Get());
  StartCoroutine(_crReveal(engine::Handle<UICardFlipCard>(sel)));
}

engine::Routine UICardFlip::_crReveal(engine::Handle<UICardFlipCard> sel) {
  if (UICardFlipCard* c = sel.Get()) {
    c->ShowItem(mRew);
    c->Flip(true);
    c->EnableCard(false);
  }
  // If the reward was dealt to a card other than the picked one, this overwrites it there, so the
  // reward is not shown twice. The returned list is ignored because the reveal here flips just the
  // picked card.
  CardFlipDealOthers(arCards, sel.Get(), lstFakeItem);
  co_await engine::WaitForSeconds(0.3f);
  if (cbOnFlipDone) cbOnFlipDone();
}

// A payload that is not a UICardFlipCard casts to null, which OnSelectCard ignores, but the
// message still counts as handled.
bool UICardFlip::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnSelectCard") {
    OnSelectCard(dynamic_cast<UICardFlipCard*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
    return true;
  }
  return CardFlipAnmMessage(this, name, arg);
}
