// The item model in the running client against the test game server: the item tables
// delivered zlib and LZF, the current role with its items, then item answers and pushes.
#include <typeinfo>

#include "Cfg/ItemRandAttr.pb.h"
#include "Cfg/ItemWeaponEf.pb.h"
#include "Cfg/WeaponFuse.pb.h"
#include "item/EquipItemProMgr.h"
#include "../app/ClientFixture.h"
#include "Cfg/ItemBattleTrigger.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemExp.pb.h"
#include "Cfg/ItemFieldLimit.pb.h"
#include "Cfg/ItemFuse.pb.h"
#include "Cfg/ItemPromote.pb.h"
#include "Cfg/ItemSet.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Cfg/ItemUsage.pb.h"
#include "ItemTestSupport.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "item/EquipItemProMgr.h"
#include "item/EquipItem.h"
#include "item/EquipmentList.h"
#include "item/GemItem.h"
#include "item/ItemKinds.h"
#include "item/ItemProMgr.h"
#include "item/JewelryItem.h"
#include "item/SkillItem.h"
#include "item/WeaponItem.h"
#include "features/role/UIRoleView.h"
#include "ui/UICloneUtils.h"

namespace clienttest {
namespace {

using namespace itemtest;

// Builds the raw record as the server would send it. Where it ends up depends on the values: field
// 11 puts a helm in the worn list, field 0 puts it in the bag, and stack 0 takes a held item away.
Def::Item Rec(int64_t id, int idx, int stack, int field = 0, int lvl = 0) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_stack(stack);
  r.set_field(field);
  r.set_lvl(lvl);
  return r;
}

// The first cast that succeeds names the class. A cast to a base also succeeds for anything
// derived from it, so a class that derives from another in this chain has to be tested before its
// base. "Item" means none of the casts matched, and "none" means there was no item at all.
std::string ClassOf(const ItemPtr& it) {
  if (!it) return "none";
  const Item& i = *it;
  if (dynamic_cast<const PetItem*>(&i)) return "PetItem";
  if (dynamic_cast<const RideItem*>(&i)) return "RideItem";
  if (dynamic_cast<const SkillItem*>(&i)) return "SkillItem";
  if (dynamic_cast<const WeaponAddOnItem*>(&i)) return "WeaponAddOnItem";
  if (dynamic_cast<const EquipItem*>(&i)) return "EquipItem";
  if (dynamic_cast<const WeaponItem*>(&i)) return "WeaponItem";
  if (dynamic_cast<const JewelryItem*>(&i)) return "JewelryItem";
  if (dynamic_cast<const GemItem*>(&i)) return "GemItem";
  if (dynamic_cast<const AtlasItem*>(&i)) return "AtlasItem";
  if (dynamic_cast<const ArtifactItem*>(&i)) return "ArtifactItem";
  if (dynamic_cast<const TitleItem*>(&i)) return "TitleItem";
  if (dynamic_cast<const HighDressItem*>(&i)) return "HighDressItem";
  if (dynamic_cast<const WingItem*>(&i)) return "WingItem";
  return "Item";
}

// The item indices shared by the table rows and the records; a record whose index has no row
// cannot become an item.
constexpr int kGold = 501001, kPotion = 100100, kHelm = 110011, kBadge = 130037;

// Runs against a logged-in client. One recorder listens to both the bag and the operation
// notifier, so its log shows the order of notices across the two and not just within one.
class ItemSessionTest : public ClientTest {
 protected:
  // The recorder is a member of the fixture, so it has to leave both listener lists before it is
  // destroyed. The bag is looked up and checked because there may be no current one. Tests that
  // never called EnterWithItems also pass through here, with a recorder that was never registered.
  void TearDown() override {
    if (ItemPackage* bag = ItemPackage::Cur()) bag->RemoveListener(&rec);
    ItemOPNotifier::Instance().RemoveListener(&rec);
    ClientTest::TearDown();
  }

  // The eleven item tables of the login list, alternately zlib and LZF, in one delivery.
  void DeliverTables() {
    Config::ItemBase base;
    BaseRow(base, kGold, "Gold", 5, 0);
    BaseRow(base, kPotion, "Potion", 3, 0, 99);
    BaseRow(base, kHelm, "Helm", 1, 11, 1, 900);
    BaseRow(base, kBadge, "Badge", 1, 37, 1, 901);
    // Item type and subclass together choose the class. The index is added to 900000, so {11, 1,
    // 4299} becomes item 900011 of type 1 and subclass 4299, which the factory test expects to be
    // a TitleItem.
    const struct { int idx, type, scl; } kinds[] = {
        {1, 1, 1},      {2, 1, 111},   {3, 1, 21},   {4, 2, 271},  {5, 2, 230},  {6, 1, 40},   {7, 1, 47},
        {8, 1, 46},     {9, 1, 31},    {10, 1, 35},  {11, 1, 4299}, {12, 1, 4109}, {13, 1, 4110}, {14, 1, 81},
        {15, 1, 82},    {16, 6, 999},  {17, 1, 83},  {18, 1, 85},  {19, 3, 0},   {20, 1, 210},
        // the ends of each subclass band and the values just outside them
        {21, 1, 4200},  {22, 1, 4199}, {23, 1, 4300}, {24, 1, 115}, {25, 1, 116}, {26, 1, 26},  {27, 1, 27},
        {28, 1, 20},    {29, 1, 34},   {30, 1, 30},  {31, 1, 37},  {32, 1, 38},  {33, 1, 45},  {34, 1, 39},
        {35, 1, 48},    {36, 1, 4100}, {37, 1, 4099}, {38, 2, 231}, {39, 2, 236}, {40, 2, 237}, {41, 2, 211},
        {42, 1, 15},    {43, 1, 16},   {44, 1, 11},  {45, 1, 10},  {46, 1, 110}, {47, 2, 209},
    };
    // The last argument, 700, is the index of the single ItemUpgrade row below.
    for (auto k : kinds) BaseRow(base, 900000 + k.idx, "k", k.type, k.scl, 1, 0, 700);
    Config::ItemAttr attr;
    // Attack is given only at levels 1, 10 and 20. Levels between are interpolated: level 4 lies
    // three steps above level 1, and each step is (280 - 100) / 9 = 20, so it gets 100 + 3 * 20 =
    // 160.
    AttrRow(attr, 900, 0, 1, 100);
    AttrRow(attr, 900, 0, 10, 280);
    AttrRow(attr, 900, 0, 20, 500);
    Config::ItemUpgrade up;
    up.add_item()->set_idx(700);
    Config::ItemPromote promote;
    promote.add_item()->set_idx(9);
    promote.mutable_item(0)->set_star(1);
    Config::ItemSet set;
    set.add_item()->set_idx(3);
    Config::ItemExp exp;
    exp.add_item()->set_idx(kPotion);
    exp.mutable_item(0)->set_exp(40);
    Config::ItemFieldLimit limit;
    limit.add_item()->set_field(22);
    limit.mutable_item(0)->set_lvl(30);
    Config::ItemBattleTrigger trig;
    trig.add_item()->set_idx(kHelm);
    Config::ItemUsage usage;
    usage.add_item()->set_idx(900000);
    Config::ItemCombine combine;
    combine.add_item()->set_idx(kHelm);
    // The potion is the cost and the helm the result, so a lookup by source item must find this
    // row through cost_b and not through idx.
    combine.mutable_item(0)->set_cost_b(kPotion);
    Config::ItemFuse fuse;
    fuse.add_item()->set_idx(kBadge);
    // The numbers are the table types. The client files each table's version under the same
    // number, which the factory test reads back from mapMD5.
    Send("Msg.GetConfig.Res", itemtest::Delivery({
        {220, &base}, {222, &attr}, {227, &up},   {224, &promote}, {231, &set},  {219, &exp},
        {230, &limit}, {232, &trig}, {225, &usage}, {221, &combine}, {218, &fuse},
    }));
    Sync();
  }

  // The tables must arrive before the role, because its items are built from their rows.
  void EnterWithItems() {
    LoginAsHero();
    DeliverTables();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    // The records cover three destinations: potion and gold go to the bag, the helm with field 11
    // to the worn list, and 900016, a row of type 6, to the skills.
    for (const Def::Item& r : {Rec(1, kPotion, 10), Rec(2, kGold, 1000), Rec(3, kHelm, 1, 11, 4), Rec(4, 900016, 1)})
      *cur.mutable_role()->add_item() = r;
    // Registered before the role is sent, so that an empty log afterwards proves the first load is
    // silent and not merely unheard.
    bag().AddListener(&rec);
    ItemOPNotifier::Instance().AddListener(&rec);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
  }

  // Only sends. Several answers can be queued this way and handled by one Sync, and nothing may be
  // expected of the client before that Sync.
  void Oper(int oper, std::vector<Def::Item> items, int code = 0) {
    Msg::OperItems::Res res;
    res.set_code(code);
    res.set_oper(oper);
    for (auto& i : items) *res.add_item() = i;
    Send("Msg.OperItems.Res", res);
  }
  // The pushed counterpart of Oper. Its operation number shows up in the bag's own notices, as in
  // "add 6 103102", while the item notices of an Oper answer carry 0.
  void Get(int oper, std::vector<Def::Item> items, int code = 0) {
    Msg::GetItems::Res res;
    res.set_code(code);
    res.set_oper(oper);
    for (auto& i : items) *res.add_item() = i;
    Send("Msg.GetItems.Res", res);
  }

  ItemPackage& bag() { return *client().mPackage; }
  Recorder rec;
};

// The lookups come first, since the factory depends on the rows they prove to be present; then one
// temporary item is made for each prepared row.
TEST_F(ItemSessionTest, TablesArriveAndTheFactoryMakesAClassPerSubclass) {
  LoginAsHero();
  DeliverTables();
  EXPECT_EQ(ItemProMgr::Instance().Find(kPotion)->name(), "Potion");
  EXPECT_EQ(EquipItemProMgr::Instance().GetItemAttr(900, 4)->atk(), 160);
  EXPECT_TRUE(EquipItemProMgr::Instance().upgrade_data_complete());
  EXPECT_TRUE(EquipItemProMgr::Instance().promote_data_complete());
  EXPECT_TRUE(EquipItemProMgr::Instance().suit_data_complete());
  EXPECT_EQ(ItemExpMgr::Instance().Find(kPotion)->exp(), 40);
  EXPECT_EQ(ItemFieldLimitConf::Instance().Find(22), 30);
  EXPECT_TRUE(ItemBattleTriggerConf::Instance().data_complete());
  EXPECT_EQ(ItemUsageConfMgr::Instance().GetItemUsage(900000).size(), 1u);
  EXPECT_EQ(ItemCombineConfMgr::Instance().GetConfBySrcItem(kPotion)->idx(), kHelm);
  EXPECT_NE(ItemFuseConfigMgr::Instance().GetConfigByDestItemIdx(kBadge), nullptr);
  // Each table's version text must be stored under its own type, even though all eleven came in
  // one message.
  for (int t : {220, 222, 227, 224, 231, 219, 230, 232, 225, 221, 218}) EXPECT_EQ(ServerConfigMgr::mapMD5[t], "v" + std::to_string(t));

  // The rows probe the edges of the subclass ranges. Titles run from 4200 to 4299, so rows 21 and
  // 11 are titles while 22 and 23, at 4199 and 4300, are plain items. High dresses stop at 4109:
  // row 12 is one and row 13, at 4110, is not. The type counts too, as jewelry of type 1 covers 21
  // to 26 and jewelry of type 2 includes 231 to 236.
  const std::pair<int, const char*> classes[] = {
      {1, "WeaponItem"},  {2, "EquipItem"},  {3, "JewelryItem"},     {4, "JewelryItem"},   {5, "Item"},
      {6, "GemItem"},     {7, "GemItem"},    {8, "AtlasItem"},       {9, "ArtifactItem"},  {10, "WeaponAddOnItem"},
      {11, "TitleItem"},  {12, "HighDressItem"}, {13, "Item"},      {14, "WingItem"},     {15, "Item"},
      {16, "SkillItem"},  {17, "PetItem"},   {18, "RideItem"},       {19, "Item"},         {20, "Item"},
      {21, "TitleItem"},  {22, "Item"},      {23, "Item"},           {24, "EquipItem"},    {25, "Item"},
      {26, "JewelryItem"}, {27, "Item"},     {28, "Item"},           {29, "ArtifactItem"}, {30, "Item"},
      {31, "WeaponAddOnItem"}, {32, "Item"}, {33, "GemItem"},        {34, "Item"},         {35, "Item"},
      {36, "HighDressItem"}, {37, "Item"},   {38, "JewelryItem"},    {39, "JewelryItem"},  {40, "Item"},
      {41, "Item"},       {42, "EquipItem"}, {43, "Item"},           {44, "EquipItem"},    {45, "Item"},
      {46, "Item"},       {47, "Item"},
  };
  for (auto [k, cls] : classes) EXPECT_EQ(ClassOf(Item::CreateTempItem(900000 + k, 1)), cls) << k;
  // An index without a row gives null, not a plain Item, so callers have to check the result.
  EXPECT_EQ(Item::CreateTempItem(123456, 1), nullptr);
  // Both items are JewelryItem and both rows carry 700, yet only the one of type 1, subclass 21
  // gets an upgrade row. The one of type 2, subclass 271 is left with null, so code that handles
  // jewelry must not assume the pointer is set.
  auto jew = std::dynamic_pointer_cast<JewelryItem>(Item::CreateTempItem(900003, 1));
  EXPECT_NE(jew->jewelryUpGrade, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<JewelryItem>(Item::CreateTempItem(900004, 1))->jewelryUpGrade, nullptr);
  EXPECT_EQ(Item::CreateTempItem(kPotion, 3)->name_count(), "Potionx3");
}

// The random-attribute, weapon-effect and weapon-fuse tables delivered by the server are held
// and answer their lookups; a redelivery replaces what was held.
TEST_F(ItemSessionTest, RandomAttributeWeaponEffectAndFuseTablesAnswerTheirLookups) {
  LoginAsHero();
  Config::ItemRandAttr rand;
  // Field, level and idx form the key of a group; type, attr and rank select a row inside it.
  auto randRow = [&](int32_t id, int32_t field, int32_t lvl, int32_t idx, int32_t type, int32_t attr, int32_t rank) {
    auto* r = rand.add_item();
    r->set_id(id);
    r->set_field(field);
    r->set_lvl(lvl);
    r->set_idx(idx);
    r->set_type(type);
    r->set_attr(attr);
    r->set_rank(rank);
    r->set_max(10 * id);
  };
  // Rows 1 to 3 share the key (11, 40, 3) and differ only in type or rank.
  randRow(1, 11, 40, 3, 1, 5, 2);
  randRow(2, 11, 40, 3, 1, 5, 3);
  randRow(3, 11, 40, 3, 2, 5, 3);
  randRow(4, 11, 41, 3, 1, 5, 2);  // another level: another group
  Config::ItemWeaponEf ef;
  // Weapon 900001 has effects from levels 1, 5 and 10, leaving gaps between them for the level
  // lookup to bridge.
  for (auto [id, idx, lvl] : {std::tuple{1, 900001, 1}, {2, 900001, 5}, {3, 900001, 10}, {4, 900014, 2}}) {
    auto* r = ef.add_item();
    r->set_id(id);
    r->set_idx(idx);
    r->set_lvl(lvl);
    r->set_efdesc("ef" + std::to_string(id));
  }
  Config::WeaponFuse fuse;
  // Rates are stored in ten-thousandths, so 2500 is read back as 0.25.
  for (auto [lvl, rate] : {std::pair{5, 2500}, {6, 0}}) {
    auto* r = fuse.add_item();
    r->set_lvl(lvl);
    r->set_rate(rate);
  }
  Send("Msg.GetConfig.Res", itemtest::Delivery({{217, &rand}, {233, &ef}, {910, &fuse}}));
  Sync();
  EquipItemProMgr& m = EquipItemProMgr::Instance();
  EXPECT_TRUE(m.randattr_data_complete());
  EXPECT_TRUE(m.weaponef_data_complete());
  // The group belongs to the manager and is not used past the redelivery further down, which
  // replaces the table it came from.
  const auto* group = m.GetRandAttr(11, 40, 3);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->lstRandAttr.size(), 3u);
  EXPECT_EQ(m.GetRandAttr(11, 41, 3)->lstRandAttr.size(), 1u);
  EXPECT_EQ(m.GetRandAttr(11, 40, 4), nullptr);
  EXPECT_EQ(m.GetRandAttr(12, 40, 3), nullptr);
  struct Pick {
    int32_t type, attr, rank, id;  // id 0: none
  };
  // Type, attr and rank must all match, with no nearest choice: {2, 5, 2} finds nothing although
  // row 3 has the same type and attr at rank 3.
  for (const Pick& p : std::vector<Pick>{{1, 5, 2, 1}, {1, 5, 3, 2}, {2, 5, 3, 3}, {2, 5, 2, 0}, {1, 6, 2, 0}}) {
    const auto* row = EquipItemProMgr::FilterRandAttrByTypeAttrRank(group, p.type, p.attr, p.rank);
    EXPECT_EQ(row ? row->id() : 0, p.id) << p.type << "," << p.attr << "," << p.rank;
  }
  // A missing group gives a missing row, so the result of a failed GetRandAttr can be passed
  // straight in.
  EXPECT_EQ(EquipItemProMgr::FilterRandAttrByTypeAttrRank(nullptr, 1, 5, 2), nullptr);
  struct Ef {
    int32_t idx, lvl;
    int64_t id;  // 0: none
  };
  // The row with the highest level not above the one asked for wins. Level 7 gets row 2 (from
  // level 5), level 10 gets row 3 exactly, and level 99 of 900014 gets its only row, 4. Level 0
  // lies below the first row and an unknown weapon has none, so both give null.
  for (const Ef& e : std::vector<Ef>{{900001, 7, 2}, {900001, 10, 3}, {900001, 1, 1}, {900001, 0, 0}, {900014, 99, 4},
                                     {900002, 5, 0}}) {
    const auto* row = m.GetWeaponEf(e.idx, e.lvl);
    EXPECT_EQ(row ? row->id() : 0, e.id) << e.idx << "@" << e.lvl;
  }
  // Asked without a level, the manager answers with the level 10 row, the highest one this weapon
  // has.
  EXPECT_EQ(m.GetWeaponItem(900001)->efdesc(), "ef3");
  EXPECT_EQ(m.GetWeaponItem(900002), nullptr);
  EXPECT_FLOAT_EQ(m.GetWeaponRecycleRateByLevel(5), 0.25f);
  // Level 6 has a row with rate 0 and level 7 has no row. Both read as 0, so the caller cannot
  // tell them apart.
  EXPECT_FLOAT_EQ(m.GetWeaponRecycleRateByLevel(6), 0);
  EXPECT_FLOAT_EQ(m.GetWeaponRecycleRateByLevel(7), 0);

  // Holds a single row for the key (11, 41, 3), which the first delivery also had, and nothing for
  // level 40.
  Config::ItemRandAttr again;
  auto* only = again.add_item();
  only->set_field(11);
  only->set_lvl(41);
  only->set_idx(3);
  Msg::GetConfig::Res redelivery;
  *redelivery.add_data() = itemtest::Record(217, again, 0);
  redelivery.mutable_data(0)->set_md5("v217-2");  // a new version of the table
  Send("Msg.GetConfig.Res", redelivery);
  Sync();
  EXPECT_EQ(m.GetRandAttr(11, 40, 3), nullptr) << "replaced";
  // One row, not two: a merge with the old table would have left the earlier level 41 row beside
  // the new one.
  EXPECT_EQ(m.GetRandAttr(11, 41, 3)->lstRandAttr.size(), 1u);
}

TEST_F(ItemSessionTest, CurrentRoleItemsAreRoutedWithoutNotices) {
  EnterWithItems();
  // The listeners were already in place, so loading a role's items raises no add, gain or
  // operation notice.
  EXPECT_TRUE(rec.Take().empty());
  EXPECT_EQ(bag().GetItemNum(kPotion), 10);
  EXPECT_EQ(bag().GetGoldNum(), 1000);
  ASSERT_NE(me()->mEquipList->GetEquipByField(11), nullptr);
  // The worn helm must be a real EquipItem with its attributes already worked out for its own
  // level 4, not just a record stored under field 11.
  auto helm = std::dynamic_pointer_cast<EquipItem>(me()->mEquipList->GetEquipByField(11));
  ASSERT_NE(helm->attr, nullptr);
  EXPECT_EQ(helm->attr->atk(), 160);
  // A record lives in one container only: the helm and the skill must be missing from the bag they
  // were delivered alongside.
  EXPECT_EQ(bag().FindByID(3), nullptr);
  EXPECT_NE(me()->mSkills->FindById(4), nullptr);
  EXPECT_EQ(bag().FindByID(4), nullptr);
}

TEST_F(ItemSessionTest, OperationAnswersNotifyInOrderAndCountGains) {
  EnterWithItems();
  // Gaining 5 of 10, a new potion-free item, gold spent, a held id at stack 0.
  Oper(200201, {Rec(1, kPotion, 15), Rec(5, 900019, 1), Rec(2, kGold, 900)});
  Sync();
  // Item notices come first, in the order of the records, then one gain notice for the whole
  // answer, then the operation notice with the same list. The potion gains 15 - 10 = 5 and the new
  // item 1. Gold is reported as a numeric change, and falling from 1000 to 900 it is no gain.
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update 1:10->15 0", "add 5 0", "numeric 501001 1000->900 0",
                                                   "gain 200201 [(100100,5) (900019,1)]",
                                                   "oper 200201 [(100100,5) (900019,1)]"}));
  // Selling 3: no gain, an operation notice with an empty list.
  Oper(200106, {Rec(1, kPotion, 12)});
  Sync();
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update 1:15->12 0", "oper 200106 []"}));
  // A stack left as it was is a gain of 0, announced.
  Oper(200201, {Rec(1, kPotion, 12)});
  Sync();
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update 1:12->12 0", "gain 200201 [(100100,0)]",
                                                   "oper 200201 [(100100,0)]"}));
  Oper(200102, {Rec(5, 900019, 0)});
  Sync();
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"del 5 0", "oper 200102 []"}));
  EXPECT_EQ(bag().FindByID(5), nullptr);
  // A worn record never counts as a gain; moving it into the bag is a delete there and an add here.
  Oper(200302, {Rec(3, kHelm, 1, 0, 4)});
  Sync();
  // Only the add is heard, because the recorder listens to the bag and not to the worn list the
  // helm left.
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"add 3 0", "oper 200302 []"}));
  EXPECT_EQ(me()->mEquipList->GetEquipByField(11), nullptr);
}

// The main role's worn equipment heard with the bag, in one log: a newer record of a worn
// piece, a piece put on from the bag, one taken off into it, one deleted by id.
TEST_F(ItemSessionTest, WornEquipmentListenersHearEveryChangeOfTheMainRole) {
  EnterWithItems();
  // Writes into the recorder's own log, so that the order between worn list and bag notices can be
  // checked, which two separate logs would not show.
  struct Worn : EquipmentList::Listener {
    std::vector<std::string>* log = nullptr;
    void OnEquipUpdate(const ItemPtr& o, const ItemPtr& n) override {
      auto id = [](const ItemPtr& i) {
        return i ? std::to_string(i->src.id()) + "@" + std::to_string(i->src.lvl()) : std::string("-");
      };
      log->push_back("equip " + id(o) + ">" + id(n));
    }
  } worn;
  worn.log = &rec.log;
  me()->mEquipList->AddListener(&worn);
  // Brings a second helm into the bag for the later steps; its own notices are dropped by the Take
  // below.
  Get(103102, {Rec(6, kHelm, 1)});
  Sync();
  rec.Take();
  Oper(200201, {Rec(3, kHelm, 1, 11, 5)});
  Oper(200301, {Rec(6, kHelm, 1, 12, 1)});
  Oper(200302, {Rec(3, kHelm, 1, 0, 5)});
  Oper(200102, {Rec(6, kHelm, 0, 12)});
  Sync();
  // When a piece moves, it leaves its old container before it enters the new one, in both
  // directions: "del 6 0" precedes "equip ->6@1", and "equip 3@5>-" precedes "add 3 0". A newer
  // record of a worn piece is one replacement, "3@4>3@5", not a removal and an addition. None of
  // these moves counts as a gain.
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"equip 3@4>3@5", "oper 200201 []", "del 6 0", "equip ->6@1",
                                                   "oper 200301 []", "equip 3@5>-", "add 3 0", "oper 200302 []",
                                                   "equip 6@1>-", "oper 200102 []"}));
  EXPECT_EQ(me()->mEquipList->Count(), 0);
  // The listener is local to this test and TearDown removes only the recorder, so it has to leave
  // the list before it goes out of scope.
  me()->mEquipList->RemoveListener(&worn);
}

TEST_F(ItemSessionTest, ResultCodes) {
  EnterWithItems();
  // Upgrade outcomes are reported and still applied.
  for (int code : {10503101, 10503102, 10503103, 10503104}) {
    // The last digit of the code sets the stack, giving 11, 12, 13 and 14 in turn. Each is one
    // more than before, hence the gain of 1 every time.
    Oper(200201, {Rec(1, kPotion, 10 + code % 10)}, code);
    Sync();
    EXPECT_EQ(bag().GetItemNum(kPotion), 10 + code % 10) << code;
    EXPECT_EQ(rec.Take().back(), "oper 200201 [(100100,1)]") << code;
  }
  // Any other failure applies nothing.
  Oper(200201, {Rec(1, kPotion, 50)}, 10500001);
  Get(103102, {Rec(1, kPotion, 60)}, 10500001);
  Sync();
  // Still 14 from the last upgrade code: neither the 50 of the failed answer nor the 60 of the
  // failed push was applied, and no notice was raised, not even for the operation.
  EXPECT_EQ(bag().GetItemNum(kPotion), 14);
  EXPECT_TRUE(rec.Take().empty());
}

TEST_F(ItemSessionTest, PushedItemsCountGainsAndAFightBadgeIsArmedOnce) {
  EnterWithItems();
  // Stackable: stack minus the bag's count; single: 1 unless held somewhere.
  Get(103102, {Rec(1, kPotion, 15), Rec(3, kHelm, 1, 11, 4), Rec(6, kHelm, 1)});
  auto sent = Sync();
  // Ordinary equipment arriving in the bag makes the client ask for nothing, unlike the badge
  // below.
  EXPECT_TRUE(sent.empty());
  // The potion gains 15 - 10 = 5. Helm 3 is already worn and adds nothing, while helm 6 counts 1
  // although it has the same index, so what is held is judged by id.
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update 1:10->15 103102", "add 6 103102",
                                                   "gain 103102 [(100100,5) (110011,1)]"}));
  // Pushed at the bag's own count: a gain of 0; one below it: none.
  Get(103102, {Rec(1, kPotion, 15)});
  Sync();
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update 1:15->15 103102", "gain 103102 [(100100,0)]"}));
  Get(103102, {Rec(1, kPotion, 14)});
  Sync();
  // 14 - 15 is negative, so the gain notice is left out entirely and not sent with an empty list.
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update 1:15->14 103102"}));
  Get(103102, {Rec(1, kPotion, 15)});
  Sync();
  rec.Take();

  Get(103102, {Rec(20, kBadge, 1)});
  sent = Sync();
  // The client itself asks to put the badge on as soon as it arrives; the test sent no request of
  // its own.
  ASSERT_EQ(Names(sent), std::vector<std::string>{"Msg.OperItems.Req"});
  Msg::OperItems::Req arm;
  ASSERT_TRUE(arm.ParseFromString(sent[0].body));
  EXPECT_EQ(arm.id(), 20);
  // The field asked for equals the badge's subclass, 37.
  EXPECT_EQ(arm.field(), 37);
  EXPECT_EQ(arm.oper(), 200301);
  EXPECT_EQ(arm.num(), 1);
  EXPECT_EQ(arm.item_size(), 0);
  // Updates of the badge while the request is out ask nothing more.
  Get(103102, {Rec(20, kBadge, 1)});
  EXPECT_TRUE(Sync().empty());
  // Another arm's answer (a skill's record) leaves the badge's request out.
  Oper(200301, {Rec(40, kPotion, 1)});
  Get(103102, {Rec(20, kBadge, 1)});
  // The answer had the same operation number but another item's id, so the badge still counts as
  // being asked for. Were it matched by operation alone, a second request would go out here.
  EXPECT_TRUE(Sync().empty());
  // Refused: the next update asks again; taken: the badge is worn and nothing is asked.
  Oper(200301, {}, 10500001);
  Get(103102, {Rec(20, kBadge, 1)});
  EXPECT_EQ(Names(Sync()), std::vector<std::string>{"Msg.OperItems.Req"});
  Oper(200301, {Rec(20, kBadge, 1, 37)});
  // A different badge with a new id: field 37 is already taken, so it stays in the bag without a
  // request.
  Get(103102, {Rec(21, kBadge, 1)});
  EXPECT_TRUE(Sync().empty());
  EXPECT_NE(me()->mEquipList->GetEquipByField(37), nullptr);
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// The role view open on the goods tab while one answer brings five items: the bag's notices
// reach the view through the client's routing, and the bag view rebuilds once, a frame later.
TEST_F(ItemSessionTest, AnOpenRoleViewRebuildsItsBagOnceForAnAnswerOfFiveItems) {
  EnterWithItems();
  // The references are paths from the root object, without its own name. Grid carries both the
  // UIList and the Grid widget, which is why two fields point at it, and the Goods toggle starts
  // on so that the view opens on that tab.
  const char* kView = R"({"name": "UIRoleView", "components": [
      {"type": "UIRoleView", "fields": {"uiPackage": {"ref": "Package"}}}],
    "children": [{"name": "Package", "components": [{"type": "UIPackage", "fields": {
        "grList": {"ref": "Package/Grid"}, "uilstItems": {"ref": "Package/Grid"}, "tgGoods": {"ref": "Package/Goods"}}}],
      "children": [{"name": "Goods", "components": [{"type": "widgets.Toggle", "fields": {"value": true}}]},
        {"name": "Grid", "components": [{"type": "UIList"}, {"type": "widgets.Grid"}],
         "children": [{"name": "Cell", "components": [{"type": "UIPackageItemButton",
           "fields": {"txtNameNum": {"ref": "Package/Grid/Cell/Name"}, "sTxtFormat": "#NAME#x#NUM#"}}],
           "children": [{"name": "Name", "components": [{"type": "widgets.Label"}]}]}]}]}]})";
  engine::GameObject* go = UICloneUtils::Instantiate(*eng, engine::Template::FromJson(kView, nullptr));
  ASSERT_NE(go, nullptr);
  auto* view = go->GetComponent<UIRoleView>();
  view->DoShowUI(nullptr);
  // Counts rebuilds by the console line the bag view writes for the goods tab, so the numbers
  // below depend on the wording of that line.
  auto rebuilds = [&] {
    size_t n = 0;
    for (const auto& l : h.console.lines) n += l.text.find("bag: goods tab") != std::string::npos;
    return n;
  };
  EXPECT_EQ(rebuilds(), 1u);
  // The bag also holds gold, but as a numeric item it takes no cell, so just the potion is shown.
  EXPECT_TRUE(Logged("bag: goods tab, 16 cells, 1 filled: Potionx10"));
  // Five new ids of the same index stay five separate stacks; they are not merged into the ten
  // potions already held.
  Get(0, {Rec(11, kPotion, 2), Rec(12, kPotion, 3), Rec(13, kPotion, 4), Rec(14, kPotion, 5), Rec(15, kPotion, 6)});
  Sync();
  // The rebuild is put off to a later frame, so handling the message alone is not enough to see
  // it.
  Frames(3);
  // One rebuild from opening the view and one for the whole answer; rebuilding on each item's
  // notice would have made it six.
  EXPECT_EQ(rebuilds(), 2u);
  EXPECT_TRUE(Logged("bag: goods tab, 16 cells, 6 filled: Potionx10, Potionx2, Potionx3, Potionx4, Potionx5, Potionx6"));
  view->DoHideUI(true);
}

}  // namespace
}  // namespace clienttest
