#include "features/pve/UIBattleAutoProcess.h"

void UIBattleAutoProcess::SetActive(bool bActive) {
  if (bActive) sActive = this;
  else if (sActive == this) sActive = nullptr;
}

void UIBattleAutoProcess::NotifyBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) {
  mResult = res;
  lstGain.lstItem = lstItemGain.lstItem;
}
