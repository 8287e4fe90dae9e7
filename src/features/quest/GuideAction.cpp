/*
 * Implements the guide's steps as small objects that are updated each frame until IsEnd returns 1.
 * The base Update calls UpdateFirst once and then runs the timer; the walking steps add their own
 * end conditions on top. Steps that keep the default IsEnd finish in the update that started them.
 */
#include "features/quest/GuideAction.h"

#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerInput.h"
#include "actor/npc/NPC.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "platform/lua/LuaSandbox.h"
#include "scene/SceneManager.h"
#include "script/ScriptMgr.h"

namespace {
PlayerInput* MainRoleInput() {
  MainRole* me = PlayerManager::CurMainRole();
  PlayerMain* comp = me ? me->PlayerComponent() : nullptr;
  return comp ? comp->mInput.get() : nullptr;
}

NPC* LobbyNpc(int32_t sn) {
  Lobby* lobby = Lobby::Cur();
  return lobby ? lobby->GetNPCBySn(sn) : nullptr;
}

constexpr lua::SandboxEnv kGuideEnv{"guide"};
}  // namespace

void GuideAction::Update(float time) {
  // A timer of zero means not started. The tiny value set afterwards keeps UpdateFirst from
  // running again even when a frame adds zero seconds.
  if (m_fActionTimer <= 0) {
    UpdateFirst();
    m_fActionTimer = 0.0001f;
  }
  m_fActionTimer += time;
}

void GuideAction_MoveToPoint::UpdateFirst() {
  PlayerInput* inp = MainRoleInput();
  if (inp) PlayerInputHelper_Move::BeginHelpMove(inp, destx, destz);
  else bEnded = true;
}

void GuideAction_MoveToPoint::Update(float time) {
  GuideAction::Update(time);
  if (bEnded) return;
  PlayerInput* inp = MainRoleInput();
  // The base update has already started the walk on the first call, so a missing or inactive
  // helper here means it has ended.
  if (!inp || !inp->mHelper || !inp->mHelper->bActive) bEnded = true;
}

void GuideAction_MoveToNPC::Update(float time) {
  // The base update is held back until the NPC is found, so UpdateFirst sees the real target
  // instead of the initial 0, 0. The walk itself starts on the following update.
  if (!bNpcFound) {
    NPC* npc = LobbyNpc(nNpcsn);
    PlayerMain* comp = npc ? npc->PlayerComponent() : nullptr;
    if (!comp) {
      fNpcWait += time;
      if (fNpcWait > fNpcWaitLimit) {
        LogMgr::LogWarning(LogMgr::LOG_FUNCTION,
                           "Guide: NPC " + std::to_string(nNpcsn) + " did not appear, the walk to it is dropped");
        bEnded = true;
      }
      return;
    }
    const engine::Vector3 p = comp->transform()->position();
    destx = p.x;
    // Stops two units short along z: an NPC at z 10 gives a target of z 8.
    destz = p.z - 2;
    bNpcFound = true;
    return;
  }
  GuideAction_MoveToPoint::Update(time);
}

void GuideAction_WaitForNPCLoad::Update(float time) {
  fWait -= time;
  // Ends on whichever comes first, the NPC or the spent wait.
  if (fWait < 0 || LobbyNpc(nNpcsn)) bEnd = true;
}

void GuideAction_ChangeLobby::UpdateFirst() { SceneManager::Instance().ReqChangeScene(nDestLobby); }

void GuideAction_Script::UpdateFirst() {
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) lua::LuaSandbox::Run(*ls, kGuideEnv, sScript);
}
