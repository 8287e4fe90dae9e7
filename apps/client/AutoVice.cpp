/*
 * Drives a forward-only stage machine from Update, at most one stage change per frame, with mStage
 * and mTime as its own state. Stage changes go through _Next, which restarts the clock, so the
 * delays and timeouts count from the entry into the current stage. Losing the domination lobby in
 * look, entrance or leaving jumps straight to back, where the town is awaited. _Look and _Entrance
 * are called in a frame where InVice() has just held and lean on that for their unchecked
 * pointers.
 */
#include "AutoVice.h"

#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/standings/UILobbyFight.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UIViceLobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/ViceLobbyScene.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "scene/SceneManager.h"
#include "scene/SceneZone.h"
#include "ui/UICountDown.h"
#include "ui/UIForm.h"

namespace {
void ViceLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoVice: " + text); }
bool InVice() {
  ViceLobby* v = ViceLobby::Cur();
  return v && v->bMainRoleBuiltAlready && ViceLobby::UI();
}
bool InTown() {
  Lobby* town = Lobby::Cur();
  return town && town->bMainRoleBuiltAlready && Lobby::UI();
}
}  // namespace

void AutoVice::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoVice::_Done(const std::string& why) {
  ViceLog(why);
  _Next(Stage::done);
}

void AutoVice::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      // May be null here; InTown() in the condition below includes Lobby::UI(), so the short
      // circuit keeps a null hub from being dereferenced.
      UILobby* hub = Lobby::UI();
      // On a bare hub.
      if (Held() || !InTown() || !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm()) {
        // The bare hub must last a full second without a break: 0.6 s of quiet followed by a form
        // starts again from 0.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      ViceLog("the fight panel's way into the domination lobby");
      // An empty handle or a panel of another type casts to null, and the scene is then requested
      // directly.
      if (auto* panel = dynamic_cast<UILobbyFight*>(hub->mUILobbyFight.Get())) panel->OnBtnBattleF();
      else SceneManager::Instance().ReqChangeScene(UILobbyFight::kDomanationLobby);
      _Next(Stage::entering);
      break;
    }
    case Stage::entering:
      if (InVice()) {
        _Next(Stage::look);
      } else if (mTime > kStepSeconds) {
        _Done("giving up: the domination lobby was not entered");
      }
      break;
    case Stage::look:
      if (!InVice()) return _Next(Stage::back);  // the lobby sent the role back already
      if (mTime < 1.5f) return;
      _Look();
      _Next(Stage::entrance);
      break;
    case Stage::entrance:
      if (!InVice()) return _Next(Stage::back);
      if (mTime < 1.0f) return;
      _Entrance();
      _Next(Stage::leaving);
      break;
    case Stage::leaving: {
      if (!InVice()) {
        _Next(Stage::back);
        return;
      }
      UIViceLobby* hub = ViceLobby::UI();
      // With haveEnd set the button waits for the full 20 s, giving the lobby time to leave by
      // itself; with it unset the button is pressed after 3 s.
      if (mTime < 3.0f || (hub->haveEnd && mTime < kStepSeconds)) return;  // the lobby's own return comes first
      ViceLog("the hub's town button");
      widgets::SendMessage(hub->gameObject(), "OnBtnLobby");
      _Next(Stage::back);
      break;
    }
    case Stage::back:
      if (InTown()) _Done("back in the town " + std::to_string(Lobby::Cur()->SceneIdx()) + "; done");
      else if (mTime > kStepSeconds) _Done("giving up: the town did not come back");
      break;
    case Stage::done:
      break;
  }
}

void AutoVice::_Look() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  // A missing link leaves a null and only skips the attribute line; the hub's line is still
  // logged.
  const PlayerBattleAttr* a = me && me->mPlayerAttr ? me->mPlayerAttr->BattleAttr() : nullptr;
  if (a)
    ViceLog("the main role fights rebalanced: HP " + std::to_string(int64_t(me->mPlayerAttr->GetHP())) + " of " +
            std::to_string(int64_t(a->hpmax)) + ", attack " + std::to_string(int64_t(a->atk)) + ", defence " +
            std::to_string(int64_t(a->def)) + ", " + std::to_string(ViceLobby::Cur()->lstUsStack.size()) + " bonus icons");
  UIViceLobby* hub = ViceLobby::UI();
  const bool counting = hub->PlcdTime && hub->PlcdTime->activeSelf();
  std::string line = "the hub shows \"" + (hub->txtStatus ? hub->txtStatus->text() : std::string()) + "\", ";
  if (counting && hub->cdTime) line += "count-down " + std::to_string(int64_t(hub->cdTime->fSec)) + " s";
  else line += "waiting" + (hub->waitCd ? " " + std::to_string(int64_t(hub->waitCd->fSec)) + " s" : std::string());
  line += hub->blocker && hub->blocker->activeSelf() ? ", the entrances blocked" : "";
  ViceLog(line);
}

void AutoVice::_Entrance() {
  ViceLobbyScene* scene = ViceLobby::Cur() ? dynamic_cast<ViceLobbyScene*>(ViceLobby::Cur()->GetScene()) : nullptr;
  SceneZone* zone = nullptr;
  // There is no break after a match, so the last battle entrance in the list wins.
  if (scene)
    for (auto& z : scene->arTriggerZones)
      if (z && z->m_eEventType == eSceneZoneEventType::battle_entrance) zone = z.Get();
  if (!zone) return ViceLog("no battle entrance in the lobby");
  ViceLog("walks into the battle entrance " + std::to_string(zone->m_Id));
  // The zone handler is called directly, without moving the role; the check below runs at once, so
  // only a form active by the time it returns counts as opened.
  scene->OnMainRoleTriggerZone(zone);
  UIViceLobby* hub = ViceLobby::UI();
  UIForm* match = hub->mUIRulingBattle.Get();
  if (match && match->gameObject()->activeSelf()) {
    ViceLog("the ruling-battle match form opened; closing it");
    widgets::SendMessage(match->gameObject(), "OnClose");
  } else {
    ViceLog("the entrance refused (see the HUD line)");
  }
}
