/*
 * Visits the escort lobby and comes back, as a state machine in Update: wait on the bare hub,
 * enter, watch the other players' carts, try the lobby's hub, and leave for the town. _Watch
 * compares positions across frames through mapFirstX, while _UseHub does all its work in a single
 * call. Each scene change is confirmed by polling for the new lobby with its main role built, and
 * given up after kStepSeconds.
 */
#include "AutoEscortLobby.h"

#include <vector>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/TransportLobby.h"
#include "lobby/UILobby.h"
#include "lobby/UITransportLobby.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "ui/UIForm.h"

namespace {
void LobbyLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoEscortLobby: " + text); }
// Keeps a missing label apart from one whose text is empty.
std::string LabelOrNone(const engine::Handle<widgets::Label>& l) { return l ? l->text() : std::string("(none)"); }
// The carts of others now in the lobby: their ids.
std::vector<int64_t> Carts() {
  std::vector<int64_t> ids;
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return ids;
  // Players without an id or a game object are left out, so _Watch can use PlayerGO() of each
  // listed id without a null check.
  for (Player* pl : players->GetAllPlayerExceptMainRole())
    if (pl && pl->i64ID() != 0 && pl->PlayerGO()) ids.push_back(pl->i64ID());
  return ids;
}
}  // namespace

void AutoEscortLobby::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoEscortLobby::_Done(const std::string& why) {
  LobbyLog(why);
  _Next(Stage::done);
}

void AutoEscortLobby::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      UILobby* hub = Lobby::UI();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm()) {
        // Zeroed on every frame that is not ready, so the second asked for below has to be an
        // unbroken one.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      LobbyLog("the hub enters the escort lobby");
      hub->InvokeTransportLobby();
      _Next(Stage::entering);
      break;
    }
    case Stage::entering: {
      TransportLobby* lobby = TransportLobby::Cur();
      // The built flag is tested first because the log line below uses the main role without a
      // null check.
      if (lobby && lobby->bMainRoleBuiltAlready) {
        LobbyLog("in the escort lobby, section " +
                 std::to_string(PlayerManager::CurMainRole()->GetCounterNum(TransportLobby::COUNTER_TRANSPORT_SECTION_LEVEL, 0)));
        _Next(Stage::watching);
      } else if (mTime > kStepSeconds) {
        _Done("giving up: the escort lobby was not entered");
      }
      break;
    }
    case Stage::watching:
      if (!TransportLobby::Cur()) return _Done("giving up: the escort lobby was left");
      if (_Watch()) {
        _Next(Stage::hub);
      } else if (mTime > kStepSeconds) {
        // Seeing no cart cross is not a failure; the hub is tried all the same.
        LobbyLog("no cart was seen crossing");
        _Next(Stage::hub);
      }
      break;
    case Stage::hub:
      if (mTime < 0.5f) return;
      _UseHub();
      _Next(Stage::leaving);
      break;
    case Stage::leaving:
      if (Lobby* town = Lobby::Cur(); town && town->bMainRoleBuiltAlready) {
        _Done("back in the town; done");
      } else if (mTime > kStepSeconds) {
        _Done("giving up: the town was not reached again");
      }
      break;
    case Stage::done:
      break;
  }
}

bool AutoEscortLobby::_Watch() {
  PlayerManager* players = PlayerManager::Cur();
  // Without a player manager Carts() is empty, so the loop body never runs with players null.
  for (int64_t id : Carts()) {
    Player* pl = players->GetPlayer(id);
    const float x = pl->PlayerGO()->transform()->position().x;
    // emplace stores x only at the first sighting and never overwrites it, so slow movement adds
    // up: a cart first seen at 10 and then at 12 and 15 is measured as 2 and then 5. A move
    // towards smaller x gives a negative difference and does not count.
    auto [it, first] = mapFirstX.emplace(id, x);
    if (first) {
      LobbyLog("the cart of " + pl->mRoleInfo.name() + " stands at x " + std::to_string(int(x)));
      continue;
    }
    if (x - it->second >= kCrossed) {
      LobbyLog("the cart of " + pl->mRoleInfo.name() + " crossed from x " + std::to_string(int(it->second)) +
               " to x " + std::to_string(int(x)));
      return true;
    }
  }
  return false;
}

void AutoEscortLobby::_UseHub() {
  TransportLobby* lobby = TransportLobby::Cur();
  UITransportLobby* hub = TransportLobby::UI();
  if (!lobby || !hub) {
    LobbyLog("no escort hub");
  } else {
    LobbyLog("hub status: " + LabelOrNone(hub->txtRemainTime) + ", band " + LabelOrNone(hub->tranAim));
    // Listed afresh, since carts seen while watching may have gone by now.
    const std::vector<int64_t> carts = Carts();
    PlayerManager* players = PlayerManager::Cur();
    if (Player* target = carts.empty() ? nullptr : players->GetPlayer(carts.front())) {
      lobby->OnPlayerClick(target);
      UIForm* form = hub->GetActiveNonModalForm();
      LobbyLog(std::string("a tap on the cart of ") + target->mRoleInfo.name() + " opens " +
               (form ? form->gameObject()->name() : std::string("no form")));
      // The form is hidden again before the cart choice is asked for, so that it is not left over
      // the hub.
      if (form) hub->HideForm(form);
    }
    hub->InvokeTransportSelect();
    // The refusal is recognised by no modal form being up right after the call.
    if (UIForm* choice = hub->GetActiveModalForm()) {
      LobbyLog("the hub opens the cart choice");
      hub->HideForm(choice);
    } else {
      LobbyLog("the hub refuses the cart choice: an escort is on its way or waits for its reward");
    }
  }
  LobbyLog("back to the town");
  // Leaving is tried even when the hub was not usable: by its button if it exists, otherwise
  // through the lobby directly. With neither, nothing is requested and the leaving stage ends when
  // the town appears or the time runs out.
  if (hub) hub->OnBtnLobby();
  else if (lobby) lobby->EnterPVE(991000);
}
