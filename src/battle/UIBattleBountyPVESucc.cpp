/*
 * Runs the bounty's win form from victory to the result cards. The start hides the leave button,
 * plays two sounds and starts the routine that brings the button back; ShowResult stores the gains
 * and fills the award list from them. OnContinue, reached by its message name, hides the form and
 * loads the cards under the battle HUD. Messages this form does not know go on to UIBattleWin.
 */
#include "battle/UIBattleBountyPVESucc.h"

#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "battle/UIBountyPVECardFlip.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/UIFormRes.h"
#include "ui/UIList.h"

namespace {
void BountySuccVictorySounds() {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) {
    audio->PlaySound("common/victorybg", 0.5f, 1, PubAudioPlayer::ePubAudioType::ui1);
    audio->PlaySound("common/victorysound", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  }
}

// One cell per gained item, with "+{0}" of its stack.
void BountySuccFillGains(UIBattleWin& form) {
  UIList* list = form.uilstAwardItem.Get();
  UIGrid* grid = form.grAwardItem.Get();
  if (!Battle::Cur() || !list || !grid) return;
  const auto& items = form.cnItemGain.lstItem;
  list->Duplicate(int(items.size()));
  // The active entries and the items may differ in number, so the loop stops at the shorter of the
  // two.
  for (int i = 0; i < list->ActiveCount() && size_t(i) < items.size(); ++i) {
    UIListItem* entry = list->At(i);
    auto* cell = dynamic_cast<UIItemButton*>(entry);
    // The item button may sit on a child of the entry instead of being the entry itself.
    if (!cell && entry) cell = entry->gameObject()->GetComponentInChildren<UIItemButton>(true);
    if (!cell) continue;
    cell->ShowItemContent(items[size_t(i)]);
    // A null item gets no count text; a stack of 3 reads "+3".
    if (widgets::Label* l = cell->txtNameNum.Get(); l && items[size_t(i)])
      l->SetText("+" + std::to_string(items[size_t(i)]->src.stack()));
  }
  grid->Reposition();
}
}  // namespace

void UIBattleBountyPVESucc::_OnStart() {
  FormKit::Show(btnBack, false);
  BountySuccVictorySounds();
  StartCoroutine(_crShowBack());
}

engine::Routine UIBattleBountyPVESucc::_crShowBack() {
  co_await engine::WaitForSeconds(kBackSeconds);
  FormKit::Show(btnBack, true);
}

void UIBattleBountyPVESucc::ShowResult(const Msg::PassLevel::Res& /*res*/, const ItemContainer& gains) {
  // BountySuccFillGains reads cnItemGain, so the gains must be stored first.
  cnItemGain = gains;
  BountySuccFillGains(*this);
}

void UIBattleBountyPVESucc::OnContinue() {
  gameObject()->SetActive(false);
  Battle* b = Battle::Cur();
  UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
  if (!hud) return;
  // Without a form anchor the cards hang under the HUD's own transform.
  engine::Transform* anchor = hud->trAnchorForm ? hud->trAnchorForm : hud->transform();
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIBattleResult", "UIBountyPVEResultCards", anchor);
  if (!go) return;
  mCards = go->GetComponent<UIBountyPVECardFlip>();
  if (UIBountyPVECardFlip* cards = mCards.Get()) {
    LogMgr::Log(LogMgr::LOG_UI, "hud: result form UIBountyPVEResultCards");
    cards->StartShow();
  }
}

bool UIBattleBountyPVESucc::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnContinue") {
    OnContinue();
    return true;
  }
  return UIBattleWin::ReceiveMessage(name, arg);
}
