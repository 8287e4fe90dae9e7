/*
 * Drives the defeat screens of several fight types, from the first wait to the way out. ShowResult
 * writes labels and gained items from the passed result, the current battle and its view, while a
 * coroutine holds the controls back for a moment. Button presses arrive as message names in
 * ReceiveMessage, where a form answers its own name and hands the rest to its parent. Both tower
 * forms share one retry path, which asks the scene manager for the current scene again or for a
 * floor from the tower's list.
 */
#include "battle/UIBattleDefeatForms.h"

#include <optional>
#include <string>

#include "Def/Rank.pb.h"
#include "battle/Battle.h"
#include "battle/Battle_Duel.h"
#include "battle/TowerMgr.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleArena.h"
#include "battle/UIBattlePVP.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/UIItemButton.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Label.h"
#include "scene/SceneManager.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr float kDefeatDelaySeconds = 1.5f;
// These are compared with the cate of the current scene's row, so they must stay equal to the
// values in the scene data.
constexpr int32_t kSecretRoomCate = 54, kLordTowerCate = 56;
constexpr int32_t kDragonCate = 24, kGuildCate = 25, kGuildAICate = 26;
constexpr int32_t kRankArena = 1;

// Hidden now, shown once the defeat's buttons may be used.
engine::Routine DefeatShowLater(engine::Handle<engine::GameObject> go) {
  // The object can be destroyed during the wait, so the handle is resolved again afterwards
  // instead of keeping a pointer across the co_await.
  if (go.Get()) go->SetActive(false);
  co_await engine::WaitForSeconds(kDefeatDelaySeconds);
  if (go.Get()) go->SetActive(true);
}

// A null component gives a handle to nothing, which DefeatShowLater passes over, so callers need
// no check of their own.
engine::Handle<engine::GameObject> DefeatObjectOf(engine::Component* c) {
  return engine::Handle<engine::GameObject>(c ? c->gameObject() : nullptr);
}

// Gives 0 when there is no mode or no scene row; 0 equals none of the categories above, so such a
// fight takes the general path.
int32_t DefeatModeCate() {
  const GameMode* m = GameMode::Cur();
  const auto* row = m ? m->SceneConf() : nullptr;
  return row ? row->cate() : 0;
}

// The scene of a tower's next floor (after a defeat, the one just lost); 0 past the last floor.
int32_t DefeatRetryScene(const std::vector<Config::SceneBase::Item>& floors, int32_t nLevelNum) {
  // The level number is used directly as an index: with 10 floors, 9 gives the last one and 10
  // gives 0. Negatives are turned away before the cast to size_t, which would make them huge.
  if (nLevelNum < 0 || size_t(nLevelNum) >= floors.size()) return 0;
  return floors[size_t(nLevelNum)].idx();
}

// When the current scene has category nSameSceneCate, that very scene is asked for again and the
// floor list is not looked at. In other categories the floor at nLevelNum is used.
void DefeatRetry(int32_t nSameSceneCate, const std::vector<Config::SceneBase::Item>& floors, int32_t nLevelNum) {
  const GameMode* m = GameMode::Cur();
  if (m && DefeatModeCate() == nSameSceneCate) {
    SceneManager::Instance().ReqChangeScene(m->SceneIdx());
    return;
  }
  const int32_t scene = DefeatRetryScene(floors, nLevelNum);
  // Leaving before the wait block matters: with no scene to change to, nothing here would take the
  // block down again.
  if (scene == 0) return;
  UIWaitBlock::ShowUI(GameLang::GetText(203));
  SceneManager::Instance().ReqChangeScene(scene);
}

// A view of another kind also gives null, so callers must be ready for it even during a battle.
UIBattlePVP* DefeatPVPView() {
  Battle* b = Battle::Cur();
  return b ? dynamic_cast<UIBattlePVP*>(b->mUIBattle.Get()) : nullptr;
}
}  // namespace

void UIBattleResultFillGains(UIList* list, UIGrid* grid, const ItemContainer& gains, engine::GameObject* goEvent) {
  if (!list || !grid) return;
  list->Duplicate(gains.Count());
  grid->Reposition();
  // Bounded by both counts, since the list may end up with fewer active cells than were asked for.
  // Cell i belongs to item i, so a skipped item does not shift the ones after it.
  for (int i = 0; i < gains.Count() && i < list->ActiveCount(); ++i) {
    UIListItem* entry = list->At(i);
    auto* cell = dynamic_cast<UIItemButton*>(entry);
    // The button may be the list entry itself or sit on an object below it.
    if (!cell && entry) cell = entry->gameObject()->GetComponentInChildren<UIItemButton>(true);
    const ItemPtr& it = gains.lstItem[size_t(i)];
    if (!cell || !it) continue;
    cell->ShowItemContent(it);
    cell->goEvent = goEvent;
    if (widgets::Label* count = cell->txtNameNum.Get()) count->SetText(TextFormat::Format("+{0}", it->src.stack()));
  }
}

// ---- tower ----

void UIBattleTowerFail::_OnStart() { StartCoroutine(DefeatShowLater(plOP)); }

void UIBattleTowerFail::OnBtnRetry() {
  const TowerMgr& tower = TowerMgr::Instance();
  DefeatRetry(kSecretRoomCate, tower.lstPVE, tower.GetTowerStatus().nCurLevelNum);
}

bool UIBattleTowerFail::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnBtnRetry") return UIBattleResultFail::ReceiveMessage(name, arg);
  // The call is virtual, so the lord tower's form gets its own retry through this same handler and
  // needs to add only its extra message.
  OnBtnRetry();
  return true;
}

void UIBattleLoardTowerFail::OnBtnRetry() {
  const TowerLordMgr& tower = TowerLordMgr::Instance();
  // In category 56 this repeats the scene just fought; the lord tower's own floor list serves the
  // other categories.
  DefeatRetry(kLordTowerCate, tower.lstPVE, tower.GetTowerStatus().nCurLevelNum);
}

void UIBattleLoardTowerFail::returnCurUi() {
  // The entry request is set before the return to the lobby starts, so that it is already in place
  // on arrival.
  ScriptMgr::Instance().ScriptStaticCall("UILobbyEnterProc.SetEnterProc", {lua::LuaValue("suzerain_tower"), lua::LuaValue("")});
  UIWaitBlock::ShowUI("");
  Battle* b = Battle::Cur();
  if (b && b->mUIBattle.Get()) b->ReturnToLobby(int32_t(UIBattle::eReturnType::BACK_LOBBY));
}

bool UIBattleLoardTowerFail::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "returnCurUi") return UIBattleTowerFail::ReceiveMessage(name, arg);
  returnCurUi();
  return true;
}

// ---- arena ----

void UIBattleArenaFail::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  UIBattleResultFail::ShowResult(res, gains);
  if (widgets::Label* rank = txtCurRank.Get()) {
    // The rank source may be unset or may have no entry; both cases end as "?" on the label.
    std::optional<Def::Rank> mine = UIBattleArena::fnGetMyRankEntry ? UIBattleArena::fnGetMyRankEntry(kRankArena) : std::nullopt;
    rank->SetText(mine ? std::to_string(mine->cur_rank()) : "?");
  }
  StartCoroutine(DefeatShowLater(DefeatObjectOf(btnBack.Get())));
}

void UIBattleArenaFail::OnShare() { LogMgr::Log(LogMgr::LOG_UI, "UIBattleArenaFail: no sharing during a fight"); }

bool UIBattleArenaFail::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnShare") return UIBattleResultFail::ReceiveMessage(name, arg);
  OnShare();
  return true;
}

// ---- domination and guild war ----

void UIBattleArenaManualFail::_OnStart() { StartCoroutine(DefeatShowLater(plOP)); }

// Does not call the base version: a ruling duel is handed over whole to ShowDomanatnionResult, and
// everything below serves the other fights.
void UIBattleArenaManualFail::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  if (!Battle::Cur()) return;
  if (Battle_Duel* duel = Battle_Duel::Cur()) {
    // The secondary lobby opens its get-stronger form after this.
    Battle_Duel::isRulingSuccess = 2;
    if (duel->mDuelMode == Battle_Duel::eDuelMode::ruling) {
      ShowDomanatnionResult(res, gains);
      return;
    }
  }
  // Without the list or the grid the rest of the form keeps its state, but the duel flag above has
  // already been set.
  if (!uilstAwardItem.Get() || !grAwardItem.Get()) return;
  if (widgets::Label* add = txtAddPoint.Get()) add->SetText("");
  // Hidden first and brought back only for the guild categories, so points from an earlier result
  // cannot stay visible.
  FormKit::Show(txtGuildWarPoint, false);
  UIBattleResultFillGains(uilstAwardItem.Get(), grAwardItem.Get(), gains, gameObject());
  FormKit::Show(goRewardTitle, gains.Count() > 0);
  FormKit::Show(goNoReward, gains.Count() == 0);
  const int32_t cate = DefeatModeCate();
  if (cate == kDragonCate) FormKit::Show(goNoReward, false);
  // These categories replace the empty notice with the points line. With category 25 and no gains,
  // goNoReward is switched on above, then off here, and the points label is shown, reading 0
  // points if there is no PVP view.
  if (cate == kGuildCate || cate == kGuildAICate) {
    FormKit::Show(goNoReward, false);
    const UIBattlePVP* pvp = DefeatPVPView();
    if (widgets::Label* pts = txtGuildWarPoint.Get()) {
      pts->SetText(TextFormat::Format(GameLang::GetText(180), pvp ? pvp->Addpoint : 0));
      FormKit::Show(pts, true);
    }
  }
}

void UIBattleArenaManualFail::ShowDomanatnionResult(const Msg::PassLevel::Res& /*res*/, const ItemContainer& gains) {
  if (!Battle::Cur()) return;
  Battle_Duel* duel = Battle_Duel::Cur();
  if (duel) Battle_Duel::isRulingSuccess = 2;
  if (!uilstAwardItem.Get() || !grAwardItem.Get()) return;
  // Copied because the gold below is added for display only; the caller's container must stay as
  // it is.
  ItemContainer shown = gains;
  const UIBattlePVP* pvp = DefeatPVPView();
  // Gold and points appear together or not at all. Two gained items plus the gold make three
  // cells, with the gold last.
  if (duel && duel->mDuelMode == Battle_Duel::eDuelMode::ruling && pvp && pvp->GoldItem) {
    shown.lstItem.push_back(pvp->GoldItem);
    if (widgets::Label* add = txtAddPoint.Get()) add->SetText(TextFormat::Format(GameLang::GetText(180), pvp->Addpoint));
  } else if (widgets::Label* add = txtAddPoint.Get()) {
    add->SetText("");
  }
  UIBattleResultFillGains(uilstAwardItem.Get(), grAwardItem.Get(), shown, gameObject());
  // Unlike in ShowResult, the title stays and the empty notice is hidden even when there is
  // nothing to list.
  FormKit::Show(goRewardTitle, true);
  FormKit::Show(goNoReward, false);
}

// ---- bounty and dungeon ----

void UIBattleBountyPVEFail::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  // The base fills the form first; the leave button is then hidden and its wait starts anew with
  // each result.
  UIBattleResultFail::ShowResult(res, gains);
  StartCoroutine(DefeatShowLater(DefeatObjectOf(btnBack.Get())));
}

void UIBattleDungeonFail::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  UIBattleResultFail::ShowResult(res, gains);
  StartCoroutine(DefeatShowLater(DefeatObjectOf(btnBack.Get())));
}
