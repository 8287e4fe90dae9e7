#include "battle/UIBattleArenaSucc.h"

#include "core/PubAudioPlayer.h"

namespace {
void ArenaSuccVictorySounds() {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) {
    audio->PlaySound("common/victorybg", 0.5f, 1, PubAudioPlayer::ePubAudioType::ui1);
    audio->PlaySound("common/victorysound", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  }
}
}  // namespace

void UIBattleArenaSucc::_OnStart() {
  UIBattleResultShow(btnBack.Get(), false);
  ArenaSuccVictorySounds();
  StartCoroutine(_crShowBack());
}

engine::Routine UIBattleArenaSucc::_crShowBack() {
  co_await engine::WaitForSeconds(kBackSeconds);
  UIBattleResultShow(btnBack.Get(), true);
}

void UIBattleArenaSucc::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  UIBattleWin::ShowResult(res, gains);
  if (fnShowRankChange) fnShowRankChange(*this);
}
