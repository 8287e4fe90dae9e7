/*
 * Walks the role from the town through the guild hall and dungeon into a fight and back, as a
 * state machine stepped once a frame. Update adds the frame time to mTime, and a stage either
 * returns to look again next frame or moves on through _Next, which restarts the clock. Scene
 * objects are looked up afresh in each frame, because the scenes change under this component.
 * Failures go through _GiveUp and end, like success, in the done stage that IsDone reports.
 */
#include "AutoGuildHall.h"

#include "AutoForms.h"
#include "AutoTownReturn.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPC.h"
#include "battle/Battle.h"
#include "core/LogMgr.h"
#include "features/social/GuildManager.h"
#include "lobby/GuildLobby.h"
#include "lobby/UIGuildLobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "scene/SceneManager.h"

namespace {
constexpr int32_t kTown = 991000, kMonsterSerial = 55001;

void HallLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoGuildHall: " + text); }
// The guild scene `idx` stands built with its hub and the main role.
UIGuildLobby* GuildSceneReady(int32_t idx) {
  // Null stands for no guild scene, the other guild scene, or a role not built yet, so a stage can
  // poll this one pointer while a scene loads.
  GuildLobby* mode = GuildLobby::Cur();
  if (!mode || mode->SceneIdx() != idx || !mode->bMainRoleBuiltAlready) return nullptr;
  return mode->uiGuildLobby.Get();
}
}  // namespace

void AutoGuildHall::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoGuildHall::_Done(const std::string& why) {
  HallLog(why);
  _Next(Stage::done);
}

void AutoGuildHall::_GiveUp(const std::string& why) {
  // Whatever refused, the run goes on from the main town.
  if (GuildLobby::Cur()) SceneManager::Instance().ReqChangeScene(kTown);
  // The step is done at once; it does not wait for the requested town to load.
  _Done("giving up: " + why);
}

void AutoGuildHall::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      UILobby* hub = Lobby::UI();
      // On a bare hub of the main town.
      if (Held() || !town || GuildLobby::Cur() || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm()) {
        // Zeroed in each frame that fails the test, so the second required below must be unbroken:
        // a form that opens after 0.9 s starts the count again.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      const GuildManager* guild = GuildManager::Cur();
      if (!guild || !guild->CurGuild()) return _Done("the role is in no guild; the guild hall is skipped");
      HallLog("to the guild hall of " + guild->CurGuild()->name());
      SceneManager::Instance().ReqChangeScene(GuildLobby::kGuildScene);
      _Next(Stage::hall);
      break;
    }
    case Stage::hall: {
      UIGuildLobby* hub = GuildSceneReady(GuildLobby::kGuildScene);
      if (!hub) {
        if (mTime >= kStepSeconds) _GiveUp("the guild hall was not entered");
        return;
      }
      if (mTime < 1.5f) return;  // the hall's one-second refresh has run
      const bool dungeonTip = hub->btnDungeonTip && hub->btnDungeonTip->activeSelf();
      const bool warTip = hub->btnGuildWarOpenTip && hub->btnGuildWarOpenTip->activeSelf();
      HallLog(std::string("in the guild hall; the dungeon tip ") +
              (dungeonTip ? "reads \"" + LabelText(hub->txtDungeonTip) + "\"" : "is hidden") + ", the guild-war tip " +
              (warTip ? "reads \"" + LabelText(hub->txtGuildWarOpenTip) + "\"" : "is hidden"));
      GuildManager* guild = GuildManager::Cur();
      if (!guild) return _GiveUp("no guild model");
      HallLog("into the guild dungeon");
      guild->EnterGuildDungeonScene();
      _Next(Stage::dungeon);
      break;
    }
    case Stage::dungeon: {
      UIGuildLobby* hub = GuildSceneReady(GuildLobby::kGuildDungeonScene);
      GuildLobby* mode = GuildLobby::Cur();
      // One 20 s limit covers both the scene load and the monster's appearance; whether the hub is
      // there decides which of the two the log blames.
      NPC* monster = hub && mode ? mode->GetNPCBySn(kMonsterSerial) : nullptr;
      if (!monster) {
        if (mTime >= kStepSeconds) _GiveUp(hub ? "no dungeon monster appeared" : "the guild dungeon was not entered");
        return;
      }
      if (mTime < 1.0f) return;
      HallLog("in the guild dungeon: bless \"" + LabelText(hub->txtEncourage) + "\", " + monster->mRoleInfo.name() +
              " stands there");
      // The hide-others toggle, off and back on.
      hub->ReceiveMessage("OnHideOthers", {});
      hub->ReceiveMessage("OnHideOthers", {});
      HallLog("taps " + monster->mRoleInfo.name() + "; the server is asked for the fight");
      mode->OnPlayerClick(monster);
      _Next(Stage::tapped);
      break;
    }
    case Stage::tapped:
      if (Battle::Cur()) {
        HallLog("the dungeon fight has begun");
        _Next(Stage::fight);
      } else if (mTime >= kStepSeconds) {
        _GiveUp("the dungeon fight did not begin");
      }
      break;
    case Stage::fight:
      // With the battle gone before the 3 s are up, nothing is left to leave, so the stage waits
      // out its limit and gives up.
      if (!Battle::Cur()) {
        if (mTime >= kStepSeconds) _GiveUp("the fight ended without a way back");
        return;
      }
      if (mTime < 3.0f) return;
      // HallLog is handed over so that the helper's lines carry this step's prefix.
      LeaveFightForTown(HallLog, "fought the dungeon monster for a while");
      _Next(Stage::back);
      break;
    case Stage::back: {
      // One clock runs over the whole way back, since a press of the back button does not call
      // _Next. The limit is therefore doubled, to 40 s.
      if (mTime >= kStepSeconds * 2) return _GiveUp("the way back did not end in the main town");
      Lobby* town = Lobby::Cur();
      if (!town || !town->bMainRoleBuiltAlready || mTime < 1.0f) return;
      // The guild scenes also answer to Lobby::Cur(), so it is the missing GuildLobby that tells
      // the main town. This test has to come before the back button's.
      if (!GuildLobby::Cur()) return _Done("back in the main town " + std::to_string(town->SceneIdx()));
      // The hub's back button, once per scene: the dungeon leads to the hall, the hall to the main town.
      if (town->SceneIdx() == nBackPressedIn) return;
      if (UIGuildLobby* hub = GuildLobby::Cur()->uiGuildLobby.Get()) {
        HallLog("the back button of scene " + std::to_string(town->SceneIdx()));
        // Recorded only when a hub was found, so a scene whose hub is not up yet is tried again
        // next frame. The dungeon's index differs from the hall's, which lets the button be
        // pressed once in each.
        nBackPressedIn = town->SceneIdx();
        hub->ReceiveMessage("OnBtnLobby", {});
      }
      break;
    }
    case Stage::done:
      break;
  }
}
