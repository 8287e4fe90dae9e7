/*
 * Plays the atlas dungeon as a state machine that Update advances once a frame, while OnPassLevel
 * moves it on when the server's result arrives. The usual path is wait, asked, fight, result and
 * picked, then again, result and picked for the sweep, then returning and done. mTime counts the
 * seconds spent on the current step and is the measure for every time limit. mRows decides both
 * which card is turned and whether the sweep is still to come. Most failures go through _GiveUp,
 * which still waits for the town before the turn ends.
 */
#include "AutoDungeon.h"

#include <string>

#include "ResultFormExit.h"
#include "AutoTownReturn.h"
#include "actor/PlayerManager.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleDungeonSucc.h"
#include "battle/UIDungeonCardFlip.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"

namespace {
void DungeonRunLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoDungeon: " + text); }

// Null when there is no battle, no HUD, or a win form of another type; the caller takes null as
// "not up yet" and tries again next frame.
UIBattleDungeonSucc* DungeonWinForm() {
  Battle* b = Battle::Cur();
  UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
  return hud ? dynamic_cast<UIBattleDungeonSucc*>(hud->mUIWin.Get()) : nullptr;
}

// The button on an object or below it, when it takes touches.
widgets::Button* DungeonRunButton(engine::GameObject* go) {
  if (!go || !go->activeInHierarchy()) return nullptr;
  auto* b = go->GetComponentInChildren<widgets::Button>();
  return b && b->isEnabled() ? b : nullptr;
}
}  // namespace

void AutoDungeon::OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) {
  // A result is also taken in asked, since it can arrive before Update has seen the fight running,
  // and in again, because a sweep has no fight stage. In picked it is ignored; otherwise it would
  // set the stage back to result and a second card would be tried.
  if (mStage != Stage::fight && mStage != Stage::asked && mStage != Stage::again) return;
  const int32_t st = res.status();
  DungeonRunLog(std::string(mStage == Stage::again ? "sweep result " : "result ") +
                ResultWord(st) + " (status " + std::to_string(st) + ", " +
                std::to_string(lstItemGain.Count()) + " gains)");
  mSteer.Release();
  mStage = Stage::result;
  mTime = 0;
}

void AutoDungeon::_GiveUp(const char* what) {
  // Ends in returning rather than done, so IsDone stays false until BackInTown reports the town.
  mSteer.Release();
  LeaveFightForTown(DungeonRunLog, what);
  mStage = Stage::returning;
  mTime = 0;
}

void AutoDungeon::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait:
      _InTown();
      break;
    case Stage::asked:
      // The scene index is compared so that another running PVE battle is not taken for the one
      // asked for.
      if (auto* pve = Battle_PVE::Cur(); pve && pve->SceneIdx() == mScene && pve->mState == Battle::State::run) {
        DungeonRunLog("fight start in level " + std::to_string(mScene));
        mStage = Stage::fight;
        mTime = 0;
      } else if (mTime >= kStepSeconds) {
        DungeonRunLog("the dungeon fight did not start; going on");
        mStage = Stage::done;
      }
      break;
    case Stage::fight:
      mSteer.StepMainRole(engine().time().deltaTime);
      // The fight gets three steps' time, 3 x 20 = 60 seconds.
      if (mTime >= kStepSeconds * 3) _GiveUp("no result");
      break;
    case Stage::result:
    case Stage::picked:
    case Stage::again:
      // The win form has precedence. The plain result form is tried only in result: the stage test
      // stands first, so LeaveByResultForm is not called in picked or again.
      if (UIBattleDungeonSucc* form = DungeonWinForm()) _InForm(form);
      else if (std::string shown; mStage == Stage::result && LeaveByResultForm(mTime, shown) != ResultExit::waiting) {
        DungeonRunLog(shown + "; returning to the town");
        mStage = Stage::returning;
      }
      // _InForm may already have moved to returning, and the stage test keeps _GiveUp from running
      // a second time then.
      if (mStage != Stage::returning && mTime >= kStepSeconds) _GiveUp("the dungeon's win form went no further");
      break;
    case Stage::returning:
      if (BackInTown(DungeonRunLog)) mStage = Stage::done;
      break;
    case Stage::done:
      break;
  }
}

void AutoDungeon::_InTown() {
  Lobby* town = Lobby::Cur();
  if (Held() || !town || !town->bMainRoleBuiltAlready || !PlayerManager::CurMainRoleComponent()) {
    // The clock is held at zero until the turn has come and the role stands.
    mTime = 0;
    return;
  }
  // Takes the first row of the atlas category. mScene stays 0 without a table or a match, which is
  // why 0 means "none" below.
  if (const auto& table = SceneConfMgr::Instance().mSceneBaseConf)
    for (const auto& row : table->item())
      if (row.cate() == kAtlasCate) {
        mScene = row.idx();
        break;
      }
  if (mScene == 0) {
    DungeonRunLog("no atlas level");
    mStage = Stage::done;
    return;
  }
  DungeonRunLog("asking for atlas level " + std::to_string(mScene));
  mStage = Stage::asked;
  mTime = 0;
  SceneManager::Instance().ReqChangeScene(mScene);
}

void AutoDungeon::_InForm(UIBattleDungeonSucc* form) {
  UIDungeonCardFlip* row = form->mCardFlip.Get();
  if (!row || row->arCards.empty()) {
    _GiveUp("the dungeon's win form has no card row");
    return;
  }
  // mRows is the number of rows already turned: the first row gives index 0, logged as card 1, the
  // second gives index 1, logged as card 2. The modulo keeps the index inside a shorter row, so a
  // single card gives 1 % 1 = 0.
  if (mStage == Stage::result) {
    // The row is dealt face down; its animation makes the cards pickable.
    UIDungeonCardFlipCard* card = row->arCards[size_t(mRows % int(row->arCards.size()))].Get();
    widgets::Button* click = card ? card->btnClick.Get() : nullptr;
    // Not pickable yet: the stage and clock stay as they are, so this is tried each frame until
    // kStepSeconds runs out.
    if (!click || !click->gameObject()->activeInHierarchy() || !click->isEnabled()) return;
    DungeonRunLog("turning card " + std::to_string(mRows % int(row->arCards.size()) + 1) + " of the reward row");
    widgets::Click(click->gameObject());
    mStage = Stage::picked;
    mTime = 0;
    return;
  }
  // In again this returns as well, so the old form is left alone until OnPassLevel brings the
  // sweep's result.
  if (mStage != Stage::picked || !form->goExitOP.Get() || !form->goExitOP->activeInHierarchy()) return;
  const UIDungeonCardFlipCard* sel = row->mSelCard.Get();
  const ItemPtr shown = sel ? sel->ShownItem() : nullptr;
  ++mRows;
  DungeonRunLog("the card shows " + (shown ? shown->name_count() : std::string("nothing")) + ", the material bonus " +
                (form->getJingpo.Get() ? form->getJingpo->text() : std::string("?")));
  widgets::Button* again = DungeonRunButton(form->goBtnFightAgain.Get());
  // mRows is 1 only after the first row, so there is one sweep at most; after the second row it is
  // 2 and the form is left.
  if (mRows == 1 && again) {
    DungeonRunLog("fighting again by a dungeon sweep");
    widgets::Click(again->gameObject());
    mStage = Stage::again;
    mTime = 0;
    return;
  }
  widgets::Button* back = form->btnBack.Get();
  if (!back || !back->gameObject()->activeInHierarchy()) {
    _GiveUp("no leave button");
    return;
  }
  DungeonRunLog("leaving by the win form's leave button");
  widgets::Click(back->gameObject());
  mStage = Stage::returning;
  mTime = 0;
}
