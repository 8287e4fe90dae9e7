// The update screen made from its packaged template: asks before a download with the size
// and the device's network type, shows progress, answers its buttons, and deactivates
// itself when the update is over.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "DevServers.h"
#include "app/CoreComponents.h"
#include "login/ResUpdate.h"
#include "login/UIAutoUpdate.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"

namespace fs = std::filesystem;

namespace {

// Runs the update screen in a real engine against in-process dev servers, with a temporary
// directory as the persistent data path. Serve starts the servers, points the updater at them and
// builds the UI root, so it has to come before ShowUI in a test that expects a screen. Tests then
// alternate between stepping the engine until a widget changes and clicking a button by its path.
// Results are read from the widgets, the servers' request counter and the files on disk.
class UpdateScreenTest : public ::testing::Test {
 protected:
  UpdateScreenTest() : appData(tmp.path()) {
    engine::EngineOptions o;
    o.app.persistentDataPath = appData.string();
    o.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    eng = std::make_unique<engine::Engine>(o);
    RegisterCoreComponents(*eng);
  }
  // The base URL and the auto-confirm flag are statics that outlive the fixture, so they are reset
  // here to keep one test's values out of the next.
  ~UpdateScreenTest() override {
    if (servers) servers->Stop();
    eng.reset();
    ResUpdate::sBaseUrlOverride.clear();
    UIAutoUpdate::bAutoConfirm = false;
  }
  // The servers and a screen root with its anchors.
  void Serve(devservers::Options o) {
    servers = std::make_unique<devservers::DevServers>(std::move(o));
    servers->Start();
    ResUpdate::sBaseUrlOverride = servers->UpdateBase();
    // A failed assertion here returns from Serve only; the calling test carries on.
    ASSERT_TRUE(eng->Instantiate(eng->resources().LoadTemplate("Prefab/GUI/UIRoot")));
  }
  template <class F>
  bool StepUntil(F done, float maxSeconds = 10) {
    // The limit counts simulated seconds: 10 at 0.05 a step is about 200 steps. The short real
    // sleep in each gives the server and download work time to progress between frames.
    for (float t = 0; t < maxSeconds; t += 0.05f) {
      if (done()) return true;
      eng->Step(0.05f);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Checks once more, because the last step may have met the condition.
    return done();
  }
  // Reads the object's own active flag, not its parents', and counts a missing transform as not
  // shown.
  static bool Shown(engine::Transform* t) { return t && t->gameObject()->activeSelf(); }
  static void Click(UIAutoUpdate* s, const char* button) {
    engine::Transform* t = s->transform()->Find(button);
    ASSERT_TRUE(t) << button;
    t->gameObject()->GetComponent<widgets::Button>()->Click();
  }

  TempDir tmp{"updscreen"};
  // Must stay declared after tmp, whose path initialises it.
  fs::path appData;
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<devservers::DevServers> servers;
};

TEST_F(UpdateScreenTest, WithoutAnAnchorThereIsNoScreen) {
  UIAutoUpdate::ShowUI();
  EXPECT_EQ(UIAutoUpdate::Cur(), nullptr);
}

TEST_F(UpdateScreenTest, AsksWithTheSizeAndNetworkWaitsForTheConfirmationThenDownloads) {
  devservers::Options o;
  // 1572864 bytes is 1.5 * 1024 * 1024, which the screen shows as "1.50M".
  o.mapUpdateFiles["big.bytes"] = std::string(1572864, 'b');
  Serve(o);
  UIAutoUpdate::ShowUI();
  UIAutoUpdate* s = UIAutoUpdate::Cur();
  ASSERT_NE(s, nullptr);
  // Made from the template under the anchor, with its update component and widgets.
  EXPECT_EQ(s->gameObject()->name(), "UIAutoUpdate");
  EXPECT_EQ(s->transform()->parent()->gameObject()->name(), "Anchor_Center_Up");
  ASSERT_EQ(s->ruUpdate, s->GetComponent<ResUpdate>());
  ASSERT_TRUE(s->txtCurInfo && s->txtMemoryInfo && s->m_NetworkType && s->progTotal);
  EXPECT_TRUE(Shown(s->transProcess));
  EXPECT_FALSE(Shown(s->transTip));
  eng->Step(0.01f);
  EXPECT_EQ(s->txtCurInfo->text(), "请稍候");
  EXPECT_EQ(s->progTotal->value(), 0.0f);

  ASSERT_TRUE(StepUntil([&] { return Shown(s->transTip); }));
  EXPECT_EQ(s->txtMemoryInfo->text(), "1.50M");
  EXPECT_EQ(s->m_NetworkType->text(), "内部网络");
  // The condition never holds, so this just runs half a simulated second, long enough to show that
  // nothing is fetched before the confirmation.
  StepUntil([] { return false; }, 0.5f);
  EXPECT_EQ(servers->counters.nFileRequests.load(), 0);
  Click(s, "Tip/Sure");
  EXPECT_TRUE(s->bDownload);
  EXPECT_FALSE(Shown(s->transTip));
  EXPECT_TRUE(Shown(s->transProcess));
  // Confirms a second time after the button already did; the request count of 1 below shows that
  // the file is still fetched only once.
  s->OnSureToDownload();
  ASSERT_TRUE(StepUntil([&] { return !s->gameObject()->activeSelf(); }));
  EXPECT_EQ(servers->counters.nFileRequests.load(), 1);
  EXPECT_EQ(fs::file_size(appData / "001" / "big.bytes"), 1572864u);
  EXPECT_FLOAT_EQ(s->progTotal->value(), 1.0f);
  EXPECT_EQ(s->txtCurInfo->text().rfind("下载", 0), 0u) << s->txtCurInfo->text();
}

TEST_F(UpdateScreenTest, TheQuitButtonEndsTheApplicationWithoutDownloading) {
  devservers::Options o;
  o.mapUpdateFiles["a.bytes"] = "new";
  Serve(o);
  UIAutoUpdate::ShowUI();
  UIAutoUpdate* s = UIAutoUpdate::Cur();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Shown(s->transTip); }));
  Click(s, "Tip/Quit");
  EXPECT_TRUE(eng->QuitRequested());
  EXPECT_FALSE(s->gameObject()->activeSelf());
  // Keeps stepping after the quit so that a late download request would be counted.
  StepUntil([] { return false; }, 0.5f);
  EXPECT_EQ(servers->counters.nFileRequests.load(), 0);
}

TEST_F(UpdateScreenTest, TheNetworkLabelFollowsTheDevicesReachability) {
  using R = engine::NetworkReachability;
  struct Case {
    R reach;
    std::string label;
  } cases[] = {
      {R::ReachableViaLocalAreaNetwork, "内部网络"},
      {R::ReachableViaCarrierDataNetwork, "移动网络"},
      {R::NotReachable, "未知网络"},  // the template's text stays
  };
  Serve({});
  for (const Case& c : cases) {
    // A fresh screen for each case, since the last one expects the template's own text, which an
    // earlier label would have replaced.
    ASSERT_TRUE(eng->Instantiate(eng->resources().LoadTemplate("Prefab/GUI/Forms/UIAutoUpdate")));
    UIAutoUpdate* s = eng->FindObjectOfType<UIAutoUpdate>();
    ASSERT_NE(s, nullptr);
    eng->app().internetReachability = c.reach;
    s->CheckNetworkType();
    EXPECT_EQ(s->m_NetworkType->text(), c.label);
    // Destroyed at once so that the next FindObjectOfType can't return this screen.
    eng->DestroyImmediate(s->gameObject());
  }
}

TEST_F(UpdateScreenTest, NothingToDownloadNeverAsks) {
  Serve({});
  UIAutoUpdate::ShowUI();
  UIAutoUpdate* s = UIAutoUpdate::Cur();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(StepUntil([&] { return !s->gameObject()->activeSelf(); }));
  // Still meaningful with the screen hidden, as Shown ignores the parent's state.
  EXPECT_FALSE(Shown(s->transTip));
  EXPECT_FALSE(s->bDownload);
  EXPECT_EQ(s->ruUpdate->GetProgress(), 100);
}

}  // namespace
