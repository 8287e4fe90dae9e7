// The gem, gem combine and fight badge forms in the running client, opened by the hub from
// their shipped templates: the six pieces and the slot states of the chosen one, the bag's
// gems sorted with their fit hints, the slot opening with its boxes and the counter's unlock
// effect, the one-key combine with one click's requests in flight at a time, the combine
// form's rule panel and request, and the badge's strengthen with its refusals.
#include "EquipFixture.h"

#include "Cfg/GemEmbed.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/SetEvent.pb.h"
#include "features/equip/UIFightBadgeStr.h"
#include "features/equip/UIGem.h"
#include "features/equip/UIGemCombine.h"

namespace clienttest::equiptest {
namespace {

// These are item idx values, the key of a kind of item in the delivered tables. Rules, costs and
// expectations name items by them.
constexpr int kRuby1 = 401001, kRuby2 = 401002, kJade1 = 411001, kJade2 = 411002, kShard = 209001;
constexpr int kBadge = 137001, kBadgeMtrl = 202006, kBadgeGroup = 7301, kBadgeAttr = 7302;
// These ids tell single records apart where the idx cannot: 951 and 952 are two stacks of the same
// ruby, and 954 is a third ruby that the tests put into a slot.
constexpr int64_t kRubyAId = 951, kRubyBId = 952, kJadeId = 953, kSetRubyId = 954, kBadgeId = 955, kMtrlId = 956;

// Each test calls EnterGemTown first and only then opens its form, so the form is built from the
// tables and the bag delivered there. Replies go in through Send, and the client's requests come
// back as the frames Sync returns.
class GemFormsTest : public EquipTest {
 protected:
  void SetUp() override {
    h.WriteTemplateBundle("UIGem", hudtest::ShippedBundleTemplates("UIGem"));
    EquipTest::SetUp();
    std::string err;
    auto combine =
        engine::Template::FromJson(ShippedFile("data-src/ui/Resources/Prefab/GUI/Forms/UIGemCombine.json"), &err);
    ASSERT_TRUE(combine) << err;
    eng->resources().RegisterTemplate("Prefab/GUI/Forms/UIGemCombine", combine);
    // Each text reads as its own number, so an assertion such as "T700" names the exact text
    // shown. 693 is in this list too and gets its format string further down; with the two steps
    // swapped the box would read "T693" without a price.
    for (int n : {469, 584, 688, 689, 690, 691, 692, 693, 694, 695, 696, 697, 700, 701, 702, 703, 704, 705, 1132})
      GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(585, "Opens at {0}");
    GameLang::SetText(693, "Open for {0}?");
  }

  // The town with the gem and badge rows, the helm's five slots (free, free, dear jade,
  // out of reach, no rule), two ruby stacks and a jade in the bag.
  void EnterGemTown(int premium = 50) {
    // A fatal assertion leaves only the function it stands in, so the callers wrap EnterGemTown in
    // ASSERT_NO_FATAL_FAILURE as well. Without that a test would go on in a half-built town.
    ASSERT_NO_FATAL_FAILURE(EnterTown());
    Config::ItemBase items;
    BaseRow(items, kRuby1, "Ruby", 1, 40, 99);
    // BaseRow appends at the end, so size - 1 is the row it has just added. The line has to stay
    // directly below its BaseRow, or the rank lands on another gem.
    items.mutable_item(items.item_size() - 1)->set_rank(1);
    BaseRow(items, kRuby2, "Ruby II", 1, 40, 99);
    items.mutable_item(items.item_size() - 1)->set_rank(2);
    BaseRow(items, kJade1, "Jade", 1, 41, 99);
    items.mutable_item(items.item_size() - 1)->set_rank(1);
    BaseRow(items, kJade2, "Jade II", 1, 41, 99);
    items.mutable_item(items.item_size() - 1)->set_rank(2);
    BaseRow(items, kShard, "Shard", 2, 200, 99);
    BaseRow(items, 101002, "Bare Hands", 1, 1);  // the class's placeholder of a piece not worn
    BaseRow(items, kPremium, "Diamond", 5, 0);
    BaseRow(items, kBadge, "Badge", 1, 37, 1, kBadgeAttr, kBadgeGroup);
    BaseRow(items, kBadgeMtrl, "Crest", 2, 200, 999);
    Config::GemEmbed sockets;
    for (auto [field, type, lvl, cost] : {std::array{1111, 40, 1, 0}, {1112, 40, 1, 0}, {1113, 41, 10, 50},
                                          {1114, 40, 99, 0}}) {
      // A row gives a slot's field, the gem type it takes, the role level it needs and its price
      // in premium. Rows end at 1114, so the helm's fifth slot, 1115, finds none and shows "CONFIG
      // MISS".
      auto* r = sockets.add_item();
      r->set_field(field);
      r->set_type(type);
      r->set_lvl(lvl);
      r->set_cost(cost);
    }
    Config::ItemCombine rules;
    for (auto [dest, src, num, lvl] : {std::array{kRuby2, kRuby1, 3, 1}, {kJade2, kJade1, 2, 1}, {kRuby1, kShard, 5, 1}}) {
      // A rule makes one dest from num of src: three rubies, two jades or five shards. With eleven
      // rubies, one jade and no shard in the bag, only the ruby rule can be paid.
      auto* r = rules.add_item();
      r->set_idx(dest);
      r->set_cost_a(src);
      r->set_num_a(num);
      r->set_level(lvl);
    }
    auto* stone = rules.add_item();  // not a gem: never listed
    stone->set_idx(kStoneA);
    stone->set_cost_a(kShard);
    stone->set_num_a(1);
    Config::ItemUpgrade up;
    // This is the badge's one step: at level 1 it costs 5 of the material and its bar runs to 120.
    // Level 2 has no row, and that is what makes it the last level in the badge test.
    auto* step = up.add_item();
    step->set_idx(kBadgeGroup);
    step->set_lvl(1);
    step->set_cost_a(kBadgeMtrl);
    step->set_num_a(5);
    step->set_exp(120);
    Config::ItemAttr attrs;
    auto* a = attrs.add_item();
    a->set_idx(kBadgeAttr);
    a->set_lvl(1);
    a->set_atk(40);
    Config::CounterBase counters;
    auto* top = counters.add_item();
    top->set_idx(501320);
    top->set_val(5);
    // A second version of the tables the fixture already sent, so the cache does not stand in.
    Msg::GetConfig::Res second =
        Delivery({{220, &items}, {111, &sockets}, {221, &rules}, {227, &up}, {222, &attrs}, {901, &counters}});
    for (auto& rec : *second.mutable_data()) rec.set_md5("gem" + std::to_string(rec.type()));
    Send("Msg.GetConfig.Res", second);
    Sync();
    // The amounts sit close to the limits the tests check. The rubies, 7 and 4, pay the rule of 3
    // but not one of 12, the single jade misses its rule of 2, and the default premium of 50 is
    // exactly the price of slot 1113.
    Msg::OperItems::Res bag;
    *bag.add_item() = ItemRecord(kRubyAId, kRuby1, 0, 0, 7);
    *bag.add_item() = ItemRecord(kRubyBId, kRuby1, 0, 0, 4);
    *bag.add_item() = ItemRecord(kJadeId, kJade1, 0, 0, 1);
    *bag.add_item() = ItemRecord(kPremiumId, kPremium, 0, 0, premium);
    Send("Msg.OperItems.Res", bag);
    Sync();
    // These two hub functions are replaced by recorders that append the kind of call, the gem's
    // idx and both further arguments to EquipHub.asked. The tests read that string through
    // HubAsked, so the order of calls is checked too.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "function EquipHub:InvokeItemGemItem(g, s, t) EquipHub.asked = EquipHub.asked .. 'gem' .. g.idx .. '/' .. s .. '/' .. t .. ';' end"
        " function EquipHub:InvokeEquipedGemItem(g, s, t) EquipHub.asked = EquipHub.asked .. 'set' .. g.idx .. '/' .. s .. '/' .. t .. ';' end"));
  }

  // Opens the form through the lobby, lets 40 frames pass and keeps what it finds in gem for the
  // rest of the test. The result is null when no form came up, so callers assert on it before they
  // touch gem.
  UIGem* OpenGem() {
    Lobby::UI()->InvokeUIGem(nullptr);
    Frames(40);
    auto forms = eng->FindObjectsOfType<UIGem>();
    gem = forms.empty() ? nullptr : forms.front();
    Sync();
    return gem;
  }
  // dest is the product whose rule the form should start on. Unlike OpenGem this neither syncs nor
  // stores the form, so the caller keeps the returned pointer.
  UIGemCombine* OpenCombine(int dest) {
    Lobby::UI()->InvokeUIGemCombine(dest);
    Frames(10);
    auto forms = eng->FindObjectsOfType<UIGemCombine>();
    return forms.empty() ? nullptr : forms.front();
  }
  template <class M>
  std::vector<M> Reqs(const std::vector<ClientFrame>& frames, const std::string& name) {
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. A frame that fails to parse is reported and still pushed, so the size stays the
    // number of frames sent.
    std::vector<M> out;
    for (const ClientFrame& f : Named(frames, name)) {
      M r;
      EXPECT_TRUE(r.ParseFromString(f.body));
      out.push_back(r);
    }
    return out;
  }
  // The answer carries only the product's idx and no item records. The bag therefore keeps its
  // rubies, and a later click finds the same two stacks to combine.
  void CombineAnswer(int dest) {
    Msg::CombineItem::Res res;
    res.set_idx(dest);
    Send("Msg.CombineItem.Res", res);
    Sync();
  }
  static std::string Txt(const widgets::Label* l) { return l ? l->text() : "<none>"; }

  UIGem* gem = nullptr;
};

TEST_F(GemFormsTest, TheFormShowsTheSixPiecesTheHelmsSlotStatesAndTheSortedBag) {
  ASSERT_NO_FATAL_FAILURE(EnterGemTown());
  // A ruby set in the helm's second slot; the bag's rubies of its level let it level up.
  Msg::OperItems::Res set;
  *set.add_item() = ItemRecord(kSetRubyId, kRuby1, 1112, 0, 1);
  Send("Msg.OperItems.Res", set);
  Sync();
  ASSERT_NE(OpenGem(), nullptr);
  EXPECT_TRUE(gem->CheckTag("FullScreen"));
  ASSERT_EQ(gem->uilstEquip->ActiveCount(), 6);
  // The five worn pieces are fields 11 to 15. The waist counts among them although its entry is
  // still locked for the level 20 hero.
  EXPECT_EQ(gem->nActiveCount, 5) << "the weapon is not worn";
  EXPECT_EQ(gem->nSelectedEquipIndex, 0) << "the helm, first open entry";
  UIRoleEquipSlot* weapon = gem->EquipEntry(5);
  ASSERT_TRUE(weapon && weapon->mCurItem());
  EXPECT_EQ(weapon->mCurItem()->src.idx(), 101002) << "the class's placeholder";
  EXPECT_TRUE(Shown(weapon->picLock.Get()));
  EXPECT_TRUE(Shown(gem->EquipEntry(3)->picLock.Get())) << "the waist opens at level 30";
  EXPECT_FALSE(Shown(gem->EquipEntry(0)->picLock.Get()));

  using S = UIEquipGemSlot::eSlotStatus;
  struct Slot {
    S status;
    std::string open, kind;
    bool lock, gem;
  };
  const std::string ruby = ItemDef::GemTypeToString(40);
  // One row per helm slot, in field order. 1111 is open and free; 1112 holds the ruby; 1113 needs
  // level 10, which the hero at 20 has, and now waits for its price; 1114 needs 99; 1115 has no
  // rule.
  const Slot slots[] = {{S::OPENED, "", ruby, false, false},
                        {S::CANUP, "", "", false, true},
                        {S::CANOPEN, "T584", "", false, false},
                        {S::LOCK, "Opens at 99", "", true, false},
                        {S::LOCK, "CONFIG MISS", "", true, false}};
  ASSERT_EQ(gem->uilstEquipedGem->ActiveCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    UIEquipGemSlot* cell = gem->SlotCell(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->field(), 1111 + i);
    EXPECT_EQ(cell->Status(), slots[i].status);
    EXPECT_EQ(Txt(cell->uiOpenText.Get()), slots[i].open);
    EXPECT_EQ(Txt(cell->gemTypeTxt.Get()), slots[i].kind);
    EXPECT_EQ(Shown(cell->goLock.Get()), slots[i].lock);
    EXPECT_EQ(cell->mCurItem() != nullptr, slots[i].gem);
  }
  EXPECT_TRUE(Shown(gem->SlotCell(1)->goLevelUp.Get()));
  EXPECT_TRUE(Shown(gem->SlotCell(2)->goCanOpen.Get()));

  // Kinds ascending, the highest level first; every ruby fits the helm's free slot.
  const auto& shown = gem->ShownGems();
  // Two ruby stacks and the jade. The ruby set in slot 1112 is not part of the bag list, and the
  // jade comes last because its type 41 sorts after 40.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2]->src.idx(), kJade1);
  EXPECT_EQ(gem->uilstGem->ActiveCount(), 25) << "at least 25 cells";
  auto* first = dynamic_cast<GemItem*>(shown[0].get());
  ASSERT_NE(first, nullptr);
  // Slot 1111 takes type 40 and is empty, so a bag ruby can be put in at once. The jade's slot
  // 1113 can be opened but is not open yet, which is not enough for this status.
  EXPECT_EQ(first->gemStatus, GemItem::eGemStatus::EQUIP);
  EXPECT_EQ(first->gemTip, "T469");
  EXPECT_EQ(dynamic_cast<GemItem*>(shown[2].get())->gemStatus, GemItem::eGemStatus::OTHER)
      << "the jade slot is not opened";
  auto* cell = dynamic_cast<UIGemItemButton*>(gem->uilstGem->At(0));
  ASSERT_TRUE(cell && cell->txtType);
  EXPECT_EQ(cell->txtType->text(), "T469");
  EXPECT_TRUE(Shown(cell->picNotif.Get())) << "seven rubies reach the combine count";

  // A bag ruby goes to the hub's script with its free slot; the set one with its slot.
  cell->OnClick();
  gem->SlotCell(1)->btnEquip->OnClick();
  EXPECT_EQ(HubAsked(), "gem401001/2/1111;set401001/3/1112;");
  ClearNotices();
  gem->OnViewEquipItem(weapon->btnEquip.Get());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T696");

  // The cloth gone and a weapon worn: the weapon's entry, after the gap, is chosen.
  Msg::OperItems::Res swap;
  *swap.add_item() = ItemRecord(kArmourId, kArmour, 12, 1, 0);
  *swap.add_item() = ItemRecord(960, 101002, 1, 1, 1);
  // Stack 0 takes the armour away, while record 960 is worn in field 1 with the idx the
  // placeholder had. The weapon's entry now stands for a real item, and the armour's entry is the
  // gap.
  Send("Msg.OperItems.Res", swap);
  Sync();
  gem->OnClose();
  Frames(20);
  ASSERT_NE(OpenGem(), nullptr);
  // One piece left and one came, so the count is five again, yet the weapon sits at index 5. An
  // index checked against this count would refuse the weapon, so the count must not serve as a
  // bound for the entries.
  EXPECT_EQ(gem->nActiveCount, 5);
  gem->OnViewEquipItem(gem->EquipEntry(5)->btnEquip.Get());
  EXPECT_EQ(gem->nSelectedEquipIndex, 5);
  // The slot fields follow the piece: the helm, field 11, starts at 1111 and the weapon, field 1,
  // at 1011. Both fit 1000 + 10 * field + 1.
  EXPECT_EQ(gem->SlotCell(0)->field(), 1011);
}

TEST_F(GemFormsTest, OpeningASlotAsksTwiceWhenShortAndTheCounterPlaysTheUnlockEffect) {
  struct Case {
    const char* what;
    int premium;
    bool sends;
  };
  // The order of the cases matters. The short one leaves the slot closed for the next pass, while
  // the sending one leaves its request out for the counter after the loop to answer.
  const Case cases[] = {{"one short offers the charge", 49, false}, {"exactly the cost sends", 50, true}};
  ASSERT_NO_FATAL_FAILURE(EnterGemTown());
  ASSERT_NE(OpenGem(), nullptr);
  UIEquipGemSlot* slot = gem->SlotCell(2);
  ASSERT_TRUE(slot && slot->goCanOpen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStack(kPremiumId, kPremium, c.premium);
    slot = gem->SlotCell(2);
    widgets::SendMessage(slot->goCanOpen.Get(), widgets::kOnClick);
    ASSERT_TRUE(FeedbackProbe::BoxShown());
    // The 50 is the cost from the slot's row, put into text 693. The box names the same price
    // whether or not the premium covers it.
    EXPECT_EQ(FeedbackProbe::BoxMsg()->txt, "Open for 50?");
    FeedbackProbe::Box()->OnBtnOK();
    Frames(5);
    const auto reqs = Reqs<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
    // With 49 the first OK must not reach the server. It leads to a second box, and only the OK on
    // that one asks the hub for the charge panel.
    if (!c.sends) {
      EXPECT_TRUE(reqs.empty());
      ASSERT_TRUE(FeedbackProbe::BoxShown()) << "the second box";
      EXPECT_EQ(FeedbackProbe::BoxMsg()->title, "T695");
      FeedbackProbe::Box()->OnBtnOK();
      Frames(5);
      EXPECT_EQ(HubAsked(), "charge;");
      continue;
    }
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].evt(), 203007);
    EXPECT_EQ(reqs[0].arg_a(), 1113);
    EXPECT_EQ(WaitText(), "T701");
  }
  // The slot opens on a counter, not on an item record: type 8113 at 1 for the hero turns slot
  // 1113 to OPENED.
  Msg::GetCounters::Res counter;
  auto* cnt = counter.add_counter();
  cnt->set_role(kHero);
  cnt->set_type(8113);
  cnt->set_num(1);
  Send("Msg.GetCounters.Res", counter);
  Sync();
  // slot is still the pointer from the last pass, so the effect has to play on that same cell. A
  // refresh that destroyed and rebuilt the cells would leave the pointer dangling.
  ASSERT_TRUE(slot->uiEOS);
  EXPECT_TRUE(Shown(slot->uiEOS.Get())) << "the unlock effect on the opened slot";
  EXPECT_EQ(slot->Status(), UIEquipGemSlot::eSlotStatus::OPENED);
}

TEST_F(GemFormsTest, OneKeyCombineSendsOnePerStackAndNoMoreUntilTheyAreAnswered) {
  ASSERT_NO_FATAL_FAILURE(EnterGemTown());
  ASSERT_NE(OpenGem(), nullptr);
  gem->OnBtnOneKeyCombine();
  auto reqs = Reqs<Msg::CombineItem::Req>(Sync(), "Msg.CombineItem.Req");
  ASSERT_EQ(reqs.size(), 2u) << "the two ruby stacks; one jade is below its count of 2";
  EXPECT_EQ(reqs[0].idx(), kRuby2);
  // Each stack is divided on its own: 7 / 3 + 4 / 3 = 2 + 1 = 3 products. The sum is compared
  // because the order of the two stacks is left open.
  EXPECT_EQ(reqs[0].num() + reqs[1].num(), 7 / 3 + 4 / 3);
  EXPECT_EQ(gem->PendingCombines(), 2);

  gem->OnBtnOneKeyCombine();
  EXPECT_TRUE(Named(Sync(), "Msg.CombineItem.Req").empty()) << "the first click's answers are still out";
  // The first answer brings the pending count from 2 to 1, and the button stays shut. Only the
  // second brings it to 0, so one answer must not clear the whole click.
  CombineAnswer(kRuby2);
  gem->OnBtnOneKeyCombine();
  EXPECT_TRUE(Named(Sync(), "Msg.CombineItem.Req").empty());
  CombineAnswer(kRuby2);
  gem->OnBtnOneKeyCombine();
  EXPECT_EQ(Named(Sync(), "Msg.CombineItem.Req").size(), 2u) << "answered: a click sends again";

  // A lost answer frees the button after the wait.
  Frames(300, 0.02f);
  // 300 frames of 0.02 s are 6 s without an answer to the third click's two requests. Without a
  // time limit one lost reply would block the button for as long as the form lives.
  EXPECT_EQ(gem->PendingCombines(), 0);

  // Nothing that qualifies: the notice and no request.
  for (auto [id, idx] : {std::pair{kRubyAId, kRuby1}, {kRubyBId, kRuby1}}) SetStack(id, idx, 2);
  ClearNotices();
  // Two stacks of 2 hold four rubies, enough for a rule of 3 if they were pooled, but 2 / 3 is 0
  // for each. The notices were cleared just before, so the one found below comes from this click.
  gem->OnBtnOneKeyCombine();
  EXPECT_TRUE(Named(Sync(), "Msg.CombineItem.Req").empty());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T700");
}

TEST_F(GemFormsTest, TheCombineFormListsGemRulesShowsTheHeldMaterialAndSendsOneProduct) {
  ASSERT_NO_FATAL_FAILURE(EnterGemTown());
  UIGemCombine* form = OpenCombine(kRuby2);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->lstRuleBtn.size(), 3u) << "the stone rule is not a gem";
  ASSERT_TRUE(form->mCurRule.Get());
  EXPECT_EQ(form->mCurRule.Get()->idx(), kRuby2);
  for (auto* b : {form->btnMaterial1.Get(), form->btnMaterial4.Get()}) {
    ASSERT_TRUE(b && b->picIcon);
    EXPECT_TRUE(Shown(b->picIcon.Get())) << "eleven rubies light all four";
  }
  EXPECT_FALSE(Shown(form->btnCombineDest->picIcon.Get()));
  EXPECT_TRUE(form->btnDoCombine->isEnabled());

  // The shard rule is not payable: the filter of payable rules leaves it out.
  form->OnSelectFilter(form->chkShowAvaliable.Get());
  // The jade rule drops out as well, with one jade of two. The ruby rule stays, and the selection
  // stays on it although the list was rebuilt.
  EXPECT_EQ(form->lstRuleBtn.size(), 1u);
  EXPECT_EQ(form->mCurRule.Get()->idx(), kRuby2);

  // A ruby of the first material set in a slot travels as the request's field.
  Msg::OperItems::Res set;
  *set.add_item() = ItemRecord(kSetRubyId, kRuby1, 1111, 0, 1);
  Send("Msg.OperItems.Res", set);
  Sync();
  form->OnDoCombine();
  const auto reqs = Reqs<Msg::CombineItem::Req>(Sync(), "Msg.CombineItem.Req");
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].idx(), kRuby2);
  // Eleven rubies would pay for three products, but this button makes one at a time, unlike the
  // one-key combine of the gem form.
  EXPECT_EQ(reqs[0].num(), 1);
  EXPECT_EQ(reqs[0].field(), 1111);
  Frames(10);
  EXPECT_FALSE(form->gameObject()->activeSelf()) << "the form closes after sending";
}

// The server delivers the combine table again while the form is open: the rows the form and its
// entries showed are gone, and every later use reads the new table.
TEST_F(GemFormsTest, TheCombineFormReadsTheNewTableAfterItIsDeliveredAgainWhileOpen) {
  ASSERT_NO_FATAL_FAILURE(EnterGemTown());
  UIGemCombine* form = OpenCombine(kRuby2);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->lstRuleBtn.size(), 3u);
  // The entries stand in table order: ruby, jade, shard. Both pointers are taken before the new
  // table arrives, so the later taps come from entries made for rows that no longer exist.
  UIGemCombineRuleBtn* jadeBtn = form->lstRuleBtn[1].Get();
  UIGemCombineRuleBtn* shardBtn = form->lstRuleBtn[2].Get();
  ASSERT_TRUE(jadeBtn && shardBtn);

  // The jade rule moves to the front, the ruby rule now asks for 12 rubies, the shard rule goes.
  Config::ItemCombine again;
  for (auto [dest, src, num] : {std::array{kJade2, kJade1, 1}, {kRuby2, kRuby1, 12}}) {
    auto* r = again.add_item();
    r->set_idx(dest);
    r->set_cost_a(src);
    r->set_num_a(num);
    r->set_level(1);
  }
  Msg::GetConfig::Res res = Delivery({{221, &again}});
  // The first delivery of this table carried "gem221". With the same md5 the client could keep its
  // cached rows, and the test would go on reading the old rules.
  res.mutable_data(0)->set_md5("gem221.2");
  Send("Msg.GetConfig.Res", res);
  Sync();

  // Eleven rubies paid the old rule of 3 but not the new one of 12, so a request here would mean
  // the form still used the old row. As nothing is sent, the form stays open for the steps below.
  form->OnDoCombine();
  EXPECT_TRUE(Reqs<Msg::CombineItem::Req>(Sync(), "Msg.CombineItem.Req").empty())
      << "eleven rubies no longer pay the ruby rule";
  shardBtn->OnCheck(true);
  ASSERT_TRUE(form->mCurRule.Get());
  EXPECT_EQ(form->mCurRule.Get()->idx(), kRuby2) << "an entry whose rule is gone selects nothing";
  // The jade rule was second and is now first, with the ruby rule in its old place. Looking the
  // entry up by its old position would select the ruby rule, so it has to be found by its
  // product's idx.
  jadeBtn->OnCheck(true);
  ASSERT_TRUE(form->mCurRule.Get());
  EXPECT_EQ(form->mCurRule.Get()->idx(), kJade2);
  Frames(5);
  form->OnDoCombine();
  const auto reqs = Reqs<Msg::CombineItem::Req>(Sync(), "Msg.CombineItem.Req");
  ASSERT_EQ(reqs.size(), 1u) << "one jade pays the new jade rule";
  EXPECT_EQ(reqs[0].idx(), kJade2);
}

TEST_F(GemFormsTest, TheBadgeFormShowsItsStepAndStrengthensOnlyWhenTheBagPays) {
  ASSERT_NO_FATAL_FAILURE(EnterGemTown());
  Msg::OperItems::Res worn;
  Def::Item badge = ItemRecord(kBadgeId, kBadge, 37, 1, 1);
  // 30 of the 120 in the step's row gives the bar 0.25 and the caption "30/120".
  badge.set_exp_lvl(30);
  *worn.add_item() = badge;
  *worn.add_item() = ItemRecord(kMtrlId, kBadgeMtrl, 0, 0, 4);
  Send("Msg.OperItems.Res", worn);
  Sync();
  Lobby::UI()->InvokeUIFightBadgeStr();
  Frames(10);
  auto forms = eng->FindObjectsOfType<UIFightBadgeStr>();
  ASSERT_FALSE(forms.empty());
  UIFightBadgeStr* form = forms.front();
  ASSERT_TRUE(form->progStrExp && form->txtProgStrExp);
  EXPECT_FLOAT_EQ(form->progStrExp->value(), 0.25f);
  EXPECT_EQ(form->txtProgStrExp->text(), "30/120");
  EXPECT_EQ(Txt(form->txtAttr2.Get()), "") << "one attribute only";
  EXPECT_NE(Txt(form->txtAttr.Get()), "");
  ASSERT_TRUE(form->btnMtrlCur && form->btnMtrlCur->mItem);
  EXPECT_EQ(form->btnMtrlCur->mItem->src.stack(), 4);

  // Four of five: the where-to-get view, nothing sent.
  form->OnBtnUpgrade();
  EXPECT_TRUE(Upgrades(Sync()).empty());
  EXPECT_EQ(HubAsked(), "source5;");
  SetStack(kMtrlId, kBadgeMtrl, 5);
  form->OnBtnUpgrade();
  const auto reqs = Upgrades(Sync());
  ASSERT_EQ(reqs.size(), 1u);
  // Comparing the serialized messages also catches a field too many. This request sets no times,
  // while the equipment form sends the same oper with times 1.
  Msg::OperItems::Req expected;
  expected.set_oper(200201);
  expected.set_id(kBadgeId);
  EXPECT_EQ(reqs[0].SerializeAsString(), expected.SerializeAsString()) << reqs[0].DebugString();
  EXPECT_EQ(WaitText(), "T689");

  // The answer: level 2, the last; the button closes with its caption and a press is refused.
  Msg::OperItems::Res res;
  res.set_oper(200201);
  *res.add_item() = ItemRecord(kBadgeId, kBadge, 37, 2, 1);
  *res.add_item() = ItemRecord(kMtrlId, kBadgeMtrl, 0, 0, 0);
  Send("Msg.OperItems.Res", res);
  Sync();
  // The level comes from the server's record, not from the press. At level 2 no further step
  // exists, which closes the button and replaces the exp figures with a text.
  EXPECT_EQ(form->mItem->src.lvl(), 2);
  EXPECT_FALSE(form->btnStrEx->isEnabled());
  EXPECT_EQ(form->txtProgStrExp->text(), "T690");
  EXPECT_EQ(Txt(form->btnStrEx->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<widgets::Label>()),
            "T692");
  ClearNotices();
  // The direct call goes past the disabled button, so the method has to refuse by itself with a
  // notice and send nothing.
  form->OnBtnUpgrade();
  EXPECT_TRUE(Upgrades(Sync()).empty());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T688");
}

}  // namespace
}  // namespace clienttest::equiptest
