// The equipment slot panel as the strengthen form shows it (its layouts, locks, arm and
// unarm plays, a jewelry fill that keeps its fields), the browsing list and slot toggles, and
// the promote panel, each on the hero's real equipment and bag.
#include "EquipFixture.h"

#include "Cfg/ItemPromote.pb.h"
#include "features/equip/UIEquipListPl.h"
#include "features/equip/UIEquipPromote.h"
#include "features/equip/UIEquipSlotListPanel.h"
#include "platform/widgets/Animator.h"
#include "ui/UIFormRes.h"

namespace clienttest::equiptest {
namespace {

// Sub-items sit in fields derived from their piece's field: the base of the ring in field 21 goes
// to 71, and the star of the helm in field 11 goes to 111.
constexpr int kRing = 221001, kRingBetter = 221002, kRingBase = 271001, kHelmStar = 191001, kCoat = 112101;
constexpr int64_t kRingId = 831, kRingBetterId = 832, kRingBaseId = 833, kHelmStarId = 834, kCoatId = 835;

// Adds jewelry, star and promote data on top of the worn pieces. DeliverMore belongs after
// EnterTown, which sends the first version of the item table, and before any Push that uses the
// new indices.
class EquipPanelsTest : public EquipTest {
 protected:
  // The item table sent here takes the place of the fixture's. It leaves out gold, gem and energy
  // and gives the stones no price, so a test that needs those has to add them.
  void DeliverMore() {
    Config::ItemBase items;
    BaseRow(items, kRing, "Ring", 1, 21, 1);
    BaseRow(items, kRingBetter, "Great ring", 1, 21, 1);
    BaseRow(items, kRingBase, "Ring base", 1, 71, 1, 0, 7201);
    BaseRow(items, kHelmStar, "Helm star", 1, 111, 1);
    BaseRow(items, kCoat, "Coat", 1, 12, 1, kAttr, kGroupPlain);
    // Shares subclass 12 with the armour but has class 2 where pieces have class 1, so a filter by
    // subclass alone would wrongly list it.
    BaseRow(items, kStoneA + 50, "Not wearable", 2, 12, 99);
    // Kept from the fixture's rows so that this delivery does not drop them.
    const std::pair<int, int> pieces[] = {{kHelm, kGroupPlain}, {kArmour, kGroupPromo}, {kGloves, kGroupGold},
                                          {kTrousers, kGroupHigh}, {kBoots, kGroupDear}};
    for (auto [idx, group] : pieces) BaseRow(items, idx, "Piece", 1, idx / 1000 - 100, 1, kAttr, group);
    for (int s : {kStoneA, kStoneB, kStoneC}) BaseRow(items, s, "Stone", 2, 200, 999);
    Config::ItemPromote promote;
    // Counts follow the cost place: 2 for a, 3 for b, 4 for c, and 0 where the index is 0. The
    // helm thus needs two of stone A and four of stone C, the gloves three of stone B.
    auto row = [&](int idx, int star, int a, int b, int c) {
      auto* r = promote.add_item();
      r->set_idx(idx);
      r->set_star(star);
      r->set_cost_a(a);
      r->set_num_a(a ? 2 : 0);
      r->set_cost_b(b);
      r->set_num_b(b ? 3 : 0);
      r->set_cost_c(c);
      r->set_num_c(c ? 4 : 0);
    };
    // Helm and gloves get rows for star 0. The armour gets none, which the promote test uses for
    // its notice.
    row(kHelm, 0, kStoneA, 0, kStoneC);
    row(kGloves, 0, 0, kStoneB, 0);
    Redeliver({{220, &items}, {224, &promote}});
  }
  // Tables delivered again: a new version, so that the client takes them.
  void Redeliver(const std::vector<std::pair<int, const google::protobuf::Message*>>& tables) {
    // The suffix is fixed, so two redeliveries of the same table in one test differ only by what
    // Delivery itself puts into md5.
    Msg::GetConfig::Res res = Delivery(tables);
    for (auto& d : *res.mutable_data()) d.set_md5(d.md5() + ".2");
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  // All records travel in one message, so a swap, with the old piece to field 0 and the new one to
  // its field, reaches the client as a single change.
  void Push(const std::vector<Def::Item>& records) {
    Msg::OperItems::Res res;
    for (const Def::Item& r : records) *res.add_item() = r;
    Send("Msg.OperItems.Res", res);
    Sync();
  }
  // The field must belong to the current fill, because GetSlotByField returns null for others and
  // the result is dereferenced here.
  widgets::Animator* Arm(int field) { return Panel()->GetSlotByField(field)->antArm.Get(); }
  widgets::Animator* UnArm(int field) { return Panel()->GetSlotByField(field)->antUnArm.Get(); }
  // Counts come in the order of ShownFields. With the strengthen layout, index 0 is field 11 and
  // index 4 is field 15.
  std::vector<int> ArmPlays() {
    std::vector<int> out;
    for (int f : Panel()->ShownFields()) out.push_back(Arm(f)->playCount());
    return out;
  }
  // A widget made from a screen template of its own bundle, as forms load theirs (lists clone
  // their rows from screen templates only).
  engine::GameObject* Make(const std::string& json) {
    // The counter gives each widget its own bundle, W1, W2 and so on, with a template of the same
    // name inside. The object is hung under the hub's form anchor, so EnterTown must have
    // succeeded first.
    const std::string name = "W" + std::to_string(++nMade);
    h.WriteTemplateBundle(name, {{name, json}});
    return UIFormRes::LoadUIObjectFromBundle(name, name, Lobby::UI()->trAnchorForm);
  }
  int nMade = 0;
};

TEST_F(EquipPanelsTest, EachLayoutFillsItsFieldsAndLocksFollowTheFieldLevels) {
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  ASSERT_NE(Open(), nullptr);
  const struct {
    int type;
    std::vector<int32_t> fields;
  } layouts[] = {{UIRoleEquipPl::EQUIP_STR, {11, 12, 13, 14, 15}},
                 {UIRoleEquipPl::JEWELRY, {21, 22, 23, 24, 25, 26}},
                 {UIRoleEquipPl::EQUIP, {11, 12, 13, 14, 15, 1}},
                 {UIRoleEquipPl::NONE, {11, 12, 13, 14, 15, 1}},
                 {77, {11, 12, 13, 14, 15, 1}}};
  // One panel is refilled through all layouts in turn, so cells of the previous fill must not show
  // through. NONE and the unlisted type 77 give the same six fields as EQUIP, with field 1 last.
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.type);
    Panel()->Refresh(me(), l.type);
    EXPECT_EQ(Panel()->ShownFields(), l.fields);
    ASSERT_EQ(Panel()->uilstSlots->ActiveCount(), static_cast<int>(l.fields.size()));
    for (size_t i = 0; i < l.fields.size(); ++i) {
      UIRoleEquipSlot* cell = Panel()->GetSlotByField(l.fields[i]);
      ASSERT_NE(cell, nullptr);
      // Null for the jewelry fields and field 1, where the hero wears nothing. The cell must then
      // hold null as well, not the piece from the layout before.
      const ItemPtr worn = me()->mEquipList->GetEquipByField(l.fields[i]);
      EXPECT_EQ(cell->mCurItem(), worn);
      EXPECT_EQ(cell->btnEquip->mItem, worn);
    }
  }
  // The loop ended on type 77, so the five strengthen cells are brought back before the lock
  // checks.
  Panel()->Refresh(me(), UIRoleEquipPl::EQUIP_STR);
  // Field 13 opens at the role's level, field 14 ten levels above it.
  EXPECT_FALSE(Shown(Panel()->GetSlotByField(13)->picLock.Get())) << "exactly at the level";
  EXPECT_TRUE(Shown(Panel()->GetSlotByField(14)->picLock.Get())) << "below the level, though worn";
  EXPECT_FALSE(Shown(Panel()->GetSlotByField(11)->picLock.Get())) << "no requirement";
  EXPECT_EQ(Panel()->GetSlotByField(12)->picBG->spriteName(), "equip_bg_armour");
  // More cells than background names keep theirs.
  Panel()->arSlotBG.resize(2);
  // Field 14 is the cell at index 3, past the two names left by the resize. A refill has no name
  // for it, so the text set here has to survive.
  Panel()->GetSlotByField(14)->picBG->SetSpriteName("kept");
  Panel()->Refresh(me(), UIRoleEquipPl::EQUIP_STR);
  EXPECT_EQ(Panel()->GetSlotByField(14)->picBG->spriteName(), "kept");
  // The lock is still worked out for a cell that has no background name.
  EXPECT_TRUE(Shown(Panel()->GetSlotByField(14)->picLock.Get()));
  Panel()->SetCurSelection(99);
  EXPECT_FALSE(Shown(Panel()->picSelect.Get())) << "no cell of the field hides the marker";
}

TEST_F(EquipPanelsTest, EquipmentChangesPlayOnTheCellsTheyTouch) {
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  DeliverMore();
  ASSERT_NE(Open(), nullptr);
  // The boots leave field 15: a body piece, so every cell is filled again without a play.
  const auto before = ArmPlays();
  // Field 0 moves the same record from field 15 to the bag. The piece still exists, it is just no
  // longer worn.
  Push({ItemRecord(kBootsId, kBoots, 0, 1)});
  EXPECT_EQ(ArmPlays(), before);
  EXPECT_EQ(Panel()->GetSlotByField(15)->mCurItem(), nullptr);
  EXPECT_EQ(UnArm(15)->playCount(), 0);
  // Worn again into the empty field: "ItemEquipOn" on that cell only.
  Push({ItemRecord(kBootsId, kBoots, 15, 1)});
  // Index 4 is field 15. The other four counts must stay as they were, which shows that the play
  // touched one cell.
  std::vector<int> expected = before;
  expected[4] += 1;
  EXPECT_EQ(ArmPlays(), expected);
  EXPECT_EQ(Arm(15)->currentState(), "ItemEquipOn");
  // Zero means the state was started from its beginning.
  EXPECT_EQ(Arm(15)->startTime(), 0.0f);
  // Looks at the button's item and not at mCurItem(), which the arm play leaves null. The star
  // step below depends on that difference.
  EXPECT_EQ(Panel()->GetSlotByField(15)->btnEquip->mItem->src.id(), kBootsId);
  // A star sub-item for the helm replays every piece with its current item (the boots' cell
  // still holds none: an arm play shows the piece without making it the cell's own).
  Push({ItemRecord(kHelmStarId, kHelmStar, 111, 3)});
  // The field minus 11 gives the index into the counts. Each of the four cells that hold a current
  // item gains exactly one play.
  for (int f : {11, 12, 13, 14}) EXPECT_EQ(Arm(f)->playCount(), expected[static_cast<size_t>(f - 11)] + 1) << f;
  EXPECT_EQ(Arm(15)->playCount(), expected[4]);
  // The star record is not shown as a piece of its own. It hangs on the helm as itSubStar, so the
  // helm is read back through its cell.
  auto helm = std::dynamic_pointer_cast<EquipItem>(Panel()->GetSlotByField(11)->mCurItem());
  ASSERT_NE(helm, nullptr);
  ASSERT_NE(helm->itSubStar, nullptr);
  // The star record was sent at level 3 and reads as star 2.
  EXPECT_EQ(helm->GetStar(), 2);

  // A jewelry fill: a ring replaced plays off with the old ring, then on with the new one.
  Push({ItemRecord(kRingId, kRing, 21, 1), ItemRecord(kRingBaseId, kRingBase, 71, 2)});
  // The ring is worn before this fill, so the cell already holds it as its current piece. Without
  // that there would be no old ring to play off.
  Panel()->Refresh(me(), UIRoleEquipPl::JEWELRY);
  // Both halves of the swap are in one message, so the panel can show the old ring on btnOldEquip
  // and the new one on btnEquip.
  Push({ItemRecord(kRingId, kRing, 0, 1), ItemRecord(kRingBetterId, kRingBetter, 21, 1)});
  UIRoleEquipSlot* ring = Panel()->GetSlotByField(21);
  EXPECT_EQ(UnArm(21)->currentState(), "ItemEquipOff");
  EXPECT_EQ(ring->btnOldEquip->mItem->src.id(), kRingId);
  EXPECT_EQ(ring->btnEquip->mItem->src.id(), kRingBetterId);
  EXPECT_EQ(Arm(21)->currentState(), "ItemEquipOn");
  // A body change while jewelry is shown: the cells keep the jewelry fields and pieces.
  Push({ItemRecord(kArmourId, kArmour, 0, 10), ItemRecord(kCoatId, kCoat, 12, 1)});
  // The armour swap touches field 12, which this fill does not show. Refilling with body fields
  // here would put body pieces under the jewelry view.
  EXPECT_EQ(Panel()->ShownFields(), (std::vector<int32_t>{21, 22, 23, 24, 25, 26}));
  ASSERT_NE(Panel()->GetSlotByField(21), nullptr);
  EXPECT_EQ(Panel()->GetSlotByField(21)->mCurItem()->src.id(), kRingBetterId);
  // The lookup knows the fields of the current fill and no others, so a body field has no cell
  // now.
  EXPECT_EQ(Panel()->GetSlotByField(12), nullptr);
}

TEST_F(EquipPanelsTest, JewelryBasesShowTheirExperienceAndAGainAnimatesOnlyBelowFull) {
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  DeliverMore();
  Config::ItemUpgrade up;
  // Group 7201 is the ring base's upgrade group. The base is at level 2, so the row holding the
  // needed experience is the one for level 3.
  Upgrade(up, 7201, 3, 1, {0, 0}, {0, 0}, {0, 0});
  up.mutable_item(0)->set_exp(200);
  // Table 227 now holds this single row, so the body pieces have no upgrade costs for the rest of
  // the test.
  Redeliver({{227, &up}});
  Def::Item base = ItemRecord(kRingBaseId, kRingBase, 71, 2);
  base.set_exp_lvl(50);
  Push({ItemRecord(kRingId, kRing, 21, 1), base});
  ASSERT_NE(Open(), nullptr);
  Panel()->Refresh(me(), UIRoleEquipPl::JEWELRY);
  UIRoleEquipSlot* ring = Panel()->GetSlotByField(21);
  // The shipped cell has no bar: the panel skips it; a cell given one shows the base.
  ASSERT_EQ(ring->picExp.Get(), nullptr);
  // Bar and label are built as separate objects and then assigned to the cell's handles. They need
  // not be children of the cell for the panel to write to them.
  engine::GameObject* bar = Make(R"({"name": "Bar", "components": [{"type": "widgets.Sprite"}]})");
  engine::GameObject* lvl = Make(R"({"name": "Lvl", "components": [{"type": "widgets.Label"}]})");
  ring->picExp = bar->GetComponent<widgets::Sprite>();
  ring->txtLvl = lvl->GetComponent<widgets::Label>();
  // With no field listed, the bar takes the base's own share, 50 / 200 = 0.25, and the 0 passed
  // last is not used.
  Panel()->SetJewelryExp(true, {}, 0);
  EXPECT_FLOAT_EQ(ring->picExp->fillAmount(), 0.25f) << "50 of the 200 the next level needs";
  EXPECT_EQ(ring->txtLvl->text(), "+2");
  // A listed field takes the given fraction in place of its own 0.25.
  Panel()->SetJewelryExp(true, {21}, 0.6f);
  EXPECT_FLOAT_EQ(ring->picExp->fillAmount(), 0.6f);
  // 1.5 is out of range for a fill, so the bar keeps the 0.6 set just before.
  ring->PlayBaseExpAnim(1.5f);
  EXPECT_FLOAT_EQ(ring->picExp->fillAmount(), 0.6f) << "above 1 changes nothing";
}

TEST_F(EquipPanelsTest, TheBrowsingListShowsTheWornPieceFirstAndReportsEachChoice) {
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  DeliverMore();
  // The coat has field 0, so it is in the bag beside the worn armour. The stack of three is there
  // to be left out of the list.
  Push({ItemRecord(kCoatId, kCoat, 0, 1), ItemRecord(950, kStoneA + 50, 0, 0, 3)});
  // References are paths from the root of this template. Each list's mDuplicateFrom points at a
  // child of the list itself, which serves as the pattern for its rows.
  engine::GameObject* go = Make(R"({"name": "List", "components": [{"type": "UIEquipListPl", "fields": {
      "uilstSubCls": {"ref": "Types"}, "tggSubCls": {"ref": "Types"}, "uilstItems": {"ref": "Items"},
      "grItems": {"ref": "Items"}, "picSelect": {"ref": "Mark"}}}],
    "children": [
      {"name": "Types", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Types/T"}}},
                                       {"type": "UIToggleGroup", "fields": {"goEvent": {"ref": ""}, "sEvent": "OnSelectSubCls"}}],
       "children": [{"name": "T", "components": [{"type": "UIEquipTypeBtn", "fields": {"cb": {"ref": "Types/T"}, "txtName": {"ref": "Types/T/N"}}},
                                                 {"type": "widgets.Toggle", "fields": {"group": 90}}],
                     "children": [{"name": "N", "components": [{"type": "widgets.Label"}]}]}]},
      {"name": "Items", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Items/C"}}},
                                       {"type": "widgets.Grid"}],
       "children": [{"name": "C", "components": [{"type": "UIItemButton"}]}]},
      {"name": "Mark", "components": [{"type": "widgets.Sprite"}]}]})");
  ASSERT_NE(go, nullptr);
  auto* list = go->GetComponent<UIEquipListPl>();
  std::vector<int64_t> told;
  // Set before DoShow, which already reports a first choice. A choice of nothing is recorded as 0,
  // so an empty cell can be told from no report at all.
  list->cbSelectItem = [&](const std::shared_ptr<EquipItem>& it) { told.push_back(it ? it->src.id() : 0); };
  list->DoShow();
  EXPECT_EQ(list->uilstSubCls->ActiveCount(), 5);
  EXPECT_EQ(list->nCurSubCls(), 1);
  // The hero has no weapon, so all twelve cells are empty padding.
  EXPECT_EQ(list->uilstItems->ActiveCount(), 12) << "at least twelve cells";
  EXPECT_EQ(told, (std::vector<int64_t>{0})) << "weapons: none, the first empty cell is told";
  EXPECT_FALSE(Shown(list->picSelect.Get()));

  // Armour: the worn piece first, then the bag's coat; the stack of subclass 12 is no piece.
  told.clear();
  // The second type button stands for subclass 12. The handler is called directly with that row's
  // toggle, as the toggle group would do.
  list->OnSelectSubCls(dynamic_cast<UIEquipTypeBtn*>(list->uilstSubCls->At(1))->cb.Get());
  EXPECT_EQ(list->nCurSubCls(), 12);
  EXPECT_EQ(told, (std::vector<int64_t>{kArmourId}));
  auto* first = dynamic_cast<UIItemButton*>(list->uilstItems->At(0));
  auto* second = dynamic_cast<UIItemButton*>(list->uilstItems->At(1));
  EXPECT_EQ(second->mItem->src.id(), kCoatId);
  // Two pieces fill cells 0 and 1. An empty third cell shows that the stack sharing subclass 12
  // was filtered out.
  EXPECT_EQ(dynamic_cast<UIItemButton*>(list->uilstItems->At(2))->mItem, nullptr);
  EXPECT_TRUE(Shown(first->picEquipped.Get()) || !first->picEquipped);
  EXPECT_TRUE(Shown(list->picSelect.Get()));
  // The same type again rebuilds nothing; a piece not listed keeps the choice.
  list->OnSelectSubCls(dynamic_cast<UIEquipTypeBtn*>(list->uilstSubCls->At(1))->cb.Get());
  // Still the single report from the first selection of this type.
  EXPECT_EQ(told.size(), 1u);
  // This record is parsed here but never sent, and it has the coat's index with an id of its own.
  // A match by index would move the choice to the second cell, so pieces have to be matched by id.
  list->SetSelection(std::dynamic_pointer_cast<EquipItem>(Item::ParsePBAsEquipItem(ItemRecord(999, kCoat, 0, 1))));
  EXPECT_EQ(list->btnCurSel.Get(), first);
  list->SetSelection(std::dynamic_pointer_cast<EquipItem>(client().mPackage->FindByID(kCoatId)));
  EXPECT_EQ(list->btnCurSel.Get(), second);
  EXPECT_EQ(list->CurItem()->src.id(), kCoatId);
  // The marker is placed on the chosen cell, so both positions must be equal.
  EXPECT_EQ(list->picSelect->gameObject()->transform()->position(), second->gameObject()->transform()->position());
  // A click on an empty cell tells none and hides the marker.
  list->OnSelItem(dynamic_cast<UIItemButton*>(list->uilstItems->At(5)));
  EXPECT_EQ(told.back(), 0);
  EXPECT_FALSE(Shown(list->picSelect.Get()));
}

TEST_F(EquipPanelsTest, SlotTogglesTakeOnlyFilledFields) {
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  // Two background names for five slots: fields 11 and 12 get "a" and "b".
  engine::GameObject* go = Make(R"({"name": "Slots", "components": [{"type": "UIEquipSlotListPanel", "fields": {
      "uilstSlots": {"ref": "L"}, "cgSlots": {"ref": "L"}, "arSlotBG": ["a", "b"]}}],
    "children": [{"name": "L", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "L/S"}}},
                                              {"type": "UIToggleGroup"}],
      "children": [{"name": "S", "components": [{"type": "UIEquipSlot", "fields": {"cb": {"ref": "L/S"}, "btnEquip": {"ref": "L/S/B"},
                                                                                    "picBG": {"ref": "L/S/G"}}},
                                                {"type": "widgets.Toggle", "fields": {"group": 91}}],
                    "children": [{"name": "B", "components": [{"type": "UIItemButton"}]},
                                 {"name": "G", "components": [{"type": "widgets.Sprite"}]}]}]}]})");
  ASSERT_NE(go, nullptr);
  auto* slots = go->GetComponent<UIEquipSlotListPanel>();
  // The cells are created here, so the lookups by field below need it first.
  slots->DoInit();
  ASSERT_EQ(slots->uilstSlots->ActiveCount(), 5);
  EXPECT_EQ(slots->EqStatus2CtrlClust(12)->picBG->spriteName(), "b");
  // The slots cover fields 11 to 15, so 16 has none and gives null.
  EXPECT_EQ(slots->EqStatus2CtrlClust(16), nullptr);
  slots->ShowItemOnCtrl(12, std::dynamic_pointer_cast<EquipItem>(me()->mEquipList->GetEquipByField(12)));
  // The hero does wear gloves in field 13. Passing null still empties the cell, because the panel
  // shows what it is handed and does not look at the equipment itself.
  slots->ShowItemOnCtrl(13, nullptr);
  EXPECT_TRUE(slots->EqStatus2CtrlClust(12)->cb->enabled());
  EXPECT_EQ(slots->EqStatus2CtrlClust(12)->btnEquip->mItem->src.id(), kArmourId);
  EXPECT_FALSE(slots->EqStatus2CtrlClust(13)->cb->enabled()) << "an empty slot cannot be picked";
  // Field 12 holds a piece, so its toggle is enabled and the group can take it as its selection.
  slots->SetCheck(12);
  EXPECT_EQ(slots->cgSlots->GetSelection(), slots->EqStatus2CtrlClust(12)->cb.Get());
}

TEST_F(EquipPanelsTest, ThePromotePanelShowsTheNextStarAndTheMaterialsInTheirPlaces) {
  // Stacks of two, zero and one for stones A, B and C, chosen against the costs in DeliverMore: A
  // is just enough and C falls short.
  ASSERT_NO_FATAL_FAILURE(EnterTown({1, 10, 1, 1, 1}, {2, 0, 1}));
  DeliverMore();
  engine::GameObject* go = Make(R"({"name": "Promote", "components": [{"type": "UIEquipPromote", "fields": {
      "btnItem1": {"ref": "I1"}, "btnItem2": {"ref": "I2"}, "uilstCost": {"ref": "C"}}}],
    "children": [{"name": "I1", "components": [{"type": "UIItemButton"}]}, {"name": "I2", "components": [{"type": "UIItemButton"}]},
      {"name": "C", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "C/X"}}}],
       "children": [{"name": "X", "components": [{"type": "UIItemButton", "fields": {"txtNameNum2": {"ref": "C/X/N"}}}],
                     "children": [{"name": "N", "components": [{"type": "widgets.Label"}]}]}]}]})");
  ASSERT_NE(go, nullptr);
  auto* promote = go->GetComponent<UIEquipPromote>();
  auto worn = [&](int f) { return std::dynamic_pointer_cast<EquipItem>(me()->mEquipList->GetEquipByField(f)); };
  GameLang::SetText(601, "T601");
  // Drops notices raised while entering the town, so the count below covers this call alone.
  ClearNotices();
  // No row for the armour: the notice, an empty second cell, no materials.
  promote->DisplayItem(worn(12));
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T601");
  EXPECT_EQ(promote->btnItem2->mItem, nullptr);
  EXPECT_EQ(promote->uilstCost->ActiveCount(), 0);
  // The helm's row has costs a and c: three cells, the middle one untouched.
  promote->DisplayItem(worn(11));
  ASSERT_TRUE(promote->btnItem2->mItem);
  // The second cell previews the result: the helm is at star 0, so it shows star 1.
  EXPECT_EQ(promote->btnItem2->mItem->src.star(), 1);
  // The number of cells reaches to the last cost in use, gaps included. Costs a and c give three
  // cells, and cost b alone gives two further down.
  ASSERT_EQ(promote->uilstCost->ActiveCount(), 3);
  auto cell = [&](int i) { return dynamic_cast<UIItemButton*>(promote->uilstCost->At(i)); };
  EXPECT_EQ(cell(0)->mItem->src.idx(), kStoneA);
  EXPECT_EQ(cell(1)->mItem, nullptr);
  EXPECT_EQ(cell(2)->mItem->src.idx(), kStoneC);
  // Owned over needed: two of stone A are in the bag and the row asks for two.
  EXPECT_EQ(cell(0)->txtNameNum2->text(), "2/2");
  EXPECT_EQ(cell(0)->txtNameNum2->color(), promote->clConditionOK) << "exactly the number is enough";
  EXPECT_EQ(cell(2)->txtNameNum2->text(), "1/4");
  // One of the four needed is in the bag, so the label takes the other colour.
  EXPECT_EQ(cell(2)->txtNameNum2->color(), promote->clConditionNO);
  // Only cost b: two cells, the first left as it was.
  promote->DisplayItem(worn(13));
  ASSERT_EQ(promote->uilstCost->ActiveCount(), 2);
  // The gloves' row has no cost a, so nothing writes to the first cell and it still holds stone A
  // from the helm. The list is resized but its cells are not cleared.
  EXPECT_EQ(cell(0)->mItem->src.idx(), kStoneA) << "untouched";
  EXPECT_EQ(cell(1)->mItem->src.idx(), kStoneB);
}

}  // namespace
}  // namespace clienttest::equiptest
