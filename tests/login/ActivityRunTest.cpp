// The unattended run's activity step against the dev servers with the packaged data: back in
// the town after the level, the role claims the daily check-in through the shipped check-in
// script, the dev server's reward chest lands in the bag, and a gift code typed into the
// shipped event form's gift-code panel reaches the server as the code alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivityData.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/UseCDKey.pb.h"
#include "UnattendedRun.h"
#include "data/ActivityConf.h"
#include "data/CheckInConf.h"
#include "data/GachaConf.h"
#include "item/ItemPackage.h"

namespace {

class ActivityRunTest : public UnattendedRunFixture {
 protected:
  ActivityRunTest() : UnattendedRunFixture("activity-run") {}
};

TEST_F(ActivityRunTest, TheRoleClaimsTheCheckInAndRedeemsAGiftCodeInTheTown) {
  BootWholeRoad();
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoActivity: gift code step done") >= 0; }, 120, 0.025f));
  ExpectInOrder({"AutoItems: done", "AutoActivity: 3 activities in the table",
                 "AutoActivity: claiming check-in day 1 (item 601101 x1)",
                 "AutoActivity: check-in reward in the bag: item 601101 0 -> 1",
                 "AutoActivity: redeeming gift code WELCOME-2026", "AutoActivity: gift code step done"});
  EXPECT_EQ(ItemPackage::Cur()->GetItemNum(devservers::ActivityState::kChest), 1);
  EXPECT_EQ(CheckInConf::Instance().GetMaxDayForGroup(1), 3);
  EXPECT_TRUE(GachaConf::Instance().GetGachaConfByType(2));

  std::vector<int32_t> checkIns;
  for (const std::string& body : servers->ReceivedBodies("Msg.SetEvent.Req")) {
    Msg::SetEvent::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.evt() == devservers::ActivityState::kEventCheckIn) checkIns.push_back(req.arg_a());
  }
  EXPECT_EQ(checkIns, std::vector<int32_t>{1});
  const auto codes = servers->ReceivedBodies("Msg.UseCDKey.Req");
  ASSERT_EQ(codes.size(), 1u);
  Msg::UseCDKey::Req want;
  want.set_cdkey(devservers::ActivityState::kGiftCode);
  EXPECT_EQ(codes[0], want.SerializeAsString()) << "the code alone";
  EXPECT_EQ(LineOf("Undefined #"), -1);
  for (const auto& l : h.console.lines) EXPECT_NE(l.type, engine::LogType::Error) << l.text;
}

}  // namespace
