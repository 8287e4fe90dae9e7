#include "battle/UIDungeonCardFlip.h"

#include <utility>

#include "battle/UICardFlip.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"
#include "ui/UICountDown.h"

namespace {
void DungeonFlipShow(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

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

void UIDungeonCardFlipCard::Reset() {
  DungeonFlipShow(effGain.Get(), false);
  DungeonFlipShow(effStay.Get(), false);
}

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

void UIDungeonCardFlip::Start() {
  for (auto& h : arCards)
    if (UIDungeonCardFlipCard* c = h.Get(); c && !c->mParent.Get()) c->mParent = engine::Handle<UIDungeonCardFlip>(this);
}

std::vector<ItemPtr> UIDungeonCardFlip::_GenFakeItem(const ItemPtr& itRew, int32_t nGroup, int32_t nCount) {
  return UICardFlip::_GenFakeItem(itRew, nGroup, nCount);
}

int UIDungeonCardFlip::_IndexOf(const UIDungeonCardFlipCard* card) const {
  for (size_t i = 0; card && i < arCards.size(); ++i)
    if (arCards[i].Get() == card) return int(i);
  return -1;
}

void UIDungeonCardFlip::ShowCard(const ItemPtr& itRew, int32_t nGroup) {
  // A new deal starts over: a reveal still running belongs to the old row.
  StopAllCoroutines();
  const int n = int(arCards.size());
  nItemGroupIdx = nGroup;
  mSelCard = {};
  mRew = itRew;
  lstFakeItem = _GenFakeItem(itRew, nGroup, n - 1);
  const int rewPos = UICardFlip::RandomPos(n);
  size_t nextFake = 0;
  for (int i = 0; i < n; ++i) {
    UIDungeonCardFlipCard* card = arCards[size_t(i)].Get();
    if (!card) continue;
    card->Reset();
    if (i == rewPos) card->ShowItem(mRew);
    else card->ShowItem(nextFake < lstFakeItem.size() ? lstFakeItem[nextFake++] : nullptr);
    card->EnableCard(false);
    if (widgets::Animator* a = card->ant.Get()) a->Play("Start");
  }
  if (widgets::Animator* a = antCards.Get()) a->Play("Start");
  CardFlipHideCountDown(cdAutoFlip.Get());
}

void UIDungeonCardFlip::OnAnmEvent(const std::string& sEvent) {
  if (sEvent == "FlipOpen") StartCoroutine(_crFlipAll(true));
  else if (sEvent == "FlipClose") StartCoroutine(_crFlipAll(false));
  else if (sEvent == "ShuffleEnd") {
    for (auto& h : arCards)
      if (UIDungeonCardFlipCard* c = h.Get()) c->EnableCard(true);
    engine::Handle<UIDungeonCardFlip> self(this);
    CardFlipStartCountDown(cdAutoFlip.Get(), UICardFlip::kAutoFlipSeconds, [self](UICountDown* cd) {
      if (UIDungeonCardFlip* f = self.Get()) f->OnCountDownZero(cd);
    });
  }
}

engine::Routine UIDungeonCardFlip::_crFlipAll(bool bOpen) {
  for (size_t i = 0; i < arCards.size(); ++i) {
    if (i > 0) co_await engine::WaitForSeconds(0.1f);
    if (UIDungeonCardFlipCard* c = arCards[i].Get()) c->Flip(bOpen);
  }
}

void UIDungeonCardFlip::OnCountDownZero(UICountDown*) {
  if (arCards.empty()) return;
  OnSelectCard(arCards[size_t(UICardFlip::RandomPos(int(arCards.size())))].Get());
}

void UIDungeonCardFlip::OnSelectCard(UIDungeonCardFlipCard* sel) {
  // A card of another row, or a second pick of this deal, is not taken.
  if (_IndexOf(sel) < 0 || mSelCard.Get()) return;
  CardFlipHideCountDown(cdAutoFlip.Get());
  mSelCard = engine::Handle<UIDungeonCardFlipCard>(sel);
  for (auto& h : arCards)
    if (UIDungeonCardFlipCard* c = h.Get()) c->EnableCard(false);
  StartCoroutine(_crReveal(mSelCard));
}

engine::Routine UIDungeonCardFlip::_crReveal(engine::Handle<UIDungeonCardFlipCard> sel) {
  if (UIDungeonCardFlipCard* c = sel.Get()) {
    c->ShowItem(mRew);
    c->Flip(true);
    c->EnableCard(false);
  }
  co_await engine::WaitForSeconds(0.2f);
  if (UIDungeonCardFlipCard* c = sel.Get()) {
    DungeonFlipShow(c->effGain.Get(), true);
    DungeonFlipShow(c->effStay.Get(), true);
  }
  UICardFlip::ShuffleFakes(lstFakeItem);
  std::vector<engine::Handle<UIDungeonCardFlipCard>> others;
  size_t nextFake = 0;
  for (auto& h : arCards) {
    UIDungeonCardFlipCard* c = h.Get();
    if (!c || c == sel.Get()) continue;
    c->ShowItem(nextFake < lstFakeItem.size() ? lstFakeItem[nextFake++] : nullptr);
    c->EnableCard(false);
    others.push_back(h);
  }
  for (auto& h : others) {
    if (UIDungeonCardFlipCard* c = h.Get()) c->FlipAndGray();
    co_await engine::WaitForSeconds(0.15f);
  }
  if (cbOnFlipDone) cbOnFlipDone();
}

bool UIDungeonCardFlip::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "FlipOpen" || name == "FlipClose" || name == "ShuffleEnd") {
    OnAnmEvent(std::string(name));
    return true;
  }
  if (name == "OnAnmEvent") {
    OnAnmEvent(widgets::ArgOr<std::string>(arg, ""));
    return true;
  }
  return false;
}
