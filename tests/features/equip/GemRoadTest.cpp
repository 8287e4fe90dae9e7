// The unattended run's gem and fight badge step against the dev servers with the packaged
// data: the walker opens the gem form from the hub, chooses the weapon, opens a slot through
// its box, combines the topaz stacks with one key, then strengthens the worn fight badge on
// its form, and the dev server's answers show on the forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../login/UnattendedRun.h"
#include "GemData.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "item/EquipmentList.h"

namespace {

using devservers::GemState;

class GemRoadTest : public UnattendedRunFixture {
 protected:
  GemRoadTest() : UnattendedRunFixture("unattended-gems") {}
};

TEST_F(GemRoadTest, TheWalkerOpensASlotCombinesTopazAndStrengthensTheBadge) {
  BootWholeRoad();
  const bool done = h.StepUntil([&] { return LineOf("AutoGems: done") >= 0; }, 240, 0.025f);
  std::string gems;  // the step's lines, told when it does not end
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoGems") != std::string::npos) gems += l.text + "\n";
  ASSERT_TRUE(done) << gems;
  ExpectInOrder({"AutoGems: the hub opens the gem form", "AutoGems: the gem form shows 11:Iron Helm",
                 "AutoGems: choose the entry of Starter Sword",
                 "AutoGems: the chosen piece's slots: 1011:",
                 "\" [OK]; request Msg.SetEvent.Req 203007 for slot ",
                 "AutoGems: answer: unlock counter 80",
                 "AutoGems: one-key combine: request Msg.CombineItem.Req x2",
                 "AutoGems: answer Msg.CombineItem.Res: the bag now holds",
                 "AutoGems: the worn fight badge is Fight Badge at level 1",
                 "AutoGems: request Msg.OperItems.Req 200201: strengthen Fight Badge at level 1",
                 "AutoGems: answer Msg.OperItems.Res: the badge form shows Fight Badge at level 2", "AutoGems: done"});
  const auto events = servers->ReceivedBodies("Msg.SetEvent.Req");
  int opened = 0;
  for (const std::string& body : events) {
    Msg::SetEvent::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    opened += req.evt() == 203007 && req.arg_a() > 1010 && req.arg_a() < 1016;
  }
  EXPECT_EQ(opened, 1) << "a weapon slot\n" << gems;
  std::vector<int32_t> nums;
  for (const std::string& body : servers->ReceivedBodies("Msg.CombineItem.Req")) {
    Msg::CombineItem::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.idx() == GemState::kTopaz2) nums.push_back(req.num());
  }
  EXPECT_EQ(nums, (std::vector<int32_t>{7 / 3, 4 / 3})) << "one request per stack";
  const ItemPtr badge = PlayerManager::CurMainRole()->mEquipList->GetEquipByField(37);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->src.lvl(), 2);
  EXPECT_EQ(LineOf("Undefined #"), -1) << "the forms' texts ship in the language table";
}

}  // namespace
