// The item rules of the main role in the running client: the test game server delivers the
// item, upgrade, combine, costume and skill growth tables and the role's records; routing
// moves one id between the bag and the worn equipment, the upgrade and skill rules answer
// from the bag, and a combine answer changes the bag.
#include <filesystem>
#include <fstream>

#include "../actor/CharacterSessionSupport.h"
#include "../app/ClientFixture.h"
#include "Cfg/AbilityChip.pb.h"
#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemDress.pb.h"
#include "Cfg/ItemFieldLimit.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "ItemTestSupport.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/GetItems.pb.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/skill/PlayerSkillList.h"
#include "actor/skill/SkillConfMgr.h"
#include "data/ConfigMgr.h"
#include "item/EquipDressProMgr.h"
#include "lobby/Lobby.h"
#include "script/ScriptMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/UIGainAwards.h"
#include "lobby/UILobby.h"
#include "platform/engine/AssetBundle.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int kHelm = 930015, kChest = 930012, kStoneA = 930101, kStoneB = 930102, kStoneC = 930103;
constexpr int kPet = 930083, kSkill = 930131, kSkill2 = 930132, kLocked = 930133, kWing = 930081;
constexpr int kShard = 930201, kGem = 930202, kRobe = 934101, kRobeOther = 934102, kRobeNoRow = 934103;
constexpr int kGold = 501001, kHelmStar = 930115, kHelmBetter = 930016;
constexpr int kFlatSkill = 930134;  // an upgrade row without levels per step, and no item row
constexpr int kStrengthGroup = 500, kPromoteGroup = 600, kMixedGroup = 501, kBoots = 930014;
constexpr int kCostTable = 1;
constexpr int kHighRankQuest = 1001;  // the quest the current role answer carries

using itemtest::ItemRecord;

// A hub with its two anchors.
constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";
constexpr int32_t kTown = 991000;

// The equipment list's notices as text, (old id : new id).
struct EquipRecorder : EquipmentList::Listener {
  std::vector<std::string>* log = nullptr;
  void OnEquipUpdate(const ItemPtr& o, const ItemPtr& n) override {
    log->push_back("equip " + Recorder::Id(o) + ":" + Recorder::Id(n));
  }
};

class ItemRulesSessionTest : public ClientTest {
 protected:
  void TearDown() override {
    if (ItemPackage* bag = ItemPackage::Cur()) bag->RemoveListener(&rec);
    ItemOPNotifier::Instance().RemoveListener(&rec);
    if (me() && me()->mEquipList) me()->mEquipList->RemoveListener(&equip);
    ClientTest::TearDown();
  }

  void DeliverTables() {
    Config::ItemBase base;
    BaseRow(base, kHelm, "Helm", 1, 15, 1, 0, kStrengthGroup);
    BaseRow(base, kChest, "Chest", 1, 12, 1, 0, kPromoteGroup);
    BaseRow(base, kHelmStar, "Helm star", 1, 115, 1);
    BaseRow(base, kBoots, "Boots", 1, 14, 1, 0, kMixedGroup);
    BaseRow(base, kHelmBetter, "Great helm", 1, 15, 1, 0, kStrengthGroup);
    base.mutable_item(base.item_size() - 1)->set_rank(4);
    for (int s : {kStoneA, kStoneB, kStoneC, kShard, kGem}) BaseRow(base, s, "Stone", 2, 200, 999);
    BaseRow(base, kGold, "Gold", 5, 0, 0);
    BaseRow(base, kPet, "Cat", 1, 83);
    BaseRow(base, kSkill, "Slash", 6, 131);
    BaseRow(base, kSkill2, "Sweep", 6, 132);
    BaseRow(base, kLocked, "Storm", 6, 133);
    BaseRow(base, kWing, "Wing", 1, 81, 1);
    // The hero is of class 0, as are the skills and the first robe.
    BaseRow(base, kRobe, "Robe", 1, 4101, 1);
    BaseRow(base, kRobeOther, "Robe", 1, 4101, 1);
    base.mutable_item(base.item_size() - 1)->set_cls(102);

    // Strengthen rows 1 to 10: level L costs L of stone A and one each of B and C.
    Config::ItemUpgrade up;
    for (int lvl = 1; lvl <= 10; ++lvl) {
      auto* r = up.add_item();
      r->set_idx(kStrengthGroup);
      r->set_lvl(lvl);
      r->set_role_lvl(lvl == 8 ? 40 : 1);
      r->set_cost_a(kStoneA);
      r->set_num_a(lvl);
      r->set_cost_b(kStoneB);
      r->set_num_b(1);
      r->set_cost_c(kStoneC);
      r->set_num_c(1);
    }
    // A group whose first row costs stone C and the later rows stone A.
    for (int lvl = 1; lvl <= 4; ++lvl) {
      auto* r = up.add_item();
      r->set_idx(kMixedGroup);
      r->set_lvl(lvl);
      r->set_role_lvl(1);
      r->set_cost_a(lvl == 1 ? kStoneC : kStoneA);
      r->set_num_a(1);
    }
    // Quality and star rises: one stone B each.
    for (auto [group, lvl] : {std::pair{110000, 0}, {240000, 1}, {240000, 2}}) {
      auto* r = up.add_item();
      r->set_idx(group);
      r->set_lvl(lvl);
      r->set_cost_b(kStoneB);
      r->set_num_b(lvl + 1);
    }
    auto* promo = up.add_item();
    promo->set_idx(kPromoteGroup);
    promo->set_lvl(10);
    promo->set_promoted(true);
    promo->set_cost_a(kStoneA);
    promo->set_num_a(100000);

    Config::ItemCombine combine;
    auto* c = combine.add_item();
    c->set_idx(kGem);
    c->set_cost_a(kShard);
    c->set_num_a(3);
    c->set_cost_b(kStoneB);
    c->set_num_b(1);
    c->set_cost_e(kStoneC);  // inputs past d are the server's business
    c->set_num_e(99);
    c->set_gold(50);
    c = combine.add_item();
    c->set_idx(kSkill2);
    c->set_cost_a(kStoneC);
    c->set_num_a(4);

    Config::ItemDress dress;
    for (int idx : {kRobe, kRobeNoRow, kRobeOther, kRobe}) {
      auto* d = dress.add_item();
      d->set_idx(idx);
      d->set_lvl(dress.item_size());
    }

    Config::AbilityUpgrade upg;
    for (auto [idx, role] : {std::pair{kSkill, 5}, {kSkill2, 5}, {kLocked, 30}, {kFlatSkill, 20}}) {
      auto* r = upg.add_item();
      r->set_idx(idx);
      r->set_role_lvl(role);
      r->set_init_lvl(10);
      r->set_inc_lvl(idx == kFlatSkill ? 0 : 2);
      r->set_cost_id(kCostTable);
    }
    Config::AbilityCost cost;
    auto* cr = cost.add_item();
    cr->set_idx(kCostTable);
    cr->set_lvl(3);
    cr->set_item_id(kStoneA);
    cr->set_item_num(2);
    Config::AbilityChip chip;
    for (auto [star, num] : {std::pair{0, 4}, {1, 8}}) {
      auto* r = chip.add_item();
      r->set_star(star);
      r->set_cost_num(num);
    }
    Config::ItemFieldLimit limit;
    auto* l = limit.add_item();
    l->set_field(6311);
    l->set_lvl(50);

    Send("Msg.GetConfig.Res", Delivery({{220, &base}, {227, &up}, {221, &combine}, {229, &dress}, {106, &upg},
                                         {107, &cost}, {105, &chip}, {230, &limit}}));
    Sync();
  }

  // The hero at a level, with the tables, listened to.
  void Enter(int level) {
    LoginAsHero();
    DeliverTables();
    SetLevel(level);
    client().mPackage->AddListener(&rec);
    ItemOPNotifier::Instance().AddListener(&rec);
    equip.log = &rec.log;
    me()->mEquipList->AddListener(&equip);
  }
  void SetLevel(int level) {
    Def::Role r;
    r.set_lvl(level);
    me()->SetRoleInfoPub(r);
  }
  void Push(const std::vector<Def::Item>& records) {
    Msg::GetItems::Res res;
    for (const Def::Item& r : records) *res.add_item() = r;
    Send("Msg.GetItems.Res", res);
    Sync();
  }
  std::shared_ptr<EquipItem> Worn(int64_t id) {
    return std::dynamic_pointer_cast<EquipItem>(me()->mEquipList->FindByID(id));
  }
  std::vector<std::string> Changes() {
    std::vector<std::string> out;
    for (const std::string& s : rec.Take())
      if (s.rfind("gain", 0) != 0) out.push_back(s);
    return out;
  }

  Recorder rec;
  EquipRecorder equip;
};

TEST_F(ItemRulesSessionTest, OneIdMovesBetweenTheBagAndTheWornEquipment) {
  Enter(20);
  Push({ItemRecord(100, kHelm)});
  ASSERT_NE(client().mPackage->FindByID(100), nullptr);
  rec.Take();
  // Into slot 15: the bag hears the delete before the equipment hears the add.
  Push({ItemRecord(100, kHelm, 15)});
  EXPECT_EQ(Changes(), (std::vector<std::string>{"del 100 0", "equip -:100"}));
  EXPECT_EQ(client().mPackage->FindByID(100), nullptr);
  EXPECT_NE(Worn(100), nullptr);
  // Back into the bag: the reverse.
  Push({ItemRecord(100, kHelm, 0)});
  EXPECT_EQ(Changes(), (std::vector<std::string>{"equip 100:-", "add 100 0"}));
  EXPECT_EQ(me()->mEquipList->FindByID(100), nullptr);

  // A pet in its slot is worn, not a skill; a skill goes to the skill list whatever its field.
  Push({ItemRecord(101, kPet, 8001), ItemRecord(102, kSkill, 6301)});
  EXPECT_NE(me()->mEquipList->FindByID(101), nullptr);
  EXPECT_EQ(me()->mSkills->FindById(101), nullptr);
  EXPECT_NE(me()->mSkills->FindById(102), nullptr);
  EXPECT_EQ(me()->mEquipList->FindByID(102), nullptr);
  EXPECT_EQ(client().mPackage->FindByID(102), nullptr);

  // A worn piece counts one beside the bag's stack.
  Push({ItemRecord(103, kHelm, 0)});
  Push({ItemRecord(104, kHelm, 15)});
  EXPECT_EQ(PlayerItemUtils::GetItemNum(kHelm, false), 2);
  EXPECT_EQ(PlayerItemUtils::GetItemNum(kStoneA, true), 0);
}

TEST_F(ItemRulesSessionTest, StrengthenPromoteAndOneKeyStepsAnswerFromTheBag) {
  Enter(21);
  Push({ItemRecord(200, kHelm, 15, 3), ItemRecord(201, kChest, 12, 10), ItemRecord(210, kStoneB, 0, 0, 50)});
  auto helm = Worn(200);
  ASSERT_NE(helm, nullptr);
  std::string reason;
  std::vector<int32_t> short_;
  PlayerItemUtils::UpgradeConfRow row;
  // Stones A and C short: both named, in column order.
  EXPECT_FALSE(PlayerItemUtils::EquipCanStrengthen(helm.get(), reason, short_, row));
  EXPECT_EQ(reason, "cost");
  EXPECT_EQ(short_, (std::vector<int32_t>{kStoneA, kStoneC}));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->lvl(), 3);
  // The row a form keeps outlives a new delivery of its table.
  DeliverTables();
  EXPECT_EQ(row->lvl(), 3);
  EXPECT_NE(row.get(), EquipItemProMgr::Instance().GetUpgradeConfByItem(*helm));

  // Exactly row 3's three A, one B and one C pay one step.
  Push({ItemRecord(210, kStoneB, 0, 0, 1), ItemRecord(211, kStoneA, 0, 0, 3), ItemRecord(212, kStoneC, 0, 0, 1)});
  EXPECT_TRUE(PlayerItemUtils::EquipCanStrengthen(helm.get(), reason, short_, row));
  EXPECT_EQ(PlayerItemUtils::GetCanStrengthTimes(helm.get(), reason), 1);
  Push({ItemRecord(210, kStoneB, 0, 0, 50)});
  // Rows 3 to 5 cost 3 + 4 + 5 of A: exactly that pays three steps.
  Push({ItemRecord(211, kStoneA, 0, 0, 12), ItemRecord(212, kStoneC, 0, 0, 50)});
  EXPECT_TRUE(PlayerItemUtils::EquipCanStrengthen(helm.get()));
  EXPECT_EQ(PlayerItemUtils::GetCanStrengthTimes(helm.get(), reason), 3);
  // Plenty of everything: rows 3 to 9, the top row never counts, nor does row 8's level.
  Push({ItemRecord(211, kStoneA, 0, 0, 5000)});
  EXPECT_EQ(PlayerItemUtils::GetCanStrengthTimes(helm.get(), reason), 7);
  EXPECT_EQ(reason, "");

  // The chest's row is a promotion: strengthen says nothing, promote needs field 12 + 10/2 + 5.
  auto chest = Worn(201);
  ASSERT_NE(chest, nullptr);
  EXPECT_FALSE(PlayerItemUtils::EquipCanStrengthen(chest.get(), reason, short_, row));
  EXPECT_EQ(reason, "");
  EXPECT_EQ(row, nullptr);
  EXPECT_EQ(PlayerItemUtils::EquipItemGetUprankLevel(chest.get(), EquipItemProMgr::Instance().GetUpgradeConfByItem(*chest)), 22);
  EXPECT_FALSE(PlayerItemUtils::EquipCanPromote(chest.get(), true, reason, short_, row));
  EXPECT_EQ(reason, "level");
  SetLevel(22);
  EXPECT_TRUE(PlayerItemUtils::EquipCanPromote(chest.get(), true));
  EXPECT_FALSE(PlayerItemUtils::EquipCanPromote(chest.get(), false, reason, short_, row));
  EXPECT_EQ(short_, (std::vector<int32_t>{kStoneA}));

  // Row 8 asks role level 40: a helm at level 8 waits for it, at 40 the bag pays.
  Push({ItemRecord(220, kHelm, 0, 8)});
  auto eight = std::dynamic_pointer_cast<EquipItem>(client().mPackage->FindByID(220));
  ASSERT_NE(eight, nullptr);
  SetLevel(39);
  EXPECT_FALSE(PlayerItemUtils::EquipCanStrengthen(eight.get(), reason, short_, row));
  EXPECT_EQ(reason, "level");
  EXPECT_EQ(PlayerItemUtils::GetCanStrengthTimes(eight.get(), reason), 0);
  EXPECT_EQ(reason, "level");
  SetLevel(40);
  EXPECT_TRUE(PlayerItemUtils::EquipCanStrengthen(eight.get(), reason, short_, row));
  EXPECT_EQ(PlayerItemUtils::GetCanStrengthTimes(eight.get(), reason), 2);

  // The steps count against the stock of the group's first row, whatever row the item is at.
  Push({ItemRecord(230, kBoots, 0, 2), ItemRecord(211, kStoneA, 0, 0, 0), ItemRecord(212, kStoneC, 0, 0, 1)});
  auto boots = std::dynamic_pointer_cast<EquipItem>(client().mPackage->FindByID(230));
  ASSERT_NE(boots, nullptr);
  EXPECT_FALSE(PlayerItemUtils::EquipCanStrengthen(boots.get()));
  EXPECT_EQ(PlayerItemUtils::GetCanStrengthTimes(boots.get(), reason), 1);
}

TEST_F(ItemRulesSessionTest, RisesRecommendationAndAwakeningReadTheWornPieces) {
  Enter(20);
  GameLang::SetText(1327, "T1327");
  Push({ItemRecord(250, kHelm, 15, 1), ItemRecord(251, kStoneB, 0, 0, 2)});
  auto helm = Worn(250);
  ASSERT_NE(helm, nullptr);
  // No star piece linked: star 0, so the star-1 row (two stones) is asked.
  PlayerItemUtils::AutoSetEquipSubItem(helm.get(), me());
  EXPECT_EQ(helm->GetStar(), 0);
  EXPECT_TRUE(PlayerItemUtils::EquipCanUpQuality(helm.get()));
  EXPECT_TRUE(PlayerItemUtils::EquipCanUpStar(helm.get()));
  // Its star piece at level 3 makes star 2, whose row costs three.
  Push({ItemRecord(252, kHelmStar, 115, 3)});
  PlayerItemUtils::AutoSetEquipSubItem(helm.get(), me());
  EXPECT_EQ(helm->GetStar(), 2);
  EXPECT_FALSE(PlayerItemUtils::EquipCanUpStar(helm.get()));

  // Against the worn helm: a higher rank is better; the same rank and power is not.
  Push({ItemRecord(253, kHelmBetter), ItemRecord(254, kHelm)});
  auto better = std::dynamic_pointer_cast<EquipItem>(client().mPackage->FindByID(253));
  auto same = std::dynamic_pointer_cast<EquipItem>(client().mPackage->FindByID(254));
  ASSERT_NE(better, nullptr);
  ASSERT_NE(same, nullptr);
  EXPECT_TRUE(PlayerItemUtils::CheckEquipRecommanded(better.get()));
  EXPECT_FALSE(PlayerItemUtils::CheckEquipRecommanded(same.get()));
  EXPECT_TRUE(PlayerItemUtils::CheckAnyEquipRecommanded());

  // Awakening strength the bag cannot pay says so on the HUD; row 1's one A, B and C pay it.
  ClearNotices();
  EXPECT_FALSE(PlayerItemUtils::CanAwakenStrength(helm.get()));
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().sMsg, "T1327");
  Push({ItemRecord(255, kStoneA, 0, 0, 1), ItemRecord(251, kStoneB, 0, 0, 1), ItemRecord(256, kStoneC, 0, 0, 1)});
  ClearNotices();
  EXPECT_TRUE(PlayerItemUtils::CanAwakenStrength(helm.get()));
  EXPECT_TRUE(Notices().empty());
}

TEST_F(ItemRulesSessionTest, ACombineRuleIsCheckedThenItsAnswerChangesTheBag) {
  Enter(20);
  const auto* rule = ItemCombineConfMgr::Instance().GetConfByDestItem(kGem);
  ASSERT_NE(rule, nullptr);
  int32_t missing = -1;
  // b enough, a short: a is named.
  Push({ItemRecord(300, kShard, 0, 0, 2), ItemRecord(301, kStoneB, 0, 0, 5)});
  EXPECT_FALSE(PlayerItemUtils::CheckCombineRule(rule, missing));
  EXPECT_EQ(missing, kShard);
  // Inputs paid to the unit, gold one short; input e is never asked.
  Push({ItemRecord(300, kShard, 0, 0, 3), ItemRecord(302, kGold, 0, 0, 49)});
  EXPECT_FALSE(PlayerItemUtils::CheckCombineRule(rule, missing));
  EXPECT_EQ(missing, kGold);
  EXPECT_EQ(PlayerItemUtils::CheckRunesCombine(rule), kGold);
  Push({ItemRecord(302, kGold, 0, 0, 50)});
  EXPECT_TRUE(PlayerItemUtils::CheckCombineRule(rule, missing));
  EXPECT_EQ(PlayerItemUtils::CheckRunesCombine(rule), 1);
  EXPECT_EQ(PlayerItemUtils::CheckRunesCombine(nullptr), 0);
  rec.Take();

  // The server's answer: the shards used up, the gold spent, the gem made.
  Msg::CombineItem::Res res;
  res.set_idx(kGem);
  *res.add_item() = ItemRecord(300, kShard, 0, 0, 0);
  *res.add_item() = ItemRecord(302, kGold, 0, 0, 0);
  *res.add_item() = ItemRecord(303, kGem, 0, 0, 2);
  Send("Msg.CombineItem.Res", res);
  Sync();
  EXPECT_EQ(Changes(), (std::vector<std::string>{"del 300 0", "numeric 501001 50->0 0", "add 303 0", "combine 3"}));
  EXPECT_EQ(client().mPackage->GetItemNum(kGem), 2);

  // Costume rows by item, and by the class of their item row (a row without one is left out).
  EXPECT_EQ(EquipDressProMgr::Instance().GetByIdx(kRobe)->lvl(), 1);
  EXPECT_EQ(EquipDressProMgr::Instance().GetByIdx(kShard), nullptr);
  std::vector<int32_t> lvls;
  for (const auto& r : EquipDressProMgr::Instance().GetListByClass(0)) lvls.push_back(r->lvl());
  EXPECT_EQ(lvls, (std::vector<int32_t>{1, 4}));
}

TEST_F(ItemRulesSessionTest, SkillStepsFollowTheRoleLevelAndTheBag) {
  Enter(15);
  // The role's quest 1001 (of the current-role answer) is not done: the high-rank skill waits.
  Push({ItemRecord(400, kSkill, 6312, 3), ItemRecord(401, kStoneA, 0, 0, 1)});
  const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(kSkill, 3);
  EXPECT_EQ(st.nMaxSkLvl, 3);
  EXPECT_EQ(st.nReqRoleLvlForNextUpgrade, 16);
  ASSERT_NE(st.upcostconf, nullptr);
  EXPECT_EQ(st.upcostconf->item_num(), 2);
  // Below the skill's own level the maximum is 0 and its level is asked for.
  const SkillUpgradeStatus locked = PlayerItemUtils::SkillGetUpgradeStatus(kLocked, 1);
  EXPECT_EQ(locked.nMaxSkLvl, 0);
  EXPECT_EQ(locked.nReqRoleLvlForNextUpgrade, 30);
  const SkillUpgradeStatus none = PlayerItemUtils::SkillGetUpgradeStatus(kGem, 1);
  EXPECT_EQ(none.upconf, nullptr);
  EXPECT_EQ(none.nMaxSkLvl, 0);

  auto skill = std::dynamic_pointer_cast<SkillItem>(me()->mSkills->FindById(400));
  ASSERT_NE(skill, nullptr);
  std::string reason;
  EXPECT_FALSE(PlayerItemUtils::SkillCanLvlUp(skill.get(), reason));
  EXPECT_EQ(reason, "level");
  SetLevel(16);
  EXPECT_FALSE(PlayerItemUtils::SkillCanLvlUp(skill.get(), reason));
  EXPECT_EQ(reason, "cost");
  Push({ItemRecord(401, kStoneA, 0, 0, 2)});
  EXPECT_TRUE(PlayerItemUtils::SkillCanLvlUp(skill.get(), reason));
  EXPECT_EQ(PlayerItemUtils::GetSkillsReadyToLvlUp().size(), 1u);

  // Its star: no combine rule makes it, so it has no material to pay with.
  EXPECT_FALSE(PlayerItemUtils::SkillCanUpStar(skill.get(), reason));
  EXPECT_EQ(reason, "cost");
  // Sweep is not held: ready to learn, and its material counts toward making it.
  EXPECT_EQ(PlayerItemUtils::GetSkillIdxReadyToActivate(), (std::vector<int32_t>{kSkill2}));
  EXPECT_EQ(PlayerItemUtils::GetSkillIndexBySkMtrl(kStoneC), kSkill2);
  EXPECT_EQ(PlayerItemUtils::GetSkillMtrlMaxNumForCombineOrUpStar(kStoneC), 4);
  Push({ItemRecord(402, kSkill2, 0, 1), ItemRecord(403, kStoneC, 0, 0, 8)});
  EXPECT_EQ(PlayerItemUtils::GetSkillMtrlMaxNumForCombineOrUpStar(kStoneC), 4);  // star 0 row
  auto sweep = std::dynamic_pointer_cast<SkillItem>(me()->mSkills->FindById(402));
  ASSERT_NE(sweep, nullptr);
  EXPECT_TRUE(PlayerItemUtils::SkillCanUpStar(sweep.get(), reason));
  Push({ItemRecord(402, kSkill2, 0, 1)});
  Def::Item topStar = ItemRecord(402, kSkill2, 0, 1);
  topStar.set_star(2);
  Push({topStar});
  sweep = std::dynamic_pointer_cast<SkillItem>(me()->mSkills->FindById(402));
  EXPECT_FALSE(PlayerItemUtils::SkillCanUpStar(sweep.get(), reason));
  EXPECT_EQ(reason, "exceed");

  // The scripts ask the same rules by name.
  lua::LuaValue out;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "return tostring(PlayerItemUtils.SkillCanActivate(930133)) .. ' ' .. tostring(PlayerItemUtils.CheckHaveItem(930103, 8))"
      " .. ' ' .. PlayerItemUtils.GetSkillMtrlMaxNumForCombineOrUpStar(930103) .. ' ' .. PlayerItemUtils.getPercent(1, 3)"
      " .. ' ' .. PlayerItemUtils.getPercent(7, 0)",
      &out));
  EXPECT_EQ(out.ToString(), "false true 0 33 0");  // Sweep is at its top star; no whole gives 0

  // Chain 1's first slot opens only at 50; 6312 is taken, so 6313 is the free slot.
  EXPECT_EQ(PlayerItemUtils::HasComboSkillToEquip(), nullptr);  // no unslotted stage-3 skill
  SetLevel(30);
  Push({ItemRecord(404, kLocked, 0, 1)});
  auto combo = PlayerItemUtils::HasComboSkillToEquip();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->src.id(), 404);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "return PlayerItemUtils.HasComboSkillToEquip().id .. ' ' .. #PlayerItemUtils.GetStuffListOfSubclass(200)", &out));
  EXPECT_EQ(out.ToString(), "404 2");
}

// Each skill rule on both sides of the level or amount it compares.
TEST_F(ItemRulesSessionTest, SkillRulesOnEachSideOfTheLevelsAndAmountsTheyCompare) {
  Enter(1);
  struct Case {
    int role;
    int32_t skill;
    int lvl, max, req;
    bool learn;
  };
  const Case cases[] = {
      {4, kSkill, 1, 0, 5, false},       // below the skill's level
      {5, kSkill, 1, -1, 12, true},      // on it: (5 - 10) / 2 truncates toward zero
      {29, kLocked, 1, 0, 30, false},
      {30, kLocked, 1, 11, 12, true},
      {31, kLocked, 1, 11, 12, true},    // one role level short of the next skill level
      {32, kLocked, 1, 12, 12, true},
      {19, kFlatSkill, 4, 0, 20, false},
      {20, kFlatSkill, 4, 1, 10, true},  // no levels per step: one skill level, asked at init
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "role " << c.role << " skill " << c.skill);
    SetLevel(c.role);
    const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(c.skill, c.lvl);
    EXPECT_EQ(st.nMaxSkLvl, c.max);
    EXPECT_EQ(st.nReqRoleLvlForNextUpgrade, c.req);
    EXPECT_EQ(PlayerItemUtils::SkillCanActivate(c.skill), c.learn);
  }
  SetLevel(4);
  EXPECT_TRUE(PlayerItemUtils::GetSkillIdxReadyToActivate().empty());
  SetLevel(5);
  EXPECT_EQ(PlayerItemUtils::GetSkillIdxReadyToActivate(), (std::vector<int32_t>{kSkill, kSkill2}));

  // Sweep at star 0 rises with four stones C, not three.
  Push({ItemRecord(410, kSkill2, 6321, 1), ItemRecord(411, kStoneC, 0, 0, 3)});
  auto sweep = std::dynamic_pointer_cast<SkillItem>(me()->mSkills->FindById(410));
  ASSERT_NE(sweep, nullptr);
  std::string reason;
  EXPECT_FALSE(PlayerItemUtils::SkillCanUpStar(sweep.get(), reason));
  EXPECT_EQ(reason, "cost");
  Push({ItemRecord(411, kStoneC, 0, 0, 4)});
  EXPECT_TRUE(PlayerItemUtils::SkillCanUpStar(sweep.get(), reason));

  // An unslotted stage-1 skill fits chain 1's first slot once the role reaches its level 50;
  // chain 2's first slot is taken and the next ones fit other stages.
  Push({ItemRecord(412, kSkill, 0, 1)});
  SetLevel(49);
  EXPECT_EQ(PlayerItemUtils::HasComboSkillToEquip(), nullptr);
  SetLevel(50);
  auto combo = PlayerItemUtils::HasComboSkillToEquip();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->src.id(), 412);
}

// A high-rank skill opens once the role's quest named for it is done (status 3 or more).
class HighRankSkillTest : public ItemRulesSessionTest {
 protected:
  void SetUp() override {
    ItemRulesSessionTest::SetUp();
    mKeep = SkillConfMgr::Instance().lstSkHighRank;
  }
  void TearDown() override {
    SkillConfMgr::Instance().lstSkHighRank = mKeep;
    ItemRulesSessionTest::TearDown();
  }
  // The hero at level 40 whose quests 1001 and 50011 have `status`.
  void EnterWithQuests(int32_t status) {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_lvl(40);
    for (int32_t idx : {kHighRankQuest, 50011}) {
      Def::Quest* q = cur.mutable_role()->add_quest();
      q->set_id(idx);
      q->set_idx(idx);
      q->set_status(status);
    }
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
    DeliverTables();
    SkillConfMgr::Instance().lstSkHighRank = {{kLocked, 0, kHighRankQuest}};
  }
  std::vector<SkillConfMgr::SkillHighRankConf> mKeep;
};

TEST_F(HighRankSkillTest, WhileItsQuestIsUnderwayTheSkillStaysClosed) {
  EnterWithQuests(2);
  EXPECT_FALSE(PlayerItemUtils::SkillCanActivate(kLocked));
  EXPECT_TRUE(PlayerItemUtils::SkillCanActivate(kSkill));  // no high-rank entry
  EXPECT_FALSE(PlayerItemUtils::getStatusGuideThreeStarReward());
  EXPECT_EQ(PlayerItemUtils::GetFirstInactiveHighRankSkill(), kLocked);
}

TEST_F(HighRankSkillTest, ItsQuestDoneTheSkillOpens) {
  EnterWithQuests(3);
  EXPECT_TRUE(PlayerItemUtils::SkillCanActivate(kLocked));
  EXPECT_TRUE(PlayerItemUtils::getStatusGuideThreeStarReward());
  Push({ItemRecord(700, kLocked, 0, 1)});
  EXPECT_EQ(PlayerItemUtils::GetFirstInactiveHighRankSkill(), 0);
}

// A hub in the town: a wing new in its slot is announced once.
class ItemAwardSessionTest : public ItemRulesSessionTest {
 protected:
  void SetUp() override {
    ItemRulesSessionTest::SetUp();
    eng->physics().SetLayerName(5, "GUI");
    eng->resources().RegisterTemplate("Prefab/GUI/UICutScene", engine::Template::FromJson(R"({"name": "Cut",
        "components": [{"type": "UICutSceneEff", "fields": {"ant": {"ref": ""}}}, {"type": "widgets.Animator"}]})",
                                                                                         nullptr));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    engine::AssetBundleWriter w;
    w.Add("UILobby", engine::AssetKind::Template, kHub);
    const auto dir = h.DataDir() / "Resources" / "Bundles" / "android";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "uilobby.bytes", std::ios::binary) << w.Finish();
    // The award popup, a bare one.
    engine::AssetBundleWriter awards;
    awards.Add("UIGainAwards", engine::AssetKind::Template, R"({"name": "UIGainAwards", "components": [{"type": "UIGainAwards"}]})");
    std::ofstream(dir / "uigainawards.bytes", std::ios::binary) << awards.Finish();
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_type(0);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    UILobby::lstSkillTipShown.clear();
  }
  static UIGainAwards* Awards() { return UIGainAwards::Cur(); }
};

TEST_F(ItemAwardSessionTest, AWingNewInItsSlotShowsItsAwardOnce) {
  Enter(20);
  // Before the hub exists nothing is announced.
  Push({ItemRecord(500, kWing, 8)});
  EXPECT_EQ(Awards(), nullptr);
  Push({ItemRecord(500, kWing, 8, 0, 0)});  // used up
  ASSERT_EQ(me()->mEquipList->FindByIndex(kWing), nullptr);
  ChangeScene(kTown, 5001);
  ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
  Push({ItemRecord(501, kWing, 8)});
  ASSERT_NE(Awards(), nullptr);
  ASSERT_EQ(Awards()->lstShowBatch.size(), 1u);
  EXPECT_EQ(Awards()->lstShowBatch.front().sType, "wing");
  EXPECT_EQ(Awards()->lstShowBatch.front().lstItem.front()->src.id(), 501);
  EXPECT_TRUE(Logged("award: wing Wing"));
  // Held already: no second award, in a slot or another.
  Push({ItemRecord(501, kWing, 8)});
  Push({ItemRecord(502, kWing, 9)});
  EXPECT_EQ(Awards()->lstShowBatch.size(), 1u);
}

// The hero's character built in the town, so that a script can name it.
class ItemScriptTownTest : public ItemAwardSessionTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
</AnmType>)"}});
    ItemAwardSessionTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
  }
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    ItemAwardSessionTest::TearDown();
  }
  void EnterTown(int level) {
    Enter(level);
    const Config::RoleBase classes = chartest::ClassTable(3);
    Send("Msg.GetConfig.Res", Delivery({{410, &classes}}));
    Def::Role hero = chartest::HeroRole(kHero);
    hero.set_lvl(level);
    me()->SetRoleInfoPub(hero);
    ChangeScene(kTown, 5001);
    ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready; }));
    Frames(3);
    Sync();
  }
  static bool Run(const std::string& chunk, lua::LuaValue* out = nullptr) {
    return ScriptMgr::Instance().ScriptDoString(
        "local U = PlayerItemUtils\nlocal M = ScriptInterface.MainRoleScriptInterface\n" + chunk, out);
  }
};

TEST_F(ItemScriptTownTest, TheScriptsRouteLinkAwakenAndAskTheSkillStatusByName) {
  ASSERT_NO_FATAL_FAILURE(EnterTown(20));
  GameLang::SetText(1327, "T1327");
  // Routing: the bag's helm as a script kept it, after the server moved it into its slot.
  Push({ItemRecord(100, kHelm)});
  ASSERT_TRUE(Run("KeptHelm = U.GetItemPart(15, 930015) assert(KeptHelm.id == 100)"));
  const std::vector<std::string> intoBag = {"equip 100:-", "add 100 300101"}, intoBagPlain = {"equip 100:-", "add 100 0"};
  struct Case {
    const char* chunk;
    const std::vector<std::string>& heard;
  };
  for (const Case& c : {Case{"U.MainRoleUpdateItem(KeptHelm, true, 300101)", intoBag},
                        Case{"U.MainRoleUpdateItem(KeptHelm, true)", intoBagPlain}}) {
    SCOPED_TRACE(c.chunk);
    Push({ItemRecord(100, kHelm, 15, 1)});
    ASSERT_NE(Worn(100), nullptr);
    rec.Take();
    ASSERT_TRUE(Run(c.chunk));
    EXPECT_EQ(Changes(), c.heard);
    EXPECT_EQ(Worn(100), nullptr);
    EXPECT_NE(client().mPackage->FindByID(100), nullptr);
  }
  ASSERT_TRUE(Run("U.MainRoleUpdateItem(nil, true)"));
  EXPECT_TRUE(Changes().empty());
  EXPECT_FALSE(Run("U.MainRoleUpdateItem(KeptHelm, true, 2^40)"));
  EXPECT_FALSE(Run("U.MainRoleUpdateItem(KeptHelm, true, 1.5)"));

  // The star link: none without a character; with the hero's, the piece worn in field 115.
  Push({ItemRecord(100, kHelm, 15, 1), ItemRecord(252, kHelmStar, 115, 3)});
  auto helm = Worn(100);
  ASSERT_NE(helm, nullptr);
  helm->itSubStar.reset();
  const std::string worn = "local W for _, it in ipairs(M.EquipList.lstItem) do if it.id == 100 then W = it end end\n";
  ASSERT_TRUE(Run(worn + "U.AutoSetEquipSubItem(W, nil)"));
  EXPECT_EQ(helm->GetStar(), 0);
  ASSERT_TRUE(Run(worn + "assert(M.GetSelf()) U.AutoSetEquipSubItem(W, M.GetSelf())"));
  EXPECT_EQ(helm->GetStar(), 2);

  // Awakening strength: the bag short shows the notice; row 1's one A, B and C pay it.
  ClearNotices();
  lua::LuaValue out;
  ASSERT_TRUE(Run(worn + "return tostring(U.CanAwakenStrength(W))", &out));
  EXPECT_EQ(out.ToString(), "false");
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().sMsg, "T1327");
  Push({ItemRecord(255, kStoneA, 0, 0, 1), ItemRecord(251, kStoneB, 0, 0, 1), ItemRecord(256, kStoneC, 0, 0, 1)});
  ASSERT_TRUE(Run(worn + "return tostring(U.CanAwakenStrength(W)) .. ' ' .. tostring(U.CanAwakenStrength(nil))", &out));
  EXPECT_EQ(out.ToString(), "true false");

  // The skill status with its rows: level 20 allows level 6 of a skill from 10 in steps of 2.
  const std::pair<const char*, const char*> status[] = {
      {"local s = U.SkillGetUpgradeStatus(930131, 3) return s.nMaxSkLvl .. ' ' .. s.nReqRoleLvlForNextUpgrade .. ' ' .. "
       "s.upcostconf.item_num .. ' ' .. s.upconf.role_lvl",
       "6 16 2 5"},
      {"local s = U.SkillGetUpgradeStatus(930133, 1) return s.nMaxSkLvl .. ' ' .. s.nReqRoleLvlForNextUpgrade", "0 30"},
      {"local s = U.SkillGetUpgradeStatus(930202, 1) return tostring(s.upconf) .. ' ' .. tostring(s.upcostconf) .. ' ' .. "
       "s.nMaxSkLvl .. ' ' .. s.nReqRoleLvlForNextUpgrade",
       "nil nil 0 0"},
  };
  for (const auto& [chunk, value] : status) {
    ASSERT_TRUE(Run(chunk, &out)) << chunk;
    EXPECT_EQ(out.ToString(), value) << chunk;
  }
  ASSERT_TRUE(Run("KeptHelm = nil"));
}

// The item rules tell the popup which kind came new into its slot; each shows as its own batch.
TEST_F(ItemAwardSessionTest, ACostumeAndAWingNewInTheirSlotsShowAsTheirOwnKindOfAward) {
  Enter(20);
  ChangeScene(kTown, 5001);
  ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
  struct Case {
    const char* what;
    int idx, field;
    const char* type;
  };
  const Case cases[] = {{"costume", kRobe, 41, "dress"}, {"wing", kWing, 8, "wing"}};
  size_t shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Push({ItemRecord(600 + static_cast<int64_t>(shown), c.idx, c.field)});
    ASSERT_NE(Awards(), nullptr);
    ASSERT_EQ(Awards()->lstShowBatch.size(), ++shown);
    EXPECT_EQ(Awards()->lstShowBatch.back().sType, c.type);
    EXPECT_EQ(Awards()->lstShowBatch.back().lstItem.front()->src.idx(), c.idx);
  }
}

}  // namespace
}  // namespace clienttest
