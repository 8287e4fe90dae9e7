// The unattended run's weapon development step against the dev servers with the packaged
// data: after the weapon step, the walker opens the development form on the upgraded blade,
// refines it with its weakest copy, washes it and keeps or drops the roll, transforms it into
// the family's rank-6 blade and awakens that, and the dev server's answers show on the weapon.
#include <gtest/gtest.h>

#include <string>

#include "../../login/UnattendedRun.h"
#include "Msg/OperItems.pb.h"
#include "WeaponDevelopData.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "item/EquipmentList.h"
#include "item/WeaponItem.h"

namespace {

using devservers::WeaponDevelopState;

class WeaponDevelopRoadTest : public UnattendedRunFixture {
 protected:
  WeaponDevelopRoadTest() : UnattendedRunFixture("unattended-weapon-develop") {}
};

TEST_F(WeaponDevelopRoadTest, TheWalkerRefinesWashesTransformsAndAwakensTheWornWeapon) {
  BootWholeRoad();
  const bool done = h.StepUntil([&] { return LineOf("AutoWeaponDevelop: done") >= 0; }, 400, 0.025f);
  std::string steps;  // the step's lines, told when it does not end
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoWeaponDevelop") != std::string::npos) steps += l.text + "\n";
  ASSERT_TRUE(done) << steps;
  ExpectInOrder({"AutoWeaponDevelop: request Msg.OperItems.Req 203103 type 2",
                 "AutoWeaponDevelop: answer: refine applied", "AutoWeaponDevelop: request Msg.OperItems.Req 200230",
                 "AutoWeaponDevelop: answer: wash applied", "AutoWeaponDevelop: the wash rolled base attack",
                 "AutoWeaponDevelop: answer: wash result applied",
                 "; request Msg.OperItems.Req 203104 type 7 to 101552",
                 "AutoWeaponDevelop: answer: transform applied",
                 "AutoWeaponDevelop: request Msg.OperItems.Req 200207 type 10001",
                 "AutoWeaponDevelop: answer: awaken applied", "AutoWeaponDevelop: done"});
  int refines = 0, settles = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperItems.Req")) {
    Msg::OperItems::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.oper() == 203103) {
      ++refines;
      EXPECT_EQ(req.item_size(), 1) << "one copy, the weaker";
    }
    settles += req.oper() == 200231 || req.oper() == 200232;
  }
  EXPECT_EQ(refines, 1) << steps;
  EXPECT_EQ(settles, 1) << steps;
  const auto worn = std::dynamic_pointer_cast<WeaponItem>(PlayerManager::CurMainRole()->mEquipList->GetEquipByField(1));
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->src.idx(), WeaponDevelopState::kBladeSix);
  EXPECT_EQ(worn->GetWeaponAttr().nRefine, 1);
  ASSERT_EQ(worn->src.rnd_attr().dim_size(), 1);
  EXPECT_EQ(worn->src.rnd_attr().dim(0).lvl(), 1);
  const int undefined = LineOf("Undefined #");
  EXPECT_EQ(undefined, -1) << "the panels' texts ship in the language table: "
                           << (undefined >= 0 ? h.console.lines[static_cast<size_t>(undefined)].text : "");
}

}  // namespace
