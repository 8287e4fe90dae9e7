// The item subclasses on their own: skill slots, chains, icon and text splitting, unit-state
// entries, the damage multiplier on partial rows, skill copies, weapon attack rounding, the
// star of equipment and the jewelry hints against a worn piece.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "ItemTestSupport.h"
#include "data/GameLang.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemProMgr.h"
#include "item/JewelryItem.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/WeaponItem.h"
#include "support/LogSink.h"

namespace {

using namespace itemtest;

bool Logged(const ConsoleCapture& c, const std::string& part) {
  for (const auto& l : c.lines)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

TEST(SkillItemRules, SlotsAndChains) {
  const struct {
    int scl, field;
    bool fits;
  } slots[] = {
      {130, 6301, true}, {130, 6305, true},  {130, 6306, false}, {130, 6311, false}, {131, 6311, true},
      {131, 6321, true}, {131, 6312, false}, {132, 6322, true},  {133, 6313, true},  {133, 6303, false},
      {135, 6100, true}, {135, 6200, false}, {136, 6200, true},  {134, 6301, false}, {0, 0, false},
  };
  // Subclass 130 takes the whole row from 6301 to 6305, while 131 takes the first place of two
  // rows, 6311 and 6321, and not 6312. The fit is therefore not one range per subclass, and the
  // table probes the places just outside as well.
  for (auto s : slots) EXPECT_EQ(SkillItem::IsSubclassFitField(s.scl, s.field), s.fits) << s.scl << " " << s.field;
  // A field maps to its chain by range: 6311 to 6315 give 1, 6321 to 6325 give 2, 6100 gives 3 and
  // 6200 gives 4. The neighbours on both sides give 0, and so does 6305, although a skill can sit
  // there.
  const std::pair<int, int> chains[] = {{6310, 0}, {6311, 1}, {6315, 1}, {6316, 0}, {6320, 0}, {6321, 2},
                                        {6325, 2}, {6326, 0}, {6100, 3}, {6200, 4}, {6305, 0}, {0, 0}};
  for (auto [field, chain] : chains) EXPECT_EQ(SkillItem::FieldToChainIndex(field), chain) << field;
  // Without a table row there is no subclass to compare, so the answer has to be false.
  SkillItem rowless(Def::Item{}, nullptr);
  EXPECT_FALSE(rowless.CanEquipInField(6301));
}

TEST(SkillItemRules, IconAndTexts) {
  // The name is what follows the first slash, not the last: ui/skill/slash keeps skill/slash. A
  // text without a slash is returned whole.
  const std::pair<const char*, const char*> icons[] = {
      {"skill/slash", "slash"}, {"ui/skill/slash", "skill/slash"}, {"slash", "slash"}, {"/x", "x"}, {"", ""}};
  for (auto [icon, name] : icons) {
    Config::ItemBase::Item row;
    row.set_icon(icon);
    EXPECT_EQ(SkillItem::ProToIconName(&row), name) << icon;
  }
  EXPECT_EQ(SkillItem::ProToIconName(nullptr), "");

  // The brief is cut at semicolons: the first part is the special text, the second the
  // description, and the C of A;B;C is dropped. Without a semicolon the whole brief is the
  // description. The damage text then replaces each #dam# and turns bars into line breaks, while
  // {0} stays as written.
  const struct {
    const char* brief;
    const char* special;
    const char* desc;
    const char* withDam;
  } texts[] = {
      {"Quick;Cuts #dam#|twice", "Quick", "Cuts #dam#|twice", "Cuts 12%\ntwice"},
      {"A;B;C", "A", "B", "B"},
      {"no special #dam# #dam#", "", "no special #dam# #dam#", "no special 12% 12%"},
      {";only desc", "", "only desc", "only desc"},
      {"{0} {1}|#dam#", "", "{0} {1}|#dam#", "{0} {1}\n12%"},
  };
  for (auto t : texts) {
    auto row = std::make_shared<Config::ItemBase::Item>();
    row->set_brief(t.brief);
    row->set_icon("a/b");
    SkillItem sk(Def::Item{}, row);
    auto attr = std::make_shared<Config::AbilityAttr::Item>();
    attr->set_dam(0.125f);  // 12.5 %: ties go to the even 12
    sk.skattr = attr;
    // Both start with junk, so a result that should be empty but was left untouched shows up.
    std::string special = "x", desc = "y";
    sk.GetSpecialAndDescText(special, desc);
    EXPECT_EQ(special, t.special) << t.brief;
    EXPECT_EQ(desc, t.desc) << t.brief;
    EXPECT_EQ(sk.Desc(), t.desc) << t.brief;
    EXPECT_EQ(sk.GetDescWithDamage(), t.withDam) << t.brief;
    EXPECT_EQ(sk.IconName(), "b");
    row->set_icon("c/d");  // cached on first use
    EXPECT_EQ(sk.IconName(), "b");
  }
  // Ties go to the even number in either direction: 37.5 rises to 38, while -12.5 goes to -12.
  // Rounding halves away from zero would give -13 in the last row.
  const std::pair<float, const char*> rounding[] = {{0.375f, "38%"}, {0.7f, "70%"}, {0.0f, "0%"}, {-0.125f, "-12%"}};
  for (auto [dam, text] : rounding) {
    auto row = std::make_shared<Config::ItemBase::Item>();
    row->set_brief("#dam#");
    SkillItem sk(Def::Item{}, row);
    auto attr = std::make_shared<Config::AbilityAttr::Item>();
    attr->set_dam(dam);
    sk.skattr = attr;
    EXPECT_EQ(sk.GetDescWithDamage(), text) << dam;
  }
}

TEST(SkillItemRules, UnitStateEntries) {
  GameLang::SetText(474, "bad ustate:");
  struct Case {
    const char* text;
    std::optional<std::tuple<int, float, float, float>> parsed;
    bool logged;
  };
  // An entry needs at least four parts: 1,2,3 is refused and logged, while three bare commas make
  // four empty parts and read as zeros. An empty text is refused too, but without a log line.
  const Case cases[] = {
      {"101,2,0.5,1", std::tuple{101, 2.0f, 0.5f, 1.0f}, false},
      {" 7 , 1e1 ,-1,0,99", std::tuple{7, 10.0f, -1.0f, 0.0f}, false},  // further parts ignored
      {"x,1.5,y,2", std::tuple{0, 1.5f, 0.0f, 2.0f}, false},            // unreadable parts count 0
      {"1,2,3", std::nullopt, true},
      {"", std::nullopt, false},
      {",,,", std::tuple{0, 0.0f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    auto u = SkillItem::Ustate::ParseAsNew(c.text);
    ASSERT_EQ(u.has_value(), c.parsed.has_value()) << c.text;
    if (u) {
      EXPECT_EQ(std::tuple(u->idx, u->dur, u->str, u->prob), *c.parsed) << c.text;
    }
    // For the empty text the search is for the bare prefix, so this also shows that no such line
    // was written.
    EXPECT_EQ(Logged(console, std::string("bad ustate:") + c.text), c.logged) << c.text;
  }

  SkillItem sk(Def::Item{}, nullptr);
  EXPECT_FALSE(sk.GetHitUstate(0).has_value());  // no attribute row
  auto attr = std::make_shared<Config::AbilityAttr::Item>();
  // Entries are separated by semicolons and counted from 0, so 2 and -1 both lie outside this text
  // of two.
  attr->set_ustatehit("101,2,0.5,1;102,3,1,0.5");
  sk.skattr = attr;
  EXPECT_EQ(sk.GetHitUstate(0)->idx, 101);
  EXPECT_EQ(sk.GetHitUstate(1)->idx, 102);
  EXPECT_FALSE(sk.GetHitUstate(2).has_value());
  EXPECT_FALSE(sk.GetHitUstate(-1).has_value());
  EXPECT_FALSE(sk.GetActUstate(0).has_value());  // empty text
}

TEST(SkillItemRules, DamageMultiplierOnPartialRows) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    bool attr;
    int lvl;
    bool detail;
    float dam, dam_ref, mul;
  };
  // The multiplier is dam over dam_ref, here 0.6 / 0.3 = 2. It falls back to 1 without an
  // attribute or detail row, or when the reference is 0, negative or NaN. A level below 1 gives 0
  // and is judged before the detail row: the case with level -3 has none and still logs nothing.
  const Case cases[] = {
      {false, 5, true, 0.6f, 0.3f, 1}, {true, 0, true, 0.6f, 0.3f, 0},  {true, -3, false, 0.6f, 0, 0},
      {true, 5, true, 0.6f, 0, 1},     {true, 5, true, 0.6f, -1, 1},    {true, 5, true, 0.6f, nan, 1},
      {true, 5, true, 0.6f, 0.3f, 2},  {true, 5, false, 0.6f, 0.3f, 1}, {true, 1, true, 0.6f, 0.3f, 2},
  };
  for (const Case& c : cases) {
    Def::Item rec;
    rec.set_idx(77);
    rec.set_lvl(c.lvl);
    SkillItem sk(rec, nullptr);
    if (c.attr) {
      auto a = std::make_shared<Config::AbilityAttr::Item>();
      a->set_dam(c.dam);
      sk.skattr = a;
    }
    if (c.detail) {
      auto d = std::make_shared<Config::AbilityDetail::Item>();
      d->set_dam_ref(c.dam_ref);
      sk.skdetail = d;
    }
    ConsoleCapture console;
    EXPECT_FLOAT_EQ(sk.GetSkillDamageMul(), c.mul) << c.attr << " " << c.lvl << " " << c.detail << " " << c.dam_ref;
    // The second call must give the same value and add no further line, which the count below
    // checks.
    EXPECT_FLOAT_EQ(sk.GetSkillDamageMul(), c.mul);
    const bool missing = c.attr && c.lvl >= 1 && !c.detail;
    int lines = 0;
    for (const auto& l : console.lines) lines += l.text.find("no ability detail row for skill 77") != std::string::npos;
    EXPECT_EQ(lines, missing ? 1 : 0) << "logged once per skill";
  }
}

TEST(SkillItemRules, DuplicateAndMuteChains) {
  auto row = std::make_shared<Config::ItemBase::Item>();
  row->set_icon("a/b");
  Def::Item rec;
  rec.set_id(9);
  rec.set_idx(5);
  rec.set_lvl(4);
  rec.set_stack(1);
  rec.set_field(6301);
  SkillItem sk(rec, row);
  sk.RefreshMuteSkillChainList();  // no detail row: no chains
  EXPECT_TRUE(sk.arMute.empty());
  auto a = std::make_shared<Config::AbilityAttr::Item>();
  a->set_dam(0.8f);
  sk.skattr = a;
  auto d = std::make_shared<Config::AbilityDetail::Item>();
  // Each listed group takes the duration 1.5, and an entry of 0 and 0 closes the list, so two
  // groups give three mutes.
  d->set_mute_groups("2,3");
  d->set_mute_groups_duration(1.5f);
  d->set_mute_groups_duration2(0);
  sk.skdetail = d;
  sk.RefreshMuteSkillChainList();
  EXPECT_EQ(sk.arMute, (std::vector<SkillItem::SkillMute>{{2, 1.5f}, {3, 1.5f}, {0, 0}}));
  // Emptied so that the three mutes found in the copy can only come from the duplication building
  // them from the detail row.
  sk.arMute.clear();

  auto copy = SkillItem::Duplicate(sk);
  // The copy keeps index and level but not the table row, the id or the field. Without a row its
  // icon name is empty and its combine index 0.
  EXPECT_EQ(copy->pro, nullptr);
  EXPECT_EQ(copy->src.idx(), 5);
  EXPECT_EQ(copy->src.lvl(), 4);
  EXPECT_EQ(copy->src.id(), 0);
  EXPECT_EQ(copy->src.field(), 0);
  ASSERT_NE(copy->skattr, nullptr);
  // The attribute row is a separate object with the same damage, so changing it in the copy leaves
  // the source alone. The detail row is one object shared by both, and a change there would reach
  // both.
  EXPECT_NE(copy->skattr, sk.skattr);
  EXPECT_FLOAT_EQ(copy->skattr->dam(), 0.8f);
  EXPECT_EQ(copy->skdetail, sk.skdetail);
  EXPECT_EQ(copy->arMute.size(), 3u);
  EXPECT_EQ(copy->IconName(), "");
  EXPECT_EQ(copy->GetCombineItemIdx(), 0);
}

TEST(WeaponItemRules, BaseAttackRounding) {
  auto base = std::make_shared<Config::ItemBase>();
  BaseRow(*base, 1, "Blade", 1, 1, 1, 60);
  ItemProMgr::Instance().SetConf(base);
  // rowAtk counts in ten-thousandths on top of the value: 1000 with 2500 gives 1000 x 1.25 = 1250.
  // No row counts as 0, a negative value grows downwards (-10 to -15), and 2000000000 x 2 is held
  // at the int32 maximum instead of overflowing.
  struct Case {
    int val;
    std::optional<int> rowAtk;
    int added;
  };
  // Single precision, then floor: 300 x 1.3333 is 399.99.
  const Case cases[] = {{1000, 2500, 1250}, {1000, 0, 1000},  {1000, std::nullopt, 1000},
                        {300, 3333, 399},   {-10, 5000, -15}, {2000000000, 10000, std::numeric_limits<int32_t>::max()}};
  for (const Case& c : cases) {
    auto attr = std::make_shared<Config::ItemAttr>();
    if (c.rowAtk) AttrRow(*attr, 60, 1, 1, *c.rowAtk);
    EquipItemProMgr::Instance().SetEquipAttrConf(attr);
    Def::Item rec;
    rec.set_idx(1);
    rec.set_stack(1);
    rec.mutable_rnd_attr()->mutable_base_attr()->set_val(c.val);
    rec.mutable_rnd_attr()->mutable_base_attr()->set_lvl(1);
    auto w = std::dynamic_pointer_cast<WeaponItem>(Item::ParsePB(rec));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetWeaponAttr().nAttAdded, c.added) << c.val;
  }
  // This record has neither a level nor a base attribute. The last case's table is still installed
  // with an attack of 10000, yet the results have to be zeros and an empty list.
  Def::Item bare;
  bare.set_idx(1);
  auto w = std::dynamic_pointer_cast<WeaponItem>(Item::ParsePB(bare));
  const WeaponItem::WeaponAttr none = w->GetWeaponAttr();
  EXPECT_EQ(std::tuple(none.nAttBase, none.nAttAdded, none.nRefine, none.lstExAttr.size()), std::tuple(0, 0, 0, 0u));
  EXPECT_EQ(w->GetItemAttr()->atk(), 0);
}

// The star is the sub item's level less one, so level 1 is no star and level 4 is three. Without a
// sub item it is 0.
TEST(EquipItemRules, StarFromTheWornSubItem) {
  EquipItem helm(Def::Item{}, nullptr);
  EXPECT_EQ(helm.GetStar(), 0);
  for (auto [lvl, star] : {std::pair{1, 0}, {4, 3}}) {
    Def::Item sub;
    sub.set_lvl(lvl);
    helm.itSubStar = std::make_shared<EquipItem>(sub, nullptr);
    EXPECT_EQ(helm.GetStar(), star) << lvl;
  }
}

// The main role's record and worn equipment, as the jewelry hints read them.
struct MainRoleHooks {
  Def::Role role;
  EquipmentList worn;
  // The hooks are static and capture this, so the object must not be moved or copied while they
  // are set, and a second one would replace the first.
  MainRoleHooks() {
    PlayerItemUtils::fnMainRoleInfo = [this]() -> const Def::Role* { return &role; };
    PlayerItemUtils::fnMainRoleEquipList = [this]() -> EquipmentList* { return &worn; };
  }
  // Clearing them keeps later code from calling into a destroyed object and brings back the state
  // without a main role.
  ~MainRoleHooks() {
    PlayerItemUtils::fnMainRoleInfo = nullptr;
    PlayerItemUtils::fnMainRoleEquipList = nullptr;
  }
};

TEST(JewelryItemRules, HintsAgainstTheWornPiece) {
  GameLang::SetText(470, "wear");
  GameLang::SetText(471, "wash");
  GameLang::SetText(473, "strong");
  auto base = std::make_shared<Config::ItemBase>();
  const struct {
    int idx, scl, rank, level;
  } rows[] = {
      {1, 21, 3, 10}, {2, 21, 4, 20}, {3, 21, 2, 10}, {4, 21, 2, 12}, {5, 21, 2, 5}, {6, 22, 2, 1}, {7, 231, 1, 1},
  };
  for (auto r : rows) {
    BaseRow(*base, r.idx, "j", r.scl > 100 ? 2 : 1, r.scl, 1);
    base->mutable_item(base->item_size() - 1)->set_rank(r.rank);
    base->mutable_item(base->item_size() - 1)->set_level(r.level);
  }
  ItemProMgr::Instance().SetConf(base);
  auto Make = [](int idx) { return std::dynamic_pointer_cast<JewelryItem>(Item::CreateTempItem(idx, 1)); };

  // Without a main role nothing is judged.
  auto lone = Make(2);
  EXPECT_EQ(lone->jewelryType, JewelryItem::NONE);
  JewelryItem::SetJewelryItemState(nullptr);
  JewelryItem::SetJewelryBaseStatus(nullptr);
  JewelryItem::SetJewelryPartState(nullptr);

  struct Case {
    int wornIdx;  // 0: nothing worn in field 21
    int idx, roleLvl;
    int32_t type;
    const char* tip;
  };
  // For a wearable piece rank is compared first and level second, and a better one becomes EQUIP
  // once the role has reached its level. A piece equal to the worn one is WASH at rank 3 but OTHER
  // at rank 2. The material does not ask for the role's level, 0 being enough, but its field must
  // hold something.
  const Case cases[] = {
      {1, 2, 19, JewelryItem::OTHER, ""},      // rank 4 over rank 3, level 20 not reached
      {1, 2, 20, JewelryItem::EQUIP, "wear"},  // ... reached
      {3, 4, 20, JewelryItem::EQUIP, "wear"},  // same rank 2, higher level, reached
      {3, 4, 11, JewelryItem::OTHER, ""},      // same rank 2, higher level, not reached
      {3, 3, 50, JewelryItem::OTHER, ""},      // same rank 2 and level
      {4, 3, 50, JewelryItem::OTHER, ""},      // same rank 2, lower level
      {1, 1, 50, JewelryItem::WASH, "wash"},   // same rank 3 and level: both rank 3 or more
      {1, 7, 0, JewelryItem::WASH, "wash"},    // a material of the worn field
      {0, 7, 50, JewelryItem::OTHER, ""},      // a material with nothing worn
      {0, 5, 5, JewelryItem::EQUIP, "wear"},   // nothing worn, level reached
      {0, 5, 4, JewelryItem::OTHER, ""},
      {1, 6, 50, JewelryItem::EQUIP, "wear"},  // another field: nothing worn there
  };
  for (const Case& c : cases) {
    MainRoleHooks me;
    me.role.set_lvl(c.roleLvl);
    if (c.wornIdx) {
      Def::Item w;
      w.set_id(100);
      w.set_idx(c.wornIdx);
      w.set_stack(1);
      w.set_field(21);
      me.worn.AddUpdateItem(Item::ParsePB(w), false);
    }
    auto j = Make(c.idx);
    // The old tip shows that OTHER clears the text instead of leaving it.
    j->jewelryTip = "old";
    JewelryItem::SetJewelryItemState(j.get());
    EXPECT_EQ(j->jewelryType, c.type) << c.wornIdx << " " << c.idx << " " << c.roleLvl;
    EXPECT_EQ(j->jewelryTip, c.tip) << c.wornIdx << " " << c.idx << " " << c.roleLvl;
  }
  EXPECT_TRUE(Make(1)->CanEquip());
  EXPECT_FALSE(Make(7)->CanEquip());
  // The hooks are gone by now, so the base status is decided without a main role.
  auto j = Make(7);
  JewelryItem::SetJewelryBaseStatus(j.get());
  EXPECT_EQ(std::pair(j->jewelryType, j->jewelryTip), std::pair(int32_t(JewelryItem::STRONG), std::string("strong")));
}

}  // namespace
