/*
 * Steps through the quest form, a claim, a secret room fight, the way back to the town and the
 * team dungeon entry, one stage at a time from Update. The claim stage is skipped when no quest is
 * finished. The form readers called from Update pick the following stage themselves where the path
 * forks. A form or fight that does not come ends the whole run through _GiveUp, while a claim
 * without an answer is only logged and the run goes on to the rooms.
 */
#include "AutoQuestForm.h"

#include <vector>

#include "AutoForms.h"
#include "AutoTownReturn.h"
#include "Def/Common.pb.h"
#include "actor/PlayerManager.h"
#include "battle/Battle_PVESecretRoom.h"
#include "core/LogMgr.h"
#include "features/pve/UISecretRoom.h"
#include "features/pve/UISelectBattleFriend.h"
#include "features/pve/UITeamPVEEntr.h"
#include "features/quest/RankListMgr.h"
#include "features/quest/UIQuest.h"
#include "features/quest/UIQuestBtn.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

namespace {
void QuestFormLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoQuestForm: " + text); }

}  // namespace

// Stage changes go through here so that mTime restarts; the delays and limits in Update count from
// the moment a stage was entered.
void AutoQuestForm::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

// Goes straight to done, so the stages still ahead are dropped as well.
void AutoQuestForm::_GiveUp(const std::string& what) {
  QuestFormLog("giving up: " + what);
  _Next(Stage::done);
}

void AutoQuestForm::_Close(UIForm* f) {
  if (UILobby* hub = Lobby::UI(); hub && f) hub->HideForm(f);
}

void AutoQuestForm::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm()) {
        // Holding the time at zero makes the second below one of unbroken readiness: if a form
        // opens after 0.8 s, the count starts over once it is gone.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      QuestFormLog("the hub opens the quest form");
      hub->InvokeUIQuest();
      _Next(Stage::quest);
      break;
    }
    case Stage::quest:
      if (hub && ShownForm<UIQuest>(hub->mUIQuest)) {
        if (mTime < 0.5f) return;  // the slide-in
        _ReadQuestForm();
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("the quest form did not show");
      break;
    case Stage::claim: {
      UIQuest* form = hub ? ShownForm<UIQuest>(hub->mUIQuest) : nullptr;
      if (!form) return _GiveUp("the quest form closed");
      const RoleQuestMgr* quests = RoleQuestMgr::Cur();
      const RoleQuest* q = quests ? quests->FindByIndex(nClaimed) : nullptr;
      // The answer is found by polling the model: the claim has gone through once the quest's
      // status is no longer SUCCESS. A quest that is not found is waited for until the time runs
      // out, then logged as unanswered.
      if (q && q->src.status() != Def::QUEST_STATUS_SUCCESS) {
        QuestFormLog("quest " + std::to_string(nClaimed) + " now has status " + std::to_string(q->src.status()) +
                     "; the form lists " + std::to_string(form->ShownItems().size()) + " rows");
      } else if (mTime < kStepSeconds) {
        return;
      } else {
        QuestFormLog("no answer to the claim");
      }
      _Close(form);
      QuestFormLog("the hub opens the secret room form");
      hub->InvokeSecretRoom();
      _Next(Stage::room);
      break;
    }
    case Stage::room:
      if (hub && ShownForm<UISecretRoom>(hub->mSecretRoom)) return _ReadRooms();
      if (mTime > kStepSeconds) _GiveUp("the secret room form did not show");
      break;
    case Stage::fight:
      if (Battle_PVESecretRoom::Cur()) {
        // The two seconds count from the challenge, not from the start of the fight: a fight that
        // appears after 3 s is left on the frame it is first seen.
        if (mTime < 2.0f) return;
        LeaveFightForTown(QuestFormLog, "in the secret room");
        _Next(Stage::returning);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("the secret room fight did not start");
      break;
    case Stage::returning:
      if (BackInTown(QuestFormLog)) {
        // Back in the town, the next form waits until the hub has no other form open, so that it
        // does not open over one.
        if (!hub || hub->GetActiveNonModalForm()) return;
        QuestFormLog("the hub opens the team dungeon entry form");
        hub->InvokeTeamPVEEntr();
        _Next(Stage::team);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("no way back to the town");
      break;
    case Stage::team:
      if (hub && ShownForm<UITeamPVEEntr>(hub->mTeamPVEEntr)) {
        if (mTime < 0.5f) return;
        _ReadTeamEntry();
        // Runs after _ReadTeamEntry has closed the entry form, so the friend popup does not open
        // over it.
        _TowerFriends();
        QuestFormLog("done");
        _Next(Stage::done);
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("the team dungeon entry form did not show");
      break;
    case Stage::done:
      break;
  }
}

// Update calls this only after it has seen the form shown, so neither the hub nor the form is
// checked again here. It leaves for the claim stage if a finished quest is listed, else closes the
// form and goes on to the secret rooms.
void AutoQuestForm::_ReadQuestForm() {
  UILobby* hub = Lobby::UI();
  UIQuest* form = ShownForm<UIQuest>(hub->mUIQuest);
  const std::vector<UIQuestBtn*> rows = form->ShownItems();
  QuestFormLog(std::string("the quest form opens on the ") + (form->cbBounty->value() ? "bounty" : "quest") + " tab with " +
               std::to_string(rows.size()) + " rows");
  if (form->cbQuest->value() && form->cbBounty && form->cbBounty->gameObject()->activeSelf()) {
    QuestFormLog("switching to the bounty tab");
    form->SwitchToBountyQuest();
  }
  const UIQuestBtn* finished = nullptr;
  int n = 0;
  // The rows are asked for again, since the tab may have been switched after `rows` was taken. The
  // log number n counts only rows that hold a quest.
  for (UIQuestBtn* b : form->ShownItems()) {
    if (!b->mQuest) continue;
    QuestFormLog("row " + std::to_string(++n) + ": " + LabelText(b->txtName) + " (quest " +
                 std::to_string(b->mQuest->src.idx()) + "), " + LabelText(b->txtQuestOP));
    // Only the first finished quest is remembered, so one claim is made per run.
    if (!finished && b->mQuest->src.status() == Def::QUEST_STATUS_SUCCESS) finished = b;
  }
  form->OnGainActivityAwards1();
  // The label is read between opening the award view and closing it.
  QuestFormLog("the first box's award view: " + LabelText(form->txtGetType));
  form->OnCloseStarView();
  if (finished) {
    // Stored before the button is pressed; the claim stage finds the quest again by this index and
    // not by the row. The form stays open, as that stage gives up if it is closed.
    nClaimed = finished->mQuest->src.idx();
    QuestFormLog("claiming quest " + std::to_string(nClaimed) + " by its button");
    const_cast<UIQuestBtn*>(finished)->OnQuestOP();
    _Next(Stage::claim);
    return;
  }
  QuestFormLog("no finished quest to claim");
  _Close(form);
  QuestFormLog("the hub opens the secret room form");
  hub->InvokeSecretRoom();
  _Next(Stage::room);
}

// Takes the first room whose challenge button is enabled and leaves the others alone. With none
// enabled it gives up, which also skips the team dungeon entry and the tower friends.
void AutoQuestForm::_ReadRooms() {
  UILobby* hub = Lobby::UI();
  UISecretRoom* form = ShownForm<UISecretRoom>(hub->mSecretRoom);
  const std::vector<UISecretRoomListItem*> rooms = form->ShownRooms();
  QuestFormLog("the secret room form lists " + std::to_string(rooms.size()) + " rooms");
  for (UISecretRoomListItem* r : rooms)
    if (r->btnChallenge && r->btnChallenge->isEnabled()) {
      QuestFormLog("challenging room " + std::to_string(r->nRoom) + ", stage " + std::to_string(r->nSceneIdx));
      r->OnChallenge();
      _Next(Stage::fight);
      return;
    }
  _Close(form);
  _GiveUp("no room to challenge");
}

void AutoQuestForm::_ReadTeamEntry() {
  UILobby* hub = Lobby::UI();
  UITeamPVEEntr* form = ShownForm<UITeamPVEEntr>(hub->mTeamPVEEntr);
  QuestFormLog("team dungeons open " + LabelText(form->pveTimeText) + ", entries " + LabelText(form->splusTimeText));
  for (UITeamPVEEntrBtn* r : form->ShownRows())
    QuestFormLog("team dungeon " + LabelText(r->txtName) + ", " + LabelText(r->txtLvl) +
                 (r->lockIcon && r->lockIcon->activeSelf() ? ", locked" : ""));
  _Close(form);
}

// Walks the floors upward and stops at the lowest one with a friend, so at most one popup opens;
// it is hidden again in the same call. If friends stand on floors 7 and 12, only floor 7 is logged
// and shown.
void AutoQuestForm::_TowerFriends() {
  // The tower form shows friends' heads on its floors; without one here the popup opens for
  // the first floor a friend stands on.
  for (int32_t floor = 1; floor <= 50; ++floor) {
    const auto ranks = RankListMgr::Instance().GetBuddyRankByTowerLevel(3, floor);
    if (!ranks || ranks->empty()) continue;
    QuestFormLog("friends stand on tower floor " + std::to_string(floor));
    UISelectBattleFriend::OnFriendDetail(&*ranks);
    if (UISelectBattleFriend* pop = UISelectBattleFriend::mInstance.Get()) pop->OnHide();
    return;
  }
  QuestFormLog("no friend stands on a tower floor");
}
