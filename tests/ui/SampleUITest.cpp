// The packaged UI data (data/, built from data-src/ui/): every shipped template loads, the
// fonts and the atlas bind, and the feedback services work on the shipped templates, with
// the message box answered by an injected touch.
#include <filesystem>

#include "core/ClientSettings.h"
#include "data/BundleUtils.h"
#include "data/ConfTextMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Atlas.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toolkit.h"
#include "support/EngineHarness.h"
#include "data/AtlasCache.h"
#include "ui/HUDInfo.h"
#include "item/ItemComponents.h"
#include "ui/UIComponents.h"
#include "ui/UIDisconnectTip.h"
#include "ui/UIFormEventNotifier.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"
#include "ui/UIHUDNotifyText.h"
#include "ui/UIMessageBox.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"
#include <gtest/gtest.h>

namespace {

// Runs the built UI data through a real engine and checks that templates, fonts, atlas and
// feedback services work together. SetUp starts the harness on the data directory, registers the
// components and connects the atlas loader and form manager; the tests then load templates or
// bundles and drive them by frames and injected touches. Several services keep their state in
// singletons or statics, so it is reset around the tests. Console lines of any type but Log
// collect in errors, which the tests expect to stay empty.
class SampleUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooked up before the engine starts, so problems reported during start-up are collected too.
    h.console.onLine = [this](const ConsoleLine& l) {
      if (l.type != engine::LogType::Log) errors.push_back(l.text);
    };
    engine::EngineOptions o;
    o.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    h.Start(o);
    RegisterUIComponents(*eng);
    RegisterItemComponents(eng->components());  // the HUD's gain icons and the item cells of the popups
    // Sprites name their atlas by text. This hook resolves the name through the cache, so it has
    // to be in place before a template is instantiated.
    widgets::Toolkit::SetAtlasLoader([](std::string_view n) { return AtlasCache::Instance().GetAtlas(n); });
    UIFormManager::SetCur(&forms);
    // The atlas cache and the HUD outlive a single test, so objects of an earlier engine must be
    // dropped here.
    AtlasCache::Instance().Clear();
    HUDInfo::Instance().OnUIDestroy();
  }
  void TearDown() override {
    // The global pointer refers to a member of this fixture and would dangle once the fixture is
    // gone.
    UIFormManager::SetCur(nullptr);
    h.Stop();
    widgets::Toolkit::ResetHooks();
    AtlasCache::Instance().Clear();
    LanguageManager::codesTxtDic.clear();
    // The handler captures this fixture, so it is removed, but after Stop, which leaves lines
    // written during shutdown with a valid receiver.
    h.console.onLine = nullptr;
  }
  void Frames(int n, float dt = 0.1f) { h.Frames(n, dt); }
  // Press and release of the same finger each get their own frame, so the input is processed as
  // two separate phases.
  void Tap(engine::Vector2 screen) {
    eng->input().InjectTouch(0, screen, engine::TouchPhase::Began);
    Frames(1);
    eng->input().InjectTouch(0, screen, engine::TouchPhase::Ended);
    Frames(1);
  }

  std::vector<std::string> errors;
  EngineHarness h{"sample_ui"};
  // A reference to the harness's own pointer, so the tests see whichever engine it currently
  // holds. It must be declared after h.
  std::unique_ptr<engine::Engine>& eng = h.eng;
  UIFormManager forms;
};

TEST_F(SampleUITest, EveryShippedTemplateLoads) {
  for (const char* path : {"Prefab/GUI/RefFont", "Prefab/GUI/UIRoot", "Prefab/GUI/UIHudMsg", "Prefab/GUI/UIWaitBlock",
                           "Prefab/GUI/Forms/UIMessageBox", "Prefab/GUI/UIStatus", "Prefab/GUI/UISideTip",
                           "Prefab/GUI/UITipSkillOpen"}) {
    auto t = eng->resources().LoadTemplate(path);
    ASSERT_TRUE(t) << path;
    EXPECT_TRUE(eng->Instantiate(t)) << path;
  }
  for (const char* bundle : {"UIBase.bytes", "atlas_common.bytes", "UIDisconnectTip.bytes", "UIGainAwards.bytes",
                             "UIMessageTip.bytes", "UIMessageTipReward.bytes", "UIMessageTipBossReward.bytes"}) {
    auto ab = BundleUtils::BundleFromFile(bundle, false);
    ASSERT_TRUE(ab) << bundle;
    // Goes by the names the bundle itself lists, so an asset added to one of these bundles is
    // covered without a change here.
    for (const std::string& name : ab->GetAllAssetNames()) EXPECT_TRUE(eng->Instantiate(ab->LoadTemplate(name))) << name;
  }
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SampleUITest, FontsAndAtlas) {
  UIFormRes& res = UIFormRes::Instance();
  // The two default fonts are expected right after Init, before the base bundle is loaded.
  res.Init();
  ASSERT_TRUE(res.mDefaultFont && res.mDefaultFont2);
  res.LoadBaseBundle(BundleUtils::BundleFromFile("UIBase.bytes", false));
  auto* label = eng->CreateGameObject("L")->AddComponent<widgets::Label>();
  label->SetFontName("RefFont2");
  ASSERT_TRUE(label->font());
  EXPECT_EQ(label->font()->fontName(), "FontMain2");
  widgets::Atlas* common = AtlasCache::Instance().GetAtlas("Common");
  ASSERT_TRUE(common);
  for (const char* s : {"bg_panel", "btn_normal", "icon_wait"}) EXPECT_TRUE(common->GetSprite(s)) << s;
  EXPECT_TRUE(errors.empty());
}

TEST_F(SampleUITest, FeedbackServicesOnTheShippedTemplates) {
  auto conl = BundleUtils::BundleFromFile("conl.bytes", true);
  ASSERT_TRUE(conl);
  TextAsset lang{"GameLang", *conl->LoadText("GameLang")};
  // Has to come before the message box: no captions are passed below, so its "No" and "Yes" are
  // taken from the imported language table.
  LanguageManager::ImportGameLangTxt(&lang);
  ASSERT_TRUE(eng->Instantiate(eng->resources().LoadTemplate("Prefab/GUI/UIRoot")));
  ASSERT_TRUE(UIView::Cur());
  // The message box, answered by a touch on its Yes button (UI point (120, -100)).
  int result = -1;
  UIMessageBox::ShowMessage("Title", "Text", [&](UIMessageBox::Message& m) { result = m.result; }, {});
  UIMessageBox* box = UIMessageBox::mInstance.Get();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->LeftNo->text(), "No");
  EXPECT_EQ(box->RightYes->text(), "Yes");
  Frames(1);
  // The UI origin is at pixel (640, 360) and one UI unit is one pixel here, so the button is
  // touched at (760, 260).
  Tap({640 + 120, 360 - 100});
  EXPECT_EQ(result, UIMessageBox::RESULT_OK);
  EXPECT_FALSE(box->gameObject()->activeSelf());
  // The wait overlay hides itself after 5 s.
  UIWaitBlock::ShowUI("Loading");
  ASSERT_TRUE(UIWaitBlock::goUI && UIWaitBlock::goUI->activeInHierarchy());
  // 49 frames of 0.1 s make 4.9 s, and two more make 5.1 s. The exact 5 s is avoided, where summed
  // floats could fall on either side.
  Frames(49);
  EXPECT_TRUE(UIWaitBlock::goUI->activeInHierarchy());
  Frames(2);
  EXPECT_FALSE(UIWaitBlock::goUI->activeInHierarchy());
  // A notice line with its background from the shipped atlas.
  HUDInfo::ShowErrorMsg("Oops");
  Frames(1);
  auto* notices = HUDInfo::Instance().goUIInfo->GetComponent<UIHUDNotifyText>();
  ASSERT_EQ(notices->lstMsgObj.size(), 1u);
  EXPECT_EQ(notices->lstMsgObj[0].txtMsg->text(), "Oops");
  ASSERT_TRUE(notices->lstMsgObj[0].picBG->atlas());
  EXPECT_EQ(notices->lstMsgObj[0].picBG->atlas()->atlasName(), "Common");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The disconnect tip from its shipped bundle under the current view's modal anchor: loaded
// once, changed and hidden in place; a text asked for while no view can take it is not
// shown later for the same text; the object goes with its view, the last text stays.
TEST_F(SampleUITest, TheDisconnectTipLivesUnderTheViewsModalAnchor) {
  // The last text is static and could still hold one from an earlier test, and a repeated text is
  // ignored.
  UIDisconnectTip::sLastMsg.clear();
  UIDisconnectTip::ShowMsg("early");  // no view yet
  EXPECT_EQ(UIDisconnectTip::GetCur(), nullptr);
  engine::GameObject* root = eng->Instantiate(eng->resources().LoadTemplate("Prefab/GUI/UIRoot"));
  ASSERT_TRUE(root && UIView::Cur());
  UIDisconnectTip::ShowMsg("early");
  EXPECT_EQ(UIDisconnectTip::GetCur(), nullptr);

  // Gives a readable placeholder if the object, the component or its label is absent, so a failure
  // shows up as a text mismatch and not as a crash.
  auto text = [] {
    engine::GameObject* go = UIDisconnectTip::GetCur();
    auto* tip = go ? go->GetComponent<UIDisconnectTip>() : nullptr;
    return tip && tip->txtMsg ? tip->txtMsg->text() : std::string("<none>");
  };
  UIDisconnectTip::ShowMsg("Reconnecting");
  engine::GameObject* go = UIDisconnectTip::GetCur();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "UIDisconnectTip");
  EXPECT_EQ(go->transform()->parent(), UIView::Cur()->trAnchorFormModal);
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_EQ(text(), "Reconnecting");
  UIDisconnectTip::ShowMsg("Reconnecting");
  UIDisconnectTip::ShowMsg("Busy");
  EXPECT_EQ(UIDisconnectTip::GetCur(), go);
  EXPECT_EQ(text(), "Busy");
  UIDisconnectTip::ShowMsg("");
  EXPECT_FALSE(go->activeSelf());
  UIDisconnectTip::ShowMsg("Again");
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(text(), "Again");
  // One child after all these calls shows that the tip was reused and no second copy was made.
  EXPECT_EQ(UIView::Cur()->trAnchorFormModal->Children().size(), 1u);

  eng->DestroyImmediate(root);
  // The tip was a child of the destroyed root, so the current object must read as null afterwards
  // and not as a stale pointer.
  EXPECT_EQ(UIDisconnectTip::GetCur(), nullptr);
  EXPECT_EQ(UIDisconnectTip::sLastMsg, "Again");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
