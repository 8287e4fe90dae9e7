// The unattended run's jewelry step against the dev servers with the packaged data: after the
// skill pops, the walker feeds a stone into the ring's base, feeds an orange ring into the grail
// and sells the rank-1 jewelry by one key, each through the forms, and the dev server's answers
// show on them; the sell's ticks are kept in the preference file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../login/UnattendedRun.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "item/EquipmentList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"

namespace {

class JewelryRoadTest : public UnattendedRunFixture {
 protected:
  JewelryRoadTest() : UnattendedRunFixture("unattended-jewelry") {}
};

TEST_F(JewelryRoadTest, TheWalkerFeedsTheBaseAndTheGrailAndSellsByOneKeyOnTheForms) {
  BootWholeRoad();
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoJewelry: done") >= 0; }, 400, 0.025f));
  ExpectInOrder({"AutoJewelry: the hub opens the jewelry form",
                 "AutoJewelry: the slot panel shows the ring Copper Ring on the base Ring Setting at level 1 with experience 0",
                 "AutoJewelry: request Msg.OperItems.Req: oper 200225",
                 "AutoJewelry: answer Msg.OperItems.Res: the slot panel's ring base is Ring Setting at level 1 with experience 60",
                 "AutoJewelry: the grail button opens the grail form",
                 "AutoJewelry: request Msg.OperItems.Req: oper 200240",
                 "AutoJewelry: answer Msg.OperItems.Res: the grail widget shows attack +",
                 "AutoJewelry: request Msg.OperItems.Req: oper 200106, one-key sell of rank 1",
                 "AutoJewelry: answer Msg.OperItems.Res: 2 pieces sold", "AutoJewelry: done"});
  std::vector<int32_t> opers;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperItems.Req")) {
    Msg::OperItems::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.oper() == 200225 || req.oper() == 200240 || req.oper() == 200106) opers.push_back(req.oper());
  }
  EXPECT_EQ(opers, (std::vector<int32_t>{200225, 200240, 200106}));
  const ItemPtr grail = PlayerManager::CurMainRole()->mEquipList->GetEquipByField(90);
  ASSERT_NE(grail, nullptr);
  ASSERT_EQ(grail->src.rnd_attr().item_size(), 3);
  EXPECT_EQ(grail->src.rnd_attr().item(1).lvl(), 2);
  h.eng->prefs().Save();
  EXPECT_EQ(engine::Preferences(h.eng->prefs().File()).GetString("JewelryOneKeySell"), ",1");
  EXPECT_EQ(LineOf("Undefined #"), -1) << "the forms' texts ship in the language table";
  for (const auto& l : h.console.lines) EXPECT_NE(l.type, engine::LogType::Error) << l.text;
}

}  // namespace
