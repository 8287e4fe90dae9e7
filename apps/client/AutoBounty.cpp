/*
 * Plays one bounty as a state machine: Update runs once a frame, mStage names what is awaited and
 * mTime counts the seconds towards that stage's limit. The fight's outcome does not come from
 * polling but through OnPassLevel, which moves the run on to the result stage. From there
 * _InResult and _InCards look the win form up anew each frame and act only when its buttons can be
 * used. A failure after the fight has begun goes through _GiveUp and the returning stage, so
 * IsDone then turns true only once BackInTown reports the town.
 */
#include "AutoBounty.h"

#include <string>

#include "ResultFormExit.h"
#include "AutoTownReturn.h"
#include "Def/Common.pb.h"
#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleBountyPVESucc.h"
#include "battle/UIBountyPVECardFlip.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Message.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"

namespace {
void BountyRunLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoBounty: " + text); }

// Null when there is no battle, no HUD or no win form, or when the win form is of another type.
// Callers read null as "not up" and ask again on a later frame, so no form pointer is kept between
// frames.
UIBattleBountyPVESucc* BountyWinForm() {
  Battle* b = Battle::Cur();
  UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
  return hud ? dynamic_cast<UIBattleBountyPVESucc*>(hud->mUIWin.Get()) : nullptr;
}
}  // namespace

void AutoBounty::OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) {
  // The asked stage counts too: a result may come before Update has seen the battle running. In
  // later stages a repeated result is ignored, so it cannot throw the card steps back.
  if (mStage != Stage::fight && mStage != Stage::asked) return;
  const int32_t st = res.status();
  BountyRunLog(std::string("result ") + ResultWord(st) + " (status " +
               std::to_string(st) + ", " + std::to_string(lstItemGain.Count()) + " gains)");
  // Only the fight stage steps mSteer, so it has to be released before that stage is left.
  mSteer.Release();
  mStage = Stage::result;
  mTime = 0;
}

void AutoBounty::_GiveUp(const char* what) {
  mSteer.Release();
  LeaveFightForTown(BountyRunLog, what);
  // Goes to returning and not to done, since the role still has to get out of the fight.
  mStage = Stage::returning;
  mTime = 0;
}

void AutoBounty::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait:
      _InTown();
      break;
    case Stage::asked:
      if (auto* pve = dynamic_cast<Battle_PVE*>(Battle::Cur()); pve && pve->SceneIdx() == mScene &&
                                                              pve->mState == Battle::State::run) {
        // The battle has to be a PVE one, of the level asked for and already running; one from
        // another level or still loading does not start the fight stage.
        BountyRunLog("fight start in level " + std::to_string(mScene));
        mStage = Stage::fight;
        mTime = 0;
      } else if (mTime >= kStepSeconds) {
        BountyRunLog("the bounty fight did not start; going on");
        // No running fight was seen, so there is nothing to leave and the returning stage is
        // skipped.
        mStage = Stage::done;
      }
      break;
    case Stage::fight:
      mSteer.StepMainRole(engine().time().deltaTime);
      // A whole fight gets three steps' time, 3 * 20 = 60 seconds.
      if (mTime >= kStepSeconds * 3) _GiveUp("no result");
      break;
    case Stage::result:
      _InResult();
      break;
    case Stage::cards:
    case Stage::flipped:
      _InCards();
      break;
    case Stage::returning:
      if (BackInTown(BountyRunLog)) mStage = Stage::done;
      break;
    case Stage::done:
      break;
  }
}

void AutoBounty::_InTown() {
  Lobby* town = Lobby::Cur();
  if (Held() || !town || !town->bMainRoleBuiltAlready || !PlayerManager::CurMainRoleComponent()) {
    // Time spent waiting for the turn or the town does not count towards a later step.
    mTime = 0;
    return;
  }
  if (const auto& table = SceneConfMgr::Instance().mSceneBaseConf)
    for (const auto& row : table->item())
      if (row.type() == Def::SCENE_BOUNTY) {
        // The first bounty row in table order wins. Without a table or such a row mScene stays 0,
        // which stands for "none" below.
        mScene = row.idx();
        break;
      }
  if (mScene == 0) {
    BountyRunLog("no bounty level");
    mStage = Stage::done;
    return;
  }
  BountyRunLog("asking for bounty level " + std::to_string(mScene));
  // Stage and clock are set before the request, so whatever it sets off already finds the asked
  // stage.
  mStage = Stage::asked;
  mTime = 0;
  SceneManager::Instance().ReqChangeScene(mScene);
}

void AutoBounty::_InResult() {
  UIBattleBountyPVESucc* form = BountyWinForm();
  widgets::Button* back = form ? form->btnBack.Get() : nullptr;
  if (!form) {
    // A lost bounty shows the defeat form, left by its leave button.
    if (std::string shown; LeaveByResultForm(mTime, shown) != ResultExit::waiting) {
      BountyRunLog(shown + "; returning to the town");
      mStage = Stage::returning;
    }
    return;
  }
  if (!back || !back->gameObject()->activeInHierarchy()) {
    if (mTime >= kStepSeconds) _GiveUp("the bounty's win form shows no buttons");
    return;
  }
  BountyRunLog("the bounty's win form shows " + std::to_string(form->cnItemGain.Count()) + " gains; going on to the cards");
  // The visible button only shows that the form is ready; the step itself is the form's own
  // OnContinue, called by message.
  widgets::SendMessage(form->gameObject(), "OnContinue");
  mStage = Stage::cards;
  mTime = 0;
}

void AutoBounty::_InCards() {
  UIBattleBountyPVESucc* form = BountyWinForm();
  UIBountyPVECardFlip* cards = form ? form->mCards.Get() : nullptr;
  // This also guards arCards[0] below. Missing cards are not waited for: the run gives up on the
  // first frame without them.
  if (!cards || cards->arCards.empty()) {
    _GiveUp("no result cards");
    return;
  }
  UICardFlipCard* first = cards->arCards[0].Get();
  if (mStage == Stage::cards) {
    widgets::Button* click = first ? first->btnClick.Get() : nullptr;
    if (click && click->gameObject()->activeInHierarchy() && click->isEnabled()) {
      BountyRunLog("turning the first free card");
      widgets::Click(click->gameObject());
      mStage = Stage::flipped;
      mTime = 0;
    } else if (mTime >= kStepSeconds) {
      _GiveUp("the free cards never became pickable");
    }
    // The search for a shown reward starts on a later frame, after the click.
    return;
  }
  // Any free card may have been turned (the count-down picks one of its own).
  ItemPtr shown;
  int pos = 0;
  for (size_t i = 0; i < cards->arCards.size() && !shown; ++i)
    if (UICardFlipCard* c = cards->arCards[i].Get(); c && c->ShownItem()) {
      shown = c->ShownItem();
      // Counted from 1 for the log: index 2 is reported as card 3.
      pos = int(i) + 1;
    }
  widgets::Button* ret = cards->btnReturn.Get();
  if (shown && ret && ret->gameObject()->activeInHierarchy() && ret->isEnabled()) {
    BountyRunLog("free card " + std::to_string(pos) + " shows " + shown->name_count() + "; leaving by the return button");
    widgets::Click(ret->gameObject());
    mStage = Stage::returning;
    mTime = 0;
  } else if (mTime >= kStepSeconds) {
    // The text tells which of the two conditions was still open when the time ran out.
    _GiveUp(shown ? "the return button never became usable" : "no card shows a reward");
  }
}
