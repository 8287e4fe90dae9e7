#pragma once
// A fresh engine with the effect component types registered (and the engine types the
// effects sit on), templates made from JSON, and the batch manager and effect cache emptied
// around each test.
#include <gtest/gtest.h>

#include <string>

#include "../platform/engine/EngineFixture.h"
#include "data/EffectResourceMgr.h"
#include "fx/BatchPSMgr.h"
#include "fx/EffectBehaviourComponents.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Template.h"

class FxTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& reg = eng->components();
    reg.RegisterWithFields<engine::ParticleSystem>("ParticleSystem");
    reg.RegisterWithFields<engine::Renderer>("Renderer");
    reg.RegisterWithFields<engine::Camera>("Camera");
    reg.RegisterWithFields<engine::Animator>("Animator");
    RegisterEffectBehaviourComponents(reg);
    BatchPSMgr::Instance().ClearAll();
    EffectResourceMgr::Instance().Clear(0);
  }
  void TearDown() override {
    BatchPSMgr::Instance().ClearAll();
    EffectResourceMgr::Instance().Clear(0);
    EngineTest::TearDown();
  }
  std::shared_ptr<engine::Template> Tpl(const std::string& json) {
    std::string err;
    auto t = engine::Template::FromJson(json, &err);
    EXPECT_TRUE(t) << err;
    return t;
  }
  engine::GameObject* Make(const std::string& json) { return eng->Instantiate(Tpl(json)); }
  // An effect template found by the effect resources under `path` (a packaged resource).
  void Ship(const std::string& path, const std::string& json) { eng->resources().RegisterTemplate(path, Tpl(json)); }
};

inline void ExpectVec(engine::Vector3 a, engine::Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
