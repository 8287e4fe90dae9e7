// The unattended run's weapon step against the dev servers with the packaged data: the walker
// opens the weapon form from the hub on the worn sword, strengthens it twice (the second time
// paying the step's fourth cost), extra strengthens its attribute, then upgrades it on the
// development form, and the dev server's answers show on the forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../login/UnattendedRun.h"
#include "Msg/OperItems.pb.h"
#include "WeaponData.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "item/EquipmentList.h"
#include "item/WeaponItem.h"

namespace {

using devservers::WeaponState;

class WeaponRoadTest : public UnattendedRunFixture {
 protected:
  WeaponRoadTest() : UnattendedRunFixture("unattended-weapon") {}
};

TEST_F(WeaponRoadTest, TheWalkerStrengthensExtraStrengthensAndUpgradesTheWornSword) {
  BootWholeRoad();
  const bool done = h.StepUntil([&] { return LineOf("AutoWeapon: done") >= 0; }, 300, 0.025f);
  std::string lines;  // the step's lines, told when it does not end
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoWeapon") != std::string::npos) lines += l.text + "\n";
  ASSERT_TRUE(done) << lines;
  ExpectInOrder({"AutoWeapon: the hub opens the weapon form on Starter Sword +0",
                 "AutoWeapon: the weapon form shows \"Starter Sword\"; the bag: Spare Sword",
                 "AutoWeapon: request Msg.OperItems.Req 203101 type 1: strengthen Starter Sword +0",
                 "AutoWeapon: answer: the weapon is now Starter Sword +1",
                 "as well; request Msg.OperItems.Req 203101 type 3 (paying it)",
                 "AutoWeapon: answer: the weapon is now Starter Sword +2",
                 "AutoWeapon: request Msg.OperItems.Req 203102: extra strengthen",
                 "extra Lv.2)",
                 "AutoWeapon: the upgrade tab lists Zenith Sword; request Msg.OperItems.Req 203105 to 101551",
                 "AutoWeapon: answer: the weapon is now Zenith Sword +2 (attack 120, extra Lv.2); the development form closed",
                 "AutoWeapon: done"});
  std::vector<std::pair<int32_t, int32_t>> opers;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperItems.Req")) {
    Msg::OperItems::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.oper() / 100 == 2031) opers.emplace_back(req.oper(), req.type());
  }
  const std::vector<std::pair<int32_t, int32_t>> mine = {{203101, 1}, {203101, 3}, {203102, 2}, {203105, 8}};
  ASSERT_GE(opers.size(), mine.size()) << lines;
  EXPECT_EQ(std::vector(opers.begin(), opers.begin() + 4), mine) << lines;
  const auto worn = std::dynamic_pointer_cast<WeaponItem>(PlayerManager::CurMainRole()->mEquipList->GetEquipByField(1));
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->src.idx(), WeaponState::kBladeUp);
  EXPECT_EQ(worn->GetWeaponAttr().nAttrBaseLvl, 2);
  EXPECT_EQ(LineOf("Undefined #"), -1) << "the forms' texts ship in the language table";
}

}  // namespace
