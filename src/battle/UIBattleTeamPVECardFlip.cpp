#include "battle/UIBattleTeamPVECardFlip.h"

#include "core/PubAudioPlayer.h"

void UIBattleTeamPVECardFlip::_OnStart() {
  UIBattleResultShow(btnBack.Get(), false);
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) {
    audio->PlaySound("common/victorybg", 0.5f, 1, PubAudioPlayer::ePubAudioType::ui1);
    audio->PlaySound("common/victorysound", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  }
  StartCoroutine(_crShowBack());
}

engine::Routine UIBattleTeamPVECardFlip::_crShowBack() {
  co_await engine::WaitForSeconds(kBackSeconds);
  UIBattleResultShow(btnBack.Get(), true);
}

void UIBattleTeamPVECardFlip::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  UIBattleWin::ShowResult(res, gains);
  if (fnDealCards) fnDealCards(*this);
}
