// The hooks of the game-mode base, the scene title and the story player (mode).
#include "app/Wiring.h"

#include "actor/npc/NPC.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "lobby/Lobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/UILobby.h"
#include "mode/GameMode.h"
#include "mode/SceneScriptInterface.h"
#include "mode/StoryPlayer.h"
#include "mode/UISceneTitle.h"
#include "scene/GameScene.h"

// The scene title's mode kinds, the scene's script interface and the story player's reach
// into fights, towns and rosters.
void WireModes() {
  // The first cast that succeeds decides, so the order of the tests matters if one of these modes
  // derives from another. A null mode fails each cast and ends up as other.
  UISceneTitle::fnModeKind = [](const GameMode* mode) {
    if (dynamic_cast<const Lobby*>(mode)) return UISceneTitle::eModeKind::town;
    if (dynamic_cast<const ViceLobby*>(mode)) return UISceneTitle::eModeKind::vicetown;
    if (dynamic_cast<const Battle*>(mode)) return UISceneTitle::eModeKind::battle;
    return UISceneTitle::eModeKind::other;
  };
  ScriptInterface::SceneScriptInterface::Describe();
  ScriptInterface::SceneScriptInterface::fnBattleScene = []() -> GameScene* {
    Battle* b = Battle::Cur();
    // Outside a fight there is no battle and the script gets null for the scene.
    return b ? b->GetScene() : nullptr;
  };
  ScriptInterface::SceneScriptInterface::fnSpawnBattleEffect = [](const std::string& sRes, engine::Vector3 at) {
    Battle* b = Battle::Cur();
    return b ? b->SpawnPubEffect(sRes, at) : nullptr;
  };
  StoryPlayer::Hooks& h = StoryPlayer::hooks;
  h.fnIsBattle = [] { return Battle::Cur() != nullptr; };
  // The town test is itself a hook of PlayerManager, so it is checked for being set before the
  // call. While it is unset, or with no current mode, the story player is told it is not in a
  // town.
  h.fnIsLobby = [] {
    GameMode* mode = GameMode::Cur();
    return mode && PlayerManager::fnIsTownMode && PlayerManager::fnIsTownMode(mode);
  };
  // The fight hooks that follow look the battle up at each call and do nothing outside a fight, so
  // a story step can call them in a town without a test of its own.
  h.fnBattleSetHoldLogicForPlayers = [](bool b) {
    if (Battle* bt = Battle::Cur()) bt->SetHoldLogicForPlayers(b);
  };
  h.fnBattleSpawnNPCInSceneNPC = [](int32_t n) {
    if (Battle* bt = Battle::Cur()) bt->SpawnNPCInSceneNPC(n);
  };
  h.fnBattleInstantKill = [](PlayerMain* pl) {
    if (Battle* bt = Battle::Cur()) bt->InstantKill(pl);
  };
  h.fnBattleInstantKillQuiet = [](PlayerMain* pl) {
    if (Battle* bt = Battle::Cur()) bt->InstantKillQuiet(pl);
  };
  // The scene NPC of a serial in the current mode's NPC roster.
  auto npcOfSerial = [](int32_t n) -> NPC* {
    NPCSpawner* sp = NPCSpawner::OfMode(GameMode::Cur());
    if (!sp) return nullptr;
    // Walks the roster and returns the first match. Entries that are null or not an NPC fail the
    // cast, and an NPC without a scene configuration has no serial to compare, so both are passed
    // over.
    for (Player* p : sp->GetAllNPCs())
      if (auto* npc = dynamic_cast<NPC*>(p); npc && npc->mSceneNPCConf && npc->mSceneNPCConf->serial() == n) return npc;
    return nullptr;
  };
  h.fnGetNPCBySn = [npcOfSerial](int32_t n) -> PlayerMain* {
    NPC* npc = npcOfSerial(n);
    return npc ? npc->PlayerComponent() : nullptr;
  };
  // Finds the NPC by its serial but removes it from the roster by its id, which is the roster's
  // own key. An unknown serial changes nothing.
  h.fnLobbyRemoveNPC = [npcOfSerial](int32_t n) {
    NPC* npc = npcOfSerial(n);
    NPCSpawner* sp = NPCSpawner::OfMode(GameMode::Cur());
    if (!npc || !sp) return;
    // The id is read before Release, so the released NPC does not have to be asked for it
    // afterwards.
    const int64_t id = npc->i64ID();
    npc->Release();
    sp->RemovePlayer(id);
  };
  h.fnLobbySpawnNPCBySerial = [](int32_t n) {
    if (GameMode* mode = GameMode::Cur()) mode->SpawnNPCBySerial(n);
  };
  // Players without a component are left out, so the list holds no null. Without a roster it is
  // empty.
  h.fnAllNPCs = [] {
    std::vector<PlayerMain*> out;
    if (NPCSpawner* sp = NPCSpawner::OfMode(GameMode::Cur()))
      for (Player* p : sp->GetAllNPCs())
        if (PlayerMain* c = p ? p->PlayerComponent() : nullptr) out.push_back(c);
    return out;
  };
  // NPCs are filtered out by the cast, since the story player gets them through fnAllNPCs. Null
  // entries and players without a component are left out as well.
  h.fnPlayersExceptMainRole = [] {
    std::vector<PlayerMain*> out;
    if (PlayerManager* pm = PlayerManager::Cur())
      for (Player* p : pm->GetAllPlayerExceptMainRole())
        if (PlayerMain* c = p && !dynamic_cast<NPC*>(p) ? p->PlayerComponent() : nullptr) out.push_back(c);
    return out;
  };
  h.fnLobbyEntrance = []() -> engine::GameObject* {
    GameMode* mode = GameMode::Cur();
    GameScene* scene = mode ? mode->GetScene() : nullptr;
    engine::GameObject* logic = scene ? scene->goLogicRoot.Get() : nullptr;
    engine::Transform* root = logic ? logic->transform() : nullptr;
    // The path has to match the names under the scene's logic root. If the scene, the root or the
    // trigger is missing, the result is null and not an error.
    engine::Transform* tr = root ? root->Find("triggers/pve1") : nullptr;
    return tr ? tr->gameObject() : nullptr;
  };
  // The hub form hides its widgets for a story and opens its dialogs; the fight's HUD is
  // wired with the battle.
  h.fnHubHideComponents = [](bool bHide) {
    UILobby* ui = Lobby::UI();
    if (!ui) return false;
    if (bHide) ui->HideComponentsForStory();
    else ui->ShowComponentsForStory();
    return true;
  };
  h.fnHubInvokeDlg = [](int32_t id) {
    UILobby* ui = Lobby::UI();
    if (ui) ui->InvokeUINPCDlgDelay(id);
    // As above, false means only that there was no hub form to open the dialog.
    return ui != nullptr;
  };
  // Gives three answers: nullopt without a hub form, false while the dialog is active in the
  // hierarchy, and true once it is gone or inactive. A dialog that was never opened therefore
  // counts as finished too.
  h.fnHubDialogFinished = []() -> std::optional<bool> {
    UILobby* ui = Lobby::UI();
    if (!ui) return std::nullopt;
    UIForm* dlg = ui->mUINPCDlg.Get();
    return !dlg || !dlg->gameObject()->activeInHierarchy();
  };
  StoryPlayer::BindGameFunctions();
}
