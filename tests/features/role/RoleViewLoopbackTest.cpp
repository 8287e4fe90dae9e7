// The role view opened by the hub from its shipped template: the main role's attribute half
// (play time, damage add, the combat share bars with the skill share's coefficient, the
// experience from the bag) and another role read-only from its record (its own experience,
// its pets highest first, its fight badge level, a title without a row).
#include "../../features/equip/EquipFixture.h"
#include "Cfg/RoleExp.pb.h"
#include "Msg/UpdateAttrs.pb.h"
#include "actor/tables/SystemCombatMgr.h"
#include "features/equip/UIArtifactItemButton.h"
#include "features/role/UIRoleView.h"
#include "features/role/UIRoleViewAttr.h"

namespace clienttest::equiptest {
namespace {

constexpr int kPetA = 700003, kPetB = 700007, kPetC = 700005, kPetBase = 184001, kBadge = 137001, kExpItem = 502000;
constexpr int kArtifactA = 131001, kArtifactB = 131002;

class RoleViewTest : public EquipTest {
 protected:
  void SetUp() override {
    h.WriteTemplateBundle("UIRoleView", hudtest::ShippedBundleTemplates("UIRoleView"));
    EquipTest::SetUp();
    GameLang::SetText(912, "Combat {0}");
    GameLang::SetText(913, "No guild");
    GameLang::SetText(914, "Unnamed guild");
    savedCombat = SystemCombatMgr::Instance().mSysCombatConf;
    // Full values at level 20 for the jewelry (7) and strengthen (3) systems.
    SystemCombatMgr::Instance().mSysCombatConf = {{7, kRoleLevel, 1000}, {3, kRoleLevel, 400}};
  }
  void TearDown() override {
    SystemCombatMgr::Instance().mSysCombatConf = savedCombat;
    EquipTest::TearDown();
  }

  // The hero's record with play time, damage add and `solo` system entries (entry k worth
  // 100 + k, entry 20 worth 1000).
  void SendRichHero(int solo) {
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    Def::Role* role = cur.mutable_role();
    role->set_id(kHero);
    role->set_sid(77);
    role->set_name("Hero");
    role->set_cls(101);
    role->set_lvl(kRoleLevel);
    role->set_totaltime(3725);
    role->set_combat(4321);
    role->mutable_attr()->set_hp(1000);
    role->mutable_attr()->set_damaddr(1234);
    for (int k = 0; k < solo; ++k) role->add_attr_solo()->set_combat(k == 20 ? 1000 : 100 + k);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
  }

  void DeliverRoleTables(int coef) {
    Config::RoleExp exp;
    for (int lvl = 0; lvl <= 30; ++lvl) {
      auto* r = exp.add_item();
      r->set_level(lvl);
      r->set_exp(lvl * 100);
    }
    Config::CounterBase counters;
    auto* c = counters.add_item();
    c->set_idx(502710);
    c->set_val(coef);
    Msg::GetConfig::Res tables = Delivery({{413, &exp}, {901, &counters}});
    for (auto& t : *tables.mutable_data())
      if (t.type() == 901) t.set_md5("v901c" + std::to_string(coef));
    Send("Msg.GetConfig.Res", tables);
    Sync();
  }

  // The town with the hero's rich record, the role tables and 1950 experience in the bag.
  void EnterRoleTown(int solo, int coef) {
    LoginOnly();
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "EquipHub = {asked = ''} EquipHub.__index = EquipHub"
        " function EquipHub.new(node) return setmetatable({mt = EquipHub}, EquipHub) end"));
    Config::ItemBase items;
    BaseRow(items, kExpItem, "Experience", 5, 0);
    BaseRow(items, kPetBase, "Pet base", 1, 84, 1);
    for (int idx : {kPetA, kPetB, kPetC}) BaseRow(items, idx, "Pet", 1, 83, 1);
    BaseRow(items, kBadge, "Badge", 1, 37, 1);
    for (int idx : {kArtifactA, kArtifactB}) BaseRow(items, idx, "Artifact", 1, 31, 1);
    Send("Msg.GetConfig.Res", Delivery({{220, &items}}));
    Sync();
    DeliverRoleTables(coef);
    SendRichHero(solo);
    ASSERT_NE(me(), nullptr);
    Msg::OperItems::Res bag;
    *bag.add_item() = ItemRecord(6001, kExpItem, 0, 0, 1950);
    Send("Msg.OperItems.Res", bag);
    Sync();
    ChangeScene(kTown, 5001);
    ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    std::string err;
    PlayerResMgr::Cur()->pfUIPlayer =
        engine::Template::FromJson(ShippedFile("data-src/ui/Resources/Prefab/Player/PlayerGUI.json"), &err);
    ASSERT_TRUE(PlayerResMgr::Cur()->pfUIPlayer) << err;
  }

  UIRoleView* View() {
    for (UIRoleView* v : eng->FindObjectsOfType<UIRoleView>())
      if (v->gameObject()->activeInHierarchy()) return v;
    return nullptr;
  }
  UIRoleViewAttr* Panel(UIRoleView* v) { return v ? v->mUIRoleAttr.Get() : nullptr; }
  static float Fill(const engine::Handle<widgets::Sprite>& s) { return s ? s->fillAmount() : -1; }
  std::vector<SystemCombatMgr::CombatState> savedCombat;
};

TEST_F(RoleViewTest, TheMainRolesAttributeHalfShowsItsRecordAndTheShareBars) {
  ASSERT_NO_FATAL_FAILURE(EnterRoleTown(21, 4));
  Lobby::UI()->OnClickUIRoleHead();
  Frames(30);
  UIRoleView* view = View();
  ASSERT_NE(view, nullptr);
  UIRoleViewAttr* p = Panel(view);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Shown(view->UIRoleViewPanel.Get())) << "opened from the head icon: the attribute half";
  EXPECT_EQ(Text(p->txtTotalTime), "01:02:05");
  EXPECT_EQ(Text(p->txtDamAddr), "12.3%");
  EXPECT_EQ(Text(p->txtShortID), "ID: 77");
  EXPECT_EQ(Text(p->txtCombat), "Combat 4321");
  EXPECT_EQ(Text(p->txtMiss), "0");
  EXPECT_EQ(Text(p->groupName), "No guild");
  EXPECT_EQ(Text(view->txtName), "Lv20. Hero");
  EXPECT_EQ(Text(view->txtExp), "50/100") << "the bag's 1950 over level 20's 1900 .. 2000";
  EXPECT_TRUE(Shown(view->plChangenane.Get()));

  // Each change of the role's attributes refreshes the panel.
  struct Case {
    const char* what;
    int solo, coef;
    float skillFill;
    const char* skillText;
  };
  const Case cases[] = {
      // ((10 - 1) / 14.5 + 1) / 3 x 1000 / 4 = 135.06 -> 135.
      {"coefficient 4", 21, 4, 106.0f / 135.0f, "106"},
      // 20 entries: no entry 20, so no skill share at all.
      {"twenty entries", 20, 4, 0.0f, "0"},
      // The coefficient divides: 0 gives an empty bar, not an infinite full value.
      {"coefficient 0", 21, 0, 0.0f, "106"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeliverRoleTables(c.coef);
    Msg::UpdateAttrs::Res up;
    up.set_combat(4321);
    up.mutable_attr()->set_hp(1000);
    up.mutable_attr()->set_damaddr(1234);
    for (int k = 0; k < c.solo; ++k) up.add_attr_solo()->set_combat(k == 20 ? 1000 : 100 + k);
    Send("Msg.UpdateAttrs.Res", up);
    Sync();
    EXPECT_NEAR(Fill(p->skillExp), c.skillFill, 1e-4f);
    EXPECT_EQ(Text(p->skilText), c.skillText);
    EXPECT_NEAR(Fill(p->jewelryExp), 107.0f / 1000.0f, 1e-5f);
    EXPECT_EQ(Text(p->jewelryText), "107");
    EXPECT_NEAR(Fill(p->strengthExp), 103.0f / 400.0f, 1e-5f);
    EXPECT_EQ(Fill(p->petExp), 0.0f) << "no full value for the pets";
    EXPECT_EQ(Text(p->petText), "113");
  }
}

TEST(RoleViewRulesTest, PlayTimeAndTheSkillShareStayInRange) {
  for (auto [t, s] : {std::pair{3725, "01:02:05"}, {360000, "100:00:00"}, {0, "00:00:00"}, {-5, "00:00:00"}})
    EXPECT_EQ(UIRoleViewAttr::FormatTotalTime(t), s) << t;
  EXPECT_EQ(UIRoleViewAttr::SkillFullCombat(20, 1000, 0), 0);
  EXPECT_EQ(UIRoleViewAttr::SkillFullCombat(20, 1000, -3), 0);
  EXPECT_EQ(UIRoleViewAttr::SkillFullCombat(20, 1000, 4), 135);
  EXPECT_EQ(UIRoleViewAttr::SkillFullCombat(200, 2147483647, 1), 0) << "past the int range";
  EXPECT_EQ(UIRoleViewAttr::ShareFill(0, 10), 0.0f);
  EXPECT_EQ(UIRoleViewAttr::ShareFill(5, 0), 0.0f);
  EXPECT_EQ(UIRoleViewAttr::ShareFill(20, 10), 2.0f);
}

TEST_F(RoleViewTest, AnotherRoleIsShownFromItsOwnRecord) {
  ASSERT_NO_FATAL_FAILURE(EnterRoleTown(21, 4));
  Def::Role other;
  other.set_id(9001);
  other.set_name("Rival");
  other.set_cls(101);
  other.set_lvl(kRoleLevel);
  other.set_exp(1980);
  other.set_guild("Wolves");
  other.set_totaltime(360000);
  auto* title = other.add_counter();
  title->set_type(10000102);
  title->set_num(999999);  // a title idx without a row
  auto* flowers = other.add_counter();
  flowers->set_type(10000002);
  flowers->set_num(12);
  Def::Item base = ItemRecord(9101, kPetBase, 84, 1);
  for (auto [idx, lvl] : {std::pair{kPetA, 1}, {kPetB, 2}, {kPetC, 3}}) {
    Def::ItemAttr* a = base.mutable_rnd_attr()->add_item();
    a->set_idx(idx);
    a->set_val(1);
    a->set_lvl(lvl);
  }
  base.mutable_rnd_attr()->add_item()->set_idx(0);  // an empty place: no pet
  *other.add_item() = base;
  *other.add_item() = ItemRecord(9102, kBadge, 37, 1);
  *other.add_item() = ItemRecord(9103, kArtifactB, 2010, 1);  // the second artifact's place
  Lobby::UI()->InvokeUIRoleInfo_RoleData(other);
  Frames(30);
  UIRoleView* view = View();
  ASSERT_NE(view, nullptr);
  UIRoleViewAttr* p = Panel(view);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(view->eViewType, eRoleViewType::PersonalAttr);
  EXPECT_EQ(Text(view->txtName), "Lv20. Rival");
  EXPECT_EQ(Text(view->txtExp), "80/100") << "the record's own experience, not the viewer's bag";
  EXPECT_FALSE(Shown(view->plChangenane.Get()));
  EXPECT_FALSE(Shown(view->dressButton.Get()));
  EXPECT_EQ(Text(view->txtFightBadgeLvl), "+0");
  EXPECT_EQ(Text(p->txtTotalTime), "100:00:00");
  EXPECT_FALSE(Shown(p->btnTitle.Get()));
  EXPECT_FALSE(Shown(p->titleIcon.Get()));
  EXPECT_TRUE(Shown(p->plNoTitle.Get()));
  // A title without a row ends only the title step: the rest is this role's.
  EXPECT_EQ(Text(p->groupName), "Wolves");
  EXPECT_EQ(Text(p->flowerNum), "12");
  ASSERT_EQ(p->petList->ActiveCount(), 3);
  std::vector<int> pets;
  for (int i = 0; i < 3; ++i) {
    auto* btn = dynamic_cast<UIItemButton*>(p->petList->At(i));
    ASSERT_TRUE(btn && btn->mItem);
    pets.push_back(btn->mItem->src.idx());
  }
  EXPECT_EQ(pets, (std::vector<int>{kPetB, kPetC, kPetA}));
  // One cell per artifact row; only the worn one shows, the other its missing mark.
  ASSERT_EQ(p->atifactList->ActiveCount(), 2);
  for (int i : {0, 1}) {
    auto* btn = p->atifactList->At(i)->gameObject()->GetComponentInChildren<UIArtifactItemButton>(true);
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(Shown(btn), i == 1) << i;
    EXPECT_EQ(Shown(btn->picNotHave.Get()), i == 0) << i;
    if (i == 1) {
      EXPECT_EQ(btn->mItem ? btn->mItem->src.idx() : 0, kArtifactB);
    }
  }
}

}  // namespace
}  // namespace clienttest::equiptest
