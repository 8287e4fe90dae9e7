/*
 * Fills the result form of a domination duel from the ruling ranking and the server variables.
 * _OnStart hides the leave button, plays the victory sounds and starts the coroutine that brings
 * the button back. ShowResult stores the battle result and the gains, then writes the own place,
 * the reward list, the top three and the first-blood name in that order. OnBattleExit asks the
 * scene manager for the lobby scene.
 */
#include "features/standings/UIBattleResultDomanation.h"

#include <string>

#include "battle/UIBattleResultGains.h"
#include "core/LogMgr.h"
#include "data/ServerVariableMgr.h"
#include "features/social/RulingBattleMatchMgr.h"
#include "scene/SceneManager.h"
#include "ui/FormKit.h"

void UIBattleResultDomanation::RegisterFields(engine::ComponentTypeBuilder<UIBattleResultDomanation>& b) {
  AddFields(b);
  b.Field("txtRank", &UIBattleResultDomanation::txtRank)
      .Field("txtPoint", &UIBattleResultDomanation::txtPoint)
      .Field("GoRank1", &UIBattleResultDomanation::GoRank1)
      .Field("GoRank2", &UIBattleResultDomanation::GoRank2)
      .Field("GoRank3", &UIBattleResultDomanation::GoRank3)
      .Field("GoFirstBlood", &UIBattleResultDomanation::GoFirstBlood)
      .Field("txtPoint1", &UIBattleResultDomanation::txtPoint1)
      .Field("txtPoint2", &UIBattleResultDomanation::txtPoint2)
      .Field("txtPoint3", &UIBattleResultDomanation::txtPoint3)
      .Field("txtName1", &UIBattleResultDomanation::txtName1)
      .Field("txtName2", &UIBattleResultDomanation::txtName2)
      .Field("txtName3", &UIBattleResultDomanation::txtName3)
      .Field("txtNameFB", &UIBattleResultDomanation::txtNameFB)
      .Field("ur", &UIBattleResultDomanation::ur)
      .Field("uilst", &UIBattleResultDomanation::uilst);
}

void UIBattleResultDomanation::_OnStart() {
  // Hidden before the coroutine starts, so the form cannot be left through this button during the
  // first three seconds.
  FormKit::Show(btnBack, false);
  UIBattleResultVictorySounds();
  StartCoroutine(_crShowBack());
}

engine::Routine UIBattleResultDomanation::_crShowBack() {
  co_await engine::WaitForSeconds(3.0f);
  FormKit::Show(btnBack, true);
}

void UIBattleResultDomanation::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  mBattleRes = res;
  cnItemGain = gains;
  const RulingBattleMatchMgr& ruling = RulingBattleMatchMgr::Instance();
  if (txtRank.Get()) txtRank->SetText(std::to_string(ruling.getMyRank()));
  if (txtPoint.Get()) txtPoint->SetText(std::to_string(ruling.GetMyPoint()));
  LogMgr::Log(LogMgr::LOG_UI, "hud: domination place " + std::to_string(ruling.getMyRank()) + ", points " +
                                  std::to_string(ruling.GetMyPoint()));
  // The list and grid are needed for more than the gains: without either, the top three and the
  // first-blood name are not filled in, though the own place and points already are.
  if (!uilstAwardItem.Get() || !grAwardItem.Get()) return;
  UIBattleResultFillGains(*this, cnItemGain, uilstAwardItem.Get(), grAwardItem.Get(), true);
  // The three arrays are parallel: index 0 to 2 picks the row object, points label and name label
  // of one place.
  const engine::Handle<engine::GameObject> gos[3] = {GoRank1, GoRank2, GoRank3};
  const engine::Handle<widgets::Label> points[3] = {txtPoint1, txtPoint2, txtPoint3};
  const engine::Handle<widgets::Label> names[3] = {txtName1, txtName2, txtName3};
  // The loop stops at the shorter of three and the list's length. With two ranked players the
  // third row is not touched, and with no list none is.
  if (RankListMgr::RankListPtr top = ruling.getRank())
    for (size_t i = 0; i < 3 && i < top->lstRank.size(); ++i) {
      const Def::Rank& r = top->lstRank[i];
      FormKit::Show(gos[i].Get(), true);
      if (widgets::Label* l = points[i].Get()) l->SetText(std::to_string(r.cur_val()));
      if (widgets::Label* l = names[i].Get()) l->SetText(r.role().name());
    }
  // A missing variable hides the first-blood block. One that exists shows it, whatever name it
  // holds.
  const Def::Variable* fb = ServerVariableMgr::Instance().GetByIndex(VARIABLE_DOMINATION_FIRST_BLOOD);
  FormKit::Show(GoFirstBlood, fb != nullptr);
  if (fb && txtNameFB.Get()) txtNameFB->SetText(fb->name());
}

void UIBattleResultDomanation::OnBattleExit() {
  LogMgr::Log(LogMgr::LOG_UI, "hud: domination result leaves for scene " + std::to_string(kLobbySceneId));
  SceneManager::Instance().ReqChangeScene(kLobbySceneId);
}
