// Live particles of the headless particle system, built-in meshes, named material values and
// the critically damped smoothing.
#include "EngineFixture.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

class Particles : public EngineTest {
 protected:
  ParticleSystem* System(int max) {
    auto* ps = eng->CreateGameObject("PS")->AddComponent<ParticleSystem>();
    ps->maxParticles = max;
    return ps;
  }
};

TEST_F(Particles, EmittedParticlesKeepTheirSeedAndNeverExceedTheMaximum) {
  ParticleSystem* ps = System(3);
  ParticleSystem::EmitParams p;
  p.position = Vector3(1, 2, 3);
  p.startLifetime = 2;
  // Asks for five with room for three; the surplus is dropped, not queued.
  ps->Emit(p, 5);
  ASSERT_EQ(ps->particleCount(), 3);
  // One slot more than there are live particles, so the returned count comes from the system and
  // not from the buffer.
  std::vector<ParticleSystem::Particle> out(4);
  ASSERT_EQ(ps->GetParticles(out.data(), 4), 3);
  EXPECT_EQ(out[0].position, Vector3(1, 2, 3));
  EXPECT_EQ(out[0].remainingLifetime, 2.0f);
  EXPECT_NE(out[0].randomSeed, out[1].randomSeed);
  EXPECT_EQ(ps->GetParticles(out.data(), 1), 1);
  EXPECT_EQ(ps->GetParticles(nullptr, 3), 0);
  ps->SetParticles(out.data(), 4);  // more than the maximum: the first three
  EXPECT_EQ(ps->particleCount(), 3);
  // A negative count empties the system.
  ps->SetParticles(out.data(), -1);
  EXPECT_EQ(ps->particleCount(), 0);
  // The engine's shared generator is not drawn from.
  const auto before = eng->random().state();
  // The cleared system has room again, so this call really makes a particle, and a draw from the
  // shared generator would show.
  ps->Emit(1);
  EXPECT_EQ(eng->random().state().s3, before.s3);
}

TEST_F(Particles, APlayingSystemMovesAgesAndEmitsOverItsOwnTime) {
  ParticleSystem* ps = System(100);
  ps->rateOverTime = 10;
  ps->startLifetime = 0.35f;
  ParticleSystem::EmitParams p;
  p.velocity = Vector3(1, 0, 0);
  // This lifetime replaces the system's 0.35 s for this one particle, which therefore outlives the
  // whole test and stays first in the list.
  p.startLifetime = 10;
  ps->Emit(p, 1);
  Frames(2, 0.125f);  // not playing: nothing moves
  EXPECT_EQ(ps->particleTime(), 0.0f);
  ps->Play();
  // A step of 0.125 is exact in binary, so times and positions can be compared for equality: two
  // steps give 0.25.
  Frames(2, 0.125f);
  EXPECT_EQ(ps->particleTime(), 0.25f);
  std::vector<ParticleSystem::Particle> out(100);
  const int n = ps->GetParticles(out.data(), 100);
  EXPECT_EQ(n, 1 + 2);  // 2.5 emitted so far: two whole ones
  EXPECT_EQ(out[0].position, Vector3(0.25f, 0, 0));
  Frames(2, 0.125f);  // five emitted by 0.5 s; the first, 0.375 s old, outlived its 0.35 s
  EXPECT_EQ(ps->particleCount(), 1 + 4);
  ps->emissionEnabled = false;
  // The last particle came out at 0.5 s. Three more frames make it 0.375 s old, past its 0.35 s,
  // so only the hand-emitted one is left.
  Frames(3, 0.125f);
  EXPECT_EQ(ps->particleCount(), 1);
}

TEST(Mesh, TheBuiltInQuadAndUnknownNames) {
  auto q = engine::Mesh::BuiltIn("Quad");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->vertexCount(), 4);
  // Two triangles of three indices each, sharing the four vertices.
  EXPECT_EQ(q->triangles.size(), 6u);
  EXPECT_FALSE(engine::Mesh::BuiltIn("Teapot"));
  // Where BuiltIn returns an empty pointer, the reader throws, both for an unknown name and for a
  // value that is not a string.
  EXPECT_THROW(engine::ReadBuiltInMesh(nlohmann::json("Teapot")), engine::TemplateError);
  EXPECT_THROW(engine::ReadBuiltInMesh(nlohmann::json(3)), engine::TemplateError);
  q->Clear();
  EXPECT_EQ(q->vertexCount(), 0);
}

TEST(Material, NamedColoursTexturesAndOffsetsReadTheirDefaultsUntilSet) {
  engine::Material m;
  EXPECT_EQ(m.GetColor("_TintColor"), engine::Color{});
  // Asked after the read above: reading a default must not store the colour.
  EXPECT_FALSE(m.HasColor("_TintColor"));
  m.SetColor("_TintColor", engine::Color{1, 0, 0, 0.5f});
  EXPECT_EQ(m.GetColor("_TintColor").a, 0.5f);
  EXPECT_EQ(m.GetTextureScale("_MainTex"), engine::Vector2(1, 1));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), engine::Vector2());
  m.SetTexture("_MainTex", "sheet");
  // The named slot and the mainTexture field are one and the same value.
  EXPECT_EQ(m.mainTexture, "sheet");
  engine::Material copy(m);
  // A copy owns its named values, so a change to it must not reach the material it came from.
  copy.SetTextureOffset("_MainTex", engine::Vector2(0.5f, 0));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), engine::Vector2());
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershootAndHoldsAtZeroTime) {
  for (float target : {1.0f, -3.0f}) {
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i) {
      // The velocity v is carried from call to call and must start at zero for each target. The
      // 200 steps make 4 s, eight times the smoothing time, and 1e30 leaves the speed uncapped.
      const float next = engine::Mathf::SmoothDamp(x, target, v, 0.5f, 1e30f, 0.02f);
      EXPECT_LE(std::abs(target - next), std::abs(target - x) + 1e-6f);
      x = next;
    }
    EXPECT_NEAR(x, target, 1e-3);
  }
  float v = 0;
  EXPECT_EQ(engine::Mathf::SmoothDamp(0, 1, v, 0.5f, 1e30f, 0), 0.0f);
  // A speed cap slows it: one second at speed 1 covers at most 1.
  float vc = 0, xc = 0;
  // Fifty steps of 0.02 s make the one second. With a smoothing time of 0.1 s, an uncapped run
  // would be close to 10 by then.
  for (int i = 0; i < 50; ++i) xc = engine::Mathf::SmoothDamp(xc, 10, vc, 0.1f, 1, 0.02f);
  EXPECT_LE(xc, 1.0f + 1e-4f);
}

}  // namespace
