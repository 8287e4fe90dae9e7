// The unattended run's equipment step against the dev servers with the packaged data: once the
// hub's other forms are done, the walker opens the strengthen form from the hub, reads the slot
// panel, strengthens the helmet once and then by one key, each through the form's buttons, and
// the dev server's answers show on the form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../login/UnattendedRun.h"
#include "ItemRoadData.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "item/EquipmentList.h"

namespace {

class EquipRoadTest : public UnattendedRunFixture {
 protected:
  EquipRoadTest() : UnattendedRunFixture("unattended-equip") {}
};

TEST_F(EquipRoadTest, TheWalkerStrengthensTheHelmetOnceAndByOneKeyOnTheForm) {
  BootWholeRoad();
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoEquip: done") >= 0; }, 200, 0.025f));
  ExpectInOrder({"AutoShop: gold purchases made", "AutoEquip: the hub opens the equipment strengthen form",
                 "AutoEquip: the equipment slot panel shows 11:Iron Helm 12:- 13:- 14:- 15:Imp Greaves; the form chose Iron Helm "
                 "at level 2",
                 "AutoEquip: request Msg.OperItems.Req: strengthen once Iron Helm at level 2",
                 "AutoEquip: answer Msg.OperItems.Res: the form shows Iron Helm at level 3 (\"Lv.3  [00FF60]+1[-]\")",
                 "AutoEquip: request Msg.OperItems.Req: one key, 1 steps, Iron Helm at level 3",
                 "AutoEquip: answer Msg.OperItems.Res: the form shows Iron Helm at level 4",
                 "AutoEquip: done"});
  // The form's two requests: one step, then the steps the last stone pays.
  std::vector<int32_t> times;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperItems.Req")) {
    Msg::OperItems::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.oper() == 200201 && req.times() > 0) times.push_back(req.times());
  }
  EXPECT_EQ(times, (std::vector<int32_t>{1, 1}));
  const ItemPtr helm = PlayerManager::CurMainRole()->mEquipList->GetEquipByField(11);
  ASSERT_NE(helm, nullptr);
  EXPECT_EQ(helm->src.lvl(), 4);
  EXPECT_EQ(LineOf("Undefined #"), -1) << "the form's texts ship in the language table";
}

}  // namespace
