/*
 * Hangs a wing on the character's model and switches its clip when the requested state changes.
 * Init finds the configuration and the tag point; DoUpdate compares the request with the stored
 * state and calls ChangeState only when they differ.
 */
#include "actor/attachments/PlayerWing.h"

#include "actor/PlayerBody.h"
#include "actor/PlayerModel.h"
#include "actor/RoleUtils.h"
#include "actor/attachments/PlayerWingConfMgr.h"
#include "platform/engine/BoneBinding.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

bool PlayerWing::Init(PlayerBody* owner, const PlayerModel* model) {
  if (!owner) return false;
  mOwner = &owner->BodyComponent();
  mConf = PlayerWingConfMgr::Instance().GetPro(nConfId);
  arRenderer.clear();
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    for (const auto& m : r->sharedMaterials()) RoleUtils::ValidateMaterialShader(m.get());
    arRenderer.emplace_back(r);
  }
  engine::Transform* bind = model ? model->GetTagPointByName(sBindBone) : nullptr;
  trBind = bind ? bind->gameObject() : nullptr;
  if (bind) engine::BindToBone(transform(), bind);
  return true;
}

void PlayerWing::DoUpdate(float /*t*/, int32_t state) {
  if (!mOwner) return;
  // The wing's own object and animation are read only when the act asks for another state.
  if (state == nCurWingState) return;
  // A request that fails here is not recorded, so the next call tries it again, for example once
  // the wing is active.
  if (!gameObject()->activeInHierarchy() || !anmMain || !mConf) return;
  nCurWingState = state;
  ChangeState(state);
}

void PlayerWing::ChangeState(int32_t state) {
  const PlayerWingStateConf* pick = nullptr;
  for (const PlayerWingStateConf& s : mConf->arStates)
    if (s.id == state) {
      pick = &s;
      break;
    }
  // An unknown state falls back to the first one: with states 1 and 2, a request for 5 plays the
  // clip of state 1. The caller has stored 5, so the clip is not restarted on each call.
  if (!pick && !mConf->arStates.empty()) pick = &mConf->arStates.front();
  if (pick) anmMain->Play(pick->sAnm);
}
