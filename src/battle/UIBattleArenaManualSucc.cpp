/*
 * Fills the win form in layers: ShowResult first sets the texts for a ruling duel or blanks them,
 * then draws the gains, and last lets the scene's category override what is visible. The order
 * matters, because later Show calls replace earlier ones. The leave button is hidden at the start
 * and brought back by a coroutine.
 */
#include "battle/UIBattleArenaManualSucc.h"

#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_Duel.h"
#include "battle/TowerMgr.h"
#include "battle/UIBattlePVP.h"
#include "battle/UIBattleTowerSucc.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "mode/GameMode.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "ui/FormKit.h"

namespace {
int32_t ManualSuccCounter(int32_t type) {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(type, 0) : 0;
}

// Without a mode or a scene row the result is 0, which matches none of the categories tested in
// ShowResult.
int32_t ManualSuccCate() {
  const GameMode* mode = GameMode::Cur();
  const auto* row = mode ? mode->SceneConf() : nullptr;
  return row ? row->cate() : 0;
}

}  // namespace

void UIBattleArenaManualSucc::RegisterFields(engine::ComponentTypeBuilder<UIBattleArenaManualSucc>& b) {
  AddFields(b);
  b.Field("goRewardTitle", &UIBattleArenaManualSucc::goRewardTitle)
      .Field("goNoReward", &UIBattleArenaManualSucc::goNoReward)
      .Field("txtMaxCombat", &UIBattleArenaManualSucc::txtMaxCombat)
      .Field("txtAddPoint", &UIBattleArenaManualSucc::txtAddPoint)
      .Field("txtGuildWarPoint", &UIBattleArenaManualSucc::txtGuildWarPoint);
}

void UIBattleArenaManualSucc::_OnStart() {
  FormKit::Show(btnBack, false);
  UIBattleSuccVictorySounds();
  StartCoroutine(_crShowBack());
}

engine::Routine UIBattleArenaManualSucc::_crShowBack() {
  co_await engine::WaitForSeconds(kBackSeconds);
  FormKit::Show(btnBack, true);
}

void UIBattleArenaManualSucc::ShowResult(const Msg::PassLevel::Res& /*res*/, const ItemContainer& gains) {
  // Kept as the form's own container, since the gold item may be added to it below; it is set even
  // when the next line returns early.
  cnItemGain = gains;
  if (!Battle::Cur() || !uilstAwardItem.Get() || !grAwardItem.Get()) return;
  // Null when another kind of HUD is up; the points then count as 0 and no gold item is added.
  auto* pvp = dynamic_cast<UIBattlePVP*>(UIBattle::Instance());
  const int32_t points = pvp ? pvp->Addpoint : 0;
  // Hidden first; only categories 25 and 26 show it again.
  FormKit::Show(txtGuildWarPoint, false);
  const Battle_Duel* duel = Battle_Duel::Cur();
  if (duel && duel->mDuelMode == Battle_Duel::eDuelMode::ruling && pvp && pvp->GoldItem) {
    // Has to come before the fill below, so that the gold item is drawn together with the other
    // gains.
    cnItemGain.lstItem.push_back(pvp->GoldItem);
    FormKit::SetText(txtAddPoint, TextFormat::FormatData(GameLang::GetText(182), points));
    const int32_t wins = ManualSuccCounter(COUNTER_DOMINATION_WIN);
    // The win count appears from the third win on: 2 hides the label, 3 shows it.
    if (wins > 2) FormKit::SetText(txtMaxCombat, TextFormat::FormatData(GameLang::GetText(183), wins));
    FormKit::Show(txtMaxCombat, wins > 2);
  } else {
    FormKit::SetText(txtAddPoint, "");
    FormKit::Show(txtMaxCombat, false);
  }
  UIBattleSuccFillGains(uilstAwardItem.Get(), grAwardItem.Get(), cnItemGain);
  FormKit::Show(goRewardTitle, cnItemGain.Count() > 0);
  FormKit::Show(goNoReward, cnItemGain.Count() == 0);
  const int32_t cate = ManualSuccCate();
  // Hides the no-reward mark even when the gains are empty, overriding the line that has just set
  // it.
  if (cate == 24) FormKit::Show(goNoReward, false);
  if (cate == 25 || cate == 26) {
    // Reuses txtMaxCombat with the guild counter, replacing what the duel branch left there. Here
    // two wins are enough to show it, while 1 hides it.
    const int32_t wins = ManualSuccCounter(COUNTER_PVP_GUILD_WIN);
    if (wins > 1) FormKit::SetText(txtMaxCombat, TextFormat::FormatData(GameLang::GetText(183), wins));
    FormKit::Show(txtMaxCombat, wins > 1);
    FormKit::Show(goNoReward, false);
    FormKit::SetText(txtGuildWarPoint, TextFormat::FormatData(GameLang::GetText(182), points));
    FormKit::Show(txtGuildWarPoint, true);
  }
}

void UIBattleArenaManualSucc::OnBtnNext() {
  const TowerMgr& tower = TowerMgr::Instance();
  UIBattleTowerSucc::ReqNextFloor(tower.GetTowerStatus(), tower.lstPVE, false, false);
}

bool UIBattleArenaManualSucc::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Names other than the next button's go on to the base win form.
  if (name != "OnBtnNext") return UIBattleWin::ReceiveMessage(name, arg);
  OnBtnNext();
  return true;
}
