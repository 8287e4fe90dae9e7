// The weapon development panels of awaken, refine and transform, from their shipped templates,
// and the wash form opened by the hub, in the running client on the worn rank-6 weapon: the
// requests each sends (the weakest duplicates, the first target, the fitting stone), one
// request in flight with a refusal or the answer letting the next one go, the confirmation
// box for dear duplicates, and the wash's keep or drop on closing.
#include "EquipFixture.h"

#include "Cfg/ItemMall.pb.h"
#include "Cfg/ItemRandAttr.pb.h"
#include "Cfg/RoleCombat.pb.h"
#include "Msg/GetItems.pb.h"
#include "features/equip/UIEquipItemAwaken.h"
#include "features/equip/UIEquipWeaponAwaken.h"
#include "features/equip/UIEquipWeaponRefine.h"
#include "features/equip/UIEquipWeaponTransform.h"
#include "features/equip/UIEquipWeaponWash.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "ui/UICloneUtils.h"
#include "ui/UIUtils.h"

namespace clienttest::equiptest {
namespace {

// The worn weapon's family 10105x: the worn 101055 and the targets 101051 and 101053; 101060
// is the next family.
constexpr int kWpn = 101055, kWpnA = 101051, kWpnB = 101053, kWpnNext = 101060;
// The upgrade group and the attribute group; the four weapons share both, so a transformed weapon
// still finds its rows.
constexpr int kWpnGroup = 7201, kWpnAttr = 7202;
constexpr int kRefineMtrl = 202101, kAwakenMtrl = 202102, kTransMtrl = 202103;
// The last two digits repeat the stone's level in the table: 1, 30 and 50.
constexpr int kWash1 = 221001, kWash30 = 221030, kWash50 = 221050;
constexpr int64_t kWornId = 1001, kDupStrongId = 1002, kDupDearId = 1003, kDupWeakId = 1004;
constexpr int64_t kRefineMtrlId = 1011, kAwakenMtrlId = 1012, kTransMtrlId = 1013, kWashId = 1014;

// Builds a weapon record as the server sends it; field 0 puts it in the bag. A negative refine or
// dimLvl leaves that part out altogether, which differs from sending level 0. The fixed levels
// show up on the transform cells: base level 3 as "+3" and the extra attribute's level 2 as "Extra
// 2".
Def::Item WeaponRecord(int64_t id, int field, int lvl, int base, int refine, int dimLvl = -1) {
  Def::Item r = ItemRecord(id, kWpn, field, lvl);
  auto* rnd = r.mutable_rnd_attr();
  rnd->mutable_base_attr()->set_val(base);
  rnd->mutable_base_attr()->set_lvl(3);
  if (refine >= 0) rnd->mutable_other_attr()->set_lvl(refine);
  auto* extra = rnd->add_item();
  extra->set_type(1);
  extra->set_lvl(2);
  if (dimLvl >= 0) {
    auto* d = rnd->add_dim();
    d->set_type(10001);
    d->set_lvl(dimLvl);
  }
  return r;
}

// Supplies weapon tables, a bag and server answers for the development panels. A test enters the
// town first, then makes a panel with Panel or opens the wash form. After that it alternates
// presses, Opers to see what went out, and Answer to let the client go on.
class WeaponDevelopTest : public EquipTest {
 protected:
  void SetUp() override {
    EquipTest::SetUp();
    for (int n : {540, 634, 635, 661, 663, 669, 670, 673, 676, 677, 678, 679, 680, 681, 697, 895, 1327})
      GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(636, "Needs {0}");
    GameLang::SetText(637, "Level {0} +{1}");
    GameLang::SetText(638, "+{0} at {1}");
    GameLang::SetText(660, "Extra {0}");
    GameLang::SetText(662, "Refine {0}");
    GameLang::SetText(664, "Extra {0}");
    GameLang::SetText(666, "Refine {0}");
    GameLang::SetText(668, "Rolled {0}");
    // The old and the new roll share one pattern, value and share of the maximum, so both labels
    // can be checked with the same arithmetic.
    for (int n : {671, 674}) GameLang::SetText(n, "Atk {0} ({1}%)");
  }

  // The hero in the town wearing the rank-6 weapon (refine level 1, no awakening), three copies
  // of it in the bag (combat by base attack: 120, 50 at strengthen level 12, 80) and the stacks
  // of the three materials and of the level-30 wash stone.
  void EnterWeaponTown(int mtrl = 5, int washStones = 1, int premium = 100) {
    // EnterTown brings its own tables and hero; the rows below come as a second delivery and the
    // records after them, so the weapon rows are there when the weapons arrive.
    ASSERT_NO_FATAL_FAILURE(EnterTown());
    Config::ItemBase items;
    for (int idx : {kWpnA, kWpnB, kWpn, kWpnNext}) {
      BaseRow(items, idx, idx == kWpn ? "Blade" : "Other", 1, 1, 1, kWpnAttr, kWpnGroup);
      items.mutable_item(items.item_size() - 1)->set_rank(6);
      // Level 40 matters twice: it is the level of the random attribute row below, and it lets the
      // level-30 wash stone fit while the level-50 one does not.
      items.mutable_item(items.item_size() - 1)->set_level(40);
    }
    for (int idx : {kRefineMtrl, kAwakenMtrl, kTransMtrl}) BaseRow(items, idx, "Mtrl", 2, 200, 999);
    for (auto [idx, lvl] : {std::pair{kWash1, 1}, {kWash30, 30}, {kWash50, 50}}) {
      BaseRow(items, idx, "Wash stone", 2, 221, 999);
      items.mutable_item(items.item_size() - 1)->set_level(lvl);
    }
    BaseRow(items, kPremium, "Gem", 5, 0);
    Config::ItemAttr attrs;
    // Type 5 holds the refine attack as totals. The panel lists the gain of each step: 100, then
    // 250 - 100 = 150, then 450 - 250 = 200.
    for (auto [lvl, atk] : {std::pair{1, 100}, {2, 250}, {3, 450}}) AttrRow(attrs, kWpnAttr, 5, lvl, atk);
    AttrRow(attrs, kWpnAttr, 10001, 1, 0);
    AttrRow(attrs, kWpnAttr, 10001, 5, 4000);  // 10 % a level
    Config::ItemUpgrade up;
    // A row describes the step that leaves level lvl. The copies cost is written only when dups is
    // not 0, so a step without copies has no such cost at all.
    auto step = [&](int type, int lvl, int roleLvl, int mtrl, int num, int dups) {
      auto* r = up.add_item();
      r->set_idx(kWpnGroup);
      r->set_type(type);
      r->set_lvl(lvl);
      r->set_role_lvl(roleLvl);
      r->set_cost_a(mtrl);
      r->set_num_a(num);
      if (dups) {
        r->set_cost_d(1);
        r->set_num_d(dups);
      }
    };
    // Type 6 is refining. Leaving level 1 needs role level 5, which the hero has; leaving level 2
    // needs 50, which he lacks. Level 3 has no row, which makes it the last level.
    step(6, 1, 5, kRefineMtrl, 2, 2);
    step(6, 2, 50, kRefineMtrl, 2, 2);
    // Type 10001 is awakening: the first step takes two copies and the second none, so one test
    // can cover both kinds of request.
    step(10001, 0, 0, kAwakenMtrl, 1, 2);
    step(10001, 1, 0, kAwakenMtrl, 1, 0);
    step(7, 0, 0, kTransMtrl, 3, 0);
    Config::ItemRandAttr rand;
    auto* ra = rand.add_item();
    ra->set_field(1);
    ra->set_lvl(40);
    ra->set_idx(6);
    // With a maximum of 200 the shown percentage is half the attack: 100 reads 50% and 150 reads
    // 75%.
    ra->set_max(200);
    Config::ItemMall mall;
    // The shop offer for the fitting wash stone; the purchase test expects mall 111, position 17
    // and price 40 again in the box and the request.
    auto* m = mall.add_item();
    m->set_idx(kWash30);
    m->set_mall(111);
    m->set_pos(17);
    m->set_price_a(40);
    Config::RoleCombat combat;  // battle power = attack
    auto* c = combat.add_item();
    c->set_idx(2);
    c->set_coef(1.0f);
    Msg::GetConfig::Res second =
        Delivery({{220, &items}, {222, &attrs}, {227, &up}, {217, &rand}, {223, &mall}, {412, &combat}});
    // New version strings set these tables apart from the ones EnterTown delivered under the same
    // types.
    for (auto& rec : *second.mutable_data()) rec.set_md5("wpn" + std::to_string(rec.type()));
    Send("Msg.GetConfig.Res", second);
    Sync();
    // The copies arrive in the order strong, dear, weak. The weakest two are the last two, so
    // taking them in bag order from the front would fail.
    Msg::OperItems::Res bag;
    *bag.add_item() = WeaponRecord(kWornId, 1, 10, 100, 1);
    *bag.add_item() = WeaponRecord(kDupStrongId, 0, 0, 120, -1);
    *bag.add_item() = WeaponRecord(kDupDearId, 0, 12, 50, -1);
    *bag.add_item() = WeaponRecord(kDupWeakId, 0, 0, 80, -1);
    *bag.add_item() = ItemRecord(kRefineMtrlId, kRefineMtrl, 0, 0, mtrl);
    *bag.add_item() = ItemRecord(kAwakenMtrlId, kAwakenMtrl, 0, 0, mtrl);
    *bag.add_item() = ItemRecord(kTransMtrlId, kTransMtrl, 0, 0, mtrl);
    // With 0 the record is left out, so the bag holds no wash stone from the start.
    if (washStones) *bag.add_item() = ItemRecord(kWashId, kWash30, 0, 0, washStones);
    *bag.add_item() = ItemRecord(kPremiumId, kPremium, 0, 0, premium);
    Send("Msg.OperItems.Res", bag);
    Sync();
  }

  // Looked up anew at each call, so it gives the weapon as the latest answer left it; null if
  // field 1 holds no weapon.
  std::shared_ptr<WeaponItem> Worn() { return std::dynamic_pointer_cast<WeaponItem>(me()->mEquipList->GetEquipByField(1)); }

  // A panel from its shipped template under the hub's forms, as the development form holds it.
  template <class P>
  P* Panel(const char* name) {
    std::string err;
    auto t = engine::Template::FromJson(ShippedFile(std::string("data-src/ui/bundles/UIEquip/") + name + ".prefab"), &err);
    // EXPECT and not ASSERT, because this function returns a value and a gtest ASSERT needs a void
    // one. Callers check the returned pointer instead.
    EXPECT_TRUE(t) << err;
    engine::GameObject* go = UICloneUtils::Instantiate(*eng, t, Lobby::UI()->trAnchorForm);
    // The two frames let the new components start before a test calls them.
    Frames(2);
    return go ? go->GetComponent<P>() : nullptr;
  }

  // Each call syncs first and returns the requests that came out since the last sync, so a second
  // call without a press in between is expected to be empty.
  std::vector<Msg::OperItems::Req> Opers() { return Upgrades(Sync()); }

  // The server's answer to an item request: the records, or a refusal with a code.
  void Answer(int oper, std::vector<Def::Item> records, int code = 0) {
    // Oper 0 with records serves the tests as a plain bag change, tied to no request. A stack of 0
    // in a record takes the piece out of the bag.
    Msg::OperItems::Res res;
    res.set_oper(oper);
    res.set_code(code);
    for (auto& r : records) *res.add_item() = r;
    Send("Msg.OperItems.Res", res);
    Sync();
  }

  static std::vector<int64_t> Ids(const Msg::OperItems::Req& r) {
    std::vector<int64_t> ids;
    for (const Def::Item& it : r.item()) {
      EXPECT_EQ(it.idx(), 0) << "only id and field go out";
      ids.push_back(it.id());
    }
    return ids;
  }
};

// Battle power equals attack here, so the copies rank 50, 80 and 120 and the step takes the first
// two. The copy of 50 is at strengthen level 12, yet refining sends it without a question, unlike
// awakening.
TEST_F(WeaponDevelopTest, RefineSendsTheWeakestCopiesOneStepAtATime) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  auto* refine = Panel<UIEquipWeaponRefine>("UIWeaponRefine");
  ASSERT_NE(refine, nullptr);
  refine->ShowWeaponRefine(Worn());
  EXPECT_EQ(Text(refine->m_CurrentLevelInfo), "Level 1 +100");
  ASSERT_EQ(refine->m_AttrList->ActiveCount(), 3);
  // The gain of each level, not the total; level 1 is reached and has the "can do" colour, the
  // others do not.
  const std::pair<const char*, bool> levels[] = {{"+100 at 1", true}, {"+150 at 2", false}, {"+200 at 3", false}};
  for (int i = 0; i < 3; ++i) {
    auto* l = refine->m_AttrList->At(i)->gameObject()->GetComponentInChildren<widgets::Label>();
    EXPECT_EQ(l->text(), levels[i].first);
    EXPECT_EQ(l->color() == UIUtils::COLOR_CAN_DO, levels[i].second) << i;
  }
  // The step needs two copies and three are in the bag, so the button is enabled.
  EXPECT_EQ(refine->m_sendCount, 2);
  EXPECT_EQ(refine->m_WeaponList.size(), 3u);
  EXPECT_TRUE(refine->m_RefineButton->isEnabled());
  EXPECT_FALSE(Shown(refine->m_LevelUpConditionsLabel.Get()));

  refine->OnRefinePressed();
  refine->OnRefinePressed();  // before the answer: nothing more goes out
  auto sent = Opers();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].oper(), 203103);
  EXPECT_EQ(sent[0].type(), 2);
  EXPECT_EQ(sent[0].id(), kWornId);
  EXPECT_EQ(Ids(sent[0]), (std::vector<int64_t>{kDupDearId, kDupWeakId})) << "lowest battle power first";

  // A refusal lets the step go out again.
  Answer(203103, {}, 10500001);
  refine->OnRefinePressed();
  ASSERT_EQ(Opers().size(), 1u);

  // The answer: the copies are spent and the weapon is at level 2, whose step needs level 50.
  Def::Item spentA = ItemRecord(kDupDearId, kWpn, 0, 0, 0), spentB = ItemRecord(kDupWeakId, kWpn, 0, 0, 0);
  Answer(203103, {WeaponRecord(kWornId, 1, 10, 100, 2), spentA, spentB});
  // The total at level 2 is 250, and of the three copies just the one with base attack 120 is
  // left.
  EXPECT_EQ(Text(refine->m_CurrentLevelInfo), "Level 2 +250");
  EXPECT_EQ(refine->m_WeaponList.size(), 1u);
  EXPECT_TRUE(Shown(refine->m_LevelUpConditionsLabel.Get()));
  EXPECT_EQ(Text(refine->m_LevelUpConditionsLabel), "Needs 50");
  EXPECT_FALSE(refine->m_RefineButton->isEnabled()) << "level and copies both short";
  // The same sprite that the transform button shows when it cannot be pressed.
  EXPECT_EQ(refine->m_RefineSprite->spriteName(), "Btbl");

  // At the last level: the caption says so and there are no costs.
  Answer(203103, {WeaponRecord(kWornId, 1, 60, 100, 3)});
  EXPECT_EQ(Text(refine->m_RefineLabel), "T635");
  EXPECT_EQ(refine->m_CostList->ActiveCount(), 0);
  EXPECT_FALSE(Shown(refine->m_CostNameGameObject.Get()));
}

// Goes through the whole lock: a dear copy brings up the box, confirming sends, a press before the
// answer only gives a notice, and either a refusal or the answer opens the panel again.
TEST_F(WeaponDevelopTest, AwakenAsksBeforeSpendingADearCopyAndARefusalUnlocksIt) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  auto* awaken = Panel<UIEquipWeaponAwaken>("UIWeaponAwaken");
  ASSERT_NE(awaken, nullptr);
  awaken->ShowWeaponAwaken(Worn(), "Atk");
  // Base: the weapon's 100 plus its refine row's 100.
  EXPECT_EQ(Text(awaken->m_FirstValue), "Atk: +0% (200)");
  // One awakening level adds 10% to the base of 200, which gives 220; the second star later gives
  // 240.
  EXPECT_EQ(Text(awaken->m_SecondValue), "Atk: +10% (220)");
  EXPECT_EQ(awaken->m_listStar1->ActiveCount(), 0);
  EXPECT_EQ(awaken->m_listStar2->ActiveCount(), 1);
  ASSERT_EQ(awaken->m_CostList->ActiveCount(), 2);
  EXPECT_EQ(awaken->m_sendCount, 2);

  // A copy strengthened to level 9 goes without asking; from level 10 the box asks.
  for (auto [lvl, asks] : {std::pair{9, false}, {10, true}}) {
    SCOPED_TRACE(lvl);
    Answer(0, {WeaponRecord(kDupDearId, 0, lvl, 50, -1)});
    awaken->OnAwakenPressed();
    EXPECT_EQ(Shown(awaken->m_MessageBox.Get()), asks);
    EXPECT_EQ(Opers().size(), asks ? 0u : 1u);
    // Without this refusal the panel would still be waiting and the next case's press would not
    // reach the box.
    if (!asks) Answer(200207, {}, 10500001);  // refused: the panel takes presses again
    awaken->OnCloseTheMessageBox();
  }
  // Puts the copy back to strengthen level 12, since the loop left it at 10.
  Answer(0, {WeaponRecord(kDupDearId, 0, 12, 50, -1)});

  // The weakest two include one at strengthen level 12: the box asks first.
  awaken->OnAwakenPressed();
  EXPECT_TRUE(Shown(awaken->m_MessageBox.Get()));
  EXPECT_TRUE(Opers().empty());
  awaken->OnContinueAwaken();
  auto sent = Opers();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].oper(), 200207);
  EXPECT_EQ(sent[0].type(), 10001);
  EXPECT_EQ(sent[0].id(), kWornId);
  EXPECT_EQ(Ids(sent[0]), (std::vector<int64_t>{kDupDearId, kDupWeakId}));
  EXPECT_FALSE(Shown(awaken->m_MessageBox.Get()));
  // The confirmation counts for one request. Were it to stay set, the press after the refusal
  // below would spend the dear copy without asking.
  EXPECT_FALSE(awaken->isContinue);

  // Unanswered: a press only tells so.
  ClearNotices();
  awaken->OnAwakenPressed();
  EXPECT_TRUE(Opers().empty());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T895");

  // Refused: the next press asks again and, confirmed, sends.
  Answer(200207, {}, 10500001);
  EXPECT_TRUE(awaken->isGetCallBack);
  awaken->OnAwakenPressed();
  EXPECT_TRUE(Shown(awaken->m_MessageBox.Get()));
  awaken->OnContinueAwaken();
  ASSERT_EQ(Opers().size(), 1u);

  // The answer: one star, the copies gone; the next step needs no copies.
  Answer(200207, {WeaponRecord(kWornId, 1, 10, 100, 1, 1), ItemRecord(kDupDearId, kWpn, 0, 0, 0),
                  ItemRecord(kDupWeakId, kWpn, 0, 0, 0)});
  EXPECT_TRUE(awaken->isGetCallBack);
  EXPECT_FALSE(WaitShown());
  EXPECT_EQ(awaken->m_listStar1->ActiveCount(), 1);
  EXPECT_EQ(Text(awaken->m_FirstValue), "Atk: +10% (220)");
  EXPECT_EQ(Text(awaken->m_SecondValue), "Atk: +20% (240)");
  // The row for level 1 asks for no copies, so the request goes out with an empty item list; the
  // material it costs is not named there.
  EXPECT_EQ(awaken->m_sendCount, 0);
  awaken->OnAwakenPressed();
  sent = Opers();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].item_size(), 0);
}

TEST_F(WeaponDevelopTest, AwakenWithTooFewCopiesSendsNothingAndTheLastLevelHidesTheButton) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  // Two of the three copies leave the bag: one remains for a step that needs two.
  Answer(0, {ItemRecord(kDupDearId, kWpn, 0, 0, 0), ItemRecord(kDupWeakId, kWpn, 0, 0, 0)});
  auto* awaken = Panel<UIEquipWeaponAwaken>("UIWeaponAwaken");
  ASSERT_NE(awaken, nullptr);
  awaken->ShowWeaponAwaken(Worn(), "Atk");
  // Clears earlier notices so that the count of one below belongs to this press.
  ClearNotices();
  awaken->OnAwakenPressed();
  EXPECT_TRUE(Opers().empty());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T1327");

  // Five stars fill both star lists, and the second value gives way to a text because there is no
  // further level to show.
  Answer(0, {WeaponRecord(kWornId, 1, 10, 100, 1, 5)});
  EXPECT_FALSE(Shown(awaken->m_AwakenButton.Get()));
  EXPECT_EQ(Text(awaken->m_SecondValue), "T540");
  EXPECT_EQ(awaken->m_listStar1->ActiveCount(), 5);
  EXPECT_EQ(awaken->m_listStar2->ActiveCount(), 5);
}

// The weapon is 101055, so its targets are the other two of the family, lowest idx first; 101060
// must not appear although it has the same groups and rank.
TEST_F(WeaponDevelopTest, TransformListsTheFamilyAndSendsTheFirstTargetOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  auto* tf = Panel<UIEquipWeaponTransform>("UIWeaponTransform");
  ASSERT_NE(tf, nullptr);
  tf->ShowWeaponTransformItem(Worn());
  ASSERT_EQ(tf->listWeapon.size(), 2u);
  EXPECT_EQ(tf->listWeapon[0]->idx(), kWpnA);
  EXPECT_EQ(tf->listWeapon[1]->idx(), kWpnB);
  ASSERT_EQ(tf->m_WeaponNameList->ActiveCount(), 2);
  auto* cell = tf->m_WeaponNameList->At(1)->gameObject()->GetComponent<UIItemButton>();
  EXPECT_EQ(cell->mItem->src.idx(), kWpnB);
  EXPECT_EQ(Text(cell->txtNameNum), "Other +3") << "the target's name, the worn weapon's level";
  EXPECT_EQ(Text(cell->txtNameNum2), "Extra 2");
  EXPECT_EQ(Text(cell->txtLv), "Refine 1");
  EXPECT_EQ(Text(tf->m_BeforeTransform->txtNameNum), "Blade +3");
  EXPECT_EQ(tf->sendOperIndex, kWpnA);
  EXPECT_TRUE(tf->m_TransformButton->isEnabled());

  // Choosing the second target, then back to the first by the group's event.
  tf->OnSelTarget(tf->m_WeaponNameList->At(1)->gameObject()->GetComponent<widgets::Toggle>());
  EXPECT_EQ(tf->sendOperIndex, kWpnB);
  // Showing the same weapon again rebuilds the list and drops the choice of the second target.
  tf->ShowWeaponTransformItem(Worn());
  EXPECT_EQ(tf->sendOperIndex, kWpnA) << "every rebuild preselects the first";

  tf->OnTransformPressed();
  tf->OnTransformPressed();
  auto sent = Opers();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].oper(), 203104);
  EXPECT_EQ(sent[0].type(), 7);
  EXPECT_EQ(sent[0].id(), kWornId);
  // The target goes out in its own field, while id stays the worn weapon.
  EXPECT_EQ(sent[0].attr_idx_dst(), kWpnA);

  // The answer plays the effect and lets the next one go.
  Def::Item turned = WeaponRecord(kWornId, 1, 10, 100, 1);
  turned.set_idx(kWpnA);
  Answer(203104, {turned});
  EXPECT_TRUE(Shown(tf->m_Effect.Get()));
  // The weapon is now 101051, so it leaves the list itself and its former idx 101055 joins it as a
  // target.
  tf->ShowWeaponTransformItem(Worn());
  ASSERT_EQ(tf->listWeapon.size(), 2u);
  EXPECT_EQ(tf->listWeapon[0]->idx(), kWpnB);
  EXPECT_EQ(tf->listWeapon[1]->idx(), kWpn);
  // The answer did not touch the materials: five are still in the bag against a cost of three, so
  // only an open lock is needed for this request.
  tf->OnTransformPressed();
  ASSERT_EQ(Opers().size(), 1u);
}

// A refine or transform whose answer is lost frees its button after the wait, not before.
TEST_F(WeaponDevelopTest, RefineAndTransformPressAgainOnlyAfterTheAnswerWait) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  auto* refine = Panel<UIEquipWeaponRefine>("UIWeaponRefine");
  auto* tf = Panel<UIEquipWeaponTransform>("UIWeaponTransform");
  ASSERT_TRUE(refine && tf);
  refine->ShowWeaponRefine(Worn());
  tf->ShowWeaponTransformItem(Worn());
  // Both panels must keep the same rule, so one loop presses either through its function and
  // compares the oper of the repeated request.
  const struct {
    const char* what;
    std::function<void()> press;
    int32_t oper;
  } cases[] = {{"refine", [&] { refine->OnRefinePressed(); }, 203103},
               {"transform", [&] { tf->OnTransformPressed(); }, 203104}};
  // The wait in frames of 0.02 seconds. The checks stand 25 frames, half a second, before its end
  // and then 30 frames further on, which carries them past it.
  const int wait = static_cast<int>(OperAnswerWait::kAnswerWaitSeconds / 0.02f);
  for (const auto& c : cases) {
    c.press();
    ASSERT_EQ(Opers().size(), 1u) << c.what;
    Frames(wait - 25);
    c.press();
    EXPECT_TRUE(Opers().empty()) << c.what << ": still waiting half a second before the end";
    Frames(30);
    c.press();
    const auto sent = Opers();
    ASSERT_EQ(sent.size(), 1u) << c.what << ": the wait is over";
    EXPECT_EQ(sent[0].oper(), c.oper);
    // The repeated press started a new wait; the refusal ends it, so no request is left open for
    // the next case.
    Answer(c.oper, {}, 10500001);
  }
}

TEST_F(WeaponDevelopTest, TransformWithTooFewMaterialsCannotBePressed) {
  // Two materials against a cost of three.
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown(2));
  auto* tf = Panel<UIEquipWeaponTransform>("UIWeaponTransform");
  ASSERT_NE(tf, nullptr);
  tf->ShowWeaponTransformItem(Worn());
  EXPECT_FALSE(tf->m_TransformButton->isEnabled());
  EXPECT_EQ(tf->m_TransformSprite->spriteName(), "Btbl");
  auto* cost = tf->m_CostList->At(0)->gameObject()->GetComponent<UIItemButton>();
  EXPECT_TRUE(cost->txtNameNum->color() == UIUtils::COLOR_CANT_DO);
}

TEST_F(WeaponDevelopTest, WashOffersToKeepOnlyABetterRollAndClosingSettlesIt) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  // Opens the form through the hub and hands it the worn weapon. The test calls it again after
  // each close, because OnClose leaves the form inactive.
  auto open = [&] {
    auto* w = dynamic_cast<UIEquipWeaponWash*>(Lobby::UI()->InvokeUIEquipWeaponWash());
    Frames(2);
    if (w) w->OnBtnShowWash(Worn());
    return w;
  };
  UIEquipWeaponWash* wash = open();
  ASSERT_NE(wash, nullptr);
  EXPECT_EQ(UIEquipWeaponWash::Current(), wash);
  EXPECT_EQ(Text(wash->txtDamOld), "Atk 100 (50%)");
  EXPECT_EQ(wash->washItem->mItem->src.idx(), kWash30) << "the last stone not above level 40";
  EXPECT_TRUE(wash->washItemLabel->color() == UIUtils::COLOR_CAN_DO);

  // Wash, see the roll, then keep or drop it by its button; the answer settles the values.
  struct Roll {
    int rolled;
    bool better;
    int settle, notice, after;
  };
  // Starts from an attack of 100. A roll of 150 is better and is kept; 90 is worse and is dropped;
  // 150 again only equals the current value, does not count as better and is dropped as well.
  const Roll rolls[] = {{150, true, 200231, 670, 150}, {90, false, 200232, 669, 150}, {150, false, 200232, 669, 150}};
  for (const Roll& r : rolls) {
    SCOPED_TRACE(r.rolled);
    wash->OnWash();
    auto sent = Opers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].oper(), 200230);
    EXPECT_EQ(sent[0].id(), kWashId);
    EXPECT_EQ(sent[0].num(), 1);
    EXPECT_TRUE(WaitShown());
    // Remembered before the roll arrives, because a dropped roll is answered with this value
    // again.
    const int before = wash->mWeaponItem->GetWeaponAttr().nAttBase;
    Answer(200230, {WeaponRecord(kWornId, 1, 10, r.rolled, 1)});
    EXPECT_EQ(Shown(wash->btnConfirm.Get()), r.better);
    EXPECT_EQ(Shown(wash->btnCancel.Get()), !r.better);
    // The wash button stays hidden until the shown roll is kept or dropped, so one roll cannot be
    // washed over by another.
    EXPECT_FALSE(Shown(wash->btnWash.Get()));
    EXPECT_EQ(Text(wash->txtDamNew), "Atk " + std::to_string(r.rolled) + " (" + std::to_string(r.rolled / 2) + "%)");
    if (r.better) wash->OnConfirm();
    else wash->OnCancel();
    sent = Opers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].oper(), r.settle);
    EXPECT_EQ(sent[0].id(), 0) << "no request names the weapon";
    // Makes sure that the last notice checked below comes from this settling and not from the
    // roll.
    ClearNotices();
    Answer(r.settle, {WeaponRecord(kWornId, 1, 10, r.better ? r.rolled : before, 1)});
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().sMsg, "T" + std::to_string(r.notice));
    EXPECT_EQ(Text(wash->txtDamOld), "Atk " + std::to_string(r.after) + " (" + std::to_string(r.after / 2) + "%)");
    EXPECT_TRUE(Shown(wash->btnWash.Get()));
  }

  // Closing with a roll shown keeps a better one and drops any other.
  for (auto [rolled, settle] : {std::pair{180, 200231}, {120, 200232}}) {
    SCOPED_TRACE(rolled);
    wash->OnWash();
    // Called only to take the wash request out of the way, so that the next Opers holds just what
    // closing sends.
    Opers();
    Answer(200230, {WeaponRecord(kWornId, 1, 10, rolled, 1)});
    wash->OnClose();
    auto sent = Opers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].oper(), settle);
    EXPECT_FALSE(wash->gameObject()->activeSelf());
    // Answers 150 in both cases, so the second one starts from the same value as the first.
    Answer(settle, {WeaponRecord(kWornId, 1, 10, 150, 1)});
    wash = open();
    ASSERT_NE(wash, nullptr);
  }
  // Closing with nothing rolled sends nothing.
  wash->OnClose();
  EXPECT_TRUE(Opers().empty());
}

// The bag holds no stone and 39 diamonds against a price of 40.
TEST_F(WeaponDevelopTest, WashWithoutAStoneOffersToBuyOneForDiamonds) {
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown(5, 0, 39));
  auto* wash = dynamic_cast<UIEquipWeaponWash*>(Lobby::UI()->InvokeUIEquipWeaponWash());
  ASSERT_NE(wash, nullptr);
  Frames(2);
  wash->OnBtnShowWash(Worn());
  EXPECT_TRUE(wash->washItemLabel->color() == UIUtils::COLOR_CANT_DO);
  // One diamond short of the price, then exactly the price.
  for (bool enough : {false, true}) {
    SCOPED_TRACE(enough);
    if (enough) SetStack(kPremiumId, kPremium, 40);
    wash->OnWash();
    EXPECT_TRUE(Shown(wash->GoMessage.Get()));
    EXPECT_EQ(Text(wash->txtAmount), "40");
    ClearNotices();
    wash->OnConfirmBuy();
    // The box closes whether or not the diamonds suffice.
    EXPECT_FALSE(Shown(wash->GoMessage.Get()));
    const auto frames = Sync();
    // Buying does not wash: the stone is only requested here, and no item request goes with it.
    EXPECT_TRUE(Named(frames, "Msg.OperItems.Req").empty());
    const auto buys = Named(frames, "Msg.GetItems.Req");
    ASSERT_EQ(buys.size(), enough ? 1u : 0u);
    if (!enough) {
      ASSERT_EQ(Notices().size(), 1u);
      EXPECT_EQ(Notices()[0].sMsg, "T679");
      continue;
    }
    Msg::GetItems::Req req;
    ASSERT_TRUE(req.ParseFromString(buys[0].body));
    EXPECT_EQ(req.oper(), 103102);
    EXPECT_EQ(req.type(), 111);
    EXPECT_EQ(req.index(), 17);
    EXPECT_EQ(req.num(), 1);
  }
  // The bought stone arrives in the bag: the stone label turns to "can do".
  SetStack(kWashId, kWash30, 1);
  // The open form follows the change in the bag by itself, without being shown again.
  EXPECT_TRUE(wash->washItemLabel->color() == UIUtils::COLOR_CAN_DO);
}


// The add-on panel, as a script-driven screen holds it: a fight soul (subclass 35) and its
// copies, of which the highest strengthen level goes first.
TEST_F(WeaponDevelopTest, TheAddOnPanelShowsAFightSoulInHundredthsAndSpendsTheStrongestCopy) {
  constexpr int kSoul = 135001, kSoulGroup = 7301, kSoulAttr = 7302;
  constexpr int64_t kSoulId = 1101, kCopyLowId = 1102, kCopyHighId = 1103;
  ASSERT_NO_FATAL_FAILURE(EnterWeaponTown());
  GameLang::SetText(483, "Soul");
  Config::ItemBase items;
  BaseRow(items, kSoul, "Soul", 1, 35, 1, kSoulAttr, kSoulGroup);
  Config::ItemAttr attrs;
  auto* strong = attrs.add_item();
  strong->set_idx(kSoulAttr);
  strong->set_lvl(3);
  // A share of 1500 at strengthen level 3. With the awakening at level 2 it shows 15% * 1.2 = 18%,
  // and one level further 15% * 1.3 = 19.5%, which the label cuts to 19%.
  strong->set_damaddr(1500);  // 15 %
  for (auto [lvl, v] : {std::pair{1, 0}, {5, 4000}}) {
    auto* r = attrs.add_item();
    r->set_idx(kSoulAttr);
    r->set_type(10001);
    r->set_lvl(lvl);
    r->set_damaddr(v);  // 10 % a level
  }
  // The step leaving awakening level 2 costs one copy and no material.
  Config::ItemUpgrade up;
  auto* step = up.add_item();
  step->set_idx(kSoulGroup);
  step->set_type(10001);
  step->set_lvl(2);
  step->set_cost_d(1);
  step->set_num_d(1);
  Msg::GetConfig::Res more = Delivery({{220, &items}, {222, &attrs}, {227, &up}});
  for (auto& rec : *more.mutable_data()) rec.set_md5("soul" + std::to_string(rec.type()));
  Send("Msg.GetConfig.Res", more);
  Sync();
  Def::Item soul = ItemRecord(kSoulId, kSoul, 35, 3);
  auto* dim = soul.mutable_rnd_attr()->add_dim();
  dim->set_type(10001);
  dim->set_lvl(2);
  // The copies are at strengthen levels 1 and 4, the stronger one last, so picking the first in
  // the bag would fail.
  Answer(0, {soul, ItemRecord(kCopyLowId, kSoul, 0, 1), ItemRecord(kCopyHighId, kSoul, 0, 4)});

  std::string err;
  // A small template that binds the two value labels and nothing else, so the panel has to work
  // without its other widgets.
  auto t = engine::Template::FromJson(R"({"name": "AddOn", "components": [{"type": "UIEquipItemAwaken",
      "fields": {"m_FirstValue": {"ref": "First"}, "m_SecondValue": {"ref": "Second"}}}],
      "children": [{"name": "First", "components": [{"type": "widgets.Label"}]},
                   {"name": "Second", "components": [{"type": "widgets.Label"}]}]})", &err);
  ASSERT_TRUE(t) << err;
  engine::GameObject* go = UICloneUtils::Instantiate(*eng, t, Lobby::UI()->trAnchorForm);
  ASSERT_NE(go, nullptr);
  auto* panel = go->GetComponent<UIEquipItemAwaken>();
  Frames(2);
  // The attribute's name decides the kind of item: text 483, "Soul", selects fightSoul.
  panel->ShowItemAwaken(me()->mEquipList->GetEquipByField(35), GameLang::GetText(483));
  EXPECT_EQ(panel->GetKind(), UIEquipItemAwaken::Kind::fightSoul);
  EXPECT_EQ(Text(panel->m_FirstValue), "Soul: +20% (18%)");
  EXPECT_EQ(Text(panel->m_SecondValue), "Soul: +30% (19%)");
  ASSERT_EQ(panel->m_WeaponList.size(), 2u);
  EXPECT_EQ(panel->m_sendCount, 1);

  panel->OnAwakenPressed();
  panel->OnAwakenPressed();  // unanswered: nothing more
  auto sent = Opers();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].oper(), 200207);
  EXPECT_EQ(sent[0].type(), 10001);
  EXPECT_EQ(sent[0].id(), kSoulId);
  // The reverse of the weapon panels, where the copies of lowest battle power go first.
  EXPECT_EQ(Ids(sent[0]), (std::vector<int64_t>{kCopyHighId}));
  Answer(200207, {}, 10500001);
  EXPECT_TRUE(panel->isGetCallBack) << "a refusal unlocks it";

  // Another name is no kind: the labels stay as they were.
  panel->ShowItemAwaken(me()->mEquipList->GetEquipByField(35), "Other");
  EXPECT_EQ(panel->GetKind(), UIEquipItemAwaken::Kind::none);
  EXPECT_EQ(Text(panel->m_FirstValue), "Soul: +20% (18%)");
}

}  // namespace
}  // namespace clienttest::equiptest
