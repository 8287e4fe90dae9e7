/*
 * Runs the win form in two stages. _OnStart hides the buttons and the record panel, plays the
 * sounds and starts _crShow, which waits kShowSeconds before it shows the results. In between,
 * ShowRankChange writes its labels at once, while SetRankMaxChange only stores the records for
 * _crShow, so they must be in place before the wait ends to be shown.
 */
#include "battle/UIBattleArenaSucc.h"

#include <algorithm>
#include <string>

#include "battle/Battle.h"
#include "battle/Battle_Duel.h"
#include "battle/UIBattleTowerSucc.h"
#include "core/LogMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "ui/FormKit.h"

namespace {
std::string ArenaSuccText(const engine::Handle<widgets::Label>& l) { return l.Get() ? l->text() : std::string(); }
}  // namespace

void UIBattleArenaSucc::RegisterFields(engine::ComponentTypeBuilder<UIBattleArenaSucc>& b) {
  AddFields(b);
  b.Field("plRank", &UIBattleArenaSucc::plRank)
      .Field("txtOldRank", &UIBattleArenaSucc::txtOldRank)
      .Field("txtNewRank", &UIBattleArenaSucc::txtNewRank)
      .Field("plNewRecord", &UIBattleArenaSucc::plNewRecord)
      .Field("txtOldMaxRank", &UIBattleArenaSucc::txtOldMaxRank)
      .Field("txtNewMaxRank", &UIBattleArenaSucc::txtNewMaxRank)
      .Field("txtDeltaRank", &UIBattleArenaSucc::txtDeltaRank)
      .Field("plAward", &UIBattleArenaSucc::plAward)
      .Field("txtAwardNum", &UIBattleArenaSucc::txtAwardNum)
      .Field("btnShare", &UIBattleArenaSucc::btnShare)
      .Field("btnShare2", &UIBattleArenaSucc::btnShare2);
}

void UIBattleArenaSucc::_OnStart() {
  // The buttons are cast to their common base so that one list can hold them.
  for (engine::Component* c : {static_cast<engine::Component*>(btnBack.Get()), static_cast<engine::Component*>(btnShare.Get()),
                               static_cast<engine::Component*>(btnShare2.Get())})
    FormKit::Show(c, false);
  // Starts hidden, so that activeSelf in _crShow later tells whether a record was shown.
  FormKit::Show(plNewRecord, false);
  UIBattleSuccVictorySounds();
  StartCoroutine(_crShow());
}

void UIBattleArenaSucc::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  UIBattleWin::ShowResult(res, gains);
  // A win is marked with 1; UIBattleStrong::OpenAfterLostDuel reacts to 2 only, so no boost choice
  // follows.
  if (Battle::Cur() && Battle_Duel::Cur()) Battle_Duel::isRulingSuccess = 1;
}

void UIBattleArenaSucc::ShowRankChange(const Def::Event& ev) {
  widgets::Label* before = txtOldRank.Get();
  widgets::Label* after = txtNewRank.Get();
  if (!before || !after) return;
  before->SetText(std::to_string(ev.arg_a()));
  // The form never shows a drop. From place 50 to 40 it reads 50 and 40; from 50 to 60 it reads 50
  // and 50.
  after->SetText(std::to_string(std::min(ev.arg_a(), ev.arg_b())));
}

void UIBattleArenaSucc::SetRankMaxChange(const std::optional<Def::Rank>& oldRank, const std::optional<Def::Rank>& newRank) {
  mOldRank = oldRank;
  mNewRank = newRank;
}

engine::Routine UIBattleArenaSucc::_crShow() {
  co_await engine::WaitForSeconds(kShowSeconds);
  FormKit::Show(btnBack, true);
  // A smaller rank is better, so a record needs both entries and a strictly lower top rank. From
  // 100 to 80 the panel opens with a gain of 20; an equal top rank leaves it hidden.
  if (mOldRank && mNewRank && mNewRank->top_rank() < mOldRank->top_rank()) {
    FormKit::Show(plNewRecord, true);
    if (widgets::Label* l = txtOldMaxRank.Get()) l->SetText(std::to_string(mOldRank->top_rank()));
    if (widgets::Label* l = txtNewMaxRank.Get()) l->SetText(std::to_string(mNewRank->top_rank()));
    // Widened: the server's ranks may lie far apart.
    const int64_t gain = int64_t(mOldRank->top_rank()) - int64_t(mNewRank->top_rank());
    if (widgets::Label* l = txtDeltaRank.Get()) l->SetText(std::to_string(gain));
  }
  std::string shown = "hud: arena result";
  // The log line is built from the label texts, so it reports what the form holds; the rank part
  // is left out while the old rank's label is empty.
  if (!ArenaSuccText(txtOldRank).empty()) shown += ", rank " + ArenaSuccText(txtOldRank) + " -> " + ArenaSuccText(txtNewRank);
  if (plNewRecord.Get() && plNewRecord->activeSelf())
    shown += ", best " + ArenaSuccText(txtOldMaxRank) + " -> " + ArenaSuccText(txtNewMaxRank);
  widgets::Label* num = txtAwardNum.Get();
  if (num && plAward.Get()) {
    // Emptied first, so that with a reward of 0 the panel is hidden and no old number stays behind
    // in the label.
    num->SetText("");
    const int32_t award = fnArenaRewardNum ? fnArenaRewardNum() : 0;
    FormKit::Show(plAward, award >= 1);
    if (award >= 1) num->SetText(std::to_string(award));
    shown += ", reward " + std::to_string(award);
  }
  LogMgr::Log(LogMgr::LOG_UI, shown);
}
