// The shipped effect templates instantiate and run cleanly, and damaged copies of them (edited
// under a fixed seed) are refused or run without harm: never a crash, never more particles than
// a system may hold, and the engine goes on stepping.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "FxTestSupport.h"
#include "support/Mutate.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TemplateRobustness : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    dirShipped = std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/EffBehave";
    // The index names each template by its effect path: the batches and sub-effects resolve.
    std::ifstream idx(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/EffBase/EffectPackageDesc.txt");
    std::string line;
    while (std::getline(idx, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream row(line);
      std::string path, bundle, name;
      std::getline(row, path, '\t');
      std::getline(row, bundle, '\t');
      std::getline(row, name, '\t');
      if (bundle == "EffBehave") Ship(path, ReadFile(dirShipped / (name + ".prefab")));
    }
  }
  void CheckParticleCaps() {
    for (auto* ps : eng->FindObjectsOfType<engine::ParticleSystem>())
      ASSERT_LE(ps->particleCount(), engine::ParticleSystem::kParticleLimit);
  }
  std::filesystem::path dirShipped;
};

TEST_F(TemplateRobustness, ShippedEffectsRunAndDamagedCopiesNeverHarmTheEngine) {
  std::vector<std::string> texts;
  for (const auto& e : std::filesystem::directory_iterator(dirShipped))
    if (e.path().extension() == ".prefab") texts.push_back(ReadFile(e.path()));
  ASSERT_GE(texts.size(), 5u);
  for (const std::string& text : texts) {
    engine::GameObject* go = Make(text);
    ASSERT_TRUE(go) << text;
    Frames(10, 0.05f);
    CheckParticleCaps();
    if (go && !go->IsDestroyed()) eng->DestroyImmediate(go);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::mt19937 rng(20261228);
  for (const std::string& text : texts) {
    for (int i = 0; i < 150; ++i) {
      const std::string bad = testsupport::Mutate(text, rng);
      std::string err;
      auto t = engine::Template::FromJson(bad, &err);
      if (!t) continue;
      engine::Handle<engine::GameObject> go = eng->Instantiate(t);
      Frames(3, 0.05f);
      CheckParticleCaps();
      if (go) eng->DestroyImmediate(go.Get());
      BatchPSMgr::Instance().ClearAll();
    }
  }
  // Still a working engine.
  engine::GameObject* go = Make(texts.front());
  ASSERT_TRUE(go);
  Frames(2);
}

}  // namespace
