// The pet feeding page in the running client, from its shipped templates: each food slot
// shows its experience value and what the bag holds, a tap feeds the pet with an item request
// or opens the purchase dialog, level caps refuse with their notices, the dialog keeps its
// count within 1..10000 and buys from the food mall, and the bought food closes it.
#include <random>

#include "../../app/ClientFixture.h"
#include "../../battle/HUDTemplatesSupport.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemExp.pb.h"
#include "Def/Common.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "features/pet/ItemFeedPet.h"
#include "features/pet/UIPetFeed.h"
#include "features/pet/UIPetFoodBuy.h"
#include "lobby/LoadLevel.h"
#include "lobby/UILobby.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

using namespace itemtest;

// The k…Id-less names are item kinds (`idx`) and kPetId, kFishA and kFishB below are ids of single
// bag records. Both fish records share the kind kFish, which lets a test tell which of two stacks
// a request used.
constexpr int kPet = 830001, kMeat = 284001, kWhetstone = 200001, kFish = 284002;
constexpr int64_t kPetId = 700, kFishA = 711, kFishB = 712;
// SetUp adds a scene row under this index and LoginWithPet enters it; the two must agree for the
// town to load.
constexpr int32_t kTown = 991000;

// Returns copies in their sent order, so a caller may pass the temporary list from Sync() and keep
// the result.
std::vector<ClientFrame> Named(const std::vector<ClientFrame>& frames, const std::string& name) {
  std::vector<ClientFrame> out;
  for (const ClientFrame& f : frames)
    if (f.name == name) out.push_back(f);
  return out;
}

// SetUp prepares templates, scenes and shop rows, but opens nothing. LoginWithPet then brings the
// client to the open page, and Slot, Buy, Tap and ColliderOn may be used only after it has
// succeeded, since they go through `page` without a null check.
class PetFeedTest : public ClientTest {
 protected:
  void SetUp() override {
    h.WriteTemplateBundle("UIPetFeed", hudtest::ShippedBundleTemplates("UIPetFeed"));
    ClientTest::SetUp();
    // The town with its hub, whose form anchor the page opens under.
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
        {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"}}}],
        "children": [{"name": "Forms"}, {"name": "Modal"}]})"}});
    // The scene table is copied, extended and then swapped in, so the table object that was there
    // before is not changed.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    GameLang::SetText(541, "T541");
    // Short marker texts show which notice came up. The placeholder takes the next star: a pet of
    // star 1 at its cap gives "T1118 star 2".
    GameLang::SetText(1118, "T1118 star {0}");
    // The main shop's goods: the meat at 50 for two; a row of another mall does not count.
    UIPetFoodBuy::fnMainShopItems = [] {
      std::vector<Config::ItemMall::Item> rows(2);
      // The row of the other mall stands first and sells the same meat at 999 for one. A search by
      // item kind alone would find it and show 999 instead of 50 / 2 = 25.
      rows[0].set_idx(kMeat);
      rows[0].set_mall(112);
      rows[0].set_price_a(999);
      rows[0].set_num(1);
      rows[1].set_idx(kMeat);
      rows[1].set_mall(UIPetFoodBuy::kFoodMall);
      rows[1].set_price_a(50);
      rows[1].set_num(2);
      return rows;
    };
  }
  void TearDown() override {
    // The level name and the shop hook are static and outlive the fixture, so they are reset here
    // to keep them out of the next test.
    LoadLevel::sLevelName.clear();
    UIPetFoodBuy::fnMainShopItems = nullptr;
    ClientTest::TearDown();
  }

  // The hero with a pet of that level and star, and two stacks of fish in the bag (no meat).
  void LoginWithPet(int lvl, int star) {
    // The steps build on each other: item tables, then the role, then the bag, then the town, and
    // the page last. A failed ASSERT in here leaves only this helper, which is why the tests wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    LoginOnly();
    Config::ItemBase items;
    BaseRow(items, kPet, "Fox", 1, Def::ITEM_EQUIP_PET);
    BaseRow(items, kMeat, "Meat", 2, ItemFeedPet::kFoodSubclass, 999);
    BaseRow(items, kWhetstone, "Whetstone", 2, 200, 999);
    BaseRow(items, kFish, "Fish", 2, ItemFeedPet::kFoodSubclass, 999);
    Config::ItemExp exp;
    // Meat and fish get experience rows and the whetstone gets none. Both tables list meat before
    // fish, so slot 0 is the meat and slot 1 the fish.
    for (auto [idx, e] : {std::pair{kMeat, 100}, {kFish, 300}}) {
      auto* r = exp.add_item();
      r->set_idx(idx);
      r->set_exp(e);
    }
    Msg::GetConfig::Res delivery = Delivery({{220, &items}, {219, &exp}});
    Send("Msg.GetConfig.Res", delivery);
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    Def::Role* role = cur.mutable_role();
    role->set_id(kHero);
    role->set_name("Hero");
    role->set_cls(101);
    role->set_lvl(30);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
    // The fish stacks hold 2 and 4, so the slot's number tells the rules apart: 2 would mean the
    // first stack, 6 the sum, and 4 the last stack.
    Msg::OperItems::Res bag;
    Def::Item pet = ItemRecord(kPetId, kPet, Def::ITEM_FIELD_PET, lvl);
    pet.set_star(star);
    *bag.add_item() = pet;
    *bag.add_item() = ItemRecord(kFishA, kFish, 0, 0, 2);
    *bag.add_item() = ItemRecord(kFishB, kFish, 0, 0, 4);
    Send("Msg.OperItems.Res", bag);
    Sync();
    ASSERT_TRUE(me()->GetPetItem());
    ChangeScene(kTown, 5001);
    // The scene change takes several frames. Both the hub's UI and the active scene are awaited,
    // because the page opens under the hub's form anchor.
    ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    page = UIPetFeed::Invoke();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->lstSlot.size(), 2u);
  }

  // The index is not checked. LoginWithPet asserts that there are two slots, so 0 and 1 are the
  // valid values.
  ItemFeedPet* Slot(int i) const { return page->lstSlot[i].Get(); }
  UIPetFoodBuy* Buy() const { return page->mFoodBuy.Get(); }
  static std::string Text(const engine::Handle<widgets::Label>& l) { return l ? l->text() : "<none>"; }
  void Tap(int i) { Slot(i)->gameObject()->GetComponent<widgets::Button>()->Click(); }
  bool ColliderOn(int i) const { return Slot(i)->gameObject()->GetComponent<widgets::BoxCollider>()->enabled(); }

  // Borrowed from the UI and null until LoginWithPet has opened the page.
  UIPetFeed* page = nullptr;
};

TEST_F(PetFeedTest, SlotsShowTheFoodKindsInTableOrderWithTheBagsLastStackAndAHoldFeedsAgain) {
  ASSERT_NO_FATAL_FAILURE(LoginWithPet(5, 0));
  EXPECT_EQ(Text(Slot(0)->m_ExprienceValue), "100") << "slot 0 is the first food row, the whetstone is no food";
  EXPECT_EQ(Text(Slot(0)->m_NumLeft), "X 0");
  EXPECT_EQ(Slot(0)->itemCount, 0);
  EXPECT_EQ(Text(Slot(1)->m_ExprienceValue), "300");
  EXPECT_EQ(Text(Slot(1)->m_NumLeft), "X 4") << "of two stacks the last counts";
  ASSERT_TRUE(Slot(1)->sendItem);
  EXPECT_EQ(Slot(1)->sendItem->id(), kFishB);
  ASSERT_TRUE(Slot(1)->m_ItemButton->mItem);
  EXPECT_EQ(Slot(1)->m_ItemButton->mItem->src.idx(), kFish);
  EXPECT_FALSE(Buy()->gameObject()->activeSelf());
  // Holding the slot after a tap feeds again at each repeat of its long press; the release
  // hides the chosen mark and the feeding stops.
  engine::GameObject* fish = Slot(1)->gameObject();
  // The tap comes first and the press then holds the slot for 60 frames of 0.02 s, 1.2 s in all,
  // without a release in between.
  Tap(1);
  widgets::Press(fish, true);
  Frames(60, 0.02f);
  // Sync returns what was sent since the sync before, so this count covers the tap and the whole
  // hold, and the later sync sees only what follows the release.
  const size_t held = Named(Sync(), "Msg.OperItems.Req").size();
  EXPECT_GE(held, 3u) << "the tap and at least two repeats in 1.2 s";
  EXPECT_TRUE(Slot(1)->m_ItemChoosed->gameObject()->activeSelf());
  widgets::Press(fish, false);
  EXPECT_FALSE(Slot(1)->m_ItemChoosed->gameObject()->activeSelf());
  Frames(60, 0.02f);
  EXPECT_TRUE(Named(Sync(), "Msg.OperItems.Req").empty());
}

TEST_F(PetFeedTest, ATapFeedsWhatTheBagHoldsOrOpensThePurchaseAndLevelCapsRefuse) {
  struct Case {
    const char* what;
    int lvl, star, slot;
    bool feeds, opensBuy;
    const char* notice;  // the white notice, none when there is none
    bool colliderAfter;
  };
  // The rows stand on both sides of each limit: star 1 feeds at level 19 and refuses at 20, star 5
  // feeds at 59 and is shut off at 60. They share one login, and no row changes the fish, so
  // kFishB is expected in each feeding row.
  const Case cases[] = {
      {"food in the bag is fed to the pet", 5, 0, 1, true, false, nullptr, true},
      {"no food of the slot opens the purchase dialog", 5, 0, 0, false, true, nullptr, true},
      {"a level below the star's cap still feeds", 19, 1, 1, true, false, nullptr, true},
      {"the star's level cap asks for the next star", 20, 1, 1, false, false, "T1118 star 2", true},
      {"a level below the top one still feeds", 59, 5, 1, true, false, nullptr, true},
      {"level 60 disables the slots", 60, 5, 1, false, false, "T541", false},
  };
  ASSERT_NO_FATAL_FAILURE(LoginWithPet(1, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pet grows as the server says; the page shows its slots anew by itself.
    Msg::OperItems::Res grown;
    Def::Item pet = ItemRecord(kPetId, kPet, Def::ITEM_FIELD_PET, c.lvl);
    pet.set_star(c.star);
    *grown.add_item() = pet;
    Send("Msg.OperItems.Res", grown);
    Sync();
    // Makes sure the page has taken over the new pet before the tap; otherwise the tap would be
    // judged by the level of the row before.
    ASSERT_EQ(Slot(c.slot)->itemValue->src.lvl(), c.lvl);
    // Clears what the row before left behind. The second row opens the dialog, and without this
    // the third would find it still open and fail its `opensBuy` check.
    Buy()->gameObject()->SetActive(false);
    ClearNotices();
    // The top level shuts both slots, not just the one this row taps.
    if (c.lvl >= ItemFeedPet::kPetTopLevel) {
      EXPECT_FALSE(ColliderOn(0));
      EXPECT_FALSE(ColliderOn(1));
    }
    Tap(c.slot);
    if (c.lvl >= ItemFeedPet::kPetTopLevel) {
      EXPECT_TRUE(Notices().empty()) << "a disabled slot takes no touch";
      engine::GameObject* slot = Slot(c.slot)->gameObject();
      // The message goes straight to the handler, past the disabled collider. The T541 notice
      // expected below comes from this call, as the tap before it gave none.
      widgets::SendMessage(slot, "OnItemPressed", slot);  // a tap that arrives anyway
    }
    // Kept in a variable because a second Sync would no longer return these frames.
    const auto sent = Sync();
    const auto feeds = Named(sent, "Msg.OperItems.Req");
    ASSERT_EQ(feeds.size(), c.feeds ? 1u : 0u);
    if (c.feeds) {
      Msg::OperItems::Req req;
      ASSERT_TRUE(req.ParseFromString(feeds[0].body));
      EXPECT_EQ(req.id(), kPetId);
      EXPECT_EQ(req.oper(), 200214);
      ASSERT_EQ(req.item_size(), 1);
      EXPECT_EQ(req.item(0).id(), kFishB);
      EXPECT_TRUE(Slot(c.slot)->m_ItemChoosed->gameObject()->activeSelf());
      // Called directly to end the tap, so the chosen mark does not carry over into the next row.
      Slot(c.slot)->OnItemReleased();
      EXPECT_FALSE(Slot(c.slot)->m_ItemChoosed->gameObject()->activeSelf());
    }
    EXPECT_EQ(Buy()->gameObject()->activeSelf(), c.opensBuy);
    const auto notices = Notices();
    if (c.notice) {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0].sMsg, c.notice);
      EXPECT_EQ(notices[0].cl, (engine::Color{1, 1, 1, 1}));
    } else {
      EXPECT_TRUE(notices.empty());
    }
    EXPECT_EQ(ColliderOn(c.slot), c.colliderAfter);
  }
}

TEST_F(PetFeedTest, ThePurchaseKeepsItsCountWithinBoundsAndBuysFromTheFoodMall) {
  ASSERT_NO_FATAL_FAILURE(LoginWithPet(5, 0));
  // The bag has no meat, so tapping slot 0 opens the purchase dialog rather than feeding.
  Tap(0);
  Sync();
  UIPetFoodBuy* buy = Buy();
  ASSERT_TRUE(buy->gameObject()->activeSelf());
  EXPECT_EQ(buy->sendItem->src.idx(), kMeat);
  EXPECT_EQ(buy->price, 25) << "price_a / num of the food mall's row";
  EXPECT_EQ(Text(buy->m_ItemButton->txtNameNum2), "25");
  EXPECT_EQ(buy->sendNumber, 1);
  EXPECT_EQ(Text(buy->m_TotalLabel), "25");
  // Finds the button by its child name in the dialog's template; a renamed child would be
  // dereferenced as null here.
  auto click = [&](const char* name) { buy->transform()->Find(name)->gameObject()->GetComponent<widgets::Button>()->Click(); };
  struct Case {
    const char* what;
    std::function<void()> act;
    int count;
  };
  widgets::InputField* in = buy->m_Input.Get();
  // Value and label both get the text, so the dialog sees the same input whichever it reads, and
  // the submit makes it take the count.
  auto type = [&](const std::string& text) {
    in->SetValue(text);
    in->label()->SetText(text);
    widgets::Submit(in->gameObject());
  };
  // Order matters, since each row starts from the count the one before left. After 9999 the first
  // plus gives 10000 and the second changes nothing.
  const Case cases[] = {
      {"the minus button stops at 1", [&] { click("Minus"); }, 1},
      {"the plus button adds one", [&] { click("Plus"); }, 2},
      {"a typed count is taken", [&] { type("9999"); }, 9999},
      {"plus twice from 9999 stops at 10000", [&] { click("Plus"); click("Plus"); }, 10000},
      {"a typed count above 10000 is cut to it", [&] { type("250000"); }, 10000},
      {"a count beyond any integer too", [&] { type("99999999999999999999"); }, 10000},
      {"a typed zero buys one", [&] { type("0"); }, 1},
      {"a typed negative count buys one", [&] { type("-7"); }, 1},
      {"a typed word buys one", [&] { type("lots"); }, 1},
      {"back to three", [&] { type("3"); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(buy->sendNumber, c.count);
    // The product is taken in 64 bits; the largest count gives 10000 * 25 = 250000.
    EXPECT_EQ(Text(buy->m_TotalLabel), std::to_string(int64_t{c.count} * 25));
  }
  // Whatever the player types, the count stays within bounds and the total follows it.
  std::mt19937 rng(2484);
  // Each round damages "250" anew, not the text of the last round, and the fixed seed repeats the
  // same sequence of random numbers on each run.
  for (int i = 0; i < 300; ++i) {
    type(testsupport::Mutate("250", rng));
    ASSERT_GE(buy->sendNumber, 1);
    ASSERT_LE(buy->sendNumber, UIPetFoodBuy::kMaxCount);
    EXPECT_EQ(Text(buy->m_TotalLabel), std::to_string(int64_t{buy->sendNumber} * 25));
  }
  // The random rounds leave an unknown count, so it is set again before the request is checked.
  type("3");
  click("Ok");
  const auto buys = Named(Sync(), "Msg.GetItems.Req");
  ASSERT_EQ(buys.size(), 1u);
  Msg::GetItems::Req req;
  ASSERT_TRUE(req.ParseFromString(buys[0].body));
  EXPECT_EQ(req.oper(), 103102);
  EXPECT_EQ(req.type(), 111);
  EXPECT_EQ(req.index(), 9) << "slot 0 is the food mall's position 9";
  // The request carries the count of 3, not the total of 75 shown in the dialog.
  EXPECT_EQ(req.num(), 3);
  EXPECT_FALSE(buy->gameObject()->activeSelf());
  // Closing without buying sends nothing.
  Tap(0);
  click("Close");
  EXPECT_TRUE(Named(Sync(), "Msg.GetItems.Req").empty());
  EXPECT_FALSE(buy->gameObject()->activeSelf());
}

TEST_F(PetFeedTest, TheBoughtFoodClosesTheDialogAndFillsItsSlot) {
  ASSERT_NO_FATAL_FAILURE(LoginWithPet(5, 0));
  Tap(0);
  Sync();
  ASSERT_TRUE(Buy()->gameObject()->activeSelf());
  // An answer of another operation leaves the dialog open.
  Msg::GetItems::Res other;
  // Both the operation and the item differ from the purchase, so neither the dialog nor the meat
  // slot has a reason to react.
  other.set_oper(300101);
  *other.add_item() = ItemRecord(720, kWhetstone, 0, 0, 1);
  Send("Msg.GetItems.Res", other);
  Sync();
  EXPECT_TRUE(Buy()->gameObject()->activeSelf());
  Msg::GetItems::Res res;
  // The same operation number as in the purchase request, which marks this answer as the one the
  // dialog waits for.
  res.set_oper(103102);
  *res.add_item() = ItemRecord(721, kMeat, 0, 0, 3);
  Send("Msg.GetItems.Res", res);
  Sync();
  EXPECT_FALSE(Buy()->gameObject()->activeSelf());
  EXPECT_EQ(Text(Slot(0)->m_NumLeft), "X 3");
  // The page hidden, the bag no longer reaches it.
  UIView::Cur()->HideForm(page);
  Frames(2);
  Msg::GetItems::Res more;
  more.set_oper(103102);
  *more.add_item() = ItemRecord(721, kMeat, 0, 0, 5);
  Send("Msg.GetItems.Res", more);
  Sync();
  // The record 721 now holds 5, yet the label keeps 3. Reading it through `page` relies on the
  // form being hidden and not destroyed.
  EXPECT_EQ(Text(Slot(0)->m_NumLeft), "X 3");
}

// Widget names come with the page's templates: only a name ending in ":<index>" names a slot.
TEST_F(PetFeedTest, SlotIndicesAreReadOnlyFromAWellFormedNameEnd) {
  struct Case {
    const char* name;
    std::optional<int32_t> index;
  };
  // The last colon decides, so "Pet:Food:0" gives 0. What follows must be digits to the very end,
  // and a number beyond int32_t, such as 99999999999, gives no index instead of a wrapped one.
  const Case cases[] = {
      {"Food:1", 1}, {"Pet:Food:0", 0}, {"Food", std::nullopt}, {"Food:", std::nullopt},
      {"Food:x", std::nullopt}, {"Food:1x", std::nullopt}, {"Food:-1", std::nullopt},
      {"Food:99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ItemFeedPet::SlotIndexOf(c.name), c.index);
  }
  ASSERT_NO_FATAL_FAILURE(LoginWithPet(5, 0));
  // Emptied so that the log line expected below can only come from this tap.
  h.console.lines.clear();
  // Slot(1) looks in the page's list and not at the name, so the widget can still be reached after
  // renaming.
  Slot(1)->gameObject()->SetName("Food");
  Tap(1);
  EXPECT_TRUE(Named(Sync(), "Msg.OperItems.Req").empty()) << "no slot, no request";
  EXPECT_TRUE(Logged("ItemFeedPet: no slot index in the widget name Food"));
  // Damaged names: never a crash; a request only for a slot the name really ends with.
  std::mt19937 rng(2450);
  for (int i = 0; i < 300; ++i) {
    const std::string name = testsupport::Mutate("Food:1", rng);
    const std::optional<int32_t> index = ItemFeedPet::SlotIndexOf(name);
    // Names without an index pass unchecked here. An accepted one must end in plain digits after
    // its last colon, and their value must equal the index.
    if (index) {
      const std::string tail = name.substr(name.rfind(':') + 1);
      EXPECT_TRUE(!tail.empty() && tail.find_first_not_of("0123456789") == std::string::npos) << name;
      EXPECT_EQ(std::stoll(tail), *index) << name;
    }
    Slot(1)->gameObject()->SetName(name);
    Tap(1);
  }
  // One sync collects the requests of all 300 taps. A name that ends in slot 0 finds no meat to
  // feed, so a request that was sent must carry the fish.
  for (const ClientFrame& f : Named(Sync(), "Msg.OperItems.Req")) {
    Msg::OperItems::Req req;
    ASSERT_TRUE(req.ParseFromString(f.body));
    ASSERT_EQ(req.item_size(), 1) << "only slot 1's fish is in the bag";
    EXPECT_EQ(req.item(0).idx(), kFish);
  }
}

}  // namespace
}  // namespace clienttest
