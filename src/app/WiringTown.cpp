// The hooks of the towns, their hub and the level load (lobby).
#include "app/Wiring.h"

#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerMaterialControl.h"
#include "app/Client.h"
#include "app/ReconnectMgr.h"
#include "battle/Battle.h"
#include "battle/MPRegenConfMgr.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleResultWarnTip.h"
#include "combat/ai/AIParamMgr.h"
#include "features/standings/UILobbyFight.h"
#include "lobby/Lobby.h"
#include "lobby/LoadLevel.h"
#include "item/PlayerItemUtils.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"

// The tables a level load touches (AI parameter sets, character materials, MP regeneration),
// each loading itself on first use; the hub's reconnect reaches the link's reconnect manager;
// Lua's view of the feature unlocks.
void WireTown() {
  LoadLevel::TouchTables = [] {
    AIParamMgr::Instance();
    PlayerMaterialConf::ConfInstance();
    MPRegenConfMgr::Instance();
  };
  UILobby::fnCanReconnect = [] {
    Client* client = Client::Cur();
    return client && client->mReconnectMgr && client->mReconnectMgr->CanReconnect();
  };
  Lobby::DisconnectAndReturnToLogin = [] {
    if (Client* client = Client::Cur()) client->DisconnectAndReturnToLogin();
  };
  UILobby::fnReconnect = [] {
    if (Client* client = Client::Cur(); client && client->mReconnectMgr) client->mReconnectMgr->Reconnect();
  };
  // The hub's skill-open tip asks the skill rules.
  UILobby::fnSkillsReadyToActivate = [] { return PlayerItemUtils::GetSkillIdxReadyToActivate(); };
  // A fight feature's unlock icon flies to the hub's fight button.
  UILobby::fnFightHasFuncSys = &UILobbyFight::HasFuncSys;
  LobbyFunctionOpenMgr::PublishToLua();
  // A character's over-head board goes under the town hub's board root, else the fight HUD's.
  PlayerMain::fnInfoBoardRoot = []() -> PlayerInfoBoardContainer* {
    if (UILobby* hub = Lobby::UI()) {
      engine::GameObject* root = hub->mInfoBoardRoot.Get();
      return root ? root->GetComponent<PlayerInfoBoardContainer>() : nullptr;
    }
    Battle* b = Battle::Cur();
    UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
    return hud ? hud->mInfoBoardRoot.Get() : nullptr;
  };
  // The warning form's way to the town's entry also closes the hub's level choice.
  UIBattleResultWarnTip::fnCloseLevelForms = [] {
    UILobby* hub = Lobby::UI();
    UIForm* sel = hub ? hub->mUISelBattle.Get() : nullptr;
    if (sel && sel->gameObject()->activeSelf()) hub->HideForm(sel);
  };
}
