// The unattended run's schedule: the dev servers' timer table reaches its holder on the road,
// and once in the town the run tells which activities are open at the server's clock.
#include <gtest/gtest.h>

#include <string>

#include "UnattendedRun.h"
#include "core/GameTime.h"
#include "features/quest/SysTimerConf.h"

namespace {

class UnattendedScheduleTest : public UnattendedRunFixture {
 protected:
  UnattendedScheduleTest() : UnattendedRunFixture("unattended-schedule") {}
};

TEST_F(UnattendedScheduleTest, TheTownLogsTheActivitiesOpenAtTheServerClock) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  Boot(o);
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("schedule: at ") >= 0; }, 60, 0.025f));
  const SysTimerConf& timers = SysTimerConf::Instance();
  ASSERT_NE(timers.FindSysTimerBase(SysTimerConf::kDragonWindow), nullptr);
  EXPECT_EQ(timers.FindSysTimerBase(SysTimerConf::kGuildWarStart)->hour(), 23);
  const std::string line = h.console.lines[LineOf("schedule: at ")].text;
  // The dev world's hero hall is open all day; the rest depends on the hour of the run.
  EXPECT_NE(line.find("open: hero hall"), std::string::npos) << line;
  EXPECT_NE(line.find("zone 8"), std::string::npos) << line;
  EXPECT_GE(LineOf("schedule: world boss today "), 0);
  EXPECT_TRUE(GameTime::IsServerTimeValid());
}

}  // namespace
