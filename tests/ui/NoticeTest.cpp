// The notice layer: floating notices spawned and retired on game time, the centred line,
// the mini-info calls into the HUD's Lua node, and the HUD object's life with its scene.
#include "ui/HUDInfo.h"

#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptMgr.h"
#include "ui/UIFixture.h"
#include "ui/UIHUDMsg.h"
#include "ui/UIHUDNotifyText.h"

namespace {

// Line starts inactive, so its being active proves a message was shown. Text is scaled by 2 in x
// and 1 in y, which makes the two halves of the background formula give different results if they
// are swapped.
const char* kHud = R"({"name": "Hud", "components": [
    {"type": "UIHUDMsg", "fields": {"goPl": {"ref": "Line"}, "txtMsg": {"ref": "Line/Text"}, "picMsgBG": {"ref": "Line/BG"}}},
    {"type": "UIHUDNotifyText", "fields": {"goPrefab": {"ref": "Notices/Item"}, "trListParent": {"ref": "Notices"}}},
    {"type": "UILuaNode", "fields": {"sClassName": "HudInfo"}}],
  "children": [
    {"name": "Line", "active": false, "children": [
      {"name": "BG", "components": [{"type": "widgets.Sprite"}]},
      {"name": "Text", "transform": {"scale": [2, 1, 1]}, "components": [{"type": "widgets.Label", "fields": {"overflow": 2}}]}]},
    {"name": "Notices", "children": [{"name": "Item", "children": [
      {"name": "BG", "components": [{"type": "widgets.Sprite"}]},
      {"name": "Text", "components": [{"type": "widgets.Label"}]}]}]}]})";

// math.type records whether the id arrived as an integer or a float, which the plain number could
// hide. Each call appends to one log, so order and repeats show as well.
const char* kHudLua = R"(
  HudInfo = { log = '' }
  function HudInfo.new(node) return { mt = HudInfo } end
  function HudInfo:ShowNPCMiniInfo(idx, lvl, tr)
    HudInfo.log = HudInfo.log .. string.format('npc:%s:%s:%s;', math.type(idx), lvl, tr.name)
  end
  function HudInfo:HideMiniInfo() HudInfo.log = HudInfo.log .. 'hide;' end
  function HudInfo:ShowItemMiniInfo(itm, tr)
    HudInfo.log = HudInfo.log .. string.format('item:%s:%s;', tostring(itm), tr.name)
  end
)";

class NoticeTest : public UITest {
 protected:
  // The Lua class is defined before any HUD is made, because the prefab's UILuaNode looks for
  // HudInfo. The view is left to each test, since one of them starts without it.
  void SetUp() override {
    UITest::SetUp();
    Resource("Prefab/GUI/UIHudMsg", kHud);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kHudLua));
  }
  void TearDown() override {
    ScriptMgr::Instance().ScriptDoString("HudInfo = nil");
    UITest::TearDown();
  }
  // Null until something has made the HUD object, which MakeView alone does not do.
  UIHUDNotifyText* Notices() {
    engine::GameObject* hud = HUDInfo::Instance().goUIInfo.Get();
    return hud ? hud->GetComponent<UIHUDNotifyText>() : nullptr;
  }
  // Lists the notices on screen in the order they spawned. Those still queued in lstMsg are left
  // out, and the HUD must exist.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (auto& m : Notices()->lstMsgObj) out.push_back(m.txtMsg->text());
    return out;
  }
};

TEST_F(NoticeTest, NothingWithoutTheAnchor) {
  // With no anchor to hang the HUD on, both messages are dropped and not saved up: after MakeView,
  // Lines holds "later" alone.
  HUDInfo::ShowErrorMsg("early");
  HUDInfo::Instance().ShowMsg(HUDInfo::InfoMsg("early"));
  EXPECT_FALSE(HUDInfo::Instance().goUIInfo);
  MakeView();
  HUDInfo::ShowErrorMsg("later");
  ASSERT_TRUE(Notices());
  EXPECT_EQ(HUDInfo::Instance().goUIInfo->name(), "UIHudMsg");
  EXPECT_EQ(HUDInfo::Instance().goUIInfo->transform()->parent(), Anchor("Anchor_Center_Up"));
  EXPECT_TRUE(HUDInfo::Instance().bShowGainMsg());
  // The call only queues the notice. A frame has to pass before it spawns.
  Frames(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"later"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(NoticeTest, ABurstSpreadsOutAndNothingIsDropped) {
  MakeView();
  for (int i = 0; i < 10; ++i) HUDInfo::ShowErrorMsg("e" + std::to_string(i));
  std::vector<int> spawnFrames, leaveFrames;
  size_t maxOnScreen = 0;
  for (int frame = 1; frame <= 80; ++frame) {
    // Both sizes are taken before the step, so the changes in it can be worked out afterwards.
    size_t queued = Notices()->lstMsg.size(), shown = Notices()->lstMsgObj.size();
    Frames(1);  // 0.1 s
    size_t spawned = queued - Notices()->lstMsg.size();
    if (spawned) spawnFrames.push_back(frame);
    // Without a departure the list would grow by exactly the number spawned, so a smaller size
    // means a notice left. A frame is recorded once however many leave, and the count of ten below
    // therefore shows they left one at a time.
    if (Notices()->lstMsgObj.size() < shown + spawned) leaveFrames.push_back(frame);
    maxOnScreen = std::max(maxOnScreen, Notices()->lstMsgObj.size());
  }
  // The first at the first step, then one each time more than 0.35 s has passed.
  EXPECT_EQ(spawnFrames, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37}));
  // Each lives 2.5 s: it leaves on the first step where its time is past 2.5 s.
  ASSERT_EQ(leaveFrames.size(), 10u);
  // The notice from frame 1 is exactly 2.5 s old after 25 more steps, which is not yet past, and
  // leaves at frame 27. The last spawns at 37 and leaves at 63, inside the 80 frames.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(leaveFrames[i], spawnFrames[i] + 26) << i;
  EXPECT_LE(maxOnScreen, 8u);
  EXPECT_TRUE(Notices()->lstMsgObj.empty());
}

TEST_F(NoticeTest, LinesStackUpwardsAndFade) {
  MakeView();
  // Green, so that line "a" can be told by colour from the red error line "b".
  HUDInfo::Instance().ShowNotifyMsg("a", {0, 1, 0, 1});
  HUDInfo::ShowErrorMsg("b");
  Frames(1);
  Frames(4);  // "b" spawns; "a" is 0.5 s old
  ASSERT_EQ(Lines(), (std::vector<std::string>{"a", "b"}));
  auto& a = Notices()->lstMsgObj[0];
  auto& b = Notices()->lstMsgObj[1];
  // The newest line sits at 0 and the older one has been pushed up by 30.
  EXPECT_EQ(a.goContainer->transform()->localPosition(), (engine::Vector3{0, 30, 0}));
  EXPECT_EQ(b.goContainer->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(a.goContainer->transform()->parent()->gameObject()->name(), "Notices");
  EXPECT_TRUE(a.goContainer->activeSelf());
  // The template itself stays inactive, while the lines made from it are activated.
  EXPECT_FALSE(Notices()->goPrefab->activeSelf());
  // Colour kept, alpha from the curve (1 to 0, eased): at a fifth of its life.
  float f = 0.5f / 2.5f, alpha = 1 - (3 * f * f - 2 * f * f * f);
  EXPECT_NEAR(a.txtMsg->color().a, alpha, 1e-4);
  EXPECT_EQ(a.txtMsg->color().g, 1);
  EXPECT_EQ(b.txtMsg->color().r, 1);  // the error colour of the client settings
  EXPECT_NEAR(a.picBG->color().a, alpha * 0.5f, 1e-4);
  EXPECT_EQ(a.goContainer->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  // Both fade out; a line after a quiet spell shows on the next frame.
  Frames(60);
  EXPECT_TRUE(Lines().empty());
  HUDInfo::ShowErrorMsg("c");
  Frames(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"c"}));
}

TEST_F(NoticeTest, TheCentredLineShowsTheNewestMessageFor3Seconds) {
  MakeView();
  HUDInfo& hud = HUDInfo::Instance();
  hud.ShowMsg(HUDInfo::InfoMsg("first"));
  auto* line = hud.goUIInfo->GetComponent<UIHUDMsg>();
  EXPECT_TRUE(line->goPl->activeSelf());
  EXPECT_EQ(line->txtMsg->text(), "first");
  Frames(10);  // 1 s
  // Sent one second into the first message to show that the 3 seconds start again. Were the old
  // timer kept, the line would be gone 2 s from here, before the check at 2.9 s.
  hud.ShowMsg(HUDInfo::InfoMsg("second", {1, 1, 0, 1}));
  EXPECT_EQ(line->txtMsg->text(), "second");
  EXPECT_EQ(line->txtMsg->color(), (engine::Color{1, 1, 0, 1}));
  // The background fits the text: width x scale + 20, height x scale + 40.
  engine::Vector3 s = line->picMsgBG->transform()->localScale();
  EXPECT_EQ(s.x, static_cast<float>(line->txtMsg->width()) * 2 + 20);
  EXPECT_EQ(s.y, static_cast<float>(line->txtMsg->height()) + 40);
  Frames(29);  // 2.9 s after the second call
  EXPECT_TRUE(line->goPl->activeSelf());
  // Takes the time to 3.1 s, just past the limit.
  Frames(2);
  EXPECT_FALSE(line->goPl->activeSelf());
}

TEST_F(NoticeTest, MiniInfoGoesToTheHudsLuaNode) {
  MakeView();
  HUDInfo& hud = HUDInfo::Instance();
  hud.ShowUIMiniNPC(1001, 12, Anchor());
  hud.HideUIMiniNPC();
  hud.HideUIMiniItem();
  // The two hide calls end in the same Lua function, hence two equal entries. The id 1001 appears
  // just as its type.
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("HudInfo.log").ToString(), "npc:integer:12:Anchor_Center;hide;hide;");
}

TEST_F(NoticeTest, AnItemsMiniInfoGoesToTheHudsLuaNodeAndNoItemShowsNothing) {
  MakeView();
  HUDInfo& hud = HUDInfo::Instance();
  // A nil item stops the call before it reaches Lua, so the log stays empty.
  hud.ShowUIMiniItem(lua::LuaValue(), Anchor());
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("HudInfo.log").ToString(), "") << "not even a hide";
  hud.ShowUIMiniItem(lua::LuaValue("sword"), Anchor());
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("HudInfo.log").ToString(), "item:sword:Anchor_Center;");
}

TEST_F(NoticeTest, TheHudObjectLivesWithItsScene) {
  MakeView();
  // Makes the HUD object without needing a message.
  HUDInfo::Instance().EnterLobby();
  engine::GameObject* first = HUDInfo::Instance().goUIInfo.Get();
  ASSERT_TRUE(first);
  // Told by id: the new one may be made where the old one was freed.
  const int firstId = first->GetInstanceID();
  // No frame runs before the scene changes, so this notice is still in the old HUD's queue when
  // that object is destroyed.
  HUDInfo::ShowErrorMsg("lost with the scene");
  eng->scenes().RegisterScene("Lobby", 2, [this](engine::Engine&) { MakeView(); });
  eng->scenes().LoadScene("Lobby");
  // The load takes effect during this frame, and the scene's builder then makes a new view.
  Frames(1);
  // HUDInfo itself lives on, but its reference reads as empty once the object is gone. That is
  // what lets the next message make a new HUD.
  EXPECT_FALSE(HUDInfo::Instance().goUIInfo);
  HUDInfo::ShowErrorMsg("fresh");
  ASSERT_TRUE(Notices());
  ASSERT_TRUE(HUDInfo::Instance().goUIInfo);
  EXPECT_NE(HUDInfo::Instance().goUIInfo.Get()->GetInstanceID(), firstId);
  Frames(1);
  // The queue belongs to the HUD object and went with it, so the earlier notice does not reappear.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"fresh"}));
}

}  // namespace
