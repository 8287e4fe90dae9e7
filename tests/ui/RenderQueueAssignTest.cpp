// The render queue that 3D content under a form takes from its panel's draw calls: lowest or
// highest plus an offset, one more for materials that were transparent to begin with, none
// before the panel has drawn, again after each enabling, and the change callback.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../platform/widgets/WidgetFixture.h"
#include "platform/engine/Renderer.h"
#include "platform/widgets/Atlas.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIObjRenderQueueAssign.h"

namespace {

class RenderQueueAssignTest : public WidgetFixture {
 protected:
  // Six draw calls of alternating atlases: queues 3000 to 3005.
  void SixDrawCalls() {
    auto* a = eng.CreateGameObject("A")->AddComponent<widgets::Atlas>();
    auto* b = eng.CreateGameObject("B")->AddComponent<widgets::Atlas>();
    a->SetTexture("a.png", 64, 64);
    b->SetTexture("b.png", 64, 64);
    a->SetSprites({{"icon", 0, 0, 32, 32}});
    b->SetSprites({{"icon", 0, 0, 32, 32}});
    for (int i = 0; i < 6; ++i) {
      auto* s = MakeWith<widgets::Sprite>("S");
      s->SetAtlas(i % 2 ? b : a);
      s->SetSpriteName("icon");
      s->SetDepth(i + 1);
    }
  }
  // A model under the form with one material of the given queue.
  std::shared_ptr<engine::Material> Model(UIObjRenderQueueAssign*& rq, int queue) {
    engine::GameObject* holder = Make("Model");
    rq = holder->AddComponent<UIObjRenderQueueAssign>();
    rq->plRef = panel;
    auto* r = eng.CreateGameObject("Body", holder->transform())->AddComponent<engine::Renderer>();
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Body"));
    m->SetRenderQueue(queue);
    r->SetSharedMaterials({m});
    return r->materials()[0];
  }
};

TEST_F(RenderQueueAssignTest, TheQueueFollowsThePanelsDrawCallsAndTheMaterialsOwnTransparency) {
  SixDrawCalls();
  Frames(1);
  ASSERT_EQ(panel->HighestRenderQueue(), 3005);
  struct Case {
    int material;
    UIDef::eRenderQueueRefType type;
    int delta;
    bool extra;
    int first, later;
  };
  using T = UIDef::eRenderQueueRefType;
  const Case cases[] = {
      {3000, T::max, 0, true, 3006, 3006},   // transparent: one above the highest
      {3000, T::max, 0, false, 3005, 3005},  // without the extra
      {2000, T::min, 0, true, 3000, 3000},   // opaque stays at the panel's queue, not bumped later
      {2000, T::min, -1, true, 2999, 2999},  // just below the lowest widgets
      {2000, T::max, 1, true, 3006, 3006},   // just above the highest
      {2995, T::min, 0, true, 3001, 3001},   // above 2990 counts as transparent
  };
  for (const Case& c : cases) {
    UIObjRenderQueueAssign* rq = nullptr;
    auto mat = Model(rq, c.material);
    rq->eType = c.type;
    rq->nDelta = c.delta;
    rq->bAdditionalRenderOrderForTransparent = c.extra;
    rq->bForceDoEveryFrame = true;
    Frames(1);
    EXPECT_EQ(mat->renderQueue(), c.first) << c.material << " " << c.delta;
    Frames(2);
    EXPECT_EQ(mat->renderQueue(), c.later) << c.material << " " << c.delta;
    eng.DestroyImmediate(rq->gameObject());
  }
}

TEST_F(RenderQueueAssignTest, NothingIsAppliedBeforeThePanelDrawsAndEnablingAppliesAgain) {
  UIObjRenderQueueAssign* rq = nullptr;
  auto mat = Model(rq, 3000);
  std::vector<int> told;
  rq->cbOnRQChange = [&](int q) { told.push_back(q); };
  rq->eType = UIDef::eRenderQueueRefType::max;
  Frames(2);
  EXPECT_EQ(rq->CalcRenderQueue(), -1);
  EXPECT_EQ(mat->renderQueue(), 3000) << "no draw calls yet";
  EXPECT_TRUE(told.empty());

  SixDrawCalls();
  Frames(2);
  EXPECT_EQ(mat->renderQueue(), 3006);
  EXPECT_EQ(told, (std::vector<int>{3005}));

  mat->SetRenderQueue(1234);  // someone else changed it
  Frames(1);
  EXPECT_EQ(mat->renderQueue(), 1234) << "unchanged queue: not applied again";
  rq->SetEnabled(false);
  EXPECT_EQ(rq->nLastRenderQueue, 0);
  rq->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(mat->renderQueue(), 3006) << "applied again after enabling";
  EXPECT_EQ(told, (std::vector<int>{3005, 3005}));

  rq->nDelta = 2;
  rq->ForceRefreshRenderQueue();
  EXPECT_EQ(mat->renderQueue(), 3008);
  EXPECT_EQ(told.back(), 3007);
}

}  // namespace
