/*
 * Puts a logged-in hero with known jewelry into the lobby and gives the tests short ways to work
 * the forms and read what the client sent. EnterJewelryTown comes first: it logs in, delivers the
 * tables, sends the worn and bag records and changes the scene. OpenJewelry then finds the shown
 * form and keeps it in jew, and OpenGrail goes through jew to fill grail, so they must be called
 * in that order. The remaining helpers press widgets on those forms or pick requests out of the
 * frames a Sync returns.
 */
#pragma once
// The hero in the town wearing two jewelry pieces (fields 21, 22) with their bases (71, 72)
// and the grail (90), the jewelry, stone, part and grail tables, and the shipped jewelry and
// grail forms opened by the hub.
#include "EquipFixture.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemExp.pb.h"
#include "features/equip/UIEquipGrail.h"
#include "features/equip/UIEquipJewelry.h"

namespace clienttest::equiptest {

// Pieces of kind 21 (ranks 1, 2 and an orange one) and 22, refine material, stones, a part.
inline constexpr int kRing1 = 121001, kRing2 = 121002, kRingOrange = 121005, kNeck1 = 122001, kRefine = 231001;
inline constexpr int kStone1 = 271001, kStone3 = 271003, kPart = 210001;
inline constexpr int kBaseA = 171001, kBaseB = 172001, kGrail = 190001;
// Record ids, not table idx values: requests name pieces by these, so the tests compare against
// them to tell which base or stack was meant.
inline constexpr int64_t kWornRingId = 2021, kWornNeckId = 2022, kBaseAId = 2071, kBaseBId = 2072, kGrailId = 2090;
inline constexpr int64_t kStone1Id = 3001, kStone3Id = 3003, kPartId = 3010, kJewGoldId = 3099;
inline constexpr int kBaseGroup = 7301, kGrailAttr = 7210, kOrangeAttr = 7202;

class JewelryTest : public EquipTest {
 protected:
  void SetUp() override {
    EquipTest::SetUp();
    // Each text is set to its own number, so a failed comparison shows which text the form picked;
    // 598 reads "T598".
    for (int n : {586, 587, 588, 589, 590, 593, 594, 597, 598, 599, 600, 708, 709, 710})
      GameLang::SetText(n, "T" + std::to_string(n));
    // The {0} lets a test see the filled-in argument too: 596 with the second base's name gives
    // "T596 Base B".
    GameLang::SetText(591, "T591 {0}");
    GameLang::SetText(592, "T592 {0}");
    GameLang::SetText(596, "T596 {0}");
    GameLang::SetText(707, "Lv {0}");
    GameLang::SetText(477, "Atk");
    GameLang::SetText(476, "Hp");
    GameLang::SetText(479, "Def");
  }

  // The jewelry tables; a cost ratio of 0 leaves the counter out.
  void DeliverJewelryTables(int ratio) {
    Config::ItemBase items;
    // BaseRow appends its row, so the last item is the one just added; rank and level must be set
    // before another row follows.
    auto piece = [&](int idx, int sub, int rank, int attr = 0) {
      BaseRow(items, idx, ("Piece" + std::to_string(idx)).c_str(), 1, sub, 1, attr);
      items.mutable_item(items.item_size() - 1)->set_rank(rank);
      items.mutable_item(items.item_size() - 1)->set_level(1);
    };
    piece(kRing1, 21, 1);
    piece(kRing2, 21, 2);
    piece(kRingOrange, 21, 5, kOrangeAttr);
    piece(kNeck1, 22, 1);
    BaseRow(items, kRefine, "Refine", 2, 231, 99);
    items.mutable_item(items.item_size() - 1)->set_rank(3);
    BaseRow(items, kStone1, "Stone1", 2, 271, 99);
    items.mutable_item(items.item_size() - 1)->set_rank(1);
    BaseRow(items, kStone3, "Stone3", 2, 271, 99);
    items.mutable_item(items.item_size() - 1)->set_rank(3);
    BaseRow(items, kPart, "Part", 2, 210, 99);
    BaseRow(items, kBaseA, "Base A", 1, 71, 1, 0, kBaseGroup);
    BaseRow(items, kBaseB, "Base B", 1, 72, 1, 0, kBaseGroup);
    BaseRow(items, kGrail, "Grail", 1, 90, 1, kGrailAttr);
    BaseRow(items, kGold, "Gold", 5, 0);
    Config::ItemUpgrade up;
    for (int lvl = 1; lvl <= 10; ++lvl) {
      auto* r = up.add_item();
      r->set_idx(kBaseGroup);
      r->set_lvl(lvl);
      r->set_exp(100);
      r->set_role_lvl(1);
    }
    Config::ItemAttr attrs;
    // Values count in hundredths of a percent: 1250 shows as +12.5% and 599 as +5.99%. Level 10 is
    // the highest row, and its 3000 shows as +30% with the (max) mark.
    for (auto [lvl, hp, atk, def] : {std::array{1, 600, 1250, 599}, {10, 3000, 3000, 3000}}) {
      auto* r = attrs.add_item();
      r->set_idx(kGrailAttr);
      r->set_lvl(lvl);
      r->set_hp(hp);
      r->set_atk(atk);
      r->set_def(def);
    }
    AttrRow(attrs, kOrangeAttr, 0, 1, 10);
    Config::ItemExp exp;
    // The amounts differ by kind so that a summed cost tells which pieces were counted: two rings
    // and three necklaces make 2 * 1001 + 3 * 3 = 2011.
    for (auto [idx, e] : {std::pair{kRing1, 1001}, {kRing2, 7}, {kNeck1, 3}, {kRingOrange, 125}}) {
      auto* r = exp.add_item();
      r->set_idx(idx);
      r->set_exp(e);
    }
    Config::ItemCombine combine;
    auto* rule = combine.add_item();
    rule->set_idx(5001);
    rule->set_cost_a(kPart);
    rule->set_num_a(3);
    rule->set_gold(100);
    Config::CounterBase counters;
    // The ratio counts in ten-thousandths: 10000 charges the experience one for one, and 5000
    // turns 1001 into 500.
    if (ratio) {
      auto* c = counters.add_item();
      c->set_idx(509001);
      c->set_val(ratio);
    }
    Msg::GetConfig::Res tables =
        Delivery({{220, &items}, {222, &attrs}, {227, &up}, {219, &exp}, {221, &combine}, {901, &counters}});
    // Cases of one test share the cache folder: each ratio is its own version.
    for (auto& t : *tables.mutable_data())
      if (t.type() == 901) t.set_md5("v901r" + std::to_string(ratio));
    Send("Msg.GetConfig.Res", tables);
    Sync();
  }

  // The hero at level 20 wearing ring, necklace, their bases at the given levels and the
  // grail, with the given bag records.
  void EnterJewelryTown(const std::vector<Def::Item>& bag, int ratio = 0, std::array<int, 2> baseLevels = {1, 1},
                        bool baseB = true) {
    LoginOnly();
    // Replaces the script's EquipHub with a recorder: a call appends a word to EquipHub.asked,
    // such as "jewelry121001;", and opens nothing.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "EquipHub = {asked = ''} EquipHub.__index = EquipHub"
        " function EquipHub.new(node) return setmetatable({mt = EquipHub}, EquipHub) end"
        " function EquipHub:InvokeItemJewelry(it, t) EquipHub.asked = EquipHub.asked .. 'jewelry' .. it.idx .. ';' end"
        " function EquipHub:InvokeItemJewelryed(it, t) EquipHub.asked = EquipHub.asked .. 'bag' .. it.idx .. ';' end"
        " function EquipHub:InvokeItemGetMethod(it, t) EquipHub.asked = EquipHub.asked .. 'source' .. t .. ';' end"));
    DeliverJewelryTables(ratio);
    SendHero();
    // A failed ASSERT leaves just this helper, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(me(), nullptr);
    Msg::OperItems::Res res;
    *res.add_item() = ItemRecord(kWornRingId, kRing1, 21, 1);
    *res.add_item() = ItemRecord(kWornNeckId, kNeck1, 22, 1);
    *res.add_item() = ItemRecord(kBaseAId, kBaseA, 71, baseLevels[0]);
    // Without base B the necklace is still worn but field 72 stays empty.
    if (baseB) *res.add_item() = ItemRecord(kBaseBId, kBaseB, 72, baseLevels[1]);
    Def::Item grail = ItemRecord(kGrailId, kGrail, 90, 1);
    for (int t : {1, 2, 3}) {
      Def::ItemAttr* a = grail.mutable_rnd_attr()->add_item();
      a->set_type(t);
      a->set_lvl(1);
    }
    *res.add_item() = grail;
    for (const Def::Item& it : bag) *res.add_item() = it;
    Send("Msg.OperItems.Res", res);
    Sync();
    ChangeScene(kTown, 5001);
    ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
  }

  // The first F whose object is active in the hierarchy, or null; a hidden instance of the form is
  // passed over.
  template <class F>
  F* ShownOf() {
    for (F* f : eng->FindObjectsOfType<F>())
      if (f->gameObject()->activeInHierarchy()) return f;
    return nullptr;
  }

  // Returns null when no jewelry form is shown. The frames of the last Sync are dropped on
  // purpose, so requests made while opening do not count in a test's checks.
  UIEquipJewelry* OpenJewelry() {
    Lobby::UI()->InvokeUIEquipJew(nullptr);
    Frames(30);
    jew = ShownOf<UIEquipJewelry>();
    Sync();
    return jew;
  }

  // Needs jew from an earlier OpenJewelry; a null jew would be dereferenced here.
  UIEquipGrail* OpenGrail() {
    jew->OnOpenGrail();
    Frames(5);
    grail = ShownOf<UIEquipGrail>();
    return grail;
  }

  void SelectTab(const engine::Handle<widgets::Toggle>& tg) {
    ASSERT_TRUE(tg);
    jew->tggAllType->SetSelection(tg.Get(), true);
    Frames(1);
  }

  // Null for a missing list or for an entry that is not a jewelry cell, so callers check before
  // use.
  UIJewelryItemButton* Cell(UIList* list, int i) { return list ? dynamic_cast<UIJewelryItemButton*>(list->At(i)) : nullptr; }

  // Ticks the rank rows of the one-key panel (rank k is row k - 1).
  void Tick(std::initializer_list<int> ranks) {
    Frames(1);  // the rows start, as they have before a touch
    for (int r : ranks) {
      UIListItem* row = jew->uilstRanks->At(r - 1);
      ASSERT_NE(row, nullptr);
      auto* tg = row->gameObject()->GetComponentInChildren<widgets::Toggle>(true);
      ASSERT_NE(tg, nullptr);
      tg->SetValue(true);
    }
  }

  // Keeps the order of the frames, which the tests on several bases rely on.
  std::vector<Msg::OperItems::Req> Opers(const std::vector<ClientFrame>& frames, int oper) {
    std::vector<Msg::OperItems::Req> out;
    for (const Msg::OperItems::Req& r : Upgrades(frames))
      if (r.oper() == oper) out.push_back(r);
    return out;
  }
  static std::vector<int64_t> Ids(const Msg::OperItems::Req& r) {
    std::vector<int64_t> ids;
    for (const Def::Item& it : r.item()) ids.push_back(it.id());
    return ids;
  }
  static Def::Item Stack(int64_t id, int idx, int stack) { return ItemRecord(id, idx, 0, 0, stack); }
  // n bag pieces of one kind, ids from `first`.
  static std::vector<Def::Item> Pieces(int idx, int n, int64_t first) {
    std::vector<Def::Item> out;
    for (int i = 0; i < n; ++i) out.push_back(ItemRecord(first + i, idx, 0, 1));
    return out;
  }
  // Compares the whole text with the notices gathered so far, including those from earlier steps
  // of the same test.
  bool ErrorShown(const std::string& text) {
    for (const Notice& n : Notices())
      if (n.sMsg == text) return true;
    return false;
  }

  // Set by the open helpers and not reset by SetUp, so a test that loops over TearDown and SetUp
  // must open the form again before using them.
  UIEquipJewelry* jew = nullptr;
  UIEquipGrail* grail = nullptr;
};

}  // namespace clienttest::equiptest
