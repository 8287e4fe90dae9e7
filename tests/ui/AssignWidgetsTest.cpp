// The assigners (sprite, texture, click sound by name, then gone), the colour holder and the
// log target switch (ten clicks a step, its notices and the Lua hook).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/LogMgr.h"
#include "platform/engine/Audio.h"
#include "platform/widgets/PlaySound.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"
#include "script/ScriptMgr.h"
#include "ui/UIAssignWidgets.h"
#include "ui/UIFixture.h"

namespace {

// Builds small UI components from JSON templates and looks at the widgets they act on. The
// assigners have done their work by the time Make returns, and after one frame they are gone from
// their object. The colour holder works anew in each frame, and the log switch works on clicks.
// Bundles and clips that a component finds by name therefore have to be in place before the object
// is made.
class AssignWidgetsTest : public UITest {
 protected:
  // comps is one JSON component or several separated by commas. Where a control has both, the
  // tests put the widget before its assigner.
  engine::GameObject* Make(const std::string& comps) {
    return eng->Instantiate(Tmpl(R"({"name": "Ctrl", "components": [)" + comps + "]}"));
  }
};

TEST_F(AssignWidgetsTest, AssignersFillAnEmptyControlOnceAndGo) {
  WriteFile(PackagedBundles() / "atlas_common.bytes",
            Bundle({{"Common.prefab", R"({"name": "Common", "components": [{"type": "widgets.Atlas", "fields": {
              "texture": "t", "textureWidth": 64, "textureHeight": 64, "sprites": ["icon"], "rects": [0, 0, 8, 8]}}]})"}}));
  // The three int32 values fill 12 of the 16 bytes, and the last 4 stay zero.
  std::string raw(16, '\0');
  const int32_t head[3] = {4, 1, 1};
  std::memcpy(raw.data(), head, sizeof head);
  // The control asks for "Pic" while the file name is in lower case, so the lookup has to bridge
  // the difference. The atlas "Common" reaches atlas_common.bytes in the same way.
  WriteFile(PackagedBundles() / "pic.bytes", raw);
  auto clip = std::make_shared<engine::AudioClip>();
  eng->resources().RegisterAudioClip("Audio/ui/click", clip);

  engine::GameObject* sp = Make(R"({"type": "widgets.Sprite"}, {"type": "UISpriteAssign", "fields": {"sAtlas": "Common", "sSprite": "icon"}})");
  engine::GameObject* tx = Make(R"({"type": "widgets.TextureWidget"}, {"type": "UITextureAssign", "fields": {"sTex": "Pic"}})");
  engine::GameObject* au = Make(R"({"type": "UIButtonAudioAssign", "fields": {"sAudio": "Audio/ui/click"}})");
  // No clip is registered under this path: the control must get no PlaySound, and the assigner
  // must go all the same.
  engine::GameObject* none = Make(R"({"type": "UIButtonAudioAssign", "fields": {"sAudio": "Audio/ui/missing"}})");
  ASSERT_TRUE(sp->GetComponent<widgets::Sprite>()->atlas());
  EXPECT_EQ(sp->GetComponent<widgets::Sprite>()->spriteName(), "icon");
  ASSERT_TRUE(tx->GetComponent<widgets::TextureWidget>()->mainTexture());
  EXPECT_EQ(tx->GetComponent<widgets::TextureWidget>()->mainTexture()->width, 1);
  ASSERT_TRUE(au->GetComponent<widgets::PlaySound>());
  EXPECT_EQ(au->GetComponent<widgets::PlaySound>()->clip(), clip);
  EXPECT_FALSE(none->GetComponent<widgets::PlaySound>());
  Frames(1);
  EXPECT_FALSE(sp->GetComponent<UISpriteAssign>());
  EXPECT_FALSE(tx->GetComponent<UITextureAssign>());
  EXPECT_FALSE(none->GetComponent<UIButtonAudioAssign>());

  // A sprite that has its atlas keeps its sprite.
  engine::GameObject* kept = Make(R"({"type": "widgets.Sprite", "fields": {"atlas": "Common", "spriteName": "own"}},
    {"type": "UISpriteAssign", "fields": {"sAtlas": "Common", "sSprite": "icon"}})");
  EXPECT_EQ(kept->GetComponent<widgets::Sprite>()->spriteName(), "own");
}

TEST_F(AssignWidgetsTest, ColourHolderResetsItsWidgetsEachFrame) {
  engine::GameObject* go = eng->Instantiate(Tmpl(R"({"name": "Tint", "components": [
      {"type": "UIChangeColor", "fields": {"arWidgets": [{"ref": "A"}, {"ref": "B"}], "cl": [1, 0, 0, 1]}}],
    "children": [{"name": "A", "components": [{"type": "widgets.Sprite"}]}, {"name": "B", "components": [{"type": "widgets.Label"}]}]})"));
  auto* a = go->transform()->Find("A")->gameObject()->GetComponent<widgets::Widget>();
  Frames(1);
  EXPECT_EQ(a->color(), (engine::Color{1, 0, 0, 1}));
  // A colour set from outside lasts only until the next frame. This shows that the holder applies
  // its colour again and again, not just once at the start.
  a->SetColor({0, 1, 0, 1});
  Frames(1);
  EXPECT_EQ(a->color(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(AssignWidgetsTest, LogSwitchStepsTheTargetOnEveryTenthClick) {
  MakeView();
  // A small Lua table that counts the calls in n. It has to exist before the tenth click, which
  // calls the hook.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("UILuaLogin = { n = 0 } function UILuaLogin.OnChangeLogType() UILuaLogin.n = UILuaLogin.n + 1 end"));
  // The target is static and shared with other tests, so it is kept here and put back at the end.
  const int32_t was = LogMgr::nLogOutType;
  engine::GameObject* go = Make(R"({"type": "UIBtnLog"})");
  auto* sw = go->GetComponent<UIBtnLog>();
  LogMgr::nLogOutType = LogMgr::LOGTARG_GM;
  // Nine clicks change neither the target nor the Lua count. The tenth moves the target from GM to
  // CONSOLE, calls the hook once and sets nCount back to 0.
  for (int i = 0; i < 9; ++i) widgets::Click(go);
  EXPECT_EQ(LogMgr::nLogOutType, LogMgr::LOGTARG_GM);
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("UILuaLogin.n").ToInt64(), 0);
  widgets::Click(go);
  EXPECT_EQ(LogMgr::nLogOutType, LogMgr::LOGTARG_CONSOLE);
  EXPECT_EQ(sw->nCount, 0);
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("UILuaLogin.n").ToInt64(), 1);
  // Calls the handler directly this time. Ten calls are again exactly one step, because the count
  // started over from 0.
  for (int i = 0; i < 10; ++i) sw->OnClick();
  EXPECT_EQ(LogMgr::nLogOutType, LogMgr::LOGTARG_NONE);  // wraps from the last target
  LogMgr::nLogOutType = was;
  // Removes the global table, so that later scripts do not find this counter.
  ScriptMgr::Instance().ScriptDoString("UILuaLogin = nil");
}

}  // namespace
