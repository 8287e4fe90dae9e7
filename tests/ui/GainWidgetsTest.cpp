// The gain widgets the templates and scripts drive: floating gain texts spawned 0.3 s apart,
// rising and fading over their life; flying icons that land one per frame and tell their
// receiver.
#include <string>

#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UICloneUtils.h"
#include "ui/UIBEGain.h"
#include "ui/UIFixture.h"
#include "ui/UIHUDGainTxt.h"
#include "ui/UIItemIconFly.h"

namespace {

// Counts the landings it is told of.
class LandingCounter : public engine::Component, public widgets::MessageReceiver {
 public:
  int n = 0;
  engine::Component* last = nullptr;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override {
    if (name != "OnLand") return false;
    ++n;
    last = widgets::ArgOr<engine::Component*>(arg, nullptr);
    return true;
  }
};

class GainWidgetsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    eng->components().Register<LandingCounter>("LandingCounter");
  }
};

TEST_F(GainWidgetsTest, GainTextsSpawnApartAtTheirPlaceRiseFadeAndLeaveOldestFirst) {
  engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "Hud", "transform": {"position": [0, 0, 7]},
      "components": [{"type": "UIHUDGainTxt", "fields": {"goGainTxtPrefab": {"ref": "Line"}, "trGainTxtParent": {"ref": "Texts"}}}],
      "children": [{"name": "Texts", "transform": {"position": [5, 6, 0]}},
                   {"name": "Line", "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]}]})"));
  auto* txt = go->GetComponent<UIHUDGainTxt>();
  Frames(1, 0.125f);
  EXPECT_FALSE(go->transform()->Find("Line")->gameObject()->activeSelf());  // the template hides
  txt->ShowMsg("a", {1, 0, 0, 1}, {100, 200, 0});
  txt->ShowMsg("b", {0, 1, 0, 1});  // at the parent's place
  Frames(1, 0.125f);
  ASSERT_EQ(txt->lstMsgObj.size(), 1u);
  Frames(2, 0.125f);  // 0.25 s since: not yet
  EXPECT_EQ(txt->lstMsgObj.size(), 1u);
  Frames(1, 0.125f);  // 0.375 s
  ASSERT_EQ(txt->lstMsgObj.size(), 2u);
  engine::GameObject* a = txt->lstMsgObj[0].goContainer.Get();
  engine::GameObject* b = txt->lstMsgObj[1].goContainer.Get();
  EXPECT_EQ(a->transform()->position(), engine::Vector3(100, 200, 7));  // the component's own depth
  EXPECT_EQ(b->transform()->position(), engine::Vector3(5, 6, 7));
  EXPECT_EQ(txt->lstMsgObj[1].txtMsg->text(), "b");
  // Half its life on: half way up and half faded (the default curves).
  while (txt->lstMsgObj[0].time < 1.25f) Frames(1, 0.125f);
  widgets::Label* la = txt->lstMsgObj[0].txtMsg.Get();
  EXPECT_NEAR(la->transform()->localPosition().y, 50, 1e-3);
  EXPECT_NEAR(la->color().a, 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(la->color().r, 1);
  // Past its life the oldest goes, the next a frame later at the earliest.
  while (txt->lstMsgObj.size() == 2) Frames(1, 0.125f);
  EXPECT_EQ(txt->lstMsgObj.front().txtMsg->text(), "b");
  while (!txt->lstMsgObj.empty()) Frames(1, 0.125f);
  Frames(1);
  EXPECT_EQ(go->transform()->Find("Texts")->childCount(), 0);
  // After a quiet spell the next message rises on the next frame.
  Frames(20, 0.125f);
  txt->ShowMsg("c", {0, 0, 1, 1});
  Frames(1, 0.125f);
  ASSERT_EQ(txt->lstMsgObj.size(), 1u);
  EXPECT_EQ(txt->lstMsgObj[0].txtMsg->text(), "c");
}

// Rises within the summing window add up; one after a quiet spell shows its own gain.
TEST_F(GainWidgetsTest, CombatPowerRisesSumWithinTheirWindowAndStartAgainAfterIt) {
  engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "Hud",
      "components": [{"type": "UIBEGain", "fields": {"goPl": {"ref": "Pl"}, "txtMsg": {"ref": "Pl/Text"}, "fAddToSumDuration": 0.5}}],
      "children": [{"name": "Pl", "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]}]})"));
  auto* gain = go->GetComponent<UIBEGain>();
  Frames(10, 0.125f);
  gain->ShowGain(100, 130);
  EXPECT_EQ(gain->nAddDest, 30);
  Frames(2, 0.125f);
  gain->ShowGain(130, 150);
  EXPECT_EQ(gain->nAddDest, 50) << "within the window";
  Frames(4, 0.125f);
  gain->ShowGain(150, 160);
  EXPECT_EQ(gain->nAddDest, 10) << "the window has passed";
  EXPECT_TRUE(go->transform()->Find("Pl")->gameObject()->activeSelf());
  Frames(40, 0.125f);
  EXPECT_EQ(gain->txtMsg->text(), "10");
  EXPECT_FALSE(go->transform()->Find("Pl")->gameObject()->activeSelf());
  gain->ShowGain(160, 161);
  Frames(2, 0.125f);
  gain->ShowGain(161, 163);
  EXPECT_EQ(gain->nAddDest, 3) << "a window opened after a quiet spell";
}

TEST_F(GainWidgetsTest, FlyingIconsFollowTheirCurvesAndLandOnePerFrameTellingTheReceiver) {
  engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "Root", "components": [{"type": "LandingCounter"}],
      "children": [
        {"name": "Dest", "transform": {"position": [100, 0, 0]}},
        {"name": "Fly", "components": [{"type": "UIItemIconFly", "fields": {"picDup": {"ref": "Fly/Icon"}, "trFlyDest": {"ref": "Dest"},
            "fDuration": 1, "goEvent": {"ref": ""}, "sEvent": "OnLand",
            "cvPos": [[0, 0, 1, 1], [1, 1, 1, 1]], "cvScale": [[0, 1], [1, 2]], "cvAlpha": [[0, 1], [1, 0]]}}],
         "children": [{"name": "Icon", "components": [{"type": "widgets.Sprite"}]}]}]})"));
  auto* counter = go->GetComponent<LandingCounter>();
  auto* fly = go->transform()->Find("Fly")->gameObject()->GetComponent<UIItemIconFly>();
  EXPECT_FALSE(fly->picDup->gameObject()->activeSelf());
  for (int i = 0; i < 3; ++i) fly->SpawnPic();
  EXPECT_EQ(fly->GetFlyingCount(), 3);
  Frames(4, 0.125f);  // half way
  widgets::Sprite* icon = fly->qNodes.front().icon.Get();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->gameObject()->activeSelf());
  EXPECT_NEAR(icon->transform()->position().x, 50, 1e-3);
  EXPECT_NEAR(icon->transform()->localScale().x, 1.5f, 1e-3);
  EXPECT_NEAR(icon->alpha(), 0.5f, 1e-3);
  Frames(4, 0.125f);  // all three have arrived; the first lands
  EXPECT_EQ(counter->n, 1);
  EXPECT_EQ(counter->last, fly);
  EXPECT_EQ(fly->GetFlyingCount(), 2);
  Frames(2, 0.125f);
  EXPECT_EQ(counter->n, 3);
  EXPECT_EQ(fly->GetFlyingCount(), 0);
  // Without the icon to copy nothing flies.
  fly->picDup = nullptr;
  fly->SpawnPic();
  EXPECT_EQ(fly->GetFlyingCount(), 0);
}

}  // namespace
