#pragma once
// An engine on the virtual clock with the effect component types and the template types
// effect templates use, and effect templates shipped in a real bundle file that the effect
// resource manager indexes under "Eff/<name>". Each test starts from an empty effect cache.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/EffectResourceMgr.h"
#include "fx/EffectComponents.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Template.h"
#include "support/EngineHarness.h"

namespace fxtest {

class EffectFixture : public ::testing::Test {
 protected:
  static constexpr const char* kBundle = "EffFixture";

  void SetUp() override {
    eng = &h.Start();
    auto& reg = eng->components();
    reg.RegisterWithFields<engine::Renderer>("Renderer");
    reg.RegisterWithFields<engine::ParticleSystem>("ParticleSystem");
    reg.RegisterWithFields<engine::Animator>("Animator");
    RegisterEffectComponents(reg);
    Forget();
  }
  void TearDown() override {
    Forget();
    h.Stop();
  }
  // Ships the templates (name → JSON) in one bundle file and indexes them.
  void Ship(const std::map<std::string, std::string>& templates) {
    h.WriteTemplateBundle(kBundle, templates);
    for (const auto& kv : templates) EffectResourceMgr::Instance().AppendResIndex("Eff/" + kv.first, kBundle, kv.first);
  }
  // An instance of a shipped template, made as owners make them.
  engine::GameObject* Spawn(const std::string& name) {
    auto t = EffectResourceMgr::Instance().GetEffectPrefab("Eff/" + name);
    EXPECT_TRUE(t) << name;
    return t ? eng->Instantiate(t) : nullptr;
  }
  void Frames(int n, float dt) { h.Frames(n, dt); }

  EngineHarness h{"fxtest"};
  engine::Engine* eng = nullptr;

  // Drops the cached templates, the opened bundle file and the fixture's index lines.
  void Forget() {
    EffectResourceMgr& m = EffectResourceMgr::Instance();
    m.Clear(0);
    m.mapBundleCache.erase(kBundle);
    std::erase_if(m.mapResIndex, [](const auto& kv) { return kv.second.sBundle == kBundle; });
  }
};

}  // namespace fxtest
