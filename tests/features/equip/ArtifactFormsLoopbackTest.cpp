// The artifact and artifact skill forms in the running client, opened by the hub from their
// shipped templates: the three artifact states from the records, activation, promotion with
// its cost box, the star tiers, one-key rune embedding, the level-up and its tip, and arming
// an artifact skill; plus the model text and model scale rules.
#include <random>

#include "EquipFixture.h"

#include "Cfg/ArtifactBase.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Cfg/ItemPromote.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "features/equip/UIArtifact.h"
#include "features/equip/UIArtifactSkill.h"

namespace clienttest::equiptest {
namespace {

// Names without an Id suffix are table indices, shared by every item of that kind. The matching
// names ending in Id are the ids of single bag records. Requests carry the record id, so the tests
// compare against kArtAId (701) and not kArtA.
constexpr int kArtA = 311001, kArtB = 311101, kArtC = 311201, kRune = 321001, kRune2 = 321002, kMat = 202101;
// kGroupA and kGroupB link two tables: a level row names its group in ability_id, and the group
// row names the skill in fix_a. That chain leads from artifact A to kSkillA.
constexpr int kSkillA = 610001, kSkillB = 610002, kGroupA = 9001, kGroupB = 9002, kArtAttr = 7201;
constexpr int64_t kArtAId = 701, kArtBId = 702, kRuneId = 703, kMatId = 704, kSkillAId = 705;

class ArtifactFormsTest : public EquipTest {
 protected:
  void SetUp() override {
    h.WriteTemplateBundle("UIArtifact", hudtest::ShippedBundleTemplates("UIArtifact"));
    EquipTest::SetUp();
    // Each text reads as its own number, so a notice such as "T532" shows which text was used. The
    // two texts with placeholders come after the loop, which would otherwise overwrite them.
    for (int n = 532; n <= 554; ++n) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(548, "Lv{0} S{1}");
    GameLang::SetText(554, "Opens at {0}");
    // This lies outside the loop's range; the skill test expects it as the notice for a skill that
    // is not owned.
    GameLang::SetText(1304, "T1304");
  }

  // A active in its field (its level row asks one rune for slots 1 and 2), B in the bag (its
  // row asks rune 2 in slot 1), C not owned; A's promote needs five of the material.
  void EnterArtifactTown(int mat = 2, int premium = 100) {
    // A fatal assertion only leaves the function it stands in. The wrapper makes this helper stop
    // too when entering the town fails, and the tests wrap their call to this helper for the same
    // reason.
    ASSERT_NO_FATAL_FAILURE(EnterTown());
    Config::ItemBase items;
    BaseRow(items, kArtA, "Dawn", 1, 31, 1, kArtAttr);
    // The row just added is always the last one, so this must directly follow A's BaseRow. "12x"
    // is not a whole number, and ParseModelIndex turns it into 0.
    items.mutable_item(items.item_size() - 1)->set_model("12x");
    BaseRow(items, kArtB, "Dusk", 1, 31, 1, kArtAttr);
    BaseRow(items, kArtC, "Night", 1, 31, 1, kArtAttr);
    BaseRow(items, kRune, "Rune", 1, 32, 99);
    BaseRow(items, kRune2, "Rune II", 1, 32, 99);
    BaseRow(items, kMat, "Shard", 2, 200, 999);
    // The price of one missing shard: with 2 of 5 held, the cost box asks 3 * 10 = 30.
    items.mutable_item(items.item_size() - 1)->set_buy_price(10);
    BaseRow(items, kSkillA, "Dawn Strike", 6, 0);
    BaseRow(items, kSkillB, "Dusk Strike", 6, 0);
    BaseRow(items, kPremium, "Diamond", 5, 0);
    BaseRow(items, kGold, "Gold", 5, 0);
    Config::ArtifactBase levels;
    // One artifact level with the runes it asks for; a rune index of 0 leaves that slot without a
    // demand. Each call finishes its row before the next add_item, so the pointer is not held
    // across an addition.
    auto level = [&](int idx, int lvl, int group, int r1, int r2) {
      auto* r = levels.add_item();
      r->set_idx(idx);
      r->set_lvl(lvl);
      r->set_ability_id(group);
      r->set_runes_idx_1(r1);
      r->set_runes_idx_2(r2);
    };
    // Level 1 asks the same rune twice, so one stack has to serve both slots. Level 2 asks another
    // rune in one slot only, which makes a level-up visible in the list of wanted runes. C gets no
    // level row and so adds no skill to the skill panel.
    level(kArtA, 1, kGroupA, kRune, kRune);
    level(kArtA, 2, kGroupA, kRune2, 0);
    level(kArtB, 1, kGroupB, kRune2, 0);
    Config::ItemGroup groups;
    for (auto [g, sk] : {std::pair{kGroupA, kSkillA}, {kGroupB, kSkillB}}) {
      auto* r = groups.add_item();
      r->set_idx(g);
      r->set_group(g);
      r->set_cls(101);
      r->set_fix_a(sk);
    }
    // Only star 0 of A has a promotion row, so the promote test has to keep A at star 0.
    Config::ItemPromote promote;
    auto* p = promote.add_item();
    p->set_idx(kArtA);
    p->set_star(0);
    p->set_cost_a(kMat);
    p->set_num_a(5);
    Config::ItemAttr attrs;
    AttrRow(attrs, kArtAttr, 0, 1, 50);
    AttrRow(attrs, kArtAttr, 0, 2, 80);
    Config::ItemFieldLimit limit;
    // The three skill slots by field. The first two open at level 1; 7403 opens ten levels above
    // the role, so it stays locked and shows "Opens at 30" for a role of level 20.
    for (auto [field, lvl] : {std::pair{7401, 1}, {7402, 1}, {7403, kRoleLevel + 10}}) {
      auto* l = limit.add_item();
      l->set_field(field);
      l->set_lvl(lvl);
    }
    Msg::GetConfig::Res second =
        Delivery({{220, &items}, {905, &levels}, {226, &groups}, {224, &promote}, {222, &attrs}, {230, &limit}});
    // Gives every table of this second delivery an md5 text of its own, such as "art220" for the
    // item rows.
    for (auto& rec : *second.mutable_data()) rec.set_md5("art" + std::to_string(rec.type()));
    Send("Msg.GetConfig.Res", second);
    Sync();
    // The third argument of ItemRecord is the field: A lies in 2000, while B has field 0 and so is
    // owned but not active. The fourth is the level and the optional fifth the stack. C gets no
    // record at all, which is what makes it locked.
    Msg::OperItems::Res bag;
    *bag.add_item() = ItemRecord(kArtAId, kArtA, 2000, 1);
    *bag.add_item() = ItemRecord(kArtBId, kArtB, 0, 1);
    *bag.add_item() = ItemRecord(kMatId, kMat, 0, 0, mat);
    *bag.add_item() = ItemRecord(kPremiumId, kPremium, 0, 0, premium);
    *bag.add_item() = ItemRecord(kSkillAId, kSkillA, 0, 1);
    Send("Msg.OperItems.Res", bag);
    Sync();
    // Replaces two hub functions with recorders that append a word to EquipHub.asked. That text
    // must already be a string here, as joining to nil is an error in Lua. A call that reaches the
    // wrong function then shows up as a wrong word.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "function EquipHub:InvokeArtifactRune(c, a) EquipHub.asked = EquipHub.asked .. 'rune;' end"
        " function EquipHub:InvokeRunesGetMethod(c, a, x) EquipHub.asked = EquipHub.asked .. 'runesource;' end"));
  }

  // Opens the form through the hub and leaves art null if none appeared, so callers check the
  // result before using art. The last Sync discards its result, so requests sent while opening are
  // not counted by a later Opers.
  UIArtifact* OpenArtifact() {
    Lobby::UI()->InvokeUIArtifact(nullptr);
    Frames(40);
    auto forms = eng->FindObjectsOfType<UIArtifact>();
    art = forms.empty() ? nullptr : forms.front();
    Sync();
    return art;
  }
  UIArtifactSkill* OpenSkills() {
    Lobby::UI()->InvokeUIArtifactSkill();
    Frames(10);
    auto forms = eng->FindObjectsOfType<UIArtifactSkill>();
    Sync();
    return forms.empty() ? nullptr : forms.front();
  }
  // Runs a Sync and keeps only the item operations out of what it returns. Each call uses up the
  // requests seen so far, so a second call reports just the newer ones.
  std::vector<Msg::OperItems::Req> Opers() { return Upgrades(Sync()); }
  // The server's answer to an operation, with the records it changed.
  void Answer(int oper, const std::vector<Def::Item>& recs) {
    Msg::OperItems::Res res;
    // The operation number tells the form which request is being answered. The star test passes 0
    // to deliver a changed record that answers no operation.
    res.set_oper(oper);
    for (const Def::Item& r : recs) *res.add_item() = r;
    Send("Msg.OperItems.Res", res);
    Sync();
  }
  // Works on its own copy of the record and returns it, so it can wrap a freshly built ItemRecord
  // inside a list.
  static Def::Item Starred(Def::Item r, int star) {
    r.set_star(star);
    return r;
  }
  // Selects by clicking the entry, so the form's own handler does the switch. It needs art to be
  // set. Its assertion leaves only this helper, so callers wrap it to stop as well.
  void Select(int i) {
    UIArtifactItemButton* e = art->ArtifactEntry(i);
    ASSERT_NE(e, nullptr);
    e->OnClick();
  }

  // The form found by OpenArtifact; the test only points at it and does not delete it.
  UIArtifact* art = nullptr;
};

// Goes through active, owned but inactive, and locked on one open form, then turns B from the
// second state into the first by an answer from the server.
TEST_F(ArtifactFormsTest, TheThreeStatesComeFromTheRecordsAndActivationSendsOnlyTheId) {
  ASSERT_NO_FATAL_FAILURE(EnterArtifactTown());
  ASSERT_NE(OpenArtifact(), nullptr);
  EXPECT_TRUE(art->CheckTag("FullScreen"));
  ASSERT_EQ(art->uilstArtifacts->ActiveCount(), 3);
  EXPECT_FALSE(Shown(art->ArtifactEntry(0)->picNotHave.Get())) << "A is active";
  // Text 548 is "Lv{0} S{1}", filled with the level and the star count of A's record.
  EXPECT_EQ(Text(art->ArtifactEntry(0)->txtLevel), "Lv1 S0");
  EXPECT_TRUE(Shown(art->ArtifactEntry(1)->picNotHave.Get()));
  EXPECT_TRUE(Shown(art->ArtifactEntry(1)->picNotif.Get())) << "B waits in the bag for its activation";
  EXPECT_TRUE(Shown(art->ArtifactEntry(2)->picNotHave.Get()));
  EXPECT_FALSE(Shown(art->ArtifactEntry(2)->picNotif.Get()));

  // What the form shows for one selected entry. The stars flag covers both the star row and the
  // promote part, and unlock also stands for the attributes being hidden.
  struct Case {
    int entry;
    int64_t item;  // 0: locked
    bool activate, stars, unlock;
  };
  const Case cases[] = {{0, kArtAId, false, true, false}, {1, kArtBId, true, false, false}, {2, 0, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ASSERT_NO_FATAL_FAILURE(Select(c.entry));
    EXPECT_EQ(art->nArtifactIndex, c.entry);
    // A locked artifact has no item, so null is mapped to 0 to match the case table.
    EXPECT_EQ(art->mItem ? art->mItem->src.id() : 0, c.item);
    EXPECT_EQ(Shown(art->btnActive.Get()), c.activate);
    EXPECT_EQ(Shown(art->plStars.Get()), c.stars);
    EXPECT_EQ(Shown(art->transUpstar.Get()), c.stars);
    EXPECT_EQ(Shown(art->transUnlockTip.Get()), c.unlock);
    EXPECT_EQ(Shown(art->transArtiAttrs.Get()), !c.unlock);
    EXPECT_TRUE(Shown(art->ArtifactEntry(c.entry)->picSel.Get()));
  }
  // The arrows stop at both ends.
  art->OnClickRightArrow();
  // The loop ended on entry 2, the last of three, so one more step to the right must not move the
  // selection.
  EXPECT_EQ(art->nArtifactIndex, 2);
  ASSERT_NO_FATAL_FAILURE(Select(1));
  EXPECT_TRUE(Shown(art->transArtiAttrs.Get())) << "an unlocked artifact shows its attributes";
  EXPECT_FALSE(Shown(art->transRunes.Get()));
  EXPECT_FALSE(Shown(art->transLevelUp.Get()));
  art->OnActiveArtifact();
  const auto reqs = Opers();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].oper(), 203005);
  EXPECT_EQ(reqs[0].id(), kArtBId);
  EXPECT_EQ(reqs[0].field() + reqs[0].times(), 0) << "only oper and id";
  // The answer wears B in its own field: it turns active.
  Answer(203005, {ItemRecord(kArtBId, kArtB, 2010, 1)});
  // The refresh after the answer keeps the selected entry instead of jumping back to the first.
  EXPECT_EQ(art->nArtifactIndex, 1);
  EXPECT_FALSE(Shown(art->btnActive.Get()));
  EXPECT_TRUE(Shown(art->plStars.Get()));
  EXPECT_FALSE(Shown(art->ArtifactEntry(1)->picNotHave.Get()));
  // From entry 1 the first step reaches 0, and the other two must stay there.
  art->OnClickLeftArrow();
  art->OnClickLeftArrow();
  art->OnClickLeftArrow();
  EXPECT_EQ(art->nArtifactIndex, 0);
}

// The click alone sends nothing while material is missing; it opens the box, and only the
// confirmation sends the request. Both ways use operation 203002, and times tells them apart: 1
// for the paid promote, 0 for the plain one.
TEST_F(ArtifactFormsTest, APromoteShortOfTheMaterialOffersThePricedBoxAndThePaidPromoteCarriesTimes) {
  ASSERT_NO_FATAL_FAILURE(EnterArtifactTown(2, 100));
  ASSERT_NE(OpenArtifact(), nullptr);
  // Held against needed: two shards in the bag, five asked by the star 0 row.
  EXPECT_EQ(Text(art->txtItemNum), "2/5");
  art->OnUpStarClick();
  EXPECT_TRUE(Opers().empty()) << "nothing is sent while the bag is short";
  ASSERT_TRUE(Shown(art->mbox.Get()));
  EXPECT_EQ(Text(art->mbox->txtMsg), "[00ccff]30[-]") << "three missing at 10 each";
  art->OnConfirmEquipStrength();
  auto reqs = Opers();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].oper(), 203002);
  EXPECT_EQ(reqs[0].id(), kArtAId);
  EXPECT_EQ(reqs[0].times(), 1);
  EXPECT_FALSE(Shown(art->mbox.Get()));

  // With the material the plain promote goes without times.
  SetStack(kMatId, kMat, 5);
  // The paid promote was never answered, so A is still at star 0 and the same cost of five
  // applies, now fully covered.
  art->OnUpStarClick();
  reqs = Opers();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].oper(), 203002);
  EXPECT_EQ(reqs[0].times(), 0);
  EXPECT_EQ(art->eventUpStar, 1);
}

TEST_F(ArtifactFormsTest, StarsComeInTiersOfTen) {
  ASSERT_NO_FATAL_FAILURE(EnterArtifactTown());
  ASSERT_NE(OpenArtifact(), nullptr);
  struct Case {
    int star, shown;
    const char* sprite;
  };
  // For a star count s above 0 the tier is (s - 1) / 10 + 1 and the stars shown are (s - 1) % 10 +
  // 1. So 10 still fills tier 1, 11 starts tier 2 with one star, and 20 fills it. At 0 no star is
  // active, so the sprite in that row is not compared.
  const Case cases[] = {{0, 0, "Ui/Star0"}, {3, 3, "Ui/Star1"}, {10, 10, "Ui/Star1"}, {11, 1, "Ui/Star2"},
                        {20, 10, "Ui/Star2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.star);
    Answer(0, {Starred(ItemRecord(kArtAId, kArtA, 2000, 1), c.star)});
    UIList* stars = art->uilstStars.Get();
    // All ten cells stay active whatever the count; the star that is switched on or off is the
    // first child inside each cell.
    ASSERT_TRUE(stars && stars->ActiveCount() == 10);
    int shown = 0;
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* s = stars->At(i)->transform()->GetChild(0)->gameObject();
      if (!s->activeSelf()) continue;
      ++shown;
      EXPECT_EQ(s->GetComponent<widgets::Sprite>()->spriteName(), c.sprite);
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(ArtifactFormsTest, OneKeyEmbedsOneRequestPerRuneTheBagHolds) {
  struct Case {
    int stack;
    std::vector<int> fields;
  };
  // Level 1 asks one rune in each of two slots. A stack of 1 serves slot 1 only, and a stack of 2
  // serves both. The requests are not answered, so both slots are still empty when the second case
  // runs.
  const Case cases[] = {{1, {1}}, {2, {1, 2}}};
  ASSERT_NO_FATAL_FAILURE(EnterArtifactTown());
  ASSERT_NE(OpenArtifact(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stack);
    SetStack(kRuneId, kRune, c.stack);
    EXPECT_TRUE(Shown(art->transOneKeyAdd.Get()));
    UIArtifactItemButton* cell = art->RuneCell(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->mRuneType, UIArtifactItemButton::RuneType_ADD);
    // The right-hand number is what this one slot needs, not the total over both slots, so a stack
    // of 2 reads "2/1".
    EXPECT_EQ(Text(cell->txtNum), std::to_string(c.stack) + "/1");
    art->OneKeyAddRune();
    std::vector<int> fields;
    for (const auto& r : Opers()) {
      EXPECT_EQ(r.oper(), 203004);
      EXPECT_EQ(r.id(), kArtAId);
      fields.push_back(r.field());
    }
    EXPECT_EQ(fields, c.fields);
  }
  // A missing rune of rank below 3 asks where it drops; a set one goes to the script.
  SetStack(kRuneId, kRune, 0);
  UIArtifactItemButton* missing = art->RuneCell(0);
  EXPECT_EQ(missing->mRuneType, UIArtifactItemButton::RuneType_SEARCH);
  art->OnSearchRune(missing);
  // The exact text also proves that neither recorder set up with the town, "rune;" or
  // "runesource;", was called.
  EXPECT_EQ(HubAsked(), "source5;");
}

// The form remembers the artifact in mItemUpGrading when it sends the level-up and needs it to
// show old and new side by side. The answer to the level-up itself shows the tip and clears that
// memory.
TEST_F(ArtifactFormsTest, TheLevelUpTipShowsOnTheLevelUpsOwnAnswerOnly) {
  ASSERT_NO_FATAL_FAILURE(EnterArtifactTown());
  ASSERT_NE(OpenArtifact(), nullptr);
  ClearNotices();
  art->OnUpgradeArtifact();
  EXPECT_TRUE(Opers().empty()) << "the runes are not set";
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T532");

  // Runes worn by A lie in the fields right after its own: 2000 + 1 and 2000 + 2. The records
  // alone fill the slots; no embed request was sent before.
  Answer(203004, {ItemRecord(801, kRune, 2001, 0), ItemRecord(802, kRune, 2002, 0)});
  EXPECT_EQ(art->mlstEquipedRunes.size(), 2u);
  EXPECT_EQ(art->RuneCell(1)->mRuneType, UIArtifactItemButton::RuneType_HAVE);
  ASSERT_TRUE(art->CanArtifactLevelUp());
  EXPECT_TRUE(Shown(art->transLevelUp.Get()));
  EXPECT_TRUE(Shown(art->picLevelUpNotif.Get()));
  art->OnUpgradeArtifact();
  const auto reqs = Opers();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].oper(), 203003);
  EXPECT_EQ(reqs[0].id(), kArtAId);
  EXPECT_EQ(reqs[0].field() + reqs[0].times(), 0) << "only oper and id";
  ASSERT_NE(art->mItemUpGrading, nullptr);

  // The level-up refused, another operation's answer must not show a stale tip.
  Answer(203004, {ItemRecord(803, kRune, 0, 0, 1)});
  // An embed answer arrives while the level-up is still waiting. It must not open the tip.
  EXPECT_FALSE(Shown(art->GoArtifactUp.Get()));
  // The answer raises A to level 2 and sets the stacks of both worn runes to 0, as the level-up
  // uses them up.
  Answer(203003, {ItemRecord(kArtAId, kArtA, 2000, 2), ItemRecord(801, kRune, 2001, 0, 0),
                  ItemRecord(802, kRune, 2002, 0, 0)});
  ASSERT_TRUE(Shown(art->GoArtifactUp.Get()));
  EXPECT_EQ(art->mItemUpGrading, nullptr);
  UIArtifactUpStarTip* tip = art->GoArtifactUp.Get();
  EXPECT_EQ(Text(tip->btnItemOld->txtName), "Dawn +1");
  EXPECT_EQ(Text(tip->btnItemNew->txtName), "Dawn +2");
  // The level 2 row has 0 in its second slot, so the list holds one rune and no empty entry.
  EXPECT_EQ(art->lstCurItems, std::vector<int32_t>{kRune2}) << "level 2 asks the second rune";
  art->OnClsseUpGradeEff();
  EXPECT_FALSE(Shown(art->GoArtifactUp.Get()));
}

// Follows the whole path: the form's skill button, a slot's add button, a skill in the panel, the
// request, and the answer that fills the slot.
TEST_F(ArtifactFormsTest, ArmingAnArtifactSkillSendsTheSkillAndTheSlotField) {
  ASSERT_NO_FATAL_FAILURE(EnterArtifactTown());
  ASSERT_NE(OpenArtifact(), nullptr);
  art->OnSkillClick();
  Frames(10);
  auto forms = eng->FindObjectsOfType<UIArtifactSkill>();
  ASSERT_FALSE(forms.empty()) << "the artifact form's skill button opens the skill form";
  UIArtifactSkill* sk = forms.front();
  ASSERT_EQ(sk->uilstSkill->ActiveCount(), 3);
  // Index 2 belongs to field 7403, the one that opens above the role's level.
  UIArtifactSkillSlot* locked = sk->Slot(2);
  EXPECT_TRUE(Shown(locked->picLock.Get()));
  EXPECT_EQ(Text(locked->txtOpenLvl), "Opens at 30");
  EXPECT_FALSE(Shown(locked->goAddNew.Get()) || Shown(locked->btnChange.Get()));
  UIArtifactSkillSlot* slot = sk->Slot(1);
  ASSERT_TRUE(Shown(slot->goAddNew.Get()));
  slot->OnBtnAdd();
  EXPECT_EQ(sk->PanelState(), "Open");
  slot->OnBtnAdd();
  // A second click on the add button while the panel is open moves it to "React" rather than
  // closing it.
  EXPECT_EQ(sk->PanelState(), "React");
  UIArtifactSkillSelect* panel = sk->plSelSkill.Get();
  // A and B have level 1 rows and C has none. Ownership does not matter for being listed, only for
  // the lock on the cell.
  ASSERT_EQ(panel->uilstSkills->ActiveCount(), 2) << "one skill per artifact with a level-1 row";
  EXPECT_FALSE(Shown(panel->Cell(0)->goLock.Get()));
  EXPECT_TRUE(Shown(panel->Cell(1)->goLock.Get())) << "Dusk Strike is not owned";

  ClearNotices();
  panel->Cell(1)->OnClick();
  EXPECT_TRUE(Opers().empty());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T1304");
  slot->OnBtnAdd();
  panel->Cell(0)->OnClick();
  const auto reqs = Opers();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].oper(), 200301);
  EXPECT_EQ(reqs[0].id(), kSkillAId);
  // The field comes from the slot chosen with OnBtnAdd: index 1 stands for 7402. The id above is
  // that of the skill's bag record, not its table index.
  EXPECT_EQ(reqs[0].field(), 7402);
  EXPECT_EQ(reqs[0].times(), 0);
  Answer(200301, {ItemRecord(kSkillAId, kSkillA, 7402, 1)});
  Frames(20);
  // Once the answer has put the skill into its field, the form forgets the chosen slot and the
  // panel ends up closed.
  EXPECT_EQ(sk->mCurSkBtn.Get(), nullptr);
  EXPECT_EQ(sk->PanelState(), "Close");
  ASSERT_NE(sk->Slot(1)->mItem, nullptr);
  EXPECT_EQ(sk->Slot(1)->mItem->src.id(), kSkillAId);
  EXPECT_TRUE(Shown(sk->Slot(1)->btnChange.Get()));
}

TEST_F(ArtifactFormsTest, ALockedArtifactShowsItsUnlockChainWithProgressAndDoneMarks) {
  ASSERT_NO_FATAL_FAILURE(EnterArtifactTown());
  // One header per artifact position; the third artifact's chain has three quests.
  Config::QuestDetail quests;
  auto quest = [&](int idx, int evt, int a, int b) {
    auto* q = quests.add_item();
    q->set_idx(idx);
    q->set_end_evt(evt);
    q->set_end_arg_a(a);
    q->set_end_arg_b(b);
  };
  // The headers are 100 apart, one for each artifact position: 80000, 80100 and 80200. C, at
  // position 2, has its quests right after its header, from 80201 to 80203, and the 3 in that
  // header equals their number.
  quest(80000, 600101, 0, 0);
  quest(80100, 600101, 0, 0);
  quest(80200, 600101, 0, 3);
  quest(80201, 100103, 0, kRoleLevel);
  quest(80202, 300101, 123456, 1);
  quest(80203, 203003, 0, 2);
  Send("Msg.GetConfig.Res", Delivery({{300, &quests}}));
  Sync();
  // These replace the plain "T542" style texts from the set-up, so the values filled into each
  // goal can be checked.
  GameLang::SetText(542, "Level {0}");
  GameLang::SetText(544, "Stage {0}");
  GameLang::SetText(547, "Raise {0} to {1}");
  ASSERT_NE(OpenArtifact(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Select(2));
  ASSERT_TRUE(Shown(art->transUnlockTip.Get()));
  EXPECT_TRUE(Shown(art->txtOpenArtifact.Get()));
  UIList* list = art->uiQuestlst.Get();
  ASSERT_EQ(list->ActiveCount(), 3);
  struct Row {
    const char *goal, *value;
  };
  // Progress reads as current over goal, green once the goal is reached and red before. The level
  // goal equals the role's level, so it shows 20/20.
  const Row rows[] = {{"Level 20", "[00FF60](20/20)[-]"},
                      {"Stage 123456", "[FF0000](0/1)[-]"},
                      {"Raise Dusk to 2", "[FF0000](0/2)[-]"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* cell = dynamic_cast<UIArtifactQuestItem*>(list->At(i));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Text(cell->questString), rows[i].goal);
    EXPECT_EQ(Text(cell->myValue), rows[i].value);
    EXPECT_FALSE(Shown(cell->statusIcon.Get())) << "the role holds none of these quests";
    // Even the row with 20/20 carries this mark, so the marks follow the quests the role holds and
    // not the progress numbers.
    EXPECT_TRUE(Shown(cell->unGet.Get()));
  }
  // A header without a chain leaves the list as it was.
  EXPECT_FALSE(art->ShowUnlockQuestMes(80000));
  EXPECT_EQ(list->ActiveCount(), 3);
}

}  // namespace

// The whole text must be the number. A lenient parser would accept "12x" or " 12" as 12, and
// "99999999999" does not fit 32 bits; all of these give 0.
TEST(ArtifactModel, TheModelTextNamesAnNpcOnlyAsAWholePositiveNumber) {
  const std::pair<const char*, int> cases[] = {{"7001", 7001}, {"", 0},      {"0", 0},          {"-5", 0},
                                               {"12x", 0},     {" 12", 0},   {"99999999999", 0}, {"3.5", 0}};
  for (auto [text, want] : cases) EXPECT_EQ(UIArtifact::ParseModelIndex(text), want) << text;
  // Mutated texts never throw and never give a non-positive index other than 0.
  std::mt19937 rng(4711);
  const std::string seeds[] = {"7001", "12", "600101", "1"};
  for (int n = 0; n < 2000; ++n) {
    std::string s = seeds[size_t(n) % 4];
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the length. That is valid for an insertion at the end, but not for
      // erasing or replacing, hence the bounds checks in those two cases.
      const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
      switch (rng() % 3) {
        case 0: s.insert(s.begin() + long(at), char(rng() % 256)); break;
        case 1: if (!s.empty() && at < s.size()) s.erase(at, 1); break;
        default: if (at < s.size()) s[at] = char(rng() % 256); break;
      }
    }
    // Starts at -1 so that a call that throws also fails the range check below instead of passing
    // on an old value.
    int32_t got = -1;
    EXPECT_NO_THROW(got = UIArtifact::ParseModelIndex(s));
    EXPECT_GE(got, 0) << s;
  }
}

TEST(ArtifactModel, TheModelStandsTwoUnitsTallAndAnUnmeasuredModelKeepsItsScale) {
  // The scale is 2 divided by the height, so a height of 4 gives 0.5. Zero, negative, infinite and
  // NaN heights keep 1. So does 1e-45: it is positive, but 2 divided by it overflows a float to
  // infinity.
  const std::pair<float, float> cases[] = {{1.0f, 2.0f}, {4.0f, 0.5f}, {0.0f, 1.0f}, {-2.0f, 1.0f},
                                           {std::numeric_limits<float>::infinity(), 1.0f},
                                           {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                                           {1e-45f, 1.0f}};
  for (auto [height, scale] : cases) EXPECT_FLOAT_EQ(UIArtifact::ModelScale(height), scale) << height;
}

// The skill text's "#dam#" is the damage share as a whole percent, halves away from zero; a
// table's NaN shows 0 and a value past the range its end.
TEST(ArtifactSkillText, TheDamageShowsAsAWholePercentWithinTheRange) {
  // 0.125 is exact in binary, so 12.5 is a true half: rounding to even would give 12, not 13. 3e7
  // becomes 3e9 percent, above the 32-bit maximum. Converting NaN or an out-of-range float
  // straight to an integer is undefined in C++, so these cases pin the results.
  const std::pair<float, const char*> cases[] = {{0.125f, "dam 13%"},
                                                 {-0.125f, "dam -13%"},
                                                 {std::numeric_limits<float>::quiet_NaN(), "dam 0%"},
                                                 {3e7f, "dam 2147483647%"},
                                                 {-std::numeric_limits<float>::infinity(), "dam -2147483648%"}};
  for (auto [dam, text] : cases) EXPECT_EQ(UIArtifact::_GetDescWithDamage("dam #dam#", dam), text) << dam;
}

}  // namespace clienttest::equiptest
