// The worn equipment list's listeners and the bag's queries, on the containers themselves:
// what each listener hears and when, listener lists that change while they are told, and the
// lookups by class, subclass, item class, index and level that forms and rules ask.
#include <gtest/gtest.h>

#include "ItemTestSupport.h"
#include "data/GameLang.h"
#include "item/EquipmentList.h"
#include "item/ItemKinds.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"

namespace {

using namespace itemtest;

ItemPtr Make(int64_t id, int idx, int stack, int field = 0, int lvl = 0) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_stack(stack);
  r.set_field(field);
  r.set_lvl(lvl);
  return Item::ParsePB(r);
}

// Every notice as "old>new" (ids and levels, "-" for none), with what the list held then.
struct EquipRecorder : EquipmentList::Listener {
  EquipmentList* list = nullptr;
  std::vector<std::string> log;
  static std::string Of(const ItemPtr& it) {
    return it ? std::to_string(it->src.id()) + "@" + std::to_string(it->src.lvl()) : "-";
  }
  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override {
    log.push_back(Of(itold) + ">" + Of(it) + " n=" + std::to_string(list ? list->Count() : -1));
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

class EquipListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto t = std::make_shared<Config::ItemBase>();
    BaseRow(*t, 11, "Helm", 1, 11, 1);
    BaseRow(*t, 12, "Armour", 1, 12, 1);
    ItemProMgr::Instance().SetConf(t);
    a.list = b.list = &worn;
  }
  EquipmentList worn;
  EquipRecorder a, b;
};

TEST_F(EquipListTest, ListenersHearEachChangeAfterTheListChanged) {
  worn.AddListener(&a);
  worn.AddListener(&b);
  worn.AddListener(&a);  // once only
  worn.AddUpdateItem(Make(1, 11, 1, 11, 3), true);
  worn.AddUpdateItem(Make(2, 12, 1, 12), true);
  ItemPtr before = worn.FindByID(1);
  worn.AddUpdateItem(Make(1, 11, 1, 11, 4), true);  // a newer record of the worn helm
  EXPECT_NE(worn.FindByID(1), before);
  EXPECT_EQ(worn.lstItem.front()->src.id(), 1);  // in the place the old one had
  worn.AddUpdateItem(Make(2, 12, 0, 12), true);  // stack 0: taken off
  worn.AddUpdateItem(Make(3, 12, 0, 12), true);  // never held: nothing
  worn.DelItem(worn.FindByID(1), true);
  worn.AddUpdateItem(Make(4, 11, 1, 11), false);  // silent
  worn.DelItem(worn.FindByID(4), false);
  const std::vector<std::string> heard = {
      "-"
      ">1@3 n=1",
      "-"
      ">2@0 n=2",
      "1@3>1@4 n=2", "2@0>- n=1", "1@4>- n=0"};
  EXPECT_EQ(a.Take(), heard);
  EXPECT_EQ(b.Take(), heard);
  EXPECT_EQ(worn.Count(), 0);
}

TEST_F(EquipListTest, ListenerListChangesDuringANotice) {
  // One listener takes itself off, another takes a third off, a fourth joins: the walk
  // still tells the ones that are registered when their turn comes, and a newcomer hears
  // from the next notice on.
  struct Acting : EquipRecorder {
    std::function<void()> act;
    void OnEquipUpdate(const ItemPtr& o, const ItemPtr& n) override {
      EquipRecorder::OnEquipUpdate(o, n);
      if (act) std::exchange(act, nullptr)();
    }
  } leaver, remover, late;
  EquipRecorder removed, last;
  leaver.act = [&] { worn.RemoveListener(&leaver); };
  remover.act = [&] {
    worn.RemoveListener(&removed);
    worn.AddListener(&late);
  };
  for (EquipmentList::Listener* l : std::initializer_list<EquipmentList::Listener*>{&leaver, &remover, &removed, &last})
    worn.AddListener(l);
  worn.AddUpdateItem(Make(1, 11, 1, 11), true);
  EXPECT_EQ(leaver.Take().size(), 1u);
  EXPECT_EQ(remover.Take().size(), 1u);
  EXPECT_TRUE(removed.Take().empty());
  EXPECT_EQ(last.Take().size(), 1u);
  EXPECT_TRUE(late.Take().empty());
  worn.AddUpdateItem(Make(1, 11, 0, 11), true);
  EXPECT_TRUE(leaver.Take().empty());
  EXPECT_EQ(remover.Take().size(), 1u);
  EXPECT_EQ(last.Take().size(), 1u);
  EXPECT_EQ(late.Take().size(), 1u);
  worn.RemoveAllListener();
  worn.AddUpdateItem(Make(1, 11, 1, 11), true);
  EXPECT_TRUE(remover.Take().empty());
  EXPECT_TRUE(last.Take().empty());
}

class BagQueryTest : public ::testing::Test {
 protected:
  enum : int {
    kPotion = 1,
    kRubyR3 = 2,
    kRubyR4 = 3,
    kSapphire = 4,
    kCard = 5,
    kTitle = 6,
    kDress = 7,
    kWing = 8,
    kHidden = 9,
    kGold = 501001,
    kJar = 301347,
    kScroll = 10,
    kScrollHigh = 11,
    kHelm = 12,
  };
  void SetUp() override {
    auto t = std::make_shared<Config::ItemBase>();
    BaseRow(*t, kPotion, "Potion", 3, 0, 99);
    BaseRow(*t, kRubyR3, "Ruby", 1, 40);
    BaseRow(*t, kRubyR4, "Ruby+", 1, 40);
    BaseRow(*t, kSapphire, "Sapphire", 1, 41);
    BaseRow(*t, kCard, "Card", 1, 46);
    BaseRow(*t, kTitle, "Title", 1, 4201);
    BaseRow(*t, kDress, "Dress", 1, 4101);
    BaseRow(*t, kWing, "Wing", 1, 81, 1);
    BaseRow(*t, kHidden, "Hidden", 9, 0);
    BaseRow(*t, kGold, "Gold", 5, 0);
    BaseRow(*t, kJar, "Jar", 3, 0);
    BaseRow(*t, kScroll, "Scroll", 3, 0);
    BaseRow(*t, kScrollHigh, "Scroll+", 3, 0);
    BaseRow(*t, kHelm, "Helm", 1, 11, 1);
    for (auto& r : *t->mutable_item()) {
      if (r.idx() == kRubyR3) r.set_rank(3);
      if (r.idx() == kRubyR4) r.set_rank(4);
      if (r.idx() == kScroll) r.set_level(10);
      if (r.idx() == kScrollHigh) r.set_level(30);
    }
    ItemProMgr::Instance().SetConf(t);
    int64_t id = 1;
    for (int idx : {kJar, kHelm, kPotion, kRubyR4, kRubyR3, kSapphire, kCard, kTitle, kDress, kWing, kWing, kHidden,
                    kGold, kScrollHigh, kScroll, kPotion})
      bag.AddUpdateItem(Make(id++, idx, idx == kGold ? 1234567 : 2), false, 0);
    // A skill copy has no row: no query may return it or trip over it.
    Def::Item rec;
    rec.set_id(99);
    rec.set_idx(kPotion);
    rec.set_stack(5);
    bag.lstItem.push_back(SkillItem::Duplicate(SkillItem(rec, nullptr)));
  }
  static std::vector<int64_t> Ids(const std::vector<ItemPtr>& l) {
    std::vector<int64_t> ids;
    for (const ItemPtr& i : l) ids.push_back(i->src.id());
    return ids;
  }
  static int64_t Id(const ItemPtr& i) { return i ? i->src.id() : 0; }
  ItemPackage bag;
};

TEST_F(BagQueryTest, ByClassSubclassItemClassAndIndex) {
  using V = std::vector<int64_t>;
  EXPECT_EQ(Ids(bag.GetItemsOfSubClass(40)), (V{4, 5}));
  EXPECT_EQ(Id(bag.GetAItemOfSubClass(41)), 6);
  EXPECT_EQ(Ids(bag.GetItemListOfSubClassRange(40, 46)), (V{4, 5, 6, 7}));
  EXPECT_EQ(Id(bag.GetAItemOfSubClassRange(4100, 4299)), 8);
  EXPECT_EQ(Id(bag.GetAItemOfSubClassRange(50, 60)), 0);
  EXPECT_EQ(Ids(bag.GetItemsOfType(3)), (V{1, 3, 14, 15, 16}));
  EXPECT_EQ(Id(bag.GetAItemOfType(5)), 13);
  // What the bag view lists: no numeric (5) and no invisible (9) items.
  EXPECT_EQ(Ids(bag.GetItemListAllItemClass()), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16}));
  EXPECT_EQ(Ids(bag.GetGemListForPackage()), (V{4, 5, 6}));
  EXPECT_EQ(Id(bag.GetGemItemBySubClassAndRank(40, 3)), 5);
  EXPECT_EQ(Id(bag.GetGemItemBySubClassAndRank(41, 3)), 0);
  EXPECT_EQ(Ids(bag.GetAtlasItemListForPackage()), (V{7}));
  EXPECT_EQ(Id(bag.GetAtlasItemByIdx(kCard)), 7);
  EXPECT_EQ(Id(bag.GetTitleByIdx(kTitle)), 8);
  EXPECT_EQ(Id(bag.GetTitleByIdx(kDress)), 0);
  EXPECT_EQ(Id(bag.GetDressByIdx(kDress)), 9);
  EXPECT_EQ(Id(bag.GetWashItemByIdx(kPotion)), 3);
  EXPECT_EQ(Ids(bag.GetWingsByIdx(kWing)), (V{10, 11}));
  EXPECT_EQ(Ids(bag.GetWings()), (V{10, 11}));
  // The first entry's stack, not a sum; an index held nowhere counts 0.
  EXPECT_EQ(bag.GetItemNum(kPotion), 2);
  EXPECT_EQ(bag.GetItemNum(kSapphire + 1000), 0);
  EXPECT_EQ(bag.GetGoldNum(), 1234567);
}

TEST_F(BagQueryTest, UsableItemAndCountTexts) {
  // The jar never; a row level must be below the role's (not equal); no role: only level 0.
  const std::pair<int, int64_t> usable[] = {{0, 3}, {10, 3}, {11, 3}, {31, 3}};
  for (auto [lvl, id] : usable) {
    Def::Role role;
    role.set_lvl(lvl);
    PlayerItemUtils::fnMainRoleInfo = [&]() -> const Def::Role* { return &role; };
    EXPECT_EQ(Id(bag.GetAAvaliableItemForType(3)), id) << lvl;
  }
  bag.DelItem(bag.FindByID(3), false);
  bag.DelItem(bag.FindByID(16), false);
  const std::pair<int, int64_t> scrolls[] = {{0, 0}, {10, 0}, {11, 15}, {30, 15}, {31, 14}};
  for (auto [lvl, id] : scrolls) {
    Def::Role role;
    role.set_lvl(lvl);
    PlayerItemUtils::fnMainRoleInfo = [&]() -> const Def::Role* { return &role; };
    EXPECT_EQ(Id(bag.GetAAvaliableItemForType(3)), id) << lvl;
  }
  PlayerItemUtils::fnMainRoleInfo = nullptr;
  EXPECT_EQ(Id(bag.GetAAvaliableItemForType(3)), 0);

  GameLang::SetText(521, "{0}w");
  EXPECT_EQ(bag.GetGoldNumDisplayShort(), "123w");
  bag.AddUpdateItem(Make(13, kGold, 1000000), false, 0);
  EXPECT_EQ(bag.GetGoldNumDisplayShort(), "1000000");
  EXPECT_EQ(ItemPackage::GetNumDisplayShort(9999), "0w");
}

}  // namespace
