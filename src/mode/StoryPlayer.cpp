/*
 * Carries out the staging orders of a story: a playing flag, a story camera, a modal form,
 * dialogs, and commands to the main role and NPCs. One shared instance holds the flag and the
 * handles to the camera and form, which are created on first need and then reused. Battle, lobby
 * and interface work goes through the assignable hooks, and an unset hook turns the order into a
 * no-op or a default answer. BindGameFunctions registers the orders by name for action machines.
 * CameraEnable has to come before the other camera orders, since it alone creates the camera.
 */
#include "mode/StoryPlayer.h"

#include "actor/MainRole.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/attachments/PlayerAttachments.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scene/GameFunctionMap.h"
#include "ui/UIFormRes.h"
#include "ui/UIView.h"

namespace {

StoryPlayer& SP() { return StoryPlayer::Instance(); }
StoryPlayer::Hooks& H() { return StoryPlayer::hooks; }
// An unset hook counts as not being in a battle, so orders guarded by this test do nothing until
// the hooks are assigned.
bool InBattle() { return H().fnIsBattle && H().fnIsBattle(); }
bool InLobby() { return H().fnIsLobby && H().fnIsLobby(); }

// Looked up on every call and not kept, so an order reaches the main role of the moment, or nobody
// when there is no manager or role.
PlayerMain* MainRoleComp() {
  PlayerManager* pm = PlayerManager::Cur();
  return pm && pm->m_MainRole ? pm->m_MainRole->PlayerComponent() : nullptr;
}

PlayerMain* NPCComp(int32_t nSerial) { return H().fnGetNPCBySn ? H().fnGetNPCBySn(nSerial) : nullptr; }

StoryCamDirector* Cam() { return SP().mCamCtrl.Get(); }

// The slip is set on the timeline of the character's current state, so each step down to that
// timeline must exist or the order is dropped. The time is scaled by 50 on the way: an fTime of
// 0.5 is passed on as 25.
void Slip(PlayerMain* pl, float dx, float dy, float dz, float fTime) {
  if (!pl || !pl->mStateMgr || !pl->mStateMgr->curState || !pl->mStateMgr->curState->mTimeLine) return;
  pl->mStateMgr->curState->mTimeLine->SetHitSlip(engine::Vector3(dx, dy, dz), 50 * fTime);
}

// Movement is handed to the character's input through the move helper and not written to its
// position, so a character without an input stays put. MainRoleTeleport is the order that sets a
// position directly.
void Move(PlayerMain* pl, float x, float z) {
  if (pl && pl->mInput) PlayerInputHelper_Move::BeginHelpMove(pl->mInput.get(), x, z);
}

// The character's object and its pet's.
void SetShown(PlayerMain* pl, bool on) {
  if (!pl) return;
  pl->gameObject()->SetActive(on);
  if (PetMain* pet = pl->mPet.Get()) pet->gameObject()->SetActive(on);
}

}  // namespace

// ---- story state ------------------------------------------------------------------

void StoryPlayer::DoStart() {
  // Counts a start only when no story is playing. Two DoStart calls in a row add 1, and a DoEnd
  // between them makes it 2.
  if (!SP().bIsPlaying) ++nPlayed;
  SP().bIsPlaying = true;
}
void StoryPlayer::DoEnd() { SP().bIsPlaying = false; }
bool StoryPlayer::IsStoryPlaying() { return SP().bIsPlaying; }

void StoryPlayer::DoLateUpdateCamera() {
  if (StoryCamDirector* c = mCamCtrl.Get()) c->OnLateUpdate();
}

// ---- story camera -----------------------------------------------------------------

void StoryPlayer::_EnsureCamPlace() {
  // An existing camera is kept, so repeated CameraEnable calls do not create a second one. Each
  // failure below leaves the handle empty, and the next call tries again from the start.
  if (mCamCtrl) return;
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  auto t = eng->resources().LoadTemplate("Prefab/Scene/StoryCam");
  if (!t) return;
  engine::GameObject* go = eng->Instantiate(t);
  if (!go) return;
  StoryCamDirector* d = go->GetComponentInChildren<StoryCamDirector>(true);
  if (!d) {
    // An instance without a director could not be reached through the handle, so it is destroyed
    // here instead of being left in the scene.
    go->engine().Destroy(go);
    return;
  }
  mCamCtrl = d;
}

void StoryPlayer::CameraEnable(float x, float y) {
  SP()._EnsureCamPlace();
  StoryCamDirector* c = Cam();
  if (!c) return;
  // The object is switched on first because CameraDisable leaves it inactive. MoveImmediate takes
  // no point of its own, so MoveToPoint has to set the target before it.
  c->gameObject()->SetActive(true);
  c->MoveToPoint(x, y);
  c->MoveImmediate();
}

void StoryPlayer::CameraDisable() {
  if (StoryCamDirector* c = Cam()) {
    // The camera is stopped and hidden but its handle is kept, so the next CameraEnable reuses the
    // same object.
    c->Stop();
    c->gameObject()->SetActive(false);
  }
}

void StoryPlayer::CameraStop() {
  if (StoryCamDirector* c = Cam()) c->Stop();
}

void StoryPlayer::CameraMove(float x, float y) {
  if (StoryCamDirector* c = Cam()) c->MoveToPoint(x, y);
}

void StoryPlayer::CameraMoveImmediate() {
  if (StoryCamDirector* c = Cam()) c->MoveImmediate();
}

void StoryPlayer::CameraFollowMainRole(float offx, float offy) {
  StoryCamDirector* c = Cam();
  PlayerMain* pl = MainRoleComp();
  // Both the camera and the character are needed; if either is missing, no follow begins and
  // whatever the camera was doing goes on.
  if (c && pl) c->StartFollow(pl->transform(), offx, offy);
}

void StoryPlayer::CameraFollowNPC(int32_t nSerial, float offx, float offy) {
  StoryCamDirector* c = Cam();
  PlayerMain* pl = NPCComp(nSerial);
  if (c && pl) c->StartFollow(pl->transform(), offx, offy);
}

void StoryPlayer::CameraSlideIn(float fDist) {
  if (StoryCamDirector* c = Cam()) c->SetDistance(fDist);
}

void StoryPlayer::CameraSetMoveDamping(float d) {
  // This and the two speed limits below are written straight to the director. Set before
  // CameraEnable has created it, they are lost, not remembered.
  if (StoryCamDirector* c = Cam()) c->fMoveDamping = d;
}

void StoryPlayer::CameraSetMoveMaxSpeed(float x) {
  if (StoryCamDirector* c = Cam()) c->fMoveMaxSpeed = x;
}

void StoryPlayer::CameraSetDistMaxSpeed(float x) {
  if (StoryCamDirector* c = Cam()) c->fDistMaxSpeed = x;
}

// ---- story form and dialogs -------------------------------------------------------

void StoryPlayer::_EnsureUIStory() {
  // Works like the camera creation: an existing form is kept, and a missing view, object or
  // component leaves the handle empty for a later attempt.
  if (mUIStory) return;
  UIView* view = UIView::Cur();
  if (!view) return;
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIStory", view->trAnchorFormModal);
  if (!go) return;
  UIStory* ui = go->GetComponent<UIStory>();
  if (!ui) {
    go->engine().Destroy(go);
    return;
  }
  mUIStory = ui;
  // A new form starts hidden, so creating it shows nothing until StoryUIFadeIn activates it.
  go->SetActive(false);
}

void StoryPlayer::StoryUIFadeIn() {
  SP()._EnsureUIStory();
  if (UIStory* ui = SP().mUIStory.Get()) ui->gameObject()->SetActive(true);
  // The hub is asked first. The HUD is called only when the hub hook is unset or answers false, so
  // at most one of them takes the request; this happens even if the story form could not be
  // created.
  if (!(H().fnHubHideComponents && H().fnHubHideComponents(true)) && H().fnHUDHideComponents)
    H().fnHUDHideComponents(true);
}

void StoryPlayer::StoryUIFadeOut() {
  // Only an existing form is hidden; unlike the fade-in, this does not create one. The hidden
  // components are restored by the same hub-then-HUD choice.
  if (UIStory* ui = SP().mUIStory.Get()) ui->gameObject()->SetActive(false);
  if (!(H().fnHubHideComponents && H().fnHubHideComponents(false)) && H().fnHUDHideComponents)
    H().fnHUDHideComponents(false);
}

void StoryPlayer::StartDialog(int32_t id) {
  // A hub that answers true has taken the dialog and the HUD is not asked; otherwise the id goes
  // to the HUD.
  if (H().fnHubInvokeDlg && H().fnHubInvokeDlg(id)) return;
  if (H().fnHUDInvokeDlg) H().fnHUDInvokeDlg(id);
}

bool StoryPlayer::IsDialogFinished() {
  // Each hook may return an empty result, meaning it has no answer, and the question then passes
  // on. An answer of false is still an answer and is returned. With no answer from either side the
  // dialog counts as finished, so a waiting machine is not held forever.
  if (H().fnHubDialogFinished)
    if (auto done = H().fnHubDialogFinished()) return *done;
  if (H().fnHUDDialogFinished)
    if (auto done = H().fnHUDDialogFinished()) return *done;
  return true;
}

void StoryPlayer::WaitDialogObject::OnStart(ActionNode::MachineThread* th) {
  ActionWaitObject::OnStart(th);
  StoryPlayer::StartDialog(nDlgID);
}

// The wait lasts until fTime reaches 0.5 even if the dialog already reports finished: at 0.4 it
// goes on, at 0.5 the dialog decides. A dialog that nobody opened therefore ends the wait at that
// point.
bool StoryPlayer::WaitDialogObject::IsEnded() { return fTime >= 0.5f && StoryPlayer::IsDialogFinished(); }

std::shared_ptr<StoryPlayer::WaitDialogObject> StoryPlayer::StartDialogAndWait(int32_t dlg) {
  // Making the object opens nothing yet; the dialog starts when the machine calls OnStart on it.
  return std::make_shared<WaitDialogObject>(dlg);
}

// ---- fight logic, main role and NPCs ----------------------------------------------

void StoryPlayer::BattleHoldLogic() {
  // Hold and unhold are plain true and false, not counted here, and outside a battle both are
  // ignored.
  if (InBattle() && H().fnBattleSetHoldLogicForPlayers) H().fnBattleSetHoldLogicForPlayers(true);
}

void StoryPlayer::BattleUnholdLogic() {
  if (InBattle() && H().fnBattleSetHoldLogicForPlayers) H().fnBattleSetHoldLogicForPlayers(false);
}

void StoryPlayer::MainRoleAct(int32_t nParam) {
  if (PlayerMain* pl = MainRoleComp()) pl->SetAction(nParam);
}

void StoryPlayer::MainRoleSlip(float dx, float dy, float dz, float fTime) { Slip(MainRoleComp(), dx, dy, dz, fTime); }

void StoryPlayer::MainRoleMove(float x, float z) { Move(MainRoleComp(), x, z); }

void StoryPlayer::MainRoleTeleport(float x, float y, float z) {
  if (PlayerMain* pl = MainRoleComp()) pl->SetPos(x, y, z);
}

void StoryPlayer::MainRoleFace(int32_t f) {
  if (PlayerMain* pl = MainRoleComp()) pl->SetFace(f);
}

void StoryPlayer::MainRoleDlgBox(const std::string& sMsg, float fTime, int32_t tp) {
  if (PlayerMain* pl = MainRoleComp()) pl->ShowDialogText(sMsg, fTime, tp);
}

void StoryPlayer::MainRoleShow() { SetShown(MainRoleComp(), true); }
void StoryPlayer::MainRoleHide() { SetShown(MainRoleComp(), false); }

void StoryPlayer::NPCSpawn(int32_t nSerial) {
  if (InBattle() && H().fnBattleSpawnNPCInSceneNPC) H().fnBattleSpawnNPCInSceneNPC(nSerial);
}

void StoryPlayer::LobbyNPCSpawn(int32_t nSerial) {
  if (InLobby() && H().fnLobbySpawnNPCBySerial) H().fnLobbySpawnNPCBySerial(nSerial);
}

void StoryPlayer::NPCAct(int32_t nSerial, int32_t nParam) {
  if (PlayerMain* pl = NPCComp(nSerial)) pl->SetAction(nParam);
}

void StoryPlayer::NPCSlip(int32_t nSerial, float dx, float dy, float dz, float fTime) {
  Slip(NPCComp(nSerial), dx, dy, dz, fTime);
}

void StoryPlayer::NPCMove(int32_t nSerial, float x, float z) { Move(NPCComp(nSerial), x, z); }

void StoryPlayer::NPCFace(int32_t nSerial, int32_t f) {
  if (PlayerMain* pl = NPCComp(nSerial)) pl->SetFace(f);
}

void StoryPlayer::NPCDlgBox(int32_t nSerial, const std::string& sMsg, float fTime, int32_t tp) {
  if (PlayerMain* pl = NPCComp(nSerial)) pl->ShowDialogText(sMsg, fTime, tp);
}

void StoryPlayer::NPCRemove(int32_t nSerial) {
  // In a battle the NPC is looked up and passed to the quiet kill hook; in a lobby the serial
  // itself goes to the removal hook. The battle branch is final: an unknown serial there does not
  // fall through to the lobby.
  if (InBattle()) {
    if (PlayerMain* pl = NPCComp(nSerial); pl && H().fnBattleInstantKillQuiet) H().fnBattleInstantKillQuiet(pl);
  } else if (InLobby() && H().fnLobbyRemoveNPC) {
    H().fnLobbyRemoveNPC(nSerial);
  }
}

void StoryPlayer::NPCKill(int32_t nSerial) {
  // Works only in a battle and uses a different hook from NPCRemove, so the two orders are not
  // interchangeable.
  if (!InBattle()) return;
  if (PlayerMain* pl = NPCComp(nSerial); pl && H().fnBattleInstantKill) H().fnBattleInstantKill(pl);
}

void StoryPlayer::HidePlayersExceptMainRole() {
  // Null entries in the list are allowed because SetShown tests them, and a player's pet is
  // switched along with its owner.
  if (H().fnPlayersExceptMainRole)
    for (PlayerMain* pl : H().fnPlayersExceptMainRole()) SetShown(pl, false);
}

void StoryPlayer::ShowPlayersExceptMainRole() {
  if (H().fnPlayersExceptMainRole)
    for (PlayerMain* pl : H().fnPlayersExceptMainRole()) SetShown(pl, true);
}

void StoryPlayer::HideAllNPC() {
  // Switches the NPC object alone, without the pet handling of SetShown, and so has to test for
  // null itself.
  if (H().fnAllNPCs)
    for (PlayerMain* pl : H().fnAllNPCs())
      if (pl) pl->gameObject()->SetActive(false);
}

void StoryPlayer::ShowAllNPC() {
  if (H().fnAllNPCs)
    for (PlayerMain* pl : H().fnAllNPCs())
      if (pl) pl->gameObject()->SetActive(true);
}

void StoryPlayer::LobbyEntranceHide() {
  if (!InLobby() || !H().fnLobbyEntrance) return;
  // The hook may return null when there is no entrance object, and then nothing changes.
  if (engine::GameObject* go = H().fnLobbyEntrance()) go->SetActive(false);
}

void StoryPlayer::LobbyEntranceShow() {
  if (!InLobby() || !H().fnLobbyEntrance) return;
  if (engine::GameObject* go = H().fnLobbyEntrance()) go->SetActive(true);
}

// ---- machine bindings -------------------------------------------------------------

void StoryPlayer::BindGameFunctions() {
  using ActionNode::Args;
  using ActionNode::MachineValue;
  auto& map = ActionNode::GameFunctionMap::Instance();
  // Puts the class name in front, so "DoStart" is registered as "StoryPlayer.DoStart". The first
  // value a bound call receives is ignored, as these functions are static. The callable is
  // captured by copy because the map's entry outlives this function.
  auto bind = [&](const char* name, std::function<MachineValue(const Args&)> f) {
    map.BindImpl(std::string("StoryPlayer.") + name, [f](const MachineValue&, const Args& a) { return f(a); });
  };
  // The three readers replace a missing argument with 0 or empty text and do not fail:
  // CameraEnable called with only 3 moves the camera to (3, 0).
  auto F = [](const Args& a, size_t i) { return i < a.size() ? a[i].ToFloat() : 0.0f; };
  auto I = [](const Args& a, size_t i) { return i < a.size() ? a[i].ToInt() : 0; };
  auto S = [](const Args& a, size_t i) { return i < a.size() ? a[i].ToText() : std::string(); };
  // Wraps an order that has no result so that it returns an empty machine value, which gives every
  // binding the same signature.
  auto V = [](auto fn) { return [fn](const Args& a) { fn(a); return MachineValue(); }; };
  bind("DoStart", V([](const Args&) { DoStart(); }));
  bind("DoEnd", V([](const Args&) { DoEnd(); }));
  bind("IsStoryPlaying", [](const Args&) { return MachineValue(IsStoryPlaying()); });
  bind("CameraEnable", V([F](const Args& a) { CameraEnable(F(a, 0), F(a, 1)); }));
  bind("CameraDisable", V([](const Args&) { CameraDisable(); }));
  bind("CameraStop", V([](const Args&) { CameraStop(); }));
  bind("CameraMove", V([F](const Args& a) { CameraMove(F(a, 0), F(a, 1)); }));
  bind("CameraMoveImmediate", V([](const Args&) { CameraMoveImmediate(); }));
  bind("CameraFollowMainRole", V([F](const Args& a) { CameraFollowMainRole(F(a, 0), F(a, 1)); }));
  // NPC orders take the serial as argument 0, so their other arguments sit one place later than in
  // the main role's version.
  bind("CameraFollowNPC", V([F, I](const Args& a) { CameraFollowNPC(I(a, 0), F(a, 1), F(a, 2)); }));
  bind("CameraSlideIn", V([F](const Args& a) { CameraSlideIn(F(a, 0)); }));
  bind("CameraSetMoveDamping", V([F](const Args& a) { CameraSetMoveDamping(F(a, 0)); }));
  bind("CameraSetMoveMaxSpeed", V([F](const Args& a) { CameraSetMoveMaxSpeed(F(a, 0)); }));
  bind("CameraSetDistMaxSpeed", V([F](const Args& a) { CameraSetDistMaxSpeed(F(a, 0)); }));
  bind("StoryUIFadeIn", V([](const Args&) { StoryUIFadeIn(); }));
  bind("StoryUIFadeOut", V([](const Args&) { StoryUIFadeOut(); }));
  // Not wrapped in V, because the wait object must reach the machine as the result; V would drop
  // it and the dialog would never start. It is converted to the base wait type before being put in
  // the value.
  bind("StartDialogAndWait", [I](const Args& a) {
    return MachineValue(std::shared_ptr<ActionNode::ActionWaitObject>(StartDialogAndWait(I(a, 0))));
  });
  bind("BattleHoldLogic", V([](const Args&) { BattleHoldLogic(); }));
  bind("BattleUnholdLogic", V([](const Args&) { BattleUnholdLogic(); }));
  bind("MainRoleAct", V([I](const Args& a) { MainRoleAct(I(a, 0)); }));
  bind("MainRoleSlip", V([F](const Args& a) { MainRoleSlip(F(a, 0), F(a, 1), F(a, 2), F(a, 3)); }));
  bind("MainRoleMove", V([F](const Args& a) { MainRoleMove(F(a, 0), F(a, 1)); }));
  bind("MainRoleTeleport", V([F](const Args& a) { MainRoleTeleport(F(a, 0), F(a, 1), F(a, 2)); }));
  bind("MainRoleFace", V([I](const Args& a) { MainRoleFace(I(a, 0)); }));
  bind("MainRoleDlgBox", V([F, I, S](const Args& a) { MainRoleDlgBox(S(a, 0), F(a, 1), I(a, 2)); }));
  bind("MainRoleShow", V([](const Args&) { MainRoleShow(); }));
  bind("MainRoleHide", V([](const Args&) { MainRoleHide(); }));
  bind("NPCSpawn", V([I](const Args& a) { NPCSpawn(I(a, 0)); }));
  bind("LobbyNPCSpawn", V([I](const Args& a) { LobbyNPCSpawn(I(a, 0)); }));
  bind("NPCAct", V([I](const Args& a) { NPCAct(I(a, 0), I(a, 1)); }));
  // Reads five arguments: the serial, three distances and the time. Leaving out the last gives a
  // time of 0.
  bind("NPCSlip", V([F, I](const Args& a) { NPCSlip(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }));
  bind("NPCMove", V([F, I](const Args& a) { NPCMove(I(a, 0), F(a, 1), F(a, 2)); }));
  bind("NPCFace", V([I](const Args& a) { NPCFace(I(a, 0), I(a, 1)); }));
  bind("NPCDlgBox", V([F, I, S](const Args& a) { NPCDlgBox(I(a, 0), S(a, 1), F(a, 2), I(a, 3)); }));
  bind("NPCRemove", V([I](const Args& a) { NPCRemove(I(a, 0)); }));
  bind("NPCKill", V([I](const Args& a) { NPCKill(I(a, 0)); }));
  bind("HidePlayersExceptMainRole", V([](const Args&) { HidePlayersExceptMainRole(); }));
  bind("ShowPlayersExceptMainRole", V([](const Args&) { ShowPlayersExceptMainRole(); }));
  bind("HideAllNPC", V([](const Args&) { HideAllNPC(); }));
  bind("ShowAllNPC", V([](const Args&) { ShowAllNPC(); }));
  bind("LobbyEntranceHide", V([](const Args&) { LobbyEntranceHide(); }));
  bind("LobbyEntranceShow", V([](const Args&) { LobbyEntranceShow(); }));
}
