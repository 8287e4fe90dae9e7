// The weapon form, the development form and the strengthen and upgrade panels in the running
// client, opened by the hub from their shipped templates with the upgrade tiers in an
// enciphered configuration bundle: the bag's rank order and tags, the add-on locks, the
// recycle request, the strengthen requests with and without the fourth cost, the extra
// strengthen, the development tabs by rank and tier, and the upgrade's targets, its one
// request in flight and the form closing on its answer.
#include <random>

#include "../../support/Mutate.h"
#include "EquipFixture.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "features/equip/UIEquipWeapon.h"
#include "features/equip/UIEquipWeaponStr.h"
#include "features/equip/UIEquipWeaponStrEx.h"
#include "features/equip/UIEquipWeaponUpGrade.h"
#include "features/equip/UIWeaponDevelop.h"
#include "features/equip/UIWeaponUpGradeConfigUtils.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Camera.h"
#include "ui/UIWaitBlock.h"

namespace clienttest::equiptest {
namespace {

// Weapons of class 101: the worn rank-5 level-40 sword, two level-50 targets, one of another
// class and one of rank 6; bag weapons of rank 6 and 5; the two add-ons.
constexpr int kSword = 101501, kTargetA = 101511, kTargetB = 101512, kOtherCls = 101513, kRank6Top = 101514;
// The rows in EnterWeaponTown give these items their rank, level and class. One more row,
// kSwordRank6 + 1 (101602), is added there without a constant of its own.
constexpr int kSwordRank6 = 101601, kSwordLow = 101401, kSoul = 135001, kDefence = 136001, kSoul2 = 135002;
constexpr int kMtrl1 = 202001, kMtrl2 = 202002, kMtrl3 = 202003, kExMtrl = 202004, kDear = 202005;
constexpr int kWGroup = 7501, kAGroup = 7502, kWAttr = 7511;
// These are the ids of single records, while the constants above are item indexes. Several records
// can share an index: kBagRank6Id and kBagWeak7Id are both the item kSwordRank6, at strengthen
// levels 3 and 7.
constexpr int64_t kSwordId = 7001, kBagRank6Id = 7002, kBagSameId = 7003, kBagLowId = 7004, kSoulId = 7005;
constexpr int64_t kDefenceId = 7006, kBagSoulId = 7007, kBagSoul7Id = 7008, kMtrl1Id = 7011, kMtrl2Id = 7012;
constexpr int64_t kMtrl3Id = 7013, kExMtrlId = 7014, kDearId = 7015, kBagWeak7Id = 7016;

// Rank 50 sits inside a Box of a Group that is itself under Other, so a reader that looked just at
// the root's direct groups would end at 40 and the upgrade tests would find no target.
constexpr const char* kTiersXml =
    "<?xml version=\"1.0\"?><WeaponUpgrade><Group id=\"1\"><Tip rank=\"30\"/><Tip rank=\"40\"/></Group>"
    "<Other><Group><Box><Tip rank=\"50\" name=\"top\"/></Box></Group></Other></WeaponUpgrade>";

// A weapon record: strengthen level, base attack and the extra attributes (code, level).
Def::Item WeaponRecord(int64_t id, int idx, int field, int strLvl, int attBase,
                       std::vector<std::pair<int, int>> extras = {}) {
  Def::Item r = itemtest::ItemRecord(id, idx, field, 1);
  auto* rnd = r.mutable_rnd_attr();
  rnd->mutable_base_attr()->set_lvl(strLvl);
  rnd->mutable_base_attr()->set_val(attBase);
  // The order of the pairs is kept, and it matters: the extra strengthen sends the code of the
  // first extra attribute, so {{2, 1}} has to lead to a request of type 2.
  for (auto [type, lvl] : extras) {
    auto* x = rnd->add_item();
    x->set_type(type);
    x->set_lvl(lvl);
  }
  return r;
}

class WeaponFormsTest : public EquipTest {
 protected:
  void SetUp() override {
    h.WriteTemplateBundle("UIEquipWeapon", hudtest::ShippedBundleTemplates("UIEquipWeapon"));
    EquipTest::SetUp();
    // ConfigMgr is a singleton and ShipTiers loads a new asset list into it, so the list is saved
    // here and put back in TearDown. Otherwise a later test would start with this test's tiers.
    mTexts = ConfigMgr::Instance().GetAllConfig();
    // Each text becomes its own number, so an expectation can name the message it wants. Arguments
    // simply follow: text 1231 with level 40 reads "T123140", and text 623 with a model name reads
    // "T623wp101001".
    for (int n : {541, 619, 620, 621, 623, 626, 627, 630, 633, 639, 640, 641, 642, 643, 644, 645, 646, 649, 650, 651, 652,
                  653, 656, 657, 658, 659, 715, 716, 1231})
      GameLang::SetText(n, "T" + std::to_string(n));
    // These texts take an argument through the placeholder, so their result has a space in it:
    // text 625 with an argument of 45 reads "T625 45".
    for (int n : {624, 625, 628, 629, 647, 648}) GameLang::SetText(n, "T" + std::to_string(n) + " {0}");
  }
  void TearDown() override {
    ConfigMgr::Instance().SetAssetList(mTexts);
    // The flag is static and outlives the form. The strengthen test leaves it true, which would
    // open the next test's choice panel with its toggle already on.
    UIEquipWeaponStrExpensive::bUseExpensiveStr = false;
    EquipTest::TearDown();
  }

  // The tiers as the login view loads them: an enciphered "conf.bytes" opened from the data.
  void ShipTiers(const std::string& xml) {
    engine::AssetBundleWriter w;
    w.Add("WeaponUpgrade", engine::AssetKind::Text, xml);
    const std::filesystem::path p = h.DataDir() / "Resources" / "Bundles" / "android" / "conf.bytes";
    std::filesystem::create_directories(p.parent_path());
    // Truncating lets a test ship a second set of tiers over the first. The stream is a temporary,
    // so it is flushed and closed at the end of this statement, before the bundle is read back on
    // the next line.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << *EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish());
    auto asb = BundleUtils::BundleFromFile("conf.bytes", true);
    ASSERT_TRUE(asb);
    ConfigMgr::Instance().LoadAssetList(asb.get());
  }

  static void Weapon(Config::ItemBase& items, int idx, const char* name, int rank, int level, int cls = 101) {
    BaseRow(items, idx, name, 1, 1, 1, kWAttr, kWGroup);
    // BaseRow has just appended the row, so the last item is the one to complete. Adding another
    // row between the two calls would put rank, level and class on the wrong item.
    auto* r = items.mutable_item(items.item_size() - 1);
    r->set_rank(rank);
    r->set_level(level);
    r->set_cls(cls);
    r->set_model("wp101001");
  }
  static Config::ItemUpgrade::Item* Step(Config::ItemUpgrade& up, int group, int type, int lvl, int costA, int numA) {
    // The group number goes into idx, so the steps of one group share it and differ by type and
    // level. The returned pointer lets a caller add the fourth cost, which most steps leave unset.
    auto* s = up.add_item();
    s->set_idx(group);
    s->set_type(type);
    s->set_lvl(lvl);
    s->set_cost_a(costA);
    s->set_num_a(numA);
    s->set_exp(100);
    return s;
  }

  // The hero wearing the sword (strengthen level `strLvl`, its first extra attribute at
  // `exLvl`) and the fight soul, with the bag's weapons, add-ons and materials.
  void EnterWeaponTown(int strLvl = 0, int exLvl = 1, int dearHeld = 2) {
    // A failed ASSERT in a helper leaves just that helper. The wrapper makes the failure end this
    // function too, and the tests wrap EnterWeaponTown in the same way.
    ASSERT_NO_FATAL_FAILURE(EnterTown());
    ASSERT_NO_FATAL_FAILURE(ShipTiers(kTiersXml));
    Config::ItemBase items;
    Weapon(items, kSword, "Sword", 5, 40);
    Weapon(items, kTargetA, "Blade A", 5, 50);
    Weapon(items, kTargetB, "Blade B", 5, 50);
    Weapon(items, kOtherCls, "Staff", 5, 50, 102);
    Weapon(items, kRank6Top, "Red Blade", 6, 50);
    Weapon(items, kSwordRank6, "Red Sword", 6, 30);
    Weapon(items, kSwordLow, "Old Sword", 4, 45);
    // With this row 101601 has a neighbour, 101602, to transform into. The sword 101501 has none,
    // and the tab test relies on that difference.
    Weapon(items, kSwordRank6 + 1, "Red Sword II", 6, 30);  // the rank-6 sword's family
    // The second number is the add-on's sub type and also the equipment field it is worn in: the
    // fight soul below is worn in field 35, and the defence belongs to field 36.
    for (auto [idx, sub, rank, name] : {std::tuple{kSoul, 35, 5, "Soul"}, {kSoul2, 35, 6, "Soul II"}, {kDefence, 36, 5, "Guard"}}) {
      BaseRow(items, idx, name, 1, sub, 1, kWAttr, kAGroup);
      items.mutable_item(items.item_size() - 1)->set_rank(rank);
      items.mutable_item(items.item_size() - 1)->set_level(1);
    }
    for (int idx : {kMtrl1, kMtrl2, kMtrl3, kExMtrl, kDear}) BaseRow(items, idx, ("M" + std::to_string(idx)).c_str(), 2, 200, 999);
    Config::ItemUpgrade up;
    Step(up, kWGroup, 1, 0, kMtrl1, 2);                       // no fourth cost
    // Level 1 asks five dear stones, but dearHeld is 2 by default. A test that wants to pay this
    // step has to enter with more, as the strengthen test does with 9.
    Step(up, kWGroup, 1, 1, kMtrl1, 1)->set_num_d(5);         // the fourth cost: five dear stones
    up.mutable_item(up.item_size() - 1)->set_cost_d(kDear);
    // Just levels 1 and 2 have a step of type 2. An extra attribute at level 4 therefore finds
    // none, which is the refusal with text 650.
    Step(up, kWGroup, 2, 1, kExMtrl, 1);                      // extra attribute levels 1 and 2
    Step(up, kWGroup, 2, 2, kExMtrl, 1);
    // For type 8 the level column holds the weapon's rank, not its strengthen level. The three
    // pieces of kMtrl3 are the "3" the upgrade panel shows as its cost.
    Step(up, kWGroup, 8, 5, kMtrl3, 3);                       // the upgrade at rank 5
    // The level matches the worn fight soul's record, which is at 11. The step takes two dear
    // stones, so the default stock just covers it and a stock of one is short.
    auto* addOn = Step(up, kAGroup, 0, 11, kMtrl2, 1);
    addOn->set_cost_d(kDear);
    addOn->set_num_d(2);
    Config::CounterBase counters;
    auto* open = counters.add_item();
    open->set_idx(UIEquipWeaponStrEx::kCounterExtraOpen);
    open->set_val(1);
    Msg::GetConfig::Res second = Delivery({{220, &items}, {227, &up}, {901, &counters}});
    for (auto& rec : *second.mutable_data()) rec.set_md5("weapon" + std::to_string(rec.type()));
    Send("Msg.GetConfig.Res", second);
    Sync();
    // The records are put in on purpose out of display order: the rank-4 sword comes before rank 5
    // and rank 6. The form has to sort them, while the recycle request is expected to keep this
    // order within a kind. Field 0 means the bag, another field means worn.
    Msg::OperItems::Res bag;
    *bag.add_item() = WeaponRecord(kSwordId, kSword, 1, strLvl, 1000, {{2, exLvl}});
    *bag.add_item() = ItemRecord(kSoulId, kSoul, 35, 11);
    *bag.add_item() = WeaponRecord(kBagLowId, kSwordLow, 0, 0, 500);
    *bag.add_item() = WeaponRecord(kBagSameId, kSword, 0, 0, 1500);
    *bag.add_item() = WeaponRecord(kBagRank6Id, kSwordRank6, 0, 3, 800);
    *bag.add_item() = WeaponRecord(kBagWeak7Id, kSwordRank6, 0, 7, 800);
    *bag.add_item() = ItemRecord(kBagSoulId, kSoul2, 0, 6);
    *bag.add_item() = ItemRecord(kBagSoul7Id, kSoul2, 0, 7);
    *bag.add_item() = ItemRecord(kDefenceId, kDefence, 0, 1);
    *bag.add_item() = ItemRecord(kMtrl1Id, kMtrl1, 0, 0, 9);
    *bag.add_item() = ItemRecord(kMtrl2Id, kMtrl2, 0, 0, 9);
    *bag.add_item() = ItemRecord(kMtrl3Id, kMtrl3, 0, 0, 9);
    *bag.add_item() = ItemRecord(kExMtrlId, kExMtrl, 0, 0, 9);
    *bag.add_item() = ItemRecord(kDearId, kDear, 0, 0, dearHeld);
    Send("Msg.OperItems.Res", bag);
    Sync();
  }

  UIEquipWeapon* OpenWeapon() {
    Lobby::UI()->InvokeUIEquipWeapon(nullptr);
    // The form is looked up after some frames so that it has time to open. When it does not, the
    // pointer is null, which is why callers assert on the result before using it.
    Frames(30);
    auto forms = eng->FindObjectsOfType<UIEquipWeapon>();
    weapon = forms.empty() ? nullptr : forms.front();
    // Sync also takes the messages the client has sent so far. Dropping them here means a later
    // Opers counts what the test's own presses sent, not what opening the form may have sent.
    Sync();
    return weapon;
  }
  UIWeaponDevelop* OpenDevelop() {
    // The weapon travels in a std::any, and any_cast needs the exact stored type. The cast to a
    // WeaponItem pointer therefore has to happen before wrapping, since the equip list hands out a
    // more general item.
    Lobby::UI()->InvokeUIWeaponDevelop(std::any(std::dynamic_pointer_cast<WeaponItem>(me()->mEquipList->GetEquipByField(1))));
    Frames(10);
    auto forms = eng->FindObjectsOfType<UIWeaponDevelop>();
    develop = forms.empty() ? nullptr : forms.front();
    Sync();
    return develop;
  }
  std::vector<Msg::OperItems::Req> Opers(int oper) {
    // Each call consumes what was sent since the last Sync, including requests with other codes,
    // which are dropped. Call it once per press and keep the result; a second call straight after
    // returns an empty list.
    std::vector<Msg::OperItems::Req> out;
    for (const Msg::OperItems::Req& r : Upgrades(Sync()))
      if (r.oper() == oper) out.push_back(r);
    return out;
  }
  // The server's answer: the item records it changed under `oper`.
  void Answer(int oper, std::vector<Def::Item> records) {
    // The code is left unset, so this is a success. A refusal has to be built by hand with
    // set_code, as the in-flight test does. Tests pass oper 0 when they just want to change the
    // worn weapon.
    Msg::OperItems::Res res;
    res.set_oper(oper);
    for (auto& r : records) *res.add_item() = std::move(r);
    Send("Msg.OperItems.Res", res);
    Sync();
  }
  bool ErrorShown(const std::string& text) const {
    // The whole text has to match, so a notice with a name in front, such as "M202005T658", is not
    // found by "T658".
    for (const Notice& n : Notices())
      if (n.sMsg == text) return true;
    return false;
  }

  // Both are plain pointers to forms the engine owns, refreshed by the open helpers. They are
  // valid as long as the form object exists, also while it is closed but kept.
  UIEquipWeapon* weapon = nullptr;
  UIWeaponDevelop* develop = nullptr;
  std::vector<TextAssetPtr> mTexts;
};

TEST_F(WeaponFormsTest, TheWeaponFormListsTheBagInRankOrderWithTagsAndShowsTheWornPieces) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown(3));
  ASSERT_NE(OpenWeapon(), nullptr);
  EXPECT_TRUE(weapon->CheckTag("FullScreen"));
  EXPECT_EQ(Text(weapon->txtName), "Sword +3");
  ASSERT_TRUE(weapon->mMiniSceneCam);
  EXPECT_EQ(weapon->mMiniSceneCam->transform()->localPosition(), (engine::Vector3{0, 0, -19.56f}));

  // Weapons by rank (6 before 5 before 4), then the fight souls, then the defence.
  struct Row {
    int64_t id;
    std::string tag;
  };
  // The two rank-6 swords are the same item at levels 3 and 7, and the level-7 one stays second,
  // so a higher strengthen level does not move a weapon forward. The rank-4 sword is listed
  // without a tag.
  const Row rows[] = {{kBagRank6Id, "T619"}, {kBagWeak7Id, "T619"}, {kBagSameId, "T620"}, {kBagLowId, ""},
                      {kBagSoulId, "T621"}, {kBagSoul7Id, "T621"}, {kDefenceId, "T621"}};
  ASSERT_EQ(weapon->uilstPackItem->ActiveCount(), 25) << "never fewer than 25 cells";
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    auto* cell = dynamic_cast<UIItemButton*>(weapon->uilstPackItem->At(int(i)));
    ASSERT_TRUE(cell && cell->mItem);
    EXPECT_EQ(cell->mItem->src.id(), rows[i].id);
    EXPECT_EQ(Text(cell->txtNameNum2), rows[i].tag);
  }
  // Seven items fill cells 0 to 6, so cell 7 is the first filler and must hold no item.
  EXPECT_EQ(dynamic_cast<UIItemButton*>(weapon->uilstPackItem->At(7))->mItem, nullptr);

  // The worn fight soul above level 10 shows its effect; the defence field is not open yet.
  ASSERT_TRUE(weapon->btnFightSoul->mItem);
  EXPECT_EQ(weapon->btnFightSoul->mItem->src.id(), kSoulId);
  EXPECT_TRUE(Shown(weapon->effFightSoulLv10.Get()));
  EXPECT_FALSE(Shown(weapon->picFightSoulLock.Get()));
  EXPECT_EQ(weapon->btnInDefence->mItem, nullptr);
  const int open = ItemFieldLimitConf::Instance().Find(36);
  // The expectation is worked out from the configured opening level instead of being fixed, so it
  // holds on both sides of the limit. The lock and the level text must agree: either both show or
  // neither does.
  EXPECT_EQ(Shown(weapon->picInDefenceLock.Get()), kRoleLevel < open);
  EXPECT_EQ(Text(weapon->txtInDefenceOpenLvl), kRoleLevel < open ? "T625 " + std::to_string(open) : "");

  // The worn weapon's model, with the class state of the controller from its resource.
  if (engine::GameObject* model = weapon->goWeaponModel.Get()) {
    auto* anim = model->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    // The state's name is the weapon's class number, 101 for the sword.
    EXPECT_EQ(anim->playing(), "101");
    EXPECT_EQ(model->transform()->parent(), weapon->trWeaponModelRoot->transform());
    const float before = weapon->fLastRoleRotate;
    // A drag across the full screen width is one whole turn, so the expected change is 360
    // whatever the screen size.
    weapon->OnWeaponDrag({float(eng->app().screenWidth), 0});
    EXPECT_FLOAT_EQ(weapon->fLastRoleRotate, before + 360);
  } else {
    EXPECT_TRUE(Logged("T623wp101001")) << "a model that does not load is named in the log";
  }

  // Without a worn weapon the development and strengthen buttons refuse.
  ClearNotices();
  // The form's own pointer is cleared while the sword stays in the equip list, so the two handlers
  // meet the empty case without a change from the server.
  weapon->mEquippedWeapon = nullptr;
  weapon->OnBtnFuse();
  weapon->OnBtnStrLvl();
  EXPECT_TRUE(ErrorShown("T630"));
  EXPECT_TRUE(ErrorShown("T626"));
}

TEST_F(WeaponFormsTest, RecycleSendsTheTickedRanksItemsBelowStrengthenSeven) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  ASSERT_NE(OpenWeapon(), nullptr);
  weapon->OnBtnShowRecycle();
  UIEquipWeaponRecycle* rec = weapon->plRecycle.Get();
  ASSERT_TRUE(rec && Shown(rec));
  ASSERT_EQ(rec->uilstRanks->ActiveCount(), 2);
  struct Case {
    const char* what;
    bool rank5, rank6;
    std::vector<int64_t> ids;
  };
  // Row 0 is the tick for rank 5 and row 1 for rank 6. Level 6 still goes and level 7 stays. The
  // rank-4 sword has no tick and is never sent, and neither are the worn sword and fight soul.
  const Case cases[] = {
      {"no tick: an empty list still goes", false, false, {}},
      {"rank 6: the level-3 weapon and the level-6 soul, not the level-7 ones", false, true, {kBagRank6Id, kBagSoulId}},
      {"both: weapons in bag order, then souls, then defences", true, true, {kBagSameId, kBagRank6Id, kBagSoulId, kDefenceId}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sending closes the panel, so each case opens it again. Both toggles are then set explicitly,
    // so no case depends on the ticks of the one before.
    weapon->OnBtnShowRecycle();
    for (int i = 0; i < 2; ++i)
      rec->uilstRanks->At(i)->gameObject()->GetComponentInChildren<widgets::Toggle>(true)->Set(i == 0 ? c.rank5 : c.rank6, false);
    rec->OnBtnRecycle();
    EXPECT_FALSE(Shown(rec)) << "the panel closes after sending";
    const auto sent = Opers(200212);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<int64_t> ids;
    for (const Def::Item& it : sent[0].item()) ids.push_back(it.id());
    // Comparing the lists as they are checks the order as well as the content.
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(WaitText(), "T633");
  }
}

TEST_F(WeaponFormsTest, StrengthenSendsTheStepWithOrWithoutTheFourthCost) {
  // Nine dear stones cover the five of the level-1 step. The default of two would turn the send
  // below into a refusal.
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown(0, 1, 9));
  ASSERT_NE(OpenWeapon(), nullptr);
  UIEquipWeaponStr* str = weapon->plStr.Get();
  ASSERT_NE(str, nullptr);
  weapon->showUIStrlvl();
  weapon->OnBtnStrLvl();
  // The text is message 639 followed by the base attack of 1000 from the record. The button
  // further down previews the next level, +1.
  EXPECT_EQ(Text(str->txtAttOri), "T6391000");
  EXPECT_EQ(str->uilstCost->ActiveCount(), 1);
  EXPECT_EQ(Text(str->btnItLevelUp->txtNameNum), "Sword +1");

  // Level 0 has no fourth cost: sent at once, type 1, no overlay.
  FeedbackProbe::ResetWait();
  // The overlay text is cleared first, so the empty text expected after the press shows that this
  // press raised no overlay.
  str->OnBtnUpgrade();
  auto sent = Opers(203101);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id(), kSwordId);
  EXPECT_EQ(sent[0].type(), 1);
  EXPECT_EQ(WaitText(), "");
  EXPECT_FALSE(Shown(str->plStrExpensive.Get()));

  // The answer raises the weapon to level 1, whose step asks five dear stones as well.
  Answer(203101, {WeaponRecord(kSwordId, kSword, 1, 1, 1000, {{2, 1}})});
  EXPECT_EQ(Text(weapon->txtName), "Sword +1");
  str->OnBtnUpgrade();
  UIEquipWeaponStrExpensive* dear = str->plStrExpensive.Get();
  ASSERT_TRUE(Shown(dear)) << "the fourth cost opens the choice instead of sending";
  // This check also empties the message queue, so the single request counted after the choice is
  // the one sent by the choice panel.
  EXPECT_TRUE(Opers(203101).empty());
  // The toggle is set and its handler is then called directly. With the toggle on, the same step
  // goes out as type 3 instead of type 1.
  dear->tgUse->Set(true, false);
  dear->OnToggleType();
  EXPECT_EQ(Text(dear->txtOp), "T656");
  dear->OnBtnUpgrade();
  sent = Opers(203101);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type(), 3);
  EXPECT_EQ(WaitText(), "T659");
  EXPECT_TRUE(UIEquipWeaponStrExpensive::bUseExpensiveStr) << "the choice is offered again";

  // An add-on with the toggle left on: 200201 with type 4; short of dear stones it refuses.
  str->ShowItem(me()->mEquipList->GetEquipByField(35));
  // An add-on shows one less than its recorded level: the record is at 11 and the name says +10.
  // Weapons show the recorded level itself.
  EXPECT_EQ(Text(str->btnOri->txtNameNum), "Soul +10");
  str->OnBtnUpgrade();
  ASSERT_TRUE(Shown(dear));
  EXPECT_TRUE(dear->tgUse->value());
  dear->OnBtnUpgrade();
  sent = Opers(200201);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id(), kSoulId);
  EXPECT_EQ(sent[0].type(), 4);
  // The step needs two dear stones and one is left. The notices are cleared next, so the refusal
  // found below can come just from this attempt.
  SetStack(kDearId, kDear, 1);
  ClearNotices();
  str->OnBtnUpgrade();
  dear->OnBtnUpgrade();
  EXPECT_TRUE(Opers(200201).empty());
  EXPECT_TRUE(ErrorShown("M202005T658"));
}

TEST_F(WeaponFormsTest, ExtraStrengthenSendsTheFirstAttributesCodeOrRefuses) {
  struct Case {
    const char* what;
    int strLvl, exLvl;
    std::string error;  // empty: sent
  };
  // In the second case a step for level 2 does exist, so the refusal comes from comparing 2 with
  // the strengthen level 2. In the third, 4 is below 5 but the steps end at 2, so the missing step
  // is what refuses.
  const Case cases[] = {
      {"the attribute below the strengthen level", 2, 1, ""},
      {"the attribute at the strengthen level", 2, 2, "T649"},
      {"no step for the attribute's level", 5, 4, "T650"},
  };
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  ASSERT_NE(OpenWeapon(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The worn sword is replaced under the same id, so one opened form serves every case. Clearing
    // the notices next keeps an earlier case's refusal from satisfying this one.
    Answer(0, {WeaponRecord(kSwordId, kSword, 1, c.strLvl, 1000, {{2, c.exLvl}})});
    ClearNotices();
    weapon->OnBtnStrExtra();
    UIEquipWeaponStrEx* ex = weapon->plStrEx.Get();
    ASSERT_TRUE(ex && Shown(ex));
    ex->OnBtnUpgrade();
    const auto sent = Opers(203102);
    if (c.error.empty()) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].id(), kSwordId);
      EXPECT_EQ(sent[0].type(), 2) << "the attack code of the first extra attribute";
      EXPECT_EQ(WaitText(), "T651");
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(ErrorShown(c.error));
    }
  }
}

TEST_F(WeaponFormsTest, TheDevelopmentFormShowsTheTabsOfTheRankAndUpgradesToTheNextTier) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  ASSERT_NE(OpenWeapon(), nullptr);
  weapon->OnBtnFuse();
  Frames(10);
  auto forms = eng->FindObjectsOfType<UIWeaponDevelop>();
  ASSERT_FALSE(forms.empty()) << "the weapon form's development button opens the form";
  develop = forms.front();
  Sync();
  EXPECT_TRUE(Shown(develop->goBtnRefine.Get()));
  EXPECT_FALSE(Shown(develop->goBtnAwaken.Get())) << "awakening is for rank 6";
  EXPECT_TRUE(Shown(develop->goBtnUpgrade.Get())) << "level 40 is below the last tier, 50";
  EXPECT_TRUE(Shown(develop->uiEquipWeaponStr.Get()));

  // Level 40 of tiers 30, 40, 50 aims at level 50: the rank-5 rows of class 101 only.
  UIEquipWeaponUpGrade* up = develop->m_WeaponUpGrade.Get();
  ASSERT_NE(up, nullptr);
  // The other rows fall out one by one: the staff by class 102, the red blade by rank 6, and the
  // old sword by both its rank 4 and its level 45.
  std::vector<int> targets;
  for (const ItemBaseRow& r : up->listWeapon) targets.push_back(r->idx());
  EXPECT_EQ(targets, (std::vector<int>{kTargetA, kTargetB}));
  EXPECT_EQ(Text(up->m_CostItem->txtNameNum2), "3");
  EXPECT_EQ(Text(up->m_BeforeTransform->txtNameNum2), "T123140");

  // The upgrade tab hides the others and shows its panel; choosing B switches A off.
  develop->equipGroup->SetSelection(develop->upGrade.Get(), true);
  Frames(2);
  EXPECT_TRUE(Shown(up));
  EXPECT_FALSE(Shown(develop->uiEquipWeaponStr.Get()));
  UIListItem* cellB = up->m_WeaponNameList->At(1);
  auto* pickB = cellB->gameObject()->GetComponentInChildren<widgets::Toggle>(true);
  // The toggle is set first and the handler gets it along with the cell's label. The handler then
  // has to switch the first cell off and store the target that the press will send.
  pickB->Set(true, false);
  up->InvokeViewItem(dynamic_cast<UIItemButton*>(cellB)->txtNameNum.Get(), pickB);
  EXPECT_FALSE(up->m_WeaponNameList->At(0)->gameObject()->GetComponentInChildren<widgets::Toggle>(true)->value());
  EXPECT_EQ(up->sendOperIndex, kTargetB);

  // One request until its answer; the answer closes the development form.
  up->OnTransformPressed();
  up->OnTransformPressed();
  const auto sent = Opers(203105);
  ASSERT_EQ(sent.size(), 1u) << "a second press waits for the answer";
  EXPECT_EQ(sent[0].id(), kSwordId);
  // The target goes in attr_idx_dst as an item index, while id names the worn record. Type 8 is
  // the same number as the upgrade step's type in the configuration.
  EXPECT_EQ(sent[0].attr_idx_dst(), kTargetB);
  EXPECT_EQ(sent[0].type(), 8);
  // The record keeps its id and changes its index: the worn sword itself becomes Blade B, not a
  // new item in the bag.
  Answer(203105, {WeaponRecord(kSwordId, kTargetB, 1, 0, 2000)});
  Frames(10);
  EXPECT_FALSE(develop->gameObject()->activeSelf()) << "the upgrade's answer closes the form";
}

TEST_F(WeaponFormsTest, TheDevelopmentTabsFollowTheWornWeaponsRankLevelAndFamily) {
  struct Case {
    const char* what;
    int idx;
    bool refine, awaken, transform, upgrade;
  };
  // Upgrade needs more than a level below 50: the old sword is at 45 but has rank 4 and gets no
  // tab. For the transform tab, 101501 stands alone, while 101601 has 101602 and 101511 has 101512
  // beside it.
  const Case cases[] = {
      {"rank 4: strengthen, extra strengthen and wash only", kSwordLow, false, false, false, false},
      {"rank 5 below the last tier, no family", kSword, true, false, false, true},
      {"rank 6 with a family member", kSwordRank6, true, true, true, true},
      {"rank 5 at the last tier", kTargetA, true, false, true, false},
  };
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answer(0, {WeaponRecord(kSwordId, c.idx, 1, 0, 1000)});
    ASSERT_NE(OpenDevelop(), nullptr);
    EXPECT_EQ(Shown(develop->goBtnRefine.Get()), c.refine);
    EXPECT_EQ(Shown(develop->goBtnAwaken.Get()), c.awaken);
    EXPECT_EQ(Shown(develop->goBtnTransform.Get()), c.transform);
    EXPECT_EQ(Shown(develop->goBtnUpgrade.Get()), c.upgrade);
    EXPECT_TRUE(Shown(develop->uiEquipWeaponStr.Get())) << "the strengthen tab is chosen on every show";
    // Closing and opening again makes the form choose its tabs anew for the next weapon. The
    // pointer is fetched again by OpenDevelop at the start of each case.
    develop->OnClose();
    Frames(10);
  }
}

TEST_F(WeaponFormsTest, AnUpgradeWithoutATargetOrWhileOneIsUnansweredSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  // These tiers replace the ones EnterWeaponTown shipped. "x" and the missing rank count for
  // nothing, so 40 is the last tier and the level-40 sword is not below it.
  ASSERT_NO_FATAL_FAILURE(ShipTiers("<WeaponUpgrade><Group><Tip rank=\"40\"/><Tip rank=\"x\"/><Tip/></Group></WeaponUpgrade>"));
  ASSERT_NE(OpenDevelop(), nullptr);
  EXPECT_FALSE(Shown(develop->goBtnUpgrade.Get())) << "40 is the last whole-number tier";
  UIEquipWeaponUpGrade* up = develop->m_WeaponUpGrade.Get();
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(up->listWeapon.empty()) << "no whole-number tier above 40";
  up->OnTransformPressed();
  EXPECT_TRUE(Opers(203105).empty()) << "item 0 is never asked for";

  // One request in flight until an answer, a refusal or the wait.
  ASSERT_NO_FATAL_FAILURE(ShipTiers(kTiersXml));
  develop->OnClose();
  Frames(10);
  // The pointer taken before closing is used again below. That holds because closing hides the
  // form and this call shows the same object; a form built anew would need a fresh pointer.
  ASSERT_NE(OpenDevelop(), nullptr);
  develop->equipGroup->SetSelection(develop->upGrade.Get(), true);
  ASSERT_TRUE(Shown(up));
  up->OnTransformPressed();
  EXPECT_EQ(Opers(203105).size(), 1u);
  up->OnTransformPressed();
  // The earlier check has already taken the first request, so an empty list here means the second
  // press sent nothing.
  EXPECT_TRUE(Opers(203105).empty());
  // The wait is turned into frames of 0.02 seconds, with ten more so that rounding cannot leave
  // the test just short of it.
  Frames(int(OperAnswerWait::kAnswerWaitSeconds / 0.02f) + 10);
  up->OnTransformPressed();
  EXPECT_EQ(Opers(203105).size(), 1u) << "an answer that never comes frees the button after the wait";

  // A refusal frees it at once.
  Msg::OperItems::Res refused;
  // The request sent after the wait is still unanswered, and this refuses it. The non-zero code is
  // what makes it a refusal; with the code unset the same message would close the form.
  refused.set_oper(203105);
  refused.set_code(10500002);
  Send("Msg.OperItems.Res", refused);
  Sync();
  up->OnTransformPressed();
  EXPECT_EQ(Opers(203105).size(), 1u);
  EXPECT_TRUE(develop->gameObject()->activeSelf()) << "a refusal does not close the form";

  // A list rebuilt by a weapon update shows its first target chosen, and that is what goes.
  UIListItem* cellB = up->m_WeaponNameList->At(1);
  auto* pickB = cellB->gameObject()->GetComponentInChildren<widgets::Toggle>(true);
  // The second target is chosen first, so the fall back to the first one can be seen. Without it
  // sendOperIndex could already be kTargetA and the last check would prove nothing.
  pickB->Set(true, false);
  up->InvokeViewItem(dynamic_cast<UIItemButton*>(cellB)->txtNameNum.Get(), pickB);
  ASSERT_EQ(up->sendOperIndex, kTargetB);
  ASSERT_TRUE(Shown(up));
  const auto worn = std::dynamic_pointer_cast<WeaponItem>(me()->mEquipList->GetEquipByField(1));
  // The same weapon is passed as old and new, so the targets stay the same and just the list is
  // rebuilt. The shown toggle and sendOperIndex must move together, or the press would send a
  // blade other than the one displayed.
  up->CallbackUpdateInfo(worn, worn);
  EXPECT_TRUE(up->m_WeaponNameList->At(0)->gameObject()->GetComponentInChildren<widgets::Toggle>(true)->value());
  EXPECT_EQ(up->sendOperIndex, kTargetA);
}

TEST(WeaponUpgradeTiers, ReadEveryTipOfEveryGroupWithoutThrowing) {
  struct Case {
    const char* what;
    const char* xml;
    std::vector<std::string> tiers;
    // 0 stands for no tier above 40, while a document without any whole-number tier gives no last
    // tier at all.
    int32_t after40;
    std::optional<int32_t> last;
  };
  // ParseTiers keeps the texts as written, " 45 " with its spaces and "top" included, and the
  // level functions judge them later. 99999999999 does not fit in 32 bits and is skipped, so 45
  // stays both next and last. The unclosed group yields nothing, not even its tip of 30.
  const Case cases[] = {
      {"nested and out of order groups", kTiersXml, {"30", "40", "50"}, 50, 50},
      {"a tip without rank and a word", "<a><Group><Tip rank='25'/><Tip/><Tip rank='top'/></Group></a>", {"25", "", "top"}, 0, 25},
      {"spaces round a number, a number too big", "<Group><Tip rank=' 45 '/><Tip rank='99999999999'/></Group>", {" 45 ", "99999999999"}, 45, 45},
      {"tips outside any group are not tiers", "<r><Tip rank='60'/><Group/></r>", {}, 0, std::nullopt},
      {"not XML", "<Group><Tip rank='30'>", {}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> tiers = UIWeaponUpGradeConfigUtils::ParseTiers(c.xml);
    EXPECT_EQ(tiers, c.tiers);
    EXPECT_EQ(UIWeaponUpGradeConfigUtils::NextTierLevel(tiers, 40), c.after40);
    EXPECT_EQ(UIWeaponUpGradeConfigUtils::LastTierLevel(tiers), c.last);
  }
}

TEST(WeaponUpgradeTiers, MutatedDocumentsNeverThrowAndOnlyYieldWholeNumberLevels) {
  // The seed is fixed, so every run tries the same 2000 documents and a failure can be repeated.
  std::mt19937 rng(3901);
  const std::string valid = kTiersXml;
  for (int i = 0; i < 2000; ++i) {
    const std::string doc = testsupport::Mutate(valid, rng);
    // The list is declared outside the no-throw check because the checks after it need the parsed
    // result.
    std::vector<std::string> tiers;
    ASSERT_NO_THROW(tiers = UIWeaponUpGradeConfigUtils::ParseTiers(doc));
    const int32_t next = UIWeaponUpGradeConfigUtils::NextTierLevel(tiers, 40);
    // The next tier must lie strictly above the given level; 40 itself would let a weapon upgrade
    // to the level it already has.
    EXPECT_TRUE(next == 0 || next > 40);
    if (const auto last = UIWeaponUpGradeConfigUtils::LastTierLevel(tiers)) {
      // The last tier must be the level of one of the listed texts, so a number made up from a
      // damaged document would fail here. Documents that leave no whole-number tier skip this
      // check.
      EXPECT_TRUE(std::any_of(tiers.begin(), tiers.end(),
                              [&](const std::string& t) { return UIWeaponUpGradeConfigUtils::TierLevel(t) == last; }));
    }
  }
}

}  // namespace
}  // namespace clienttest::equiptest
