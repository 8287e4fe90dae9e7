/*
 * Passes item, name and flip requests on to a card's widgets, skipping those that are absent. The
 * card decides nothing about the game: a click goes to cbOnClick with the card itself, and the
 * owner answers by filling the face with ShowItem and turning it with Flip.
 */
#include "battle/UIBattleTeamPVECard.h"

#include "battle/UIBattleWin.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"

void UIBattleTeamPVECard::RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamPVECard>& b) {
  b.Field("txtName", &UIBattleTeamPVECard::txtName)
      .Field("picBack", &UIBattleTeamPVECard::picBack)
      .Field("picFront", &UIBattleTeamPVECard::picFront)
      .Field("btnItem", &UIBattleTeamPVECard::btnItem)
      .Field("ant", &UIBattleTeamPVECard::ant)
      .Field("btnClick", &UIBattleTeamPVECard::btnClick)
      .Field("effGain", &UIBattleTeamPVECard::effGain)
      .Field("effStay", &UIBattleTeamPVECard::effStay)
      .Field("btnCostItem", &UIBattleTeamPVECard::btnCostItem);
}

void UIBattleTeamPVECard::_Play(std::string_view state) {
  if (widgets::Animator* a = ant.Get()) a->Play(state);
}

void UIBattleTeamPVECard::ShowItem(const std::string& sName, const ItemPtr& it) {
  if (UIItemButton* cell = btnItem.Get()) cell->ShowItemContent(it);
  if (widgets::Label* l = txtName.Get()) l->SetText(sName);
}

void UIBattleTeamPVECard::ShowCost(const ItemPtr& it) {
  if (UIItemButton* cell = btnCostItem.Get()) cell->ShowItemContent(it);
}

void UIBattleTeamPVECard::Flip(bool bOpen_) {
  // The owner reads bOpen to pass over turned cards, so it changes at once, without waiting for
  // the animation.
  bOpen = bOpen_;
  _Play(bOpen ? "Open" : "Close");
}

void UIBattleTeamPVECard::EnableCard(bool bIsEnable) {
  if (widgets::Button* b = btnClick.Get()) b->SetIsEnabled(bIsEnable);
}

bool UIBattleTeamPVECard::IsEnabled() const {
  const widgets::Button* b = btnClick.Get();
  // A card without a button counts as not pickable.
  return b && b->isEnabled();
}

void UIBattleTeamPVECard::OnClick() {
  if (cbOnClick) cbOnClick(this);
}

// bOpen and the item cells keep their state; turning the card face down also takes Flip(false).
void UIBattleTeamPVECard::Reset() {
  UIBattleResultClear(effGain.Get());
  UIBattleResultClear(effStay.Get());
  if (widgets::Label* l = txtName.Get()) l->SetText("");
}

// Plays the gray state without touching bOpen, so the card still counts as it did before.
void UIBattleTeamPVECard::FlipAndGray() { _Play("OpenGray"); }

bool UIBattleTeamPVECard::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClick") return false;
  OnClick();
  return true;
}
