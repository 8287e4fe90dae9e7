/*
 * Takes the two towers' win forms from the fight's result to the next floor. At the start two
 * coroutines run side by side, one revealing the leave button and one counting down. The end of
 * the count-down and the next button both go through the virtual OnBtnNext, so the lord tower
 * supplies its own status, floor list and script order while sharing the request itself. The gains
 * and sound helpers are free functions, so a win form that does not derive from these can use them
 * too.
 */
#include "battle/UIBattleTowerSucc.h"

#include <cmath>
#include <string>

#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/UIItemButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "scene/SceneManager.h"
#include "script/ScriptMgr.h"
#include "script/ScriptObject.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWaitBlock.h"

void UIBattleSuccFillGains(UIList* list, UIGrid* grid, const ItemContainer& gains) {
  if (!list || !grid) return;
  // The entries are made before the loop asks for them by index. With no gains the list is still
  // set to zero entries and the grid laid out again.
  list->Duplicate(gains.Count());
  for (int i = 0; i < gains.Count(); ++i) {
    UIListItem* entry = list->At(i);
    if (!entry) continue;
    auto* cell = dynamic_cast<UIItemButton*>(entry);
    // The cell may be the list entry itself or sit below it, so the entry is tried first and its
    // children after.
    if (!cell) cell = entry->gameObject()->GetComponentInChildren<UIItemButton>(true);
    if (!cell) continue;
    const ItemPtr& it = gains.lstItem[size_t(i)];
    cell->ShowItemContent(it);
    // A stack of 3 reads "+3"; for a null item the label's text is left alone here.
    if (widgets::Label* l = cell->txtNameNum.Get(); l && it) l->SetText(TextFormat::Format("+{0}", it->src.stack()));
  }
  grid->Reposition();
}

void UIBattleSuccVictorySounds() {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) {
    audio->PlaySound("common/victorybg", 0.5f, 1, PubAudioPlayer::ePubAudioType::ui1);
    audio->PlaySound("common/victorysound", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  }
}

namespace {
void TowerSuccNextScript() {
  if (Battle* b = Battle::Cur(); b && b->mScrObj) b->mScrObj->CallMember("OnNextBattleDirect", {});
}

float TowerSuccDeltaTime() {
  engine::Engine* eng = engine::Engine::Current();
  // Without an engine no time passes, so the count-down stands still instead of ending.
  return eng ? eng->time().deltaTime : 0.0f;
}
}  // namespace

bool UIBattleTowerSucc::ReqNextFloor(const TowerMgr::TowerStatus& st, const std::vector<Config::SceneBase::Item>& floors,
                                     bool bScriptCall, bool bChangeFirst) {
  // The level number is a zero-based index: with 10 floors, 9 still asks for a scene, while 10
  // returns false before the overlay, the script or the scene manager is touched.
  if (st.nCurLevelNum < 0 || size_t(st.nCurLevelNum) >= floors.size()) return false;
  const int32_t scene = floors[size_t(st.nCurLevelNum)].idx();
  UIWaitBlock::ShowUI(GameLang::GetText(204));
  if (bScriptCall && !bChangeFirst) TowerSuccNextScript();
  SceneManager::Instance().ReqChangeScene(scene);
  if (bScriptCall && bChangeFirst) TowerSuccNextScript();
  return true;
}

void UIBattleTowerSucc::_OnStart() {
  FormKit::Show(btnBack, false);
  UIBattleSuccVictorySounds();
  StartCoroutine(_crShowBack());
  StartCoroutine(_crCountDown());
}

engine::Routine UIBattleTowerSucc::_crShowBack() {
  co_await engine::WaitForSeconds(kBackSeconds);
  FormKit::Show(btnBack, true);
}

engine::Routine UIBattleTowerSucc::_crCountDown() {
  float left = kNextSeconds;
  LogMgr::Log(LogMgr::LOG_UI, "countdown: next floor in " + std::to_string(int32_t(kNextSeconds)) + " s");
  for (;;) {
    co_await engine::NextFrame{};
    left -= TowerSuccDeltaTime();
    // Tested before the label is written, and the rest is rounded up: 7.98 shows 8, 0.3 shows 1,
    // and 0 is never shown.
    if (left <= 0) break;
    if (widgets::Label* l = countdownLabel.Get()) l->SetText(TextFormat::Format("下一关: {0}", int32_t(std::ceil(left))));
  }
  OnBtnNext();
}

void UIBattleTowerSucc::ShowResult(const Msg::PassLevel::Res& /*res*/, const ItemContainer& gains) {
  // The plain shape keeps the gains only; the record is not stored.
  cnItemGain = gains;
  // The gains are already kept at this point; without a battle only the filling of the list is
  // skipped.
  if (!Battle::Cur()) return;
  UIBattleSuccFillGains(uilstAwardItem.Get(), grAwardItem.Get(), cnItemGain);
}

void UIBattleTowerSucc::OnBtnNext() {
  const TowerMgr& tower = TowerMgr::Instance();
  ReqNextFloor(tower.GetTowerStatus(), tower.lstPVE, true, false);
}

bool UIBattleTowerSucc::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnBtnNext") return UIBattleWin::ReceiveMessage(name, arg);
  OnBtnNext();
  return true;
}

void UIBattleLoardTowerSucc::OnBtnNext() {
  const TowerLordMgr& lord = TowerLordMgr::Instance();
  ReqNextFloor(lord.GetTowerStatus(), lord.lstPVE, true, true);
}

void UIBattleLoardTowerSucc::returnCurUi() {
  // The lobby's entry target is set before the battle is left.
  ScriptMgr::Instance().ScriptStaticCall("UILobbyEnterProc.SetEnterProc", {lua::LuaValue("suzerain_tower"), lua::LuaValue("")});
  UIWaitBlock::ShowUI("");
  // No duel test here, and the item tip stays.
  if (Battle* b = Battle::Cur(); b && b->mUIBattle.Get()) b->ReturnToLobby(int32_t(UIBattle::eReturnType::BACK_LOBBY));
}

bool UIBattleLoardTowerSucc::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "returnCurUi") return UIBattleTowerSucc::ReceiveMessage(name, arg);
  returnCurUi();
  return true;
}
