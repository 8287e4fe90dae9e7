// The weapon effect table and the initial item table delivered to the running client: the
// effect of the highest level step an item has reached, the item's last row, equal rows, and
// the initial item table kept only as an arrival.
#include <tuple>

#include "../app/ClientFixture.h"
#include "ItemTestSupport.h"
#include "Cfg/ItemInit.pb.h"
#include "Cfg/ItemWeaponEf.pb.h"
#include "data/AnyConfMgr.h"
#include "item/EquipItemProMgr.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int kWing = 300001, kTwin = 300002;

class WeaponEfSessionTest : public ClientTest {
 protected:
  void DeliverTables() {
    Config::ItemWeaponEf ef;
    // The wing's steps at levels 1, 5 and 10; the twin's two rows share one level.
    for (auto [id, idx, lvl] : {std::tuple{1, kWing, 1}, {2, kWing, 5}, {3, kWing, 10}, {4, kTwin, 3}, {5, kTwin, 3}}) {
      auto* r = ef.add_item();
      r->set_id(id);
      r->set_idx(idx);
      r->set_lvl(lvl);
      r->set_efdesc("ef" + std::to_string(id));
    }
    Config::ItemInit init;
    auto* row = init.add_item();
    row->set_id(1);
    row->set_idx(kWing);
    row->set_num(2);
    Send("Msg.GetConfig.Res", Delivery({{233, &ef}, {234, &init}}));
    Sync();
  }
};

TEST_F(WeaponEfSessionTest, TheEffectIsTheLastRowOfTheItemAtOrBelowItsLevel) {
  LoginAsHero();
  DeliverTables();
  const EquipItemProMgr& m = EquipItemProMgr::Instance();
  ASSERT_TRUE(m.weaponef_data_complete());
  struct Case {
    int idx, lvl;
    int64_t id;  // 0: none
  };
  for (const Case& c : std::vector<Case>{{kWing, 7, 2}, {kWing, 10, 3}, {kWing, 0, 0}, {kWing, 99, 3}, {kTwin, 3, 5}, {kTwin, 2, 0},
                                         {kWing + 7, 10, 0}}) {
    const auto* row = m.GetWeaponEf(c.idx, c.lvl);
    EXPECT_EQ(row ? row->id() : 0, c.id) << c.idx << "@" << c.lvl;
  }
  ASSERT_NE(m.GetWeaponItem(kWing), nullptr);
  EXPECT_EQ(m.GetWeaponItem(kWing)->lvl(), 10);
  EXPECT_EQ(m.GetWeaponItem(kTwin)->id(), 5) << "equal rows: the later";
  EXPECT_EQ(m.GetWeaponItem(kWing + 7), nullptr);
}

TEST_F(WeaponEfSessionTest, TheInitialItemTableIsKeptAsAnArrivalWithoutRows) {
  LoginAsHero();
  DeliverTables();
  const Msg::AnyMsg::Res* kept = AnyConfMgr::Instance().GetConf(234);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->ByteSizeLong(), 0u) << "parsed as the empty message";
}

}  // namespace
}  // namespace clienttest
