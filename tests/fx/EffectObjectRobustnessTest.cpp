// Effect templates from a bundle file, mutated under a fixed seed: a template that cannot be
// read or made spawns nothing, one that can plays out on its clock, and the manager still
// hands out the intact templates afterwards.
#include <random>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "fx/EfObjOnce.h"
#include "fx/EfPersistObj.h"
#include "support/Mutate.h"

namespace fxtest {
namespace {

// Damages two effect templates at random and runs whatever still loads, then checks that the
// intact text loads again under the same name. Each round clears the cache, ships one mutated
// text, fetches it through the effect manager, and starts, steps and destroys the instance if
// there is one. One template holds a timed effect and the other a persistent one that fades, so
// both ways of driving an effect are covered.
const std::vector<std::pair<std::string, std::string>> kTemplates = {
    {"Act", R"({"name": "Act", "components": [{"type": "EfAct", "fields": {"fLifeSpan": 0.3, "eMirrorMode": 1, "eBoneBindMode": 0}}],
  "children": [{"name": "Quad", "tag": "EffectLeft", "components": [{"type": "Renderer", "fields": {"shaders": ["A"], "tintColor": [1, 1, 1, 1]}},
     {"type": "EfTextureFrameAnimation", "fields": {"nTextureSplitX": 4, "nTextureSplitY": 2, "fSecPerFrame": 0.03, "bManualCtrl": false,
        "nFrameManual": 3, "cvFrameByTime": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]},
   {"name": "Anim", "components": [{"type": "EfAnim", "fields": {"cvX": [[0, 0], [1, 2]], "cvScale": [[0, 1], [0.3, 2]]}}]},
   {"name": "T"}, {"name": "W", "components": [{"type": "EffectChildTimeCtrl", "fields": {"goTarget": {"ref": "T"}, "fEnableTime": 0.1, "fDisableTime": 0.2}}]},
   {"name": "Ps", "components": [{"type": "ParticleSystem"}]}]})"},
    {"Persist", R"({"name": "Persist", "components": [{"type": "EfPersistObj", "fields": {"fFadeInDuration": 0.3, "fFadeOutDuration": 0.5, "bLockRotation": true}}],
  "children": [{"name": "Glow", "components": [{"type": "Renderer", "fields": {"shaders": ["A"], "tintColor": [1, 0.5, 0.2, 0.8]}}]},
               {"name": "Ps", "components": [{"type": "ParticleSystem"}]}]})"},
};

class EffectTemplateRobustnessTest : public EffectFixture {};

TEST_F(EffectTemplateRobustnessTest, MutatedTemplatesSpawnNothingOrPlayOutAndLeaveTheIntactOnesUsable) {
  // One generator serves both templates, so changing the rounds or the order of the templates
  // changes the mutations that follow.
  std::mt19937 rng(0xEFF3C7);
  for (const auto& [name, valid] : kTemplates) {
    for (int round = 0; round < 150; ++round) {
      // Rounds reuse the same name and bundle, so without this the manager could hand back the
      // template cached before.
      Forget();
      Ship({{name, testsupport::Mutate(valid, rng)}});
      auto t = EffectResourceMgr::Instance().GetEffectPrefab("Eff/" + name);
      if (engine::GameObject* go = t ? eng->Instantiate(t) : nullptr) {
        // A mutation can lose either component, so each is driven only if found.
        if (auto* ef = go->GetComponent<EfObjOnce>()) {
          ef->EffectStart();
          // 0.4 s in all, past the intact life span of 0.3 s.
          for (int i = 0; i < 4; ++i) ef->EffectUpdateManual(0.1f, 1);
        }
        if (auto* p = go->GetComponent<EfPersistObj>()) p->EffectFadeOut();
        Frames(3, 0.1f);
        eng->DestroyImmediate(go);
      }
    }
    Forget();
    Ship({{name, valid}});
    engine::GameObject* go = Spawn(name);
    ASSERT_NE(go, nullptr) << name;
    // 0.2 s stays within that life span, so the effect has not yet run out when its component is
    // looked up.
    Frames(2, 0.1f);
    EXPECT_TRUE(go->GetComponent<EfObjOnce>() || go->GetComponent<EfPersistObj>()) << name;
  }
}

}  // namespace
}  // namespace fxtest
