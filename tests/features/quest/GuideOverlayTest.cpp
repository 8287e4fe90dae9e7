// The tutorial overlay in the running client, made from its template: the mask's hole follows
// a widget's bounds in the mask's own units and refuses tiny ones, its clicks and presses are
// seen by the scripts' polls and reach the click receiver, the tip line and the click marker,
// and the four bubbles placed on their side of a widget and sized to their text; the
// tutorial scripts drive it and set the tutorial form that blocks the towns' input.
#include <gtest/gtest.h>

#include <cmath>

#include "../../app/ClientFixture.h"
#include "features/quest/FunctionGuideStatus.h"
#include "features/quest/UIGuideCtrls.h"
#include "lobby/Lobby.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Widget.h"
#include "ui/UICloneUtils.h"

namespace clienttest {
namespace {

std::string Bubble(const char* side) {
  const std::string s = side;
  return R"({"name": ")" + s + R"(", "children": [
      {"name": "Text", "components": [{"type": "widgets.Label", "fields": {"font": "RefFont1", "fontSize": 20}}]},
      {"name": "Pic", "components": [{"type": "widgets.Sprite", "fields": {"width": 10, "height": 10}}]}]})";
}

std::string Overlay() {
  std::string f = R"("mMask": {"ref": "Mask"}, "goTipClick": {"ref": "Click"}, "goTipTxt": {"ref": "Tip"},
      "txtTip": {"ref": "Tip/Text"}, "trBubble": {"ref": "Space/Bubble"})";
  for (const char* s : {"L", "R", "U", "D"}) {
    const std::string p = std::string("Space/Bubble/") + s;
    f += std::string(R"(, "goBubble)") + s + R"(": {"ref": ")" + p + R"("}, "txtBubble)" + s + R"(": {"ref": ")" + p +
         R"(/Text"}, "picBubble)" + s + R"(": {"ref": ")" + p + R"(/Pic"})";
  }
  return R"({"name": "UIGuide", "components": [{"type": "UIGuideCtrls", "fields": {)" + f + R"(}}],
  "children": [
    {"name": "Mask", "transform": {"position": [0, 0, 5]}, "components": [{"type": "UIGuideMask", "fields": {
        "antTip": {"ref": "Mask/Pics"}, "trPics": {"ref": "Mask/Pics"}, "trBtns": {"ref": "Mask/Btns"},
        "btnCenter": {"ref": "Mask/Btns/Center"}, "goEvent": {"ref": "Receiver"}, "sEventFunc": "OnClick"}}],
     "children": [{"name": "Pics", "components": [{"type": "widgets.Animator"}]},
       {"name": "Btns", "children": [{"name": "Center", "components": [{"type": "widgets.Button"}]}]}]},
    {"name": "Receiver", "components": [{"type": "widgets.Button"}]},
    {"name": "Click"},
    {"name": "Tip", "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]},
    {"name": "Space", "transform": {"position": [10, 0, 0]}, "children": [{"name": "Bubble", "children": [)" +
         Bubble("L") + "," + Bubble("R") + "," + Bubble("U") + "," + Bubble("D") + R"(]}]},
    {"name": "Target", "transform": {"position": [200, 100, 0]}, "components": [{"type": "widgets.Widget", "fields": {"width": 80, "height": 40}}]},
    {"name": "Thin", "transform": {"position": [-50, 0, 0]}, "components": [{"type": "widgets.Widget", "fields": {"width": 3, "height": 40}}]}]})";
}

class GuideOverlayTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    std::string err;
    auto t = engine::Template::FromJson(Overlay(), &err);
    ASSERT_TRUE(t) << err;
    root = UICloneUtils::Instantiate(*eng, t, nullptr);
    ASSERT_TRUE(root);
    Frames(1);
    ctrls = root->GetComponent<UIGuideCtrls>();
    ASSERT_TRUE(ctrls && ctrls->mMask);
  }
  engine::GameObject* Child(const char* path) { return root->transform()->Find(path)->gameObject(); }
  engine::Transform* Tr(const char* path) { return root->transform()->Find(path); }

  engine::GameObject* root = nullptr;
  UIGuideCtrls* ctrls = nullptr;
};

// The mask starts hidden, moves over a widget keeping its own depth, stays where it was for a
// widget under one unit in the mask's units, and follows the widget when shown again.
TEST_F(GuideOverlayTest, TheMaskFollowsAWidgetsRelativeBoundsAndRefusesTinyOnes) {
  UIGuideMask* mask = ctrls->mMask.Get();
  EXPECT_FALSE(mask->gameObject()->activeSelf());
  EXPECT_FALSE(Child("Mask/Pics")->activeSelf());
  EXPECT_FALSE(Child("Space/Bubble")->activeSelf());

  ctrls->ShowMask(Tr("Target"));
  EXPECT_TRUE(mask->gameObject()->activeSelf());
  EXPECT_EQ(mask->transform()->position(), (engine::Vector3{200, 100, 5}));
  Tr("Target")->SetPosition({-120, 30, 0});
  ctrls->ShowMask(Tr("Target"));
  EXPECT_EQ(mask->transform()->position(), (engine::Vector3{-120, 30, 5}));

  // 3 wide in the world is 1.5 in a mask scaled by 2: taken; at scale 4 it is under one unit.
  struct Case {
    float scale;
    engine::Vector3 at;
  };
  for (Case c : {Case{2, {-50, 0, 5}}, Case{4, {-50, 0, 5}}}) {
    SCOPED_TRACE(c.scale);
    mask->transform()->SetPosition({7, 7, 5});
    mask->transform()->SetLocalScale({c.scale, c.scale, 1});
    const bool took = mask->SetToWidget(Tr("Thin"));
    EXPECT_EQ(took, c.scale == 2);
    EXPECT_EQ(mask->transform()->position(), took ? c.at : (engine::Vector3{7, 7, 5}));
  }
  EXPECT_FALSE(mask->SetToWidget(nullptr));
}

// A click on the hole is seen until the mask hides and reaches the receiver; a press is seen
// while the centre button is down; a click beside the hole shows the hint pictures.
TEST_F(GuideOverlayTest, ClicksAndPressesOnTheHoleReachTheScriptsPolls) {
  ctrls->ShowMask(Tr("Target"));
  int received = 0;
  Child("Receiver")->GetComponent<widgets::Button>()->onClick.Subscribe([&] { ++received; });
  engine::GameObject* centre = Child("Mask/Btns/Center");
  widgets::Press(centre, true);
  EXPECT_TRUE(ctrls->MaskPressing());
  widgets::Press(centre, false);
  EXPECT_FALSE(ctrls->MaskPressing());

  widgets::SendMessage(Child("Mask"), "OnClickCenter");
  EXPECT_TRUE(ctrls->MaskClicked());
  EXPECT_EQ(received, 1);
  ctrls->SetMaskClicked(false);
  EXPECT_FALSE(ctrls->MaskClicked());
  ctrls->mMask->OnClickCenter();
  ctrls->HideMask();
  EXPECT_FALSE(ctrls->MaskClicked());

  ctrls->ShowMask(Tr("Target"));
  widgets::SendMessage(Child("Mask"), "OnClickSides");
  EXPECT_TRUE(Child("Mask/Pics")->activeSelf());
  EXPECT_EQ(Child("Mask/Pics")->GetComponent<widgets::Animator>()->playCount(), 1);

  ctrls->SetMaskClickSize(1.5f);
  EXPECT_EQ(Tr("Mask/Btns")->localScale(), (engine::Vector3{1.5f, 1.5f, 1.5f}));
  ctrls->ResetMaskClickSize();
  EXPECT_EQ(Tr("Mask/Btns")->localScale(), (engine::Vector3{1, 1, 1}));
}

// The tip line hides for an empty text; the click marker sits at the widget's centre.
TEST_F(GuideOverlayTest, TheTipLineAndTheClickMarker) {
  ctrls->ShowTipText("tap here");
  EXPECT_TRUE(Child("Tip")->activeSelf());
  EXPECT_EQ(Child("Tip/Text")->GetComponent<widgets::Label>()->text(), "tap here");
  ctrls->ShowTipText("");
  EXPECT_FALSE(Child("Tip")->activeSelf());

  ctrls->ShowTipClick(Tr("Target"));
  EXPECT_TRUE(Child("Click")->activeSelf());
  EXPECT_EQ(Tr("Click")->position(), (engine::Vector3{200, 100, 0}));
  ctrls->HideTipClick();
  EXPECT_FALSE(Child("Click")->activeSelf());
}

// Each bubble sits on its side of the widget in its parent's space and is sized to its text
// plus its margin; without a widget it still shows its text where it last was.
TEST_F(GuideOverlayTest, BubblesSitOnTheirSideAndFitTheirText) {
  struct Case {
    const char* side;
    engine::Vector3 at;  // in the space at x 10: the target spans 150..230 and 80..120
    int marginW, marginH;
  };
  const Case cases[] = {{"L", {150, 100, 0}, 100, 90},
                        {"R", {230, 100, 0}, 100, 90},
                        {"U", {190, 120, 0}, 100, 140},
                        {"D", {190, 80, 0}, 100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    switch (c.side[0]) {
      case 'L': ctrls->ShowBubbleL(Tr("Target"), "Hello there"); break;
      case 'R': ctrls->ShowBubbleR(Tr("Target"), "Hello there"); break;
      case 'U': ctrls->ShowBubbleU(Tr("Target"), "Hello there"); break;
      default: ctrls->ShowBubbleD(Tr("Target"), "Hello there"); break;
    }
    EXPECT_TRUE(Child("Space/Bubble")->activeSelf());
    EXPECT_EQ(Tr("Space/Bubble")->localPosition(), c.at);
    for (const char* other : {"L", "R", "U", "D"})
      EXPECT_EQ(Child(("Space/Bubble/" + std::string(other)).c_str())->activeSelf(), other == std::string(c.side));
    const std::string base = std::string("Space/Bubble/") + c.side;
    auto* txt = Child((base + "/Text").c_str())->GetComponent<widgets::Label>();
    auto* pic = Child((base + "/Pic").c_str())->GetComponent<widgets::Sprite>();
    EXPECT_EQ(txt->text(), "Hello there");
    EXPECT_GT(txt->printedSize().x, 0);
    EXPECT_EQ(pic->width(), std::lround(txt->printedSize().x) + c.marginW);
    EXPECT_EQ(pic->height(), std::lround(txt->printedSize().y) + c.marginH);
  }
  ctrls->ShowBubbleU(nullptr, "Up");
  EXPECT_EQ(Tr("Space/Bubble")->localPosition(), (engine::Vector3{190, 80, 0}));
  EXPECT_TRUE(Child("Space/Bubble/U")->activeSelf());
  EXPECT_FALSE(Child("Space/Bubble/D")->activeSelf());
  EXPECT_EQ(Child("Space/Bubble/U/Text")->GetComponent<widgets::Label>()->text(), "Up");
  ctrls->HideBubble();
  EXPECT_FALSE(Child("Space/Bubble")->activeSelf());
}

// What a tutorial script does: shows the mask over a widget, polls and clears the click, shows
// a bubble, and marks its form as the one that blocks input.
TEST_F(GuideOverlayTest, TheTutorialScriptsDriveTheOverlayAndSetTheBlockingForm) {
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    function TutorialStep(ctrls, tr, form)
      ctrls:ShowMask(tr)
      ctrls.mMask:OnClickCenter()
      local clicked = ctrls.MaskClicked
      ctrls.MaskClicked = false
      ctrls:ShowBubbleD(tr, "here")
      FunctionGuideStatus.Instance.goGuideForm = form
      return tostring(clicked) .. " " .. tostring(ctrls.MaskClicked) .. " " .. tostring(ctrls.MaskPressing)
    end)"));
  engine::GameObject* form = eng->CreateGameObject("TutorialForm");
  lua::LuaValue ret;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptStaticCall(
      "TutorialStep",
      {lua::LuaValue::Object(ctrls), lua::LuaValue::Object(Tr("Target")), lua::LuaValue::Object(form)}, ret));
  EXPECT_EQ(ret.ToString(), "true false false");
  EXPECT_EQ(ctrls->mMask->transform()->position(), (engine::Vector3{200, 100, 5}));
  EXPECT_TRUE(Child("Space/Bubble/D")->activeSelf());
  EXPECT_EQ(FunctionGuideStatus::Instance().goGuideForm(), form);
  ASSERT_TRUE(Lobby::IsGuideBlockingInput);
  EXPECT_TRUE(Lobby::IsGuideBlockingInput());
  form->SetActive(false);
  EXPECT_FALSE(Lobby::IsGuideBlockingInput());
  FunctionGuideStatus::Instance().SetGoGuideForm(nullptr);
}

}  // namespace
}  // namespace clienttest
