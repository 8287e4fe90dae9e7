// The item subclasses of the main role's records in the running client: the item and skill
// tables delivered by the test game server, the current role with a developed weapon, worn and
// carried jewelry, skills with and without their detail row and a pet, then a pushed piece.
#include "../app/ClientFixture.h"
#include "Cfg/AbilityAttr.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemFieldLimit.pb.h"
#include "ItemTestSupport.h"
#include "Msg/GetItems.pb.h"
#include "item/EquipmentList.h"
#include "item/JewelryItem.h"
#include "item/SkillItem.h"
#include "item/WeaponItem.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int kWeapon = 910001, kRingWorn = 910021, kRingBetter = 910022, kRingHigh = 910023, kRingLower = 910024,
              kRingMaterial = 910031, kNeck = 910041, kBracelet = 910051;
constexpr int kSlash = 920130, kCombo = 920131, kPet = 920083;
constexpr int kRoleLvl = 20;

using itemtest::ItemRecord;

class ItemSubclassSessionTest : public ClientTest {
 protected:
  void DeliverTables() {
    Config::ItemBase base;
    BaseRow(base, kWeapon, "Blade", 1, 1, 1, 50);
    const struct {
      int idx, type, scl, rank, level;
    } jewelry[] = {
        {kRingWorn, 1, 21, 3, 5},  {kRingBetter, 1, 21, 4, 10},   {kRingHigh, 1, 21, 4, 30},
        {kRingLower, 1, 21, 3, 1}, {kRingMaterial, 2, 231, 2, 1}, {kNeck, 1, 22, 2, 1},
        {kBracelet, 1, 23, 2, 5},
    };
    for (auto j : jewelry) {
      BaseRow(base, j.idx, "j", j.type, j.scl, 1);
      base.mutable_item(base.item_size() - 1)->set_rank(j.rank);
      base.mutable_item(base.item_size() - 1)->set_level(j.level);
    }
    BaseRow(base, kSlash, "Slash", 6, 130);
    base.mutable_item(base.item_size() - 1)->set_icon("skills/slash");
    base.mutable_item(base.item_size() - 1)->set_brief("Swift;Hits #dam# twice|then rests");
    BaseRow(base, kCombo, "Combo", 6, 131);
    BaseRow(base, kPet, "Cat", 1, 83);

    // Weapon base rows (type 1) and extra rows (type 2) of attr_idx 50.
    Config::ItemAttr attr;
    AttrRow(attr, 50, 1, 1, 0);
    AttrRow(attr, 50, 1, 10, 2500);
    for (auto [lvl, hp, crir] : {std::tuple{1, 100, 5}, {5, 300, 15}}) {
      AttrRow(attr, 50, 2, lvl, 0);
      attr.mutable_item(attr.item_size() - 1)->set_hp(hp);
      attr.mutable_item(attr.item_size() - 1)->set_crir(crir);
    }

    Config::AbilityAttr ab;
    for (auto [idx, dam] : {std::pair{kSlash, 0.5f}, {kCombo, 1.2f}, {kPet, 1.0f}}) {
      auto* r = ab.add_item();
      r->set_idx(idx);
      r->set_dam(dam);
      if (idx == kSlash) {
        r->set_dammul(0.02f);
        r->set_ustatehit("101,2,0.5,1;102,3,1,0.5");
        r->set_ustateact("7,1,1");
      }
    }
    Config::AbilityDetail detail;
    auto* d = detail.add_item();
    d->set_idx(kSlash);
    d->set_dam_ref(0.35f);
    d->set_mute_groups("2,3");
    d->set_mute_groups_duration(1.5f);
    d = detail.add_item();
    d->set_idx(kPet);
    d->set_mute_groups("4");
    d->set_mute_groups_duration(2);
    d->set_mute_groups2("1,x");
    d->set_mute_groups_duration2(0.5f);

    Config::ItemFieldLimit limit;
    limit.add_item()->set_field(22);
    limit.mutable_item(0)->set_lvl(30);
    Config::ItemCombine combine;
    auto* c = combine.add_item();
    c->set_idx(kSlash);
    c->set_cost_a(kCombo);
    c = combine.add_item();
    c->set_idx(kRingBetter);
    c->set_cost_a(kRingMaterial);
    c->set_num_a(3);

    Send("Msg.GetConfig.Res", itemtest::Delivery({
        {220, &base}, {222, &attr}, {100, &ab}, {103, &detail}, {230, &limit}, {221, &combine},
    }));
    Sync();
  }

  void EnterWithItems() {
    LoginAsHero();
    DeliverTables();
    // The role is already the main role: its level is set as the role's own update sets it.
    Def::Role lvl;
    lvl.set_lvl(kRoleLvl);
    me()->SetRoleInfoPub(lvl);
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    Def::Item weapon = ItemRecord(1, kWeapon, 1);
    auto* rnd = weapon.mutable_rnd_attr();
    rnd->mutable_base_attr()->set_val(1000);
    rnd->mutable_base_attr()->set_lvl(10);
    rnd->mutable_base_attr()->set_exp(7);
    rnd->mutable_other_attr()->set_lvl(3);
    for (auto [type, lvl, exp] : {std::tuple{1, 5, 2}, {6, 1, 0}, {1, 9, 4}}) {
      auto* e = rnd->add_item();
      e->set_type(type);
      e->set_lvl(lvl);
      e->set_exp(exp);
    }
    // The worn ring comes first: the carried pieces are judged against it as they are made.
    for (const Def::Item& r : {weapon, ItemRecord(2, kRingWorn, 21), ItemRecord(3, kRingBetter), ItemRecord(4, kRingHigh),
                               ItemRecord(5, kRingLower), ItemRecord(6, kRingMaterial, 0, 0, 2), ItemRecord(7, kNeck), ItemRecord(8, kBracelet),
                               ItemRecord(10, kSlash, 6301, 10), ItemRecord(11, kCombo, 0, 3), ItemRecord(12, kPet, 0, 2)})
      *cur.mutable_role()->add_item() = r;
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
  }

  template <class T>
  std::shared_ptr<T> InBag(int64_t id) {
    return std::dynamic_pointer_cast<T>(client().mPackage->FindByID(id));
  }
  std::shared_ptr<SkillItem> Skill(int64_t id) {
    return std::dynamic_pointer_cast<SkillItem>(me()->mSkills->FindById(id));
  }
};

TEST_F(ItemSubclassSessionTest, AWornWeaponDevelopsFromItsRandomAttributes) {
  EnterWithItems();
  auto weapon = std::dynamic_pointer_cast<WeaponItem>(me()->mEquipList->GetEquipByField(1));
  ASSERT_NE(weapon, nullptr);
  const WeaponItem::WeaponAttr wa = weapon->GetWeaponAttr();
  EXPECT_EQ(wa.nAttBase, 1000);
  EXPECT_EQ(wa.nAttAdded, 1250);  // +25 % from the level-10 base row
  EXPECT_EQ(wa.nAttrBaseLvl, 10);
  EXPECT_EQ(wa.nLevelExp, 7);
  EXPECT_EQ(wa.nRefine, 3);
  // (type, level, at level 1, at its level, exp); level 9 lies past the rows: the level-1 value.
  const std::tuple<int, int, int, int, int> extras[] = {{1, 5, 100, 300, 2}, {6, 1, 5, 5, 0}, {1, 9, 100, 100, 4}};
  ASSERT_EQ(wa.lstExAttr.size(), std::size(extras));
  for (size_t i = 0; i < std::size(extras); ++i) {
    const auto& x = wa.lstExAttr[i];
    EXPECT_EQ(std::tuple(x.nType, x.nLevel, x.nValueBase, x.nValueAdded, x.nLevelExp), extras[i]) << i;
  }
  auto total = weapon->GetItemAttr();
  EXPECT_EQ(total->atk(), 1250);
  EXPECT_EQ(total->hp(), 400);
  EXPECT_EQ(total->crir(), 5);
}

TEST_F(ItemSubclassSessionTest, JewelryHintsAreJudgedAgainstTheWornPiece) {
  EnterWithItems();
  GameLang::SetText(470, "wear");
  GameLang::SetText(471, "wash");
  GameLang::SetText(472, "combine");
  // States as the factory left them (texts read at that time; only the types are compared).
  const std::pair<int64_t, int32_t> states[] = {
      {3, JewelryItem::EQUIP},  // rank 4 over the worn rank 3, level 10 reached
      {4, JewelryItem::OTHER},  // rank 4 but level 30 not reached
      {5, JewelryItem::WASH},   // same rank, lower level, both rank 3 or more
      {6, JewelryItem::NONE},   // a material is not judged when made
      {7, JewelryItem::OTHER},  // nothing worn, the field opens at 30
      {8, JewelryItem::EQUIP},  // nothing worn, field open, level reached
  };
  for (auto [id, type] : states) {
    auto j = InBag<JewelryItem>(id);
    ASSERT_NE(j, nullptr) << id;
    EXPECT_EQ(j->jewelryType, type) << id;
    if (type == JewelryItem::OTHER) {
      EXPECT_EQ(j->jewelryTip, "") << id;
    }
  }
  auto material = InBag<JewelryItem>(6);
  JewelryItem::SetJewelryItemState(material.get());
  EXPECT_EQ(material->jewelryType, JewelryItem::WASH);
  EXPECT_EQ(material->jewelryTip, "wash");
  // Two in the bag, three to combine: nothing; a third arrives: the combine hint.
  JewelryItem::SetJewelryPartState(material.get());
  EXPECT_EQ(material->jewelryType, JewelryItem::WASH);
  Msg::GetItems::Res more;
  *more.add_item() = ItemRecord(6, kRingMaterial, 0, 0, 3);
  Send("Msg.GetItems.Res", more);
  Sync();
  material = InBag<JewelryItem>(6);
  JewelryItem::SetJewelryPartState(material.get());
  EXPECT_EQ(material->jewelryType, JewelryItem::COMBINE);
  EXPECT_EQ(material->jewelryTip, "combine");
  // After the worn ring is taken off, a lower ring that was only worth washing can be worn.
  Msg::OperItems::Res off;
  off.set_oper(200302);
  *off.add_item() = ItemRecord(2, kRingWorn, 0);
  *off.add_item() = ItemRecord(9, kRingLower);
  Send("Msg.OperItems.Res", off);
  Sync();
  EXPECT_EQ(me()->mEquipList->GetEquipByField(21), nullptr);
  EXPECT_EQ(InBag<JewelryItem>(9)->jewelryType, JewelryItem::EQUIP);
  EXPECT_EQ(InBag<JewelryItem>(9)->jewelryTip, "wear");
}

TEST_F(ItemSubclassSessionTest, SkillsCarryTheirAbilityRows) {
  EnterWithItems();
  auto slash = Skill(10);
  ASSERT_NE(slash, nullptr);
  ASSERT_NE(slash->skattr, nullptr);
  ASSERT_NE(slash->skdetail, nullptr);
  EXPECT_FLOAT_EQ(slash->GetSkillDamageMul(), 2.0f);  // (0.5 + 0.02 x 10) / 0.35
  EXPECT_EQ(slash->arMute, (std::vector<SkillItem::SkillMute>{{2, 1.5f}, {3, 1.5f}, {0, 0}}));
  EXPECT_EQ(slash->GetDescWithDamage(), "Hits 70% twice\nthen rests");
  EXPECT_EQ(slash->IconName(), "slash");
  EXPECT_EQ(slash->GetCombineItemIdx(), kCombo);
  EXPECT_TRUE(slash->CanEquipInField(6303));
  EXPECT_FALSE(slash->CanEquipInField(6311));
  auto hit = slash->GetHitUstate(1);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->idx, 102);
  EXPECT_FLOAT_EQ(hit->dur, 3);
  EXPECT_FLOAT_EQ(hit->prob, 0.5f);
  EXPECT_FALSE(slash->GetHitUstate(2).has_value());
  GameLang::SetText(474, "bad unit state: ");
  EXPECT_FALSE(slash->GetActUstate(0).has_value());
  EXPECT_TRUE(Logged("bad unit state: 7,1,1"));

  // A pet keeps its mute chains too; a part that does not read is chain 0.
  auto pet = std::dynamic_pointer_cast<PetItem>(client().mPackage->FindByID(12));
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->arMute, (std::vector<SkillItem::SkillMute>{{4, 2}, {1, 0.5f}, {0, 0.5f}}));
  EXPECT_FLOAT_EQ(pet->GetSkillDamageMul(), 1.0f);  // reference 0
}

TEST_F(ItemSubclassSessionTest, ASkillWithoutDetailRowScalesNothingAndSaysSo) {
  EnterWithItems();
  auto combo = Skill(11);
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(combo->skattr, nullptr);
  EXPECT_EQ(combo->skdetail, nullptr);
  EXPECT_TRUE(combo->arMute.empty());
  EXPECT_FLOAT_EQ(combo->GetSkillDamageMul(), 1.0f);
  EXPECT_TRUE(Logged("no ability detail row for skill 920131"));
  // The skill tables delivered again: the item keeps the rows it was made with.
  Config::AbilityDetail other;
  other.add_item()->set_idx(1);
  Msg::GetConfig::Res again;
  *again.add_data() = Record(103, other, 0);
  again.mutable_data(0)->set_md5("v103b");
  Send("Msg.GetConfig.Res", again);
  Sync();
  EXPECT_FLOAT_EQ(Skill(10)->skdetail->dam_ref(), 0.35f);
}

}  // namespace
}  // namespace clienttest
