// The collection holders in the running client: the weapon, gem, abyss, artifact, fusion, card
// and atlas tables delivered by the test game server, the model and gem texts from an
// enciphered configuration bundle read the way the login view reads it.
#include <filesystem>
#include <fstream>

#include "../app/ClientFixture.h"
#include "Cfg/ArtifactBase.pb.h"
#include "Cfg/AtlasBase.pb.h"
#include "Cfg/AtlasGroup.pb.h"
#include "Cfg/AtlasGroupAttr.pb.h"
#include "Cfg/GemEmbed.pb.h"
#include "Cfg/ItemAbyss.pb.h"
#include "Cfg/ItemCard.pb.h"
#include "Cfg/ItemFuse.pb.h"
#include "Cfg/ItemRandAttr.pb.h"
#include "Cfg/WeaponFuse.pb.h"
#include "ItemTestSupport.h"
#include "battle/AbyssBoxConfMgr.h"
#include "core/TextFormat.h"
#include "data/AnyConfMgr.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "item/ArtifactConf.h"
#include "item/DungeonConf.h"
#include "item/EquipItemProMgr.h"
#include "item/GemItemProMgr.h"
#include "item/ItemDef.h"
#include "item/ItemKinds.h"
#include "item/ItemProMgr.h"
#include "login/LoginPreload.h"
#include "platform/engine/AssetBundle.h"

namespace clienttest {
namespace {

using namespace itemtest;

// Cards 501 to 503 of ranks 1, 3, 2; 599 has no item row.
constexpr int kCardA = 501, kCardB = 502, kCardC = 503, kNoRow = 599;

const char* const kTexts[][2] = {
    {"GemTypeDesc", "gem_type\tname\tdefault_idx\n40\tRuby\t400001\n46\tPearl\n41\tSapphire\tx\n"},
    {"WeaponLevel",
     "cls\tlvl\tmodel\te1\tb1\te2\tb2\n1\t1\t_a\t\t\t\t\n1\t10\t_b\tglow\thand\ttrail\tback\n1\t20\t_c\t\t\t\t\n"
     "2\t1\t_z\t\t\t\t\n1\t5\t_short\n"},
    {"WingLevel", "1\t_header\n1\t_a\n10\n10\t_b\n"},
    {"RideLevel", "star\tmodel\n0\t_r0\n3\t_r3\n6\t_r6\n"},
};

class CollectionConfTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    mTexts = ConfigMgr::Instance().GetAllConfig();
    ShipConfBundle();
    DungeonConf::Instance().mAtlasItemPackagesList.reset();
  }
  void TearDown() override {
    ConfigMgr::Instance().SetAssetList(mTexts);
    EquipItemProMgr::Instance().LoadModelConfs();
    GemItemProMgr::Instance().LoadGemTypeDesc();
    ClientTest::TearDown();
  }

  // The texts in an enciphered "conf.bytes" of the packaged folder, opened and loaded as the
  // login view does; the holders read their texts again as if made now.
  void ShipConfBundle() {
    engine::AssetBundleWriter w;
    for (const auto& t : kTexts) w.Add(t[0], engine::AssetKind::Text, t[1]);
    const std::filesystem::path p = h.DataDir() / "Resources" / "Bundles" / "android" / "conf.bytes";
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << *EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish());
    auto asb = BundleUtils::BundleFromFile("conf.bytes", true);
    ASSERT_TRUE(asb);
    ConfigMgr::Instance().LoadAssetList(asb.get());
    EquipItemProMgr::Instance().LoadModelConfs();
    GemItemProMgr::Instance().LoadGemTypeDesc();
  }

  // A level-45 hero, then every table of the collection in one answer.
  void EnterAndDeliver() {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_lvl(45);
    cur.mutable_role()->mutable_attr()->set_hp(1000);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);

    Config::ItemBase base;
    for (auto [idx, rank] : {std::pair{kCardA, 1}, {kCardB, 3}, {kCardC, 2}}) {
      BaseRow(base, idx, "card", 1, 46);
      base.mutable_item(base.item_size() - 1)->set_rank(rank);
    }
    Config::AtlasBase atlases;
    for (auto [idx, name] : {std::pair{1, "Cave"}, {2, "Marsh"}, {3, "Ruin"}}) {
      auto* r = atlases.add_item();
      r->set_idx(idx);
      r->set_name(name);
    }
    Config::AtlasGroup groups;
    auto group = [&](int atlas, int idx, int a, int na, int b, int nb) {
      auto* r = groups.add_item();
      r->set_atlas_idx(atlas);
      r->set_idx(idx);
      r->set_name("g" + std::to_string(atlas) + "." + std::to_string(idx));
      r->set_card_a(a);
      r->set_num_a(na);
      r->set_card_b(b);
      r->set_num_b(nb);
    };
    group(1, 1, kCardA, 1, kCardB, 2);
    group(1, 2, kCardB, 1, kCardC, 0);  // a count of 0 still names the card
    group(2, 1, kCardA, 1, 0, 0);
    group(3, 1, kNoRow, 1, 0, 0);
    Config::AtlasGroupAttr bonus;
    auto* b = bonus.add_item();
    b->set_atlas_idx(1);
    b->set_idx(2);
    b->set_attr_a(4);  // not a bonus code
    b->set_attr_b(2);
    b->set_val_b(10);
    b->set_attr_c(1);
    b->set_ratio_c(150);
    Config::WeaponFuse fuse;
    fuse.add_item()->set_lvl(5);
    fuse.mutable_item(0)->set_rate(2500);
    Config::GemEmbed gems;
    for (auto [field, type] : {std::pair{1012, 41}, {1012, 42}, {1111, 40}}) {
      auto* r = gems.add_item();
      r->set_field(field);
      r->set_type(type);
    }
    Config::ItemAbyss abyss;
    int n = 0;
    for (int level : {1, 30, 60})
      for (int box : {1, 2}) {
        auto* r = abyss.add_item();
        r->set_idx(++n);
        r->set_level(level);
        r->set_box_id(box);
      }
    Config::ArtifactBase art;
    for (auto [lvl, ability] : {std::pair{1, 71}, {2, 72}, {2, 73}}) {
      auto* r = art.add_item();
      r->set_idx(310001);
      r->set_lvl(lvl);
      r->set_ability_id(ability);
    }
    Config::ItemFuse fusion;
    for (int level : {1, 2}) {
      auto* r = fusion.add_item();
      r->set_idx(310001);
      r->set_level(level);
    }
    // Rows that one whole-number key would mix: a level of 4096 against rank bucket 1, a rank
    // bucket of 2^16 against field 2; and one in range.
    Config::ItemRandAttr rand;
    auto randRow = [&](int id, int field, int idx, int lvl, int max) {
      auto* r = rand.add_item();
      r->set_id(id);
      r->set_field(field);
      r->set_idx(idx);
      r->set_lvl(lvl);
      r->set_rank(idx);
      r->set_max(max);
    };
    randRow(1, 1, 0, 4096, 0);
    randRow(2, 1, 1, 0, -3);
    randRow(3, 1, 65536, 0, 7);
    randRow(4, 2, 0, 0, 9);
    randRow(5, 1, 3, 40, 12);
    randRow(6, 1, 3, 40, 30);
    Config::ItemCard cards;
    cards.add_item()->set_id(7);
    Send("Msg.GetConfig.Res",
         Delivery({{220, &base}, {906, &atlases}, {907, &groups}, {908, &bonus}, {910, &fuse}, {111, &gems}, {235, &abyss},
                   {905, &art}, {218, &fusion}, {217, &rand}, {200, &cards}}));
    Sync();
  }

  static std::string Package(int atlas) {
    const auto* l = DungeonConf::Instance().GetAtlasItems4PackageByAtlasIdx(atlas);
    if (!l) return "none";
    std::string s;
    for (const auto& r : *l) s += (s.empty() ? "" : " ") + std::to_string(r->idx());
    return s;
  }
  static std::string Ids(const EquipItemProMgr::RandAttrGroup* g) {
    if (!g) return "none";
    std::string s;
    for (const auto* r : g->lstRandAttr) s += (s.empty() ? "" : " ") + std::to_string(r->id());
    return s + " max " + std::to_string(g->GetMaxAttr());
  }
  template <class T>
  static std::string Suffix(const T* line) {
    return line ? "[" + line->model_surfix + "]" : "none";
  }

  std::vector<TextAssetPtr> mTexts;
};

TEST_F(CollectionConfTest, DeliveredTablesAndShippedTextsAnswerTheCollectionLookups) {
  EnterAndDeliver();
  // The login's loading step finds the atlases complete and has the packages built.
  ASSERT_TRUE(LoginPreload::DataComplete("DungeonConf"));
  ASSERT_TRUE(LoginPreload::fnDungeonAfterDataComplete);
  EXPECT_EQ(Package(1), "none") << "before the build";
  LoginPreload::fnDungeonAfterDataComplete();

  const DungeonConf& atlas = DungeonConf::Instance();
  EquipItemProMgr& equip = EquipItemProMgr::Instance();
  const GemItemProMgr& gem = GemItemProMgr::Instance();
  const ArtifactConf& art = ArtifactConf::Instance();
  auto belong = [&](int card) {
    auto it = std::make_shared<AtlasItem>(Def::Item(), ItemProMgr::Instance().Find(card));
    it->src.set_idx(card);
    const auto list = atlas.GetAtlasItemBelongInfoList(it.get());
    std::string s;
    for (const auto& b : list.value())
      s += (s.empty() ? "" : " ") + b.group_name;
    return s;
  };
  auto bonus = [&](int a, int g) {
    const auto* rec = atlas.GetAtlasGroupAttrByIdx(a, g);
    if (!rec) return std::string("none");
    std::string s;
    for (const auto& e : rec->attr) s += "(" + std::to_string(e.t) + "," + std::to_string(e.v) + "," + TextFormat::Format("{0}", e.r) + ")";
    return s;
  };
  auto desc = [&](int type) {
    const GemTypeDesc* d = gem.GetGemTypeDesc(type);
    return d ? d->name + "/" + std::to_string(d->default_idx) : std::string("none");
  };
  const auto* abyssBox = AbyssBoxConfMgr::Instance().GetAbyssBoxConf(2);
  const auto* weapon15 = equip.GetWeaponModelConfByLevel(1, 15);
  struct Case {
    const char* what;
    std::string got, want;
  } cases[] = {
      {"atlas 1 lists each card once, highest rank first", Package(1), "502 503 501"},
      {"atlas 2", Package(2), "501"},
      {"a card without a row takes the placeholder", Package(3), "0"},
      {"an atlas without groups", Package(4), "none"},
      {"groups of a card with a non-zero count", belong(kCardC), ""},
      {"groups of the shared card", belong(kCardB), "g1.1 g1.2"},
      {"atlas of a card", atlas.GetAltasBaseByCardIdx(kCardC)->name(), "Cave"},
      {"atlas of no card", atlas.GetAltasBaseByCardIdx(777) ? "found" : "none", "none"},
      {"an empty slot names no card", atlas.GetAltasBaseByCardIdx(0) ? "found" : "none", "none"},
      {"atlas count and names", std::to_string(atlas.GetAltasBaseCount()) + atlas.GetAtlasNameByIdx(2) + "|" +
                                    atlas.GetAtlasNameByIdx(0) + atlas.GetAtlasNameByIdx(4), "3Marsh|"},
      {"the first and the last atlas by number", atlas.GetAtlasNameByIdx(1) + atlas.GetAtlasNameByIdx(3), "CaveRuin"},
      {"groups of atlas 1", std::to_string(atlas.GetAtlasGropItemListByAtlasIdx(1).size()), "2"},
      {"bonus without code 4", bonus(1, 2), "(2,10,0)(1,0,1.5)"},
      {"no bonus row", bonus(1, 1), "none"},
      {"gem kinds", desc(40) + " " + desc(41), "Ruby/400001 Sapphire/0"},
      {"a two-column gem line is skipped", desc(46), "none"},
      {"first socket row of a field", std::to_string(gem.GetGemEmbedMountRule(1012)->type()), "41"},
      {"socket rows of a field", std::to_string(gem.GetGemMountRuleByParentEquipType(1012).size()), "2"},
      {"abyss tier at level 45", std::to_string(AbyssBoxConfMgr::Instance().GetBoxLevel()), "30"},
      {"abyss box 2 of tier 30", abyssBox ? std::to_string(abyssBox->idx()) : "none", "4"},
      {"weapon fuse 2500", TextFormat::Format("{0}", equip.GetWeaponRecycleRateByLevel(5)), "0.25"},
      {"weapon fuse without a row", TextFormat::Format("{0}", equip.GetWeaponRecycleRateByLevel(6)), "0"},
      {"weapon class 1 level 15", Suffix(weapon15) + (weapon15 ? weapon15->eff2_bind : ""), "[_b]back"},
      {"weapon class 1 level 0", Suffix(equip.GetWeaponModelConfByLevel(1, 0)), "none"},
      {"weapon class 1 on its levels 10 and 20, and below",
       Suffix(equip.GetWeaponModelConfByLevel(1, 9)) + Suffix(equip.GetWeaponModelConfByLevel(1, 10)) +
           Suffix(equip.GetWeaponModelConfByLevel(1, 20)),
       "[_a][_b][_c]"},
      {"weapon class 2 level 99", Suffix(equip.GetWeaponModelConfByLevel(2, 99)), "[_z]"},
      {"weapon class 3", Suffix(equip.GetWeaponModelConfByLevel(3, 20)), "none"},
      {"wing level 12: header and one-column line skipped", Suffix(equip.GetWingModelConfByLevel(12)), "[_b]"},
      {"mount star 5 with rows 0, 3, 6", Suffix(equip.GetRideStarEff(5)), "[_r3]"},
      {"mount stars 2, 3 and 6", Suffix(equip.GetRideStarEff(2)) + Suffix(equip.GetRideStarEff(3)) + Suffix(equip.GetRideStarEff(6)),
       "[_r0][_r3][_r6]"},
      {"wing levels 9 and 10", Suffix(equip.GetWingModelConfByLevel(9)) + Suffix(equip.GetWingModelConfByLevel(10)), "[_a][_b]"},
      {"mount star -1", Suffix(equip.GetRideStarEff(-1)), "none"},
      {"random attributes in range", Ids(equip.GetRandAttr(1, 40, 3)), "5 6 max 30"},
      {"level 4096 apart from rank 1", Ids(equip.GetRandAttr(1, 4096, 0)), "1 max 1"},
      {"rank 1 apart from level 4096", Ids(equip.GetRandAttr(1, 0, 1)), "2 max 1"},
      {"rank 2^16 apart from field 2", Ids(equip.GetRandAttr(1, 0, 65536)), "3 max 7"},
      {"field 2 apart from rank 2^16", Ids(equip.GetRandAttr(2, 0, 0)), "4 max 9"},
      {"level and rank swapped", Ids(equip.GetRandAttr(1, 3, 40)), "none"},
      {"artifact level 2: the first row", std::to_string(art.GetArtifactBaseByIdx(310001, 2)->ability_id()), "72"},
      {"artifact level 3", art.GetArtifactBaseByIdx(310001, 3) ? "found" : "none", "none"},
      {"artifact without rows", std::to_string(art.GetArtifactBase(310002).ability_id()), "0"},
      {"fusion: the first row of the item",
       std::to_string(ItemFuseConfigMgr::Instance().GetConfigByDestItemIdx(310001)->level()), "1"},
      {"a card table's arrival", AnyConfMgr::Instance().GetConf(200) ? "kept" : "none", "kept"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The tier is the highest row level the role has reached.
  for (auto [lvl, tier] : {std::pair{0, 0}, {1, 1}, {29, 1}, {30, 30}, {59, 30}, {60, 60}}) {
    me()->mRoleInfo.set_lvl(lvl);
    EXPECT_EQ(AbyssBoxConfMgr::Instance().GetBoxLevel(), tier) << lvl;
  }
  EXPECT_TRUE(equip.weaponfuse_data_complete());
  EXPECT_TRUE(gem.data_complete());
  EXPECT_TRUE(art.data_complete());
  EXPECT_TRUE(AbyssBoxConfMgr::Instance().data_complete());
}

// The missing card is logged on the network channel at each build, and a second build holds
// the same packages.
TEST_F(CollectionConfTest, AMissingCardIsLoggedOnTheNetworkChannelAndABuildAgainAddsNothing) {
  EnterAndDeliver();
  const std::string line = "Cannot find atlas item base info:" + std::to_string(kNoRow);
  DungeonConf::Instance().AfterDataComplete();
  EXPECT_TRUE(Logged(line));
  console.lines.clear();
  LogMgr::nFilter &= ~uint32_t(LogMgr::LOG_NETWORK);
  DungeonConf::Instance().AfterDataComplete();
  EXPECT_FALSE(Logged(line));
  EXPECT_EQ(Package(1), "502 503 501");
  EXPECT_EQ(Package(3), "0");
}

// The bonus entries of the atlas forms: the texts by which of flat amount and percentage are
// set, and the sums per attribute.
TEST(AtlasBonus, TextsAndSumsPerAttribute) {
  GameLang::SetText(476, "HP");
  GameLang::SetText(477, "ATK");
  using Attr = DungeonConf::Attr;
  struct Text {
    Attr a;
    const char* want;
  } texts[] = {{{2, 10, 0}, "ATK: +10"},   {{2, 10, 150}, "ATK: +10, +1.5%"}, {{1, 0, 25}, "HP: +0.25%"},
               {{1, 0, 200}, "HP: +2%"},   {{1, 0, 0}, "HP: +0"},             {{11, 5, 0}, ""}};
  for (const Text& t : texts) EXPECT_EQ(t.a.ToString(), t.want) << t.want;
  std::vector<Attr> sum = {{2, 5, 150}};
  Attr::AddUp({2, 10, 0}, sum);
  Attr::AddUp({3, 7, 0}, sum);
  ASSERT_EQ(sum.size(), 2u);
  EXPECT_EQ(std::tuple(sum[0].t, sum[0].v, sum[0].r), std::tuple(2, 15, 1.5f));
  EXPECT_EQ(std::tuple(sum[1].t, sum[1].v, sum[1].r), std::tuple(3, 7, 0.0f));
  EXPECT_FALSE(DungeonConf::AtlasGroupAttr::CheckAttr(4));
  EXPECT_TRUE(DungeonConf::AtlasGroupAttr::CheckAttr(5));
  for (int n : {476, 477}) LanguageManager::codesTxtDic.erase(n);
}

}  // namespace
}  // namespace clienttest
