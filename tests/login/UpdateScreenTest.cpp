// The update screen: asks before a download with the size and network, shows progress,
// and deactivates itself when the update is over.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "DevServers.h"
#include "login/ResUpdate.h"
#include "login/UIAutoUpdate.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class UpdateScreenTest : public ::testing::Test {
 protected:
  ~UpdateScreenTest() override {
    ResUpdate::sBaseUrlOverride.clear();
    ResUpdateRecord::sPersistOverride.clear();
    UIAutoUpdate::bAutoConfirm = false;
  }
  void Serve(devservers::Options o) {
    servers = std::make_unique<devservers::DevServers>(std::move(o));
    servers->Start();
    ResUpdate::sBaseUrlOverride = servers->UpdateBase();
    ResUpdateRecord::sPersistOverride = persist.string();
    eng.CreateGameObject("Anchor_Center_Up");
  }
  template <class F>
  bool StepUntil(F done, float maxSeconds = 10) {
    for (float t = 0; t < maxSeconds; t += 0.05f) {
      if (done()) return true;
      eng.Step(0.05f);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }
  TempDir tmp{"updscreen"};
  fs::path persist = tmp.path();
  engine::Engine eng;
  std::unique_ptr<devservers::DevServers> servers;
};

TEST_F(UpdateScreenTest, WithoutAnAnchorThereIsNoScreen) {
  UIAutoUpdate::ShowUI();
  EXPECT_EQ(UIAutoUpdate::Cur(), nullptr);
}

TEST_F(UpdateScreenTest, AsksWithTheSizeWaitsForTheConfirmationThenDownloads) {
  devservers::Options o;
  o.mapUpdateFiles["big.bytes"] = std::string(1572864, 'b');
  Serve(o);
  UIAutoUpdate::ShowUI();
  UIAutoUpdate* s = UIAutoUpdate::Cur();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(StepUntil([&] { return s->transTipShown; }));
  EXPECT_EQ(s->txtMemoryInfo, "1.50M");
  EXPECT_EQ(s->m_NetworkType, "内部网络");
  StepUntil([] { return false; }, 0.5f);
  EXPECT_EQ(servers->counters.nFileRequests.load(), 0);
  s->OnSureToDownload();
  s->OnSureToDownload();
  EXPECT_FALSE(s->transTipShown);
  ASSERT_TRUE(StepUntil([&] { return !s->gameObject()->activeSelf(); }));
  EXPECT_EQ(servers->counters.nFileRequests.load(), 1);
  EXPECT_EQ(fs::file_size(persist / "big.bytes"), 1572864u);
  EXPECT_FLOAT_EQ(s->progTotal, 1.0f);
}

TEST_F(UpdateScreenTest, NothingToDownloadNeverAsks) {
  Serve({});
  UIAutoUpdate::ShowUI();
  UIAutoUpdate* s = UIAutoUpdate::Cur();
  ASSERT_TRUE(StepUntil([&] { return !s->gameObject()->activeSelf(); }));
  EXPECT_FALSE(s->transTipShown);
  EXPECT_FALSE(s->bDownload);
}

}  // namespace
