/*
 * Gives an NPC's component its table-driven behaviour through the owner's rows. Start reads
 * resistances, the build-complete step sets facing, AI and extra hit boxes, and the death paths
 * pick and show one effect. Work of higher layers goes through static hooks, each tested before
 * its call, so an unassigned one skips its step.
 */
#include "actor/npc/NPCMain.h"

#include "Def/Common.pb.h"
#include "actor/npc/NPC.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerModel.h"
#include "platform/engine/GameObject.h"
#include "scene/GameScene.h"

namespace {

// Null for an owner that is a Player but no NPC, such as NPCHidden, so callers have to test the
// result.
NPC* OwnerNPC(const PlayerMain* comp) { return comp ? dynamic_cast<NPC*>(comp->mOwner) : nullptr; }

constexpr int32_t kEventNPCBornOK = 22;

}  // namespace

// ---- NPCMain -------------------------------------------------------------------

void NPCMain::Start() {
  PlayerMain::Start();
  const NPC* npc = OwnerNPC(this);
  if (!npc) return;
  const std::string& res = npc->mNpcRoleConf.resistance();
  // A plain substring search, so separators do not matter: "nohitfly,bati" sets two flags. A
  // missing word leaves its flag as it was.
  auto has = [&](const char* key) { return res.find(key) != std::string::npos; };
  if (has("nohitfly")) mResistance.bNoHitFly = true;
  if (has("bati")) mResistance.bBati = true;
  if (has("nohitback")) mResistance.bNoHitBack = true;
  if (has("nograb")) mResistance.bNoGrab = true;
  if (has("noforcefield")) mResistance.bNoForceField = true;
  if (has("fixpos")) mResistance.bFixPosition = true;
  if (has("fixface")) mResistance.bFixFace = true;
  if (has("nobounds")) mResistance.bNoBounds = true;
}

void NPCMain::OnPlayerBuildComplete() {
  PlayerMain::OnPlayerBuildComplete();
  const NPC* npc = OwnerNPC(this);
  const auto* scene = npc && npc->mSceneNPCConf ? &*npc->mSceneNPCConf : nullptr;
  // Face 0 means the row gives no direction and the current one stays.
  if (scene && scene->face() != 0 && mStateMgr) mStateMgr->SetFaceDir(scene->face());
  std::string ai = scene ? scene->ai() : std::string();
  // The spawn row's AI takes precedence over the role row's srv; if both are empty, StartAI gets
  // an empty name.
  if (ai.empty() && npc) ai = npc->mNpcRoleConf.srv();
  StartAI(ai);
  _InitAdditionalHitBox();
}

void NPCMain::_InitAdditionalHitBox() {
  engine::GameObject* model = mModel ? mModel->goModel.Get() : nullptr;
  if (!model) return;
  for (PlayerAdditionalHitBox* extra : model->GetComponentsInChildren<PlayerAdditionalHitBox>(true)) {
    CPassiver* box = extra->gameObject()->AddComponent<CPassiver>();
    box->DoInit(false);
    box->SetEnabled(true);
    // Extents are half sizes: the default 0.5 gives a box from -0.5 to 0.5, one unit wide.
    box->m_Min = engine::Vector3(-extra->fExtentX, -extra->fExtentY, -extra->fExtentZ);
    box->m_Max = engine::Vector3(extra->fExtentX, extra->fExtentY, extra->fExtentZ);
    box->m_CullingMask = 0;
    extra->mHitBox = box;
  }
}

void NPCMain::NotifyBornOK() {
  const NPC* npc = OwnerNPC(this);
  GameScene* scene = GameScene::CurScene ? GameScene::CurScene() : nullptr;
  if (!npc || !npc->mSceneNPCConf || !scene) return;
  // Told to the scene's events only; nothing goes to the server.
  Msg::SetEvent::Req req;
  req.set_evt(kEventNPCBornOK);
  req.set_arg_a(npc->mSceneNPCConf->serial());
  scene->mSceneEventProc.MsgInput(req);
}

void NPCMain::OnHPZero() {
  PlayerMain::OnHPZero();
  _DisplayDieEffect();
}

// Passes the requested state and act through unchanged, without asking PlayerMain's version.
bool NPCMain::OnPlayerStatePreChange(int state, int act, int& stateOverride, int& actOverride) {
  stateOverride = state;
  actOverride = act;
  return false;
}

bool NPCMain::IsBoss() const {
  const NPC* npc = OwnerNPC(this);
  return npc && npc->IsBoss();
}

void NPCMain::ForceDieOnBattleEnd() {
  if (mPlayerAttr) mPlayerAttr->SetHP(0);
  const int cur = mStateMgr ? mStateMgr->CurStateType() : 0;
  // A character already flying, lying or dead keeps its state, so its running action is not
  // restarted.
  if (mStateMgr && cur != ePlayerState::hurtfly && cur != ePlayerState::hurtlie && cur != ePlayerState::dead)
    mStateMgr->SetStateByTypeParam(ePlayerState::dead, 331);
  if (mAI && fnAIRelease) fnAIRelease(mAI);
  _DisplayDieEffect();
  // Must come after _DisplayDieEffect, which asks the running unit states for an effect name.
  if (fnRemoveAllUstates) fnRemoveAllUstates(this);
}

// The first name found wins: unit state, then role, then "npc01". The final-boss case is tested
// last and replaces any of them.
void NPCMain::_DisplayDieEffect() {
  std::string name = fnUstateDieEffect ? fnUstateDieEffect(this) : std::string();
  if (name.empty() && fnRoleDieEffect && mOwner) name = fnRoleDieEffect(mOwner->mRoleInfo.cls());
  if (name.empty()) name = "npc01";
  if (IsBoss() && fnPVELastSpawnerExist && fnPVELastSpawnerExist()) name = "BossFinal";
  sLastDieEffect = name;
  if (fnShowDieEffect) fnShowDieEffect(this, name);
}

// ---- LobbyNPCMain --------------------------------------------------------------

void LobbyNPCMain::Start() {
  NPCMain::Start();
  TurnToAngle(-180);
}

void LobbyNPCMain::TurnToAngle(float angle) { transform()->SetEulerAngles(engine::Vector3(0, angle, 0)); }

void LobbyNPCMain::OnPlayerBuildComplete() {
  NPCMain::OnPlayerBuildComplete();
  // Runs after the base step because that may have set a facing from the spawn row, which this
  // clears.
  if (mStateMgr) mStateMgr->SetFaceDir(ePlayerFaceDir::none);
}
