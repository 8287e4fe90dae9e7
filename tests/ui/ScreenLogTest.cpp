// Headless, the log is the screen: every text the feedback services put on the shipped
// templates is logged at info level with its kind, once, as it stands on screen; a text
// with nowhere to show is not logged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/LogMgr.h"
#include "data/AtlasCache.h"
#include "data/BundleUtils.h"
#include "data/ConfTextMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toolkit.h"
#include "support/EngineHarness.h"
#include "ui/HUDInfo.h"
#include "item/ItemComponents.h"
#include "ui/UIComponents.h"
#include "ui/UICountDown.h"
#include "ui/UIDisconnectTip.h"
#include "ui/UIFormManager.h"
#include "ui/UIMessageBox.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"

namespace {

// Compares the texts that the feedback services show with the lines they log. SetUp starts the
// engine on the shipped data and splits the console output: UI log lines go to shown without their
// wrapping, warnings and errors to problems. The test first asks for texts with no screen root,
// then creates the root and runs a table of cases, giving each one frame before comparing the
// lines. The cases share one engine and run in order.
class ScreenLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.console.onLine = [this](const ConsoleLine& l) {
      const std::string tag = "[" + std::to_string(LogMgr::LOG_UI) + ":";
      // A log line counts if it begins with the UI tag; searching backwards from position 0 can
      // match only there. The tag and the closing character are cut off, leaving text such as
      // "notice: Gold x80".
      if (l.type == engine::LogType::Log && l.text.rfind(tag, 0) == 0)
        shown.push_back(l.text.substr(tag.size(), l.text.size() - tag.size() - 1));
      else if (l.type != engine::LogType::Log)
        problems.push_back(l.text);
    };
    engine::EngineOptions o;
    o.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    h.Start(o);
    RegisterUIComponents(*h.eng);
    RegisterItemComponents(h.eng->components());  // the shipped HUD carries the item gain icons
    widgets::Toolkit::SetAtlasLoader([](std::string_view n) { return AtlasCache::Instance().GetAtlas(n); });
    UIFormManager::SetCur(&forms);
    AtlasCache::Instance().Clear();
    HUDInfo::Instance().OnUIDestroy();
    // A text equal to the last one is ignored, so a leftover from another test could suppress an
    // expected line.
    UIDisconnectTip::sLastMsg.clear();
  }
  void TearDown() override {
    UIFormManager::SetCur(nullptr);
    h.Stop();
    widgets::Toolkit::ResetHooks();
    AtlasCache::Instance().Clear();
    LanguageManager::codesTxtDic.clear();
    UIDisconnectTip::sLastMsg.clear();
    h.console.onLine = nullptr;
  }

  std::vector<std::string> shown, problems;
  EngineHarness h{"screen_log"};
  UIFormManager forms;
};

TEST_F(ScreenLogTest, EachShownTextIsLoggedOnceWithItsKind) {
  auto conl = BundleUtils::BundleFromFile("conl.bytes", true);
  ASSERT_TRUE(conl);
  TextAsset lang{"GameLang", *conl->LoadText("GameLang")};
  // Must run before the case table is built, since the expected captions are looked up in this
  // language table at that point.
  LanguageManager::ImportGameLangTxt(&lang);
  // Before the screen root: nothing can show, nothing is logged.
  HUDInfo::ShowErrorMsg("early");
  UIWaitBlock::ShowUI("early");
  UIDisconnectTip::ShowMsg("early");
  h.Frames(1, 0.1f);
  // A frame has passed by now, so a line written late would have been caught as well.
  EXPECT_TRUE(shown.empty()) << shown.front();
  ASSERT_TRUE(h.eng->Instantiate(h.eng->resources().LoadTemplate("Prefab/GUI/UIRoot")));
  ASSERT_TRUE(UIView::Cur());

  engine::GameObject* cdObj = h.eng->CreateGameObject("CountDown");
  cdObj->AddComponent<widgets::Label>();
  auto* cd = cdObj->AddComponent<UICountDown>();
  cd->sFormat = "{2}";
  auto answer = [](UIMessageBox::Message&) {};
  // A label for failure messages, the action that shows something, and the exact lines expected
  // from it in order.
  struct Case {
    const char* what;
    std::function<void()> show;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"an error notice", [] { HUDInfo::ShowErrorMsg("No such scene 5"); }, {"notice: No such scene 5"}},
      {"a gain notice", [] { HUDInfo::Instance().ShowGainMsg("Gold x80", {1, 1, 0, 1}); }, {"notice: Gold x80"}},
      {"the centred line", [] { HUDInfo::Instance().ShowMsg(HUDInfo::InfoMsg("Welcome")); }, {"hud: Welcome"}},
      {"a question with the default captions",
       [&] { UIMessageBox::ShowMessage("Quit", "Leave the fight?", answer, {}); },
       {"box: Quit: Leave the fight? [" + GameLang::GetText(407) + "] [" + GameLang::GetText(408) + "]"}},
      {"a box set to OK after the show",
       [] {
         // The style changes after the show, yet the expected line carries [OK]: the box is logged
         // as it finally stands in the frame, not at the call.
         UIMessageBox::ShowMessage("Error", "The link is lost", nullptr, {});
         UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
       },
       {"box: Error: The link is lost [OK]"}},
      {"a box with its own captions, answered in the frame it shows",
       [&] {
         // The box is answered before a frame has run, and its line must still appear, with the
         // captions given here.
         UIMessageBox::ShowMessage("", "Spend 10?", "Later", "Buy", answer, {});
         UIMessageBox::mInstance->OnBtnOK();
       },
       {"box: Spend 10? [Later] [Buy]"}},
      {"the wait overlay", [] { UIWaitBlock::ShowUI("Connecting..."); }, {"wait: Connecting..."}},
      {"the disconnect tip, asked twice", [] {
         UIDisconnectTip::ShowMsg("Reconnecting");
         UIDisconnectTip::ShowMsg("Reconnecting");
       },
       {"tip: Reconnecting"}},
      {"a count-down that starts, then is set again", [cd] {
         // The start at 10 is logged and the later change to 9 is not, so a running count does not
         // fill the log.
         cd->SetCountDownSecond(10);
         cd->SetCountDownSecond(9);
       },
       {"countdown: 10 s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's lines, so the comparison covers this case alone.
    shown.clear();
    c.show();
    h.Frames(1, 0.1f);
    // Compares the whole list, so a line logged twice fails just as a lost one does.
    EXPECT_EQ(shown, c.lines);
  }
  // Checked once at the end, because problems is not cleared between cases and also covers
  // start-up and the early calls.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
