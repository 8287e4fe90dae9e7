// The developer operations: a reload runs the area's reload, when one is handed in, and
// names itself in a HUD error line; the log filter is set, cleared or replaced whole.
#include "ui/GlobalOP.h"

#include <gtest/gtest.h>

#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "support/FeedbackProbe.h"

namespace {

TEST(GlobalOP, ReloadsNameThemselvesOnTheHud) {
  engine::Engine eng;
  FeedbackProbe::Reset();
  FeedbackProbe::MakeScreenRoot(eng, false);
  int aiReloads = 0;
  GlobalOP::fnReloadAI = [&] { ++aiReloads; };
  GlobalOP::ReloadAI();
  GlobalOP::ReloadAct();  // nothing handed in yet: only the line
  GlobalOP::ReloadShoot();
  GlobalOP::ReloadHitPro();
  GlobalOP::fnReloadAI = nullptr;
  EXPECT_EQ(aiReloads, 1);
  std::vector<std::string> lines;
  for (const auto& n : FeedbackProbe::Notices()) {
    lines.push_back(n.sMsg);
    EXPECT_EQ(n.cl, ClientSettings::clErrorMsg);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Reload AI", "Reload Act", "Reload Shoot", "Reload HitPro"}));
  FeedbackProbe::Reset();
}

TEST(GlobalOP, LogFilterOperations) {
  const uint32_t saved = LogMgr::nFilter;
  LogMgr::nFilter = LogMgr::LOG_NETWORK | LogMgr::LOGL_ERR;
  GlobalOP::LogShowAll();
  EXPECT_EQ(LogMgr::nFilter, 0xFFFFFFFFu);
  GlobalOP::LogHideAll();
  EXPECT_EQ(LogMgr::nFilter, 0u);
  LogMgr::nFilter = 0xFFFFFFFFu;
  GlobalOP::LogShow(static_cast<int32_t>(LogMgr::LOG_UI | LogMgr::LOGL_NORM));
  EXPECT_EQ(LogMgr::nFilter, LogMgr::LOG_UI | LogMgr::LOGL_NORM);
  LogMgr::nFilter = saved;
}

}  // namespace
