/*
 * Runs the escort robbery's win form: the leave button and the list are hidden first, then one
 * coroutine brings both back and fills the list. The items come from the robbery battle's static
 * result list, not from the gains ShowResult keeps. The next button borrows the tower form's floor
 * request, although this form does not derive from it.
 */
#include "battle/UIBattleTransportWin.h"

#include <vector>

#include "battle/Battle_TransportRob.h"
#include "battle/TowerMgr.h"
#include "battle/UIBattleTowerSucc.h"
#include "item/Item.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"

void UIBattleTransportWin::_OnStart() {
  FormKit::Show(btnBack, false);
  UIBattleSuccVictorySounds();
  StartCoroutine(_crShowGains());
}

engine::Routine UIBattleTransportWin::_crShowGains() {
  FormKit::Show(uilstAwardItem, false);
  co_await engine::WaitForSeconds(kBackSeconds);
  FormKit::Show(btnBack, true);
  FormKit::Show(uilstAwardItem, true);
  UIList* list = uilstAwardItem.Get();
  UIGrid* grid = grAwardItem.Get();
  if (!list || !grid) co_return;
  // Read after the wait, so the list shows what is recorded at that moment; the copy keeps size
  // and contents fixed while the cells are filled.
  const std::vector<ItemIdxNumPair> gains = Battle_TransportRob::lstResultGain;
  list->Duplicate(int(gains.size()));
  for (size_t i = 0; i < gains.size(); ++i) {
    UIListItem* entry = list->At(int(i));
    if (!entry) continue;
    auto* cell = dynamic_cast<UIItemButton*>(entry);
    if (!cell) cell = entry->gameObject()->GetComponentInChildren<UIItemButton>(true);
    if (cell) cell->ShowItemContent(Item::CreateTempItem(gains[i].idx, gains[i].num));
  }
  grid->Reposition();
}

void UIBattleTransportWin::OnBtnNext() {
  const TowerMgr& tower = TowerMgr::Instance();
  UIBattleTowerSucc::ReqNextFloor(tower.GetTowerStatus(), tower.lstPVE, false, false);
}

bool UIBattleTransportWin::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnBtnNext") return UIBattleWin::ReceiveMessage(name, arg);
  OnBtnNext();
  return true;
}
