#pragma once
// The library of cut-scene operations that story machines call ("StoryPlayer.<name>"):
// marks a story as playing, drives the story camera (made on first need from
// "Prefab/Scene/StoryCam"), fades the story form in and out, runs NPC dialogs and waits for
// them, holds the fight's logic, and makes the main role and scene NPCs act, move, turn,
// talk, appear and disappear. Every operation does nothing when what it needs is missing.
// Fight, town and HUD operations above this layer are hooks assigned by the process wiring.
// One shared object; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/Object.h"
#include "scene/ActionMachine.h"
#include "scene/StoryCamDirector.h"
#include "ui/UIStory.h"

class PlayerMain;
namespace engine {
class GameObject;
}

class StoryPlayer : public Singleton<StoryPlayer> {
 public:
  // Waits for a dialog: opens it when the machine starts waiting and ends once 0.5 s have
  // passed and the dialog form is gone.
  class WaitDialogObject : public ActionNode::ActionWaitObject {
   public:
    explicit WaitDialogObject(int32_t id = 0) : nDlgID(id) {}
    int32_t nDlgID = 0;
    void OnStart(ActionNode::MachineThread* th) override;
    bool IsEnded() override;
  };

  engine::Handle<StoryCamDirector> mCamCtrl;
  engine::Handle<UIStory> mUIStory;
  bool bIsPlaying = false;
  // Cut-scenes this process started; never reset (the run's summary reads it).
  static inline uint64_t nPlayed = 0;

  static void DoStart();
  static void DoEnd();
  static bool IsStoryPlaying();
  static void CameraEnable(float x, float y);
  static void CameraDisable();
  static void CameraStop();
  static void CameraMove(float x, float y);
  static void CameraMoveImmediate();
  static void CameraFollowMainRole(float offx, float offy);
  static void CameraFollowNPC(int32_t nSerial, float offx, float offy);
  static void CameraSlideIn(float fDist);
  static void CameraSetMoveDamping(float d);
  static void CameraSetMoveMaxSpeed(float x);
  static void CameraSetDistMaxSpeed(float x);
  static void StoryUIFadeIn();
  static void StoryUIFadeOut();
  static std::shared_ptr<WaitDialogObject> StartDialogAndWait(int32_t dlg);
  static void BattleHoldLogic();
  static void BattleUnholdLogic();
  static void MainRoleAct(int32_t nParam);
  static void MainRoleSlip(float dx, float dy, float dz, float fTime);
  static void MainRoleMove(float x, float z);
  static void MainRoleTeleport(float x, float y, float z);
  static void MainRoleFace(int32_t f);
  static void MainRoleDlgBox(const std::string& sMsg, float fTime, int32_t tp);
  static void MainRoleShow();
  static void MainRoleHide();
  static void NPCSpawn(int32_t nSerial);
  static void LobbyNPCSpawn(int32_t nSerial);
  static void NPCAct(int32_t nSerial, int32_t nParam);
  static void NPCSlip(int32_t nSerial, float dx, float dy, float dz, float fTime);
  static void NPCMove(int32_t nSerial, float x, float z);
  static void NPCFace(int32_t nSerial, int32_t f);
  static void NPCDlgBox(int32_t nSerial, const std::string& sMsg, float fTime, int32_t tp);
  static void NPCRemove(int32_t nSerial);
  static void NPCKill(int32_t nSerial);
  static void HidePlayersExceptMainRole();
  static void ShowPlayersExceptMainRole();
  static void HideAllNPC();
  static void ShowAllNPC();
  static void LobbyEntranceHide();
  static void LobbyEntranceShow();

  // Not bound into machines.
  static void StartDialog(int32_t id);
  static bool IsDialogFinished();

  // Frame hooks of the town and fight scenes, only while a story plays.
  void DoUpdate() {}
  void DoLateUpdateCamera();

  // Binds the operations above into the game function map.
  static void BindGameFunctions();

  void _EnsureCamPlace();
  void _EnsureUIStory();

  // Above this layer; assigned by the process wiring. Unassigned: not in a fight / town,
  // no hub, no HUD.
  struct Hooks {
    std::function<bool()> fnIsBattle;
    std::function<bool()> fnIsLobby;
    std::function<void(bool)> fnBattleSetHoldLogicForPlayers;
    std::function<void(int32_t nSerial)> fnBattleSpawnNPCInSceneNPC;
    std::function<void(PlayerMain*)> fnBattleInstantKill;
    std::function<void(PlayerMain*)> fnBattleInstantKillQuiet;
    std::function<void(int32_t nSerial)> fnLobbySpawnNPCBySerial;
    std::function<void(int32_t nSerial)> fnLobbyRemoveNPC;  // release and drop from the roster
    std::function<PlayerMain*(int32_t nSerial)> fnGetNPCBySn;
    std::function<std::vector<PlayerMain*>()> fnAllNPCs;
    std::function<std::vector<PlayerMain*>()> fnPlayersExceptMainRole;  // not NPCs
    std::function<engine::GameObject*()> fnLobbyEntrance;
    // The hub form (true) or the battle HUD (false) hides / shows its widgets; false: none.
    std::function<bool(bool bHide)> fnHubHideComponents;
    std::function<bool(bool bHide)> fnHUDHideComponents;
    // Opens a dialog on the hub form / the HUD; false without one.
    std::function<bool(int32_t id)> fnHubInvokeDlg;
    std::function<bool(int32_t id)> fnHUDInvokeDlg;
    // Whether the hub's / the HUD's dialog form is done; none: there is no hub / HUD.
    std::function<std::optional<bool>()> fnHubDialogFinished;
    std::function<std::optional<bool>()> fnHUDDialogFinished;
  };
  static inline Hooks hooks;
};
