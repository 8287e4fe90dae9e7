// The hooks that reach the effect behaviours: the effect parts bound to a model's bones, the
// scene effect nodes under a scene's model root and the form render-queue assigner.
#include "actor/PlayerModel.h"
#include "app/Wiring.h"
#include "battle/UIBattleDebugPanels.h"
#include "fx/behave/EfPlacement.h"
#include "fx/behave/EfSceneNode.h"
#include "fx/helper/UIParticleGatherEffect.h"
#include "platform/engine/GameObject.h"
#include "ui/UIObjRenderQueueAssign.h"

void WireEffectBehaviours() {
  PlayerModel::fnCollectEfBind = [](engine::GameObject* model) {
    std::vector<engine::Component*> out;
    if (model)
      for (EfBind* b : model->GetComponentsInChildren<EfBind>(true)) out.push_back(b);
    return out;
  };
  UIBattlePerformance::fnSceneEffectNodes = [](engine::GameObject* root) {
    std::vector<engine::Handle<engine::GameObject>> out;
    if (root)
      for (EfSceneNode* n : root->GetComponentsInChildren<EfSceneNode>(true)) out.emplace_back(n->gameObject());
    return out;
  };
  UIParticleGatherEffect::fnForceRefreshRenderQueue = [](engine::GameObject* rqa) {
    if (auto* a = rqa ? rqa->GetComponent<UIObjRenderQueueAssign>() : nullptr) a->ForceRefreshRenderQueue();
  };
}
