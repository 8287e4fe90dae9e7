// Damaged collection input: the model and gem texts of a bundle and the atlas tables of the
// server, mutated under a fixed seed, are read or refused; nothing crashes, every lookup
// answers a line that fits its question, and each atlas package names a card once, highest
// rank first.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "Cfg/AtlasBase.pb.h"
#include "Cfg/AtlasGroup.pb.h"
#include "Cfg/AtlasGroupAttr.pb.h"
#include "ItemTestSupport.h"
#include "data/ConfigMgr.h"
#include "data/ServerConfigMgr.h"
#include "item/DungeonConf.h"
#include "item/EquipItemProMgr.h"
#include "item/GemItemProMgr.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemProMgr.h"
#include "support/Mutate.h"

namespace {

using testsupport::Mutate;

// Damage can change or drop a row, so the test does not expect fixed rows. A null answer passes,
// and a returned row must only keep to the class asked for and not lie above the level or star
// asked for.
TEST(CollectionRobustness, MutatedModelAndGemTextsAreReadLineByLine) {
  const std::pair<const char*, std::string> texts[] = {
      {"WeaponLevel", "cls\tlvl\tm\te1\tb1\te2\tb2\n1\t1\t_a\t\t\t\t\n1\t10\t_b\tg\th\tt\tb\n2\t5\t_z\t\t\t\t\n"},
      {"WingLevel", "lvl\tm\n1\t_a\n10\t_b\n"},
      {"RideLevel", "star\tm\n0\t_r0\n3\t_r3\n"},
      {"GemTypeDesc", "t\tn\td\n40\tRuby\t400001\n41\tSapphire\t410001\n"},
  };
  ConfigMgr& conf = ConfigMgr::Instance();
  EquipItemProMgr& equip = EquipItemProMgr::Instance();
  GemItemProMgr& gem = GemItemProMgr::Instance();
  // One generator runs through all rounds, so adding or reordering a text changes every later
  // input.
  std::mt19937 rng(20261227);
  for (int round = 0; round < 400; ++round) {
    // Each round damages the intact text anew, so damage does not pile up. The texts must be set
    // before the two loads below read them.
    for (const auto& [name, text] : texts) conf.SetConfigText(name, Mutate(text, rng));
    equip.LoadModelConfs();
    gem.LoadGemTypeDesc();
    // For the intact weapon rows of class 1, at levels 1 and 10, these fall below, on, between and
    // above the levels.
    for (int q : {-1, 0, 1, 5, 10, 99}) {
      if (const auto* w = equip.GetWeaponModelConfByLevel(1, q)) {
        EXPECT_EQ(w->cls, 1);
        EXPECT_LE(w->lvl, q);
      }
      if (const auto* w = equip.GetWingModelConfByLevel(q)) {
        EXPECT_LE(w->lvl, q);
      }
      if (const auto* r = equip.GetRideStarEff(q)) {
        EXPECT_LE(r->star, q);
      }
    }
    for (const auto& [type, d] : gem.mapGemTypeDesc) EXPECT_EQ(d.gem_type, type);
  }
  // The managers are singletons and outlive the test. Removing the texts and loading again clears
  // the model rows of the last round.
  for (const auto& [name, text] : texts) conf.RemoveConfigText(name);
  equip.LoadModelConfs();
  EXPECT_EQ(equip.GetRideStarEff(99), nullptr) << "a missing text leaves its list empty";
}

TEST(CollectionRobustness, MutatedAtlasTablesBuildPackagesOfUniqueCardsByRank) {
  RegisterItemConfHolders();
  Config::ItemBase base;
  for (int i = 1; i <= 6; ++i) {
    itemtest::BaseRow(base, 500 + i, "card", 1, 46);
    // Cards 501 to 506 get ranks 1, 2, 0, 1, 2, 0, so index order is not rank order and ranks tie.
    base.mutable_item(i - 1)->set_rank(i % 3);
  }
  ItemProMgr::Instance().SetConf(std::make_shared<Config::ItemBase>(base));
  Config::AtlasBase atlases;
  for (int i = 1; i <= 3; ++i) {
    atlases.add_item()->set_idx(i);
    atlases.mutable_item(i - 1)->set_name("atlas");
  }
  Config::AtlasGroup groups;
  // Groups repeat cards within an atlas: g = 0 and g = 6 both put card 501 into atlas 1. At g = 4,
  // card_b is 501 + 6 % 7 = 507, which has no base row.
  for (int g = 0; g < 8; ++g) {
    auto* r = groups.add_item();
    r->set_idx(g + 1);
    r->set_atlas_idx(1 + g % 3);
    r->set_card_a(501 + g % 6);
    r->set_num_a(1);
    r->set_card_b(501 + (g + 2) % 7);
    r->set_num_b(2);
  }
  Config::AtlasGroupAttr attrs;
  for (int g = 0; g < 4; ++g) {
    auto* r = attrs.add_item();
    r->set_idx(g + 1);
    r->set_atlas_idx(1);
    r->set_attr_a(g);
    r->set_val_a(10);
    r->set_attr_b(g + 3);
    r->set_ratio_b(150);
  }
  DungeonConf& dc = DungeonConf::Instance();
  auto check = [&] {
    // Runs first, so that the packages read below are built from the tables now held.
    dc.AfterDataComplete();
    ASSERT_TRUE(dc.mAtlasItemPackagesList);
    for (const auto& p : *dc.mAtlasItemPackagesList) {
      std::set<int32_t> seen;
      for (size_t i = 0; i < p.lstItPro.size(); ++i) {
        ASSERT_TRUE(p.lstItPro[i]);
        // Entries with idx 0 may repeat, but still have to keep the rank order.
        if (p.lstItPro[i]->idx() != 0) {
          EXPECT_TRUE(seen.insert(p.lstItPro[i]->idx()).second);
        }
        if (i > 0) {
          // Equal ranks may stand side by side, as with cards 501 and 504.
          EXPECT_GE(p.lstItPro[i - 1]->rank(), p.lstItPro[i]->rank());
        }
      }
    }
    for (const auto& a : dc.mAtlasGroupAttr)
      for (const auto& e : a.attr) {
        EXPECT_TRUE(DungeonConf::AtlasGroupAttr::CheckAttr(e.t));
        (void)e.ToString();
      }
    (void)dc.GetAtlasNameByIdx(2);
  };
  testsupport::MutateDeliveries(
      {{906, atlases.SerializeAsString()}, {907, groups.SerializeAsString()}, {908, attrs.SerializeAsString()}}, 1227,
      [](int type, const std::string& body) { return ServerConfigMgr::SetConfigFromBuffer(type, body); },
      [&](int type) -> const void* {
        if (type == 906) return dc.mAtlasBase.get();
        if (type == 907) return dc.mAtlasGroup().get();
        // This table is held as a list, so its first entry's item stands for it. The empty test
        // must come first, because front() on an empty list is undefined.
        return dc.mAtlasGroupAttr.empty() ? nullptr : dc.mAtlasGroupAttr.front().item.get();
      },
      check);
}

}  // namespace
