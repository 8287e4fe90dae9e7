// The item widgets on templates built like the designers' ones: the cell's texts, frames,
// stars, bundled icons and clicks, what Lua reaches of it; the material picker's choice; the
// bag view's tabs and its one rebuild per frame under its host form; the attribute lines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ItemTestSupport.h"
#include "data/GameLang.h"
#include "features/role/UIRoleView.h"
#include "item/EquipItem.h"
#include "item/EquipmentList.h"
#include "item/PlayerItemUtils.h"
#include "item/ItemComponents.h"
#include "item/ItemIconText.h"
#include "item/ItemLuaBinding.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/UIAttrLines.h"
#include "item/EquipItemProMgr.h"
#include "item/UIItemButton.h"
#include "item/UIItemListSelectPanel.h"
#include "item/UIPackage.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Transform.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFixture.h"

namespace {

using namespace itemtest;

// Every message a receiver hears, with whether it carried a component.
struct Receiver : engine::Component, widgets::MessageReceiver {
  std::vector<std::pair<std::string, engine::Component*>> got;
  // The component is null when the message carried none, which is how an empty cell's message is
  // told from that of a filled one.
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override {
    got.emplace_back(std::string(name), widgets::ArgOr<engine::Component*>(arg, nullptr));
    return true;
  }
};

// A cell template; `at` is the cell's path from the template's root ("" for a root cell).
std::string Cell(const std::string& type, const std::string& fmt = "#NAME#x#NUM#", const std::string& at = "") {
  // References start at the template's root, not at the cell, so a cell nested in a larger
  // template needs its own path in front, such as Mtrls/Cell/ for the picker's candidates.
  auto ref = [&](const char* child) { return R"({"ref": ")" + at + child + R"("})"; };
  std::string fields = R"("picIcon": )" + ref("Icon") + R"(, "txtNameNum": )" + ref("Name") + R"(, "sTxtFormat": ")" +
                       fmt + R"(", "txtNameNum2": )" + ref("Num") + R"(, "picStar": )" + ref("Star") +
                       R"(, "picFrame": )" + ref("Frame") + R"(, "txtLv": )" + ref("Lv") + R"(, "txtUseLv": )" +
                       ref("UseLv") + R"(, "txtRank": )" + ref("Rank") + R"(, "picEquipped": )" + ref("Equipped");
  if (type == "UIToggleItemButton") fields += R"(, "goToggle": )" + ref("Toggle");
  // The star sprite is 20 wide in the template. The cell takes this as the width of one star, so
  // the strip widths expected below count in steps of 20.
  return R"({"name": "Cell", "components": [{"type": ")" + type + R"(", "fields": {)" + fields + R"(}}],
    "children": [{"name": "Icon", "components": [{"type": "widgets.Sprite"}]},
                 {"name": "Name", "components": [{"type": "widgets.Label"}]},
                 {"name": "Num", "components": [{"type": "widgets.Label"}]},
                 {"name": "Star", "components": [{"type": "widgets.Sprite", "fields": {"width": 20}}]},
                 {"name": "Frame", "components": [{"type": "widgets.Sprite"}]},
                 {"name": "Lv", "components": [{"type": "widgets.Label"}]},
                 {"name": "UseLv", "components": [{"type": "widgets.Label"}]},
                 {"name": "Rank", "components": [{"type": "widgets.Label"}]},
                 {"name": "Equipped", "components": [{"type": "widgets.Sprite"}]},
                 {"name": "Toggle"}]})";
}

// Adds the item components to the engine of the base fixture and installs one item table, whose
// rows the tests name by the k constants. The table sits in a singleton, so it has to be taken out
// again in TearDown or it would reach into the next test.
class ItemWidgetsTest : public UITest {
 protected:
  void SetUp() override {
    // The equipment holder reads its model texts once, when first asked; without a conf bundle
    // it logs their absence, which is no fault of the cells.
    (void)EquipItemProMgr::Instance();
    // The components are registered on the base fixture's engine, so its SetUp has to run first,
    // and they must be registered before a template that names them is built.
    UITest::SetUp();
    RegisterItemComponents(eng->components());
    eng->components().RegisterWithFields<UIRoleView>("UIRoleView");
    GameLang::SetText(521, "{0}W");
    GameLang::SetText(706, "exp ");
    base = std::make_shared<Config::ItemBase>();
    BaseRow(*base, kPotion, "Potion", 3, 0);
    BaseRow(*base, kHelm, "Helm", 1, 11);
    BaseRow(*base, kRing, "Ring", 1, 21, 1);
    BaseRow(*base, kOre, "Ore", 2, 202);
    BaseRow(*base, kBook, "Book", 2, 205);
    BaseRow(*base, kGift, "Gift", 2, 201);
    BaseRow(*base, UIPackage::gachaJarItemIdx, "Jar", 2, 201);
    BaseRow(*base, kFigure, "Figure", 1, 4203);
    // Row 0 is the potion, which therefore has to stay the first row added. Its rank 3 decides the
    // text colour checked below.
    base->mutable_item(0)->set_rank(3);
    ItemProMgr::Instance().SetConf(base);
  }
  void TearDown() override {
    ItemProMgr::Instance().SetConf(nullptr);
    UITest::TearDown();
  }
  template <class T = UIItemButton>
  T* Make(const std::string& json) {
    engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(json), Anchor());  // so rows can clone
    EXPECT_TRUE(errors.empty()) << errors.front();
    return go ? go->GetComponent<T>() : nullptr;
  }
  static ItemPtr Rec(int32_t idx, int32_t stack, int64_t id = 0, int32_t lvl = 0, int32_t quality = 0) {
    Def::Item r;
    // An id of 0 falls back to the index, so tests that do not care about identity still get an id
    // that is not zero.
    r.set_id(id ? id : idx);
    r.set_idx(idx);
    r.set_stack(stack);
    r.set_lvl(lvl);
    r.set_quality(quality);
    return Item::ParsePB(r);
  }
  static std::string Txt(const engine::Handle<widgets::Label>& l) { return l ? l->text() : "<none>"; }
  std::shared_ptr<Config::ItemBase> base;

  static constexpr int32_t kPotion = 301001, kHelm = 110001, kRing = 210001, kOre = 202001, kBook = 205001,
                           kGift = 201001, kFigure = 420301;
};

TEST_F(ItemWidgetsTest, CountTextsFollowTheShowModeAndShortenMillions) {
  auto* cell = Make(Cell("UIItemButton"));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->nOriStarW, 20);
  struct Case {
    int32_t stack;
    int mode;
    const char* text;
  } cases[] = {{3, 1, "Potionx3"}, {1, 1, "Potionx"}, {0, 1, "Potionx"}, {1, 2, "Potionx1"}, {0, 2, "Potionx0"},
               {999999, 1, "Potionx999999"}, {1000000, 1, "Potionx100W"}, {1500000, 1, "Potionx150W"}};
  // Mode 1 leaves the counts 1 and 0 out, mode 2 writes them. Up to 999999 the number stands in
  // full; from 1000000 it is divided by 10000 and put into text 521, so 1500000 becomes 150W.
  for (const Case& c : cases) {
    cell->mShowNumMode = c.mode;
    cell->ShowItemContent(Rec(kPotion, c.stack));
    EXPECT_EQ(Txt(cell->txtNameNum), c.text) << c.stack << "/" << c.mode;
  }
  // The second text from its own template, both in the item's display colour.
  EXPECT_EQ(Txt(cell->txtNameNum2), "150W");
  EXPECT_EQ(cell->txtNameNum2->color(), ItemDef::RankToColor(3));
  EXPECT_TRUE(cell->picIcon->gameObject()->activeSelf());
  EXPECT_EQ(Txt(cell->txtLv), "");
  // A name that holds a marker is not filled again.
  auto odd = std::make_shared<Config::ItemBase>(*base);
  odd->mutable_item(0)->set_name("#NUM#");
  ItemProMgr::Instance().SetConf(odd);
  cell->ShowItemContent(Rec(kPotion, 7));
  EXPECT_EQ(Txt(cell->txtNameNum), "#NUM#x7");
  // Clearing empties the texts and hides the icon and stars; a row-less item clears too.
  cell->ShowItemContent(Rec(999, 1));
  // Index 999 has no row in the table, and the cell drops its item rather than keep the one shown
  // before.
  EXPECT_EQ(cell->mItem, nullptr);
  EXPECT_EQ(Txt(cell->txtNameNum), "");
  EXPECT_FALSE(cell->picIcon->gameObject()->activeSelf());
}

TEST_F(ItemWidgetsTest, EquipmentShowsItsRankFrameAndStarStrip) {
  auto* cell = Make(Cell("UIPackageItemButton", "#NAME# #LVL##NUM#"));
  ASSERT_NE(cell, nullptr);
  auto helm = std::dynamic_pointer_cast<EquipItem>(Rec(kHelm, 1, 5, 12, 7));
  ASSERT_NE(helm, nullptr);
  // The star count is the sub item's level less one, so the level is set one higher than the stars
  // wanted. The same helm is shown again each time, with a new sub item.
  auto starred = [&](int32_t stars) {
    Def::Item sub;
    sub.set_lvl(stars + 1);
    helm->itSubStar = std::make_shared<EquipItem>(sub, nullptr);
    cell->ShowItemContent(helm);
  };
  starred(7);
  // The number marker is filled with nothing for a stack of 1, which leaves the level alone after
  // the name.
  EXPECT_EQ(Txt(cell->txtNameNum), "Helm 12");
  EXPECT_EQ(Txt(cell->txtLv), "Lv.12");
  EXPECT_EQ(cell->picFrame->spriteName(), "rank3");
  EXPECT_TRUE(cell->txtRank->gameObject()->activeSelf());
  EXPECT_EQ(Txt(cell->txtRank), "+2");
  // Above five the strip changes to moons and counts from one again: 7 stars are 7 - 5 = 2 moons,
  // 2 x 20 = 40 wide.
  EXPECT_EQ(cell->picStar->spriteName(), "moon");
  EXPECT_EQ(cell->picStar->width(), 40);
  starred(11);  // beyond the moons the strip stays as it was
  EXPECT_EQ(cell->picStar->spriteName(), "moon");
  EXPECT_EQ(cell->picStar->width(), 40);
  starred(3);
  EXPECT_EQ(cell->picStar->spriteName(), "star");
  EXPECT_EQ(cell->picStar->width(), 60);
  starred(0);
  EXPECT_FALSE(cell->picStar->gameObject()->activeSelf());
  // Each end of the star and the moon ranges.
  for (auto [stars, sprite, width] : {std::tuple{1, "star", 20}, {5, "star", 100}, {6, "moon", 20}, {10, "moon", 100}}) {
    starred(stars);
    EXPECT_TRUE(cell->picStar->gameObject()->activeSelf()) << stars;
    EXPECT_EQ(cell->picStar->spriteName(), sprite) << stars;
    EXPECT_EQ(cell->picStar->width(), width) << stars;
  }
}

// A record's star count widens the strip by the star's width; a hostile count stops at the
// widest strip there is.
TEST_F(ItemWidgetsTest, TheStarStripOfARecordStaysWithinTheRange) {
  auto* cell = Make(Cell("UIItemButton"));
  ASSERT_NE(cell, nullptr);
  // The widest exact strip is 107374182 x 20 = 2147483640. One star more would need 2147483660,
  // above the int32 maximum of 2147483647, so the width is held there instead of wrapping to a
  // negative number.
  for (auto [star, width] : {std::pair{1, 20}, {3, 60}, {107374182, 2147483640}, {107374183, INT32_MAX},
                             {INT32_MAX, INT32_MAX}}) {
    ItemPtr it = Rec(kPotion, 1);
    // The count comes from the record here, not from a sub item, and does not stop at ten as the
    // equipment's does.
    it->src.set_star(star);
    cell->ShowItemContent(it);
    EXPECT_TRUE(cell->picStar->gameObject()->activeSelf()) << star;
    EXPECT_EQ(cell->picStar->width(), width) << star;
  }
  ItemPtr none = Rec(kPotion, 1);
  none->src.set_star(0);
  cell->ShowItemContent(none);
  EXPECT_FALSE(cell->picStar->gameObject()->activeSelf());
}

TEST_F(ItemWidgetsTest, JewelryNamesItsLevelInTheFirstTextOnly) {
  auto* cell = Make(Cell("UIItemButton", "#NAME#"));
  ASSERT_NE(cell, nullptr);
  // With the same template in both texts, a difference can only come from the cell: record level 3
  // adds +2, the level less one, to the first text and nothing to the second.
  cell->sTxtFormat2 = "#NAME#";
  cell->ShowItemContent(Rec(kRing, 1, 8, 3));
  EXPECT_EQ(Txt(cell->txtNameNum), "Ring+2");
  EXPECT_EQ(Txt(cell->txtNameNum2), "Ring");
  EXPECT_EQ(Txt(cell->txtLv), "+2");
}

TEST_F(ItemWidgetsTest, MarkersFollowTheRecommendationAndTheRewardState) {
  Def::Role me;
  EquipmentList worn;
  // Both hooks refer to locals of this test, so they are cleared below before those locals go out
  // of scope.
  PlayerItemUtils::fnMainRoleInfo = [&]() -> const Def::Role* { return &me; };
  PlayerItemUtils::fnMainRoleEquipList = [&]() -> EquipmentList* { return &worn; };
  const std::string recomm = R"(, "picRecomm": {"ref": "Recomm"}}}],)";
  std::string json = Cell("UIPackageItemButton");
  // The first match is the run of brackets that ends the cell component's fields, so the new field
  // lands inside them. The last square bracket of the template closes the list of children, and
  // the child that the field refers to goes in just before it.
  json.replace(json.find("}}],"), 4, recomm);
  json.insert(json.rfind(']'), R"(, {"name": "Recomm", "components": [{"type": "widgets.Sprite"}]})");
  auto* cell = Make<UIPackageItemButton>(json);
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(cell->picRecomm->gameObject()->activeSelf()) << "hidden from the start";
  cell->ShowItemContent(Rec(kHelm, 1, 5, 1));  // nothing worn in its subclass: better
  EXPECT_TRUE(cell->picRecomm->gameObject()->activeSelf());
  cell->ShowItemContent(Rec(kPotion, 1));
  EXPECT_FALSE(cell->picRecomm->gameObject()->activeSelf());
  PlayerItemUtils::fnMainRoleInfo = nullptr;
  PlayerItemUtils::fnMainRoleEquipList = nullptr;

  std::string rjson = Cell("UIRewardItemButton");
  rjson.replace(rjson.find("}}],"), 4, R"(, "goFirstPass": {"ref": "First"}, "picGot": {"ref": "Got"}}}],)");
  rjson.insert(rjson.rfind(']'), R"(, {"name": "First"}, {"name": "Got", "components": [{"type": "widgets.Sprite"}]})");
  auto* reward = Make<UIRewardItemButton>(rjson);
  ASSERT_NE(reward, nullptr);
  struct Case {
    bool first, got, firstShown, gotShown;
  } cases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, false}};
  // The got mark needs the first-pass state as well: with first false and got true both marks stay
  // hidden.
  for (const Case& c : cases) {
    reward->ShowItem(Rec(kPotion, 1), c.first, c.got);
    EXPECT_EQ(reward->goFirstPass->activeSelf(), c.firstShown);
    EXPECT_EQ(reward->picGot->gameObject()->activeSelf(), c.gotShown);
  }
  reward->ShowNullItem();
  EXPECT_FALSE(reward->goFirstPass->activeSelf());
  EXPECT_FALSE(reward->picGot->gameObject()->activeSelf());
}

TEST_F(ItemWidgetsTest, ClicksAndPressesReachTheTargetByName) {
  auto* cell = Make(Cell("UIItemButton"));
  auto* rx = eng->CreateGameObject("Receiver")->AddComponent<Receiver>();
  // Clicks and presses arrive at this object as messages under the names in the cell's event
  // fields. sEvent is not set here and keeps its default, InvokeViewItem.
  cell->goEvent = rx->gameObject();
  cell->sNullItemEvent = "OnEmpty";
  cell->sPressEvent = "OnHold";
  widgets::Click(cell->gameObject());  // empty: the empty cell's message, without argument
  cell->ShowItemContent(Rec(kPotion, 2));
  widgets::Click(cell->gameObject());
  widgets::Press(cell->gameObject(), true);
  EXPECT_TRUE(cell->bPressed);
  // A filled cell passes itself as the argument, so the receiver can tell which cell was hit.
  const std::vector<std::pair<std::string, engine::Component*>> want = {
      {"OnEmpty", nullptr}, {"InvokeViewItem", cell}, {"OnHold", cell}};
  EXPECT_EQ(rx->got, want);
  // With autoView the click goes to the hub's script, never to the target.
  rx->got.clear();
  cell->autoView = true;
  widgets::Click(cell->gameObject());
  EXPECT_TRUE(rx->got.empty());
  // A toggle cell flips before its click runs.
  auto* tg = Make<UIToggleItemButton>(Cell("UIToggleItemButton"));
  tg->goEvent = rx->gameObject();
  tg->ShowItemContent(Rec(kPotion, 1));
  widgets::Click(tg->gameObject());
  EXPECT_TRUE(tg->bToggle);
  EXPECT_TRUE(tg->goToggle->activeSelf());
  EXPECT_EQ(rx->got.size(), 1u);
}

TEST_F(ItemWidgetsTest, ABundledIconLoadsOnItsLayerAndABrokenNameShowsNone) {
  engine::AssetBundleWriter w;
  w.Add("FigureRes", engine::AssetKind::Template,
        R"({"name": "FigureRes", "children": [{"name": "Part", "components": [{"type": "widgets.Sprite"}]}]})");
  // In an icon text the part before the slash is the bundle file's name without its ending, and
  // the part after it the template inside.
  WriteFile(PackagedBundles() / "figures.bytes", w.Finish());
  auto* cell = Make(Cell("UIItemButton"));
  // Puts the given icon text into a copy of the table, shows the figure through it and returns the
  // icon's transform, so that the loaded objects can be counted as its children.
  auto icon = [&](const std::string& text) {
    auto t = std::make_shared<Config::ItemBase>(*base);
    for (auto& r : *t->mutable_item())
      if (r.idx() == kFigure) r.set_icon(text);
    ItemProMgr::Instance().SetConf(t);
    cell->ShowItemContent(Rec(kFigure, 1));
    Frames(1);  // the old icon objects go at the end of the frame
    return cell->picIcon->transform();
  };
  engine::Transform* tr = icon("figures/FigureRes");
  ASSERT_EQ(tr->childCount(), 1);
  EXPECT_EQ(tr->GetChild(0)->gameObject()->layer(), 15);
  EXPECT_EQ(tr->GetChild(0)->GetChild(0)->gameObject()->layer(), 15);
  // The rule is one slash with text on both sides. These five break it with no slash, an empty
  // half twice, and two slashes twice.
  for (const char* broken : {"figures", "/FigureRes", "figures/", "a/b/c", "../figures/FigureRes"}) {
    // Cleared for each name, so that the count of one belongs to this name alone.
    warnings.clear();
    tr = icon(broken);
    EXPECT_EQ(tr->childCount(), 0) << broken;
    EXPECT_FALSE(cell->picIcon->gameObject()->activeSelf()) << broken;
    EXPECT_EQ(WarningsWith("names no bundle and resource"), 1u) << broken;
  }
}

TEST(ItemIconTextRobustness, MutatedNamesNeverLeaveTheBundleFolder) {
  // The fixed seed makes a failing text come up again in the next run.
  std::mt19937 rng(1302);
  for (const std::string valid : {"figures/FigureRes", "ui_pet/Pet_01", "a/b"}) {
    ASSERT_TRUE(ItemIconText::SplitBundleRes(valid));
    for (int i = 0; i < 2000; ++i) {
      const std::string text = testsupport::Mutate(valid, rng);
      const auto names = ItemIconText::SplitBundleRes(text);
      // Refusing a text is a valid outcome, and only accepted splits are held to the checks. The
      // first half names a bundle file, so it must hold no slash, backslash, colon or double dot
      // that could lead out of the folder.
      if (!names) continue;
      EXPECT_FALSE(names->first.empty() || names->second.empty()) << text;
      // Joining the halves must give the text back, so a split may not drop or alter characters to
      // make a name pass.
      EXPECT_EQ(names->first + "/" + names->second, text);
      EXPECT_EQ(names->first.find(".."), std::string::npos) << text;
      EXPECT_EQ(names->first.find_first_of("/\\:"), std::string::npos) << text;
      EXPECT_EQ(names->second.find('/'), std::string::npos) << text;
    }
  }
}

TEST_F(ItemWidgetsTest, LuaReadsTheCellAndShowsAnItemInIt) {
  ItemLuaBinding::DescribeClasses();
  auto* cell = Make(Cell("UIItemButton"));
  // The script sets two fields before it calls the method, so the text Potion:1 proves that its
  // writes reached the cell. Mode 2 is the reason why the single count appears.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    function CellProbe(btn, it)
      btn.sTxtFormat = '#NAME#:#NUM#'
      btn.mShowNumMode = 2
      btn:ShowItemContent(it)
      return btn.mItem.idx .. '|' .. btn.sEvent .. '|' .. btn.nOriStarW
    end)"));
  lua::LuaValue out;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptStaticCall(
      "CellProbe", {lua::LuaValue::Object(cell), lua::LuaValue::Object(Rec(kPotion, 1))}, out));
  EXPECT_EQ(out.ToString(), "301001|InvokeViewItem|20");
  EXPECT_EQ(Txt(cell->txtNameNum), "Potion:1");
  // The function is a global in the script state behind a singleton, so it is removed again.
  ScriptMgr::Instance().ScriptDoString("CellProbe = nil");
}

// A picker of two slots over three candidate toggle cells, its receiver recording changes.
class PickerTest : public ItemWidgetsTest {
 protected:
  // List and grid are two components of one object, so both references name the same path. The
  // cells' own paths begin with the name of the list they sit in, Mtrls or Slots.
  void SetUp() override {
    ItemWidgetsTest::SetUp();
    const std::string json = R"({"name": "Picker", "components": [{"type": "UIItemListSelectPanel", "fields": {
        "uilstMtrls": {"ref": "Mtrls"}, "grMtrls": {"ref": "Mtrls"}, "uilstSelMtrls": {"ref": "Slots"},
        "grSelMtrls": {"ref": "Slots"}, "sEventChanged": "OnPicked"}}],
      "children": [
        {"name": "Mtrls", "transform": {"position": [0, 200, 0]},
         "components": [{"type": "UIList"}, {"type": "widgets.Grid", "fields": {"cellWidth": 100}}],
         "children": [)" + Cell("UIToggleItemButton", "#NAME#", "Mtrls/Cell/") + R"(]},
        {"name": "Slots", "components": [{"type": "UIList"}, {"type": "widgets.Grid", "fields": {"cellWidth": 100}}],
         "children": [)" + Cell("UIItemSlot", "#NAME#", "Slots/Cell/") + R"(]}]})";
    picker = Make<UIItemListSelectPanel>(json);
    ASSERT_NE(picker, nullptr);
    rx = eng->CreateGameObject("Receiver")->AddComponent<Receiver>();
    picker->goEvent = rx->gameObject();
    // The three candidates share one index and differ by id, so the checks show that the choice
    // goes by the single item and not by its kind.
    for (int i = 0; i < 3; ++i) items->push_back(Rec(kOre, 5, 100 + i));
    picker->Init(2, items);
  }
  UIToggleItemButton* Candidate(int i) { return dynamic_cast<UIToggleItemButton*>(picker->uilstMtrls->At(i)); }
  // Gives one id per slot in slot order, with 0 for an empty slot, so gaps stay visible.
  std::vector<int64_t> Chosen() {
    std::vector<int64_t> ids;
    for (const ItemPtr& it : picker->GetCurSel()) ids.push_back(it ? it->src.id() : 0);
    return ids;
  }
  UIItemListSelectPanel* picker = nullptr;
  Receiver* rx = nullptr;
  std::shared_ptr<std::vector<ItemPtr>> items = std::make_shared<std::vector<ItemPtr>>();
};

TEST_F(PickerTest, TapsMoveItemsBetweenCandidatesAndSlots) {
  EXPECT_EQ(picker->uilstMtrls->nActiveCount, 3);
  EXPECT_EQ(picker->GetActiveSelSlotList().size(), 2u);
  picker->OnSelectFromMtrl(Candidate(0));
  picker->OnSelectFromMtrl(Candidate(2));
  EXPECT_EQ(Chosen(), (std::vector<int64_t>{100, 102}));
  EXPECT_TRUE(Candidate(2)->bToggle);
  EXPECT_FALSE(Candidate(1)->bToggle);
  // Full: a third candidate changes nothing, and the change is still told.
  picker->OnSelectFromMtrl(Candidate(1));
  EXPECT_EQ(Chosen(), (std::vector<int64_t>{100, 102}));
  EXPECT_FALSE(Candidate(1)->bToggle);
  EXPECT_EQ(rx->got.size(), 3u);
  EXPECT_EQ(rx->got.back(), (std::pair<std::string, engine::Component*>{"OnPicked", picker}));
  // A second tap takes it back out; a tap on a slot empties it.
  picker->OnSelectFromMtrl(Candidate(0));
  // The emptied slot stays a gap: 102 keeps its place in the second slot and does not move up.
  EXPECT_EQ(Chosen(), (std::vector<int64_t>{0, 102}));
  EXPECT_FALSE(Candidate(0)->bToggle);
  picker->OnSelectCurMtrl(picker->GetActiveSelSlotList()[1]);
  EXPECT_EQ(Chosen(), (std::vector<int64_t>{0, 0}));
  EXPECT_EQ(picker->GetItemIconPosGlobal(999), engine::Vector3{});
}

TEST_F(PickerTest, ChoiceInEmptiesTheSlotsBeyondItAndIsQuietWhenUnchanged) {
  // A whole selection set at once is told once, not once per slot.
  picker->SetCurSel({(*items)[1], (*items)[2]});
  EXPECT_EQ(Chosen(), (std::vector<int64_t>{101, 102}));
  EXPECT_EQ(rx->got.size(), 1u);
  picker->SetCurSel({(*items)[1], (*items)[2]});
  EXPECT_EQ(rx->got.size(), 1u);
  picker->SetCurSel({(*items)[0]});
  EXPECT_EQ(Chosen(), (std::vector<int64_t>{100, 0}));
  EXPECT_TRUE(Candidate(0)->bToggle);
  EXPECT_FALSE(Candidate(2)->bToggle);
  EXPECT_EQ(rx->got.size(), 2u);
  // The slot's icon flies in from its candidate and the leaving one out to it.
  auto* slot = picker->GetActiveSelSlotList()[0];
  // Right after the change the icon is faint. Five frames are enough for the flight to end, at
  // full alpha and back at the position the slot has stored for it.
  EXPECT_NEAR(slot->picIcon->alpha(), UIItemSlot::kFaintAlpha, 1e-6);
  Frames(5);
  EXPECT_NEAR(slot->picIcon->alpha(), 1, 1e-6);
  EXPECT_EQ(slot->picIcon->transform()->localPosition(), slot->vIconOriPos);
}

// The role view's template: the bag view with its tabs over a grid of bag cells.
class BagViewTest : public ItemWidgetsTest {
 protected:
  void SetUp() override {
    ItemWidgetsTest::SetUp();
    // The start shared by the four tab toggles, which all belong to group 71. The value that
    // follows is true for the materials tab alone, so its list is the first one shown.
    const std::string tab = R"({"type": "widgets.Toggle", "fields": {"group": 71, "value": )";
    const std::string json = R"({"name": "UIRoleView", "components": [
        {"type": "UIRoleView", "fields": {"lstTag": ["FullScreen"], "uiPackage": {"ref": "Package"}}}],
      "children": [{"name": "Package", "components": [{"type": "UIPackage", "fields": {
          "grList": {"ref": "Package/Grid"}, "uilstItems": {"ref": "Package/Grid"}, "tgGoods": {"ref": "Package/Goods"},
          "tgEquip": {"ref": "Package/Equip"}, "tgMtrl": {"ref": "Package/Mtrl"}, "tgSkill": {"ref": "Package/Skill"}}}],
        "children": [
          {"name": "Goods", "components": [)" + tab + R"(false}}]},
          {"name": "Equip", "components": [)" + tab + R"(false}}]},
          {"name": "Mtrl", "components": [)" + tab + R"(true}}]},
          {"name": "Skill", "components": [)" + tab + R"(false}}]},
          {"name": "Grid", "components": [{"type": "UIList"}, {"type": "widgets.Grid"}],
           "children": [)" + Cell("UIPackageItemButton", "#NAME#", "Package/Grid/Cell/") + R"(]}]}]})";
    view = Make<UIRoleView>(json);
    ASSERT_NE(view, nullptr);
    pkg = view->uiPackage.Get();
    int64_t id = 1;
    // The ids run from 1 in this order, which gives the names expected in the tests: Ore1,
    // Potion2, Ore3, Book4, the jar as 5, Gift6 and Ore7.
    for (int32_t idx : {kOre, kPotion, kOre, kBook, UIPackage::gachaJarItemIdx, kGift, kOre})
      bag.AddUpdateItem(Rec(idx, 2, id++), false, 0);
  }
  void TearDown() override {
    // A form that is still shown is hidden while the engine and the bag exist, because hiding is
    // what ends its listening to the bag.
    if (view && view->eStatus() == UIForm::show) view->DoHideUI(true);
    ItemWidgetsTest::TearDown();
  }
  // Passes over the padding cells, which hold no item, and appends the id to the name, so that
  // equal ores can be told apart and their order checked.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (int i = 0; i < pkg->uilstItems->nActiveCount; ++i) {
      auto* b = dynamic_cast<UIItemButton*>(pkg->uilstItems->At(i));
      if (b && b->mItem) out.push_back(b->mItem->name() + std::to_string(b->mItem->src.id()));
    }
    return out;
  }
  // A rebuild writes one log line that starts with bag, so counting those lines counts the
  // rebuilds.
  size_t Rebuilds() const { return Count(logs, "bag: "); }
  ItemPackage bag;
  UIRoleView* view = nullptr;
  UIPackage* pkg = nullptr;
};

TEST_F(BagViewTest, TabsListTheirKindsInPaddedCells) {
  view->DoShowUI(nullptr);
  EXPECT_EQ(pkg->uilstItems->nActiveCount, 16);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ore1", "Ore3", "Ore7"}));
  EXPECT_EQ(Count(logs, "bag: materials tab, 16 cells, 3 filled: Ore, Ore, Ore"), 1u);
  int at = 0;
  // The first of several matching cells is returned and its place is put into at. Without a match
  // the result is null and at becomes -1.
  EXPECT_EQ(pkg->GetButtonByItemIdx(kOre, at), pkg->uilstItems->At(0));
  EXPECT_EQ(at, 0);
  EXPECT_EQ(pkg->GetButtonByItemIdx(kBook, at), nullptr);
  EXPECT_EQ(at, -1);
  // The equipment tab has no list of its own: the materials stay.
  pkg->tgEquip->Set(true, true);
  pkg->OnSelectTab(pkg->tgEquip.Get());
  // The list is rebuilt at most once per frame, so a frame has to pass before the cells are read.
  Frames(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ore1", "Ore3", "Ore7"}));
  // The goods tab leaves the jar out.
  pkg->tgGoods->Set(true, true);
  pkg->OnSelectTab(pkg->tgGoods.Get());
  Frames(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Potion2", "Gift6"}));
  pkg->tgSkill->Set(true, true);
  pkg->OnSelectTab(pkg->tgSkill.Get());
  Frames(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Book4"}));
}

TEST_F(BagViewTest, FiveBagChangesInAFrameCostOneRebuild) {
  view->DoShowUI(nullptr);
  Frames(1);
  // Taken as a starting count, because showing the form has already built the list once.
  const size_t before = Rebuilds();
  for (int i = 0; i < 5; ++i) bag.AddUpdateItem(Rec(kOre, 3 + i, 50 + i), true, 0);
  EXPECT_EQ(Rebuilds(), before);
  Frames(1);
  EXPECT_EQ(Rebuilds(), before + 1);
  // Three ores from SetUp and five new ids make 8, so the single rebuild took in all the changes.
  EXPECT_EQ(Shown().size(), 8u);
  // Two more frames without a bag change add no rebuild, so the mark must have been cleared by the
  // first one.
  Frames(2);
  EXPECT_EQ(Rebuilds(), before + 1);
  // Hidden, the form no longer listens.
  view->DoHideUI(true);
  bag.AddUpdateItem(Rec(kOre, 1, 99), true, 0);
  EXPECT_FALSE(pkg->bItemListDirty);
}

TEST(AttrLines, ValuesWithTheirGainsInColourMarkup) {
  // This test has no fixture, so it starts and stops its own engine, in which the labels and lines
  // are created.
  EngineHarness h("attr_lines");
  h.Start();
  // An attribute's name is the text at 475 plus its type, so type 1 reads text 476, here A1.
  for (int t = 1; t <= 10; ++t) GameLang::SetText(475 + t, "A" + std::to_string(t));
  auto label = [&](const char* n) { return h.eng->CreateGameObject(n)->AddComponent<widgets::Label>(); };
  auto* up = h.eng->CreateGameObject("Up")->AddComponent<UIEquipAttrUpgradeLine>();
  up->txtName = label("Name");
  up->txtValue = label("Value");
  up->txtValueAdd = label("Add");
  // Each pair is type and value. The gain is 150 - 120 = 30, shown in colour markup behind the
  // value in one label and on its own in the other.
  up->ShowAttrUpgrade({2, 120}, {2, 150});
  EXPECT_EQ(up->txtValue->text(), "120  [00FF60]+30[-]");
  EXPECT_EQ(up->txtValueAdd->text(), "+30");
  up->ShowAttrMax({2, 150}, {2, 120});
  // A maximum below the value, 120 against 150, leaves the gain text empty instead of showing -30.
  EXPECT_EQ(up->txtValueAdd->text(), "");
  up->ShowAttrMax({2, 150}, {2, 150});  // no gain is still a gain shown
  EXPECT_EQ(up->txtValueAdd->text(), "+0");
  up->ShowAttr(nullptr);
  EXPECT_EQ(up->txtValue->text(), "");
  const EquipItemAttrValue hp{1, 40};
  up->ShowAttr(&hp);
  EXPECT_EQ(up->txtName->text() + " " + up->txtValue->text(), "A1 +40");

  auto* line = h.eng->CreateGameObject("Line")->AddComponent<UIAttrLine>();
  line->txtValue = label("V");
  line->txtName = label("N");
  // Type 9 is shown as a percentage and its value counts in hundredths: 1234 / 100 = 12.34.
  line->Show(9, 1234);
  EXPECT_EQ(line->txtValue->text(), "12.34%");
  EXPECT_EQ(line->txtName->text(), "A9");

  auto* val = h.eng->CreateGameObject("Val")->AddComponent<UIEquipAttrValue>();
  val->battleValue = label("BV");
  val->battleName = label("BN");
  // With isSet the value stands in colour, followed by the gain 15 - 10 = 5, and when there is no
  // gain the bare number is left. Without isSet the second value does not show and the first gets
  // a plus sign.
  struct Case {
    int value, value1;
    bool isSet;
    const char* text;
  } cases[] = {{10, 15, true, "[00ccff]10 [00FF60](+5)[-]"}, {10, 15, false, "+10"}, {10, 10, true, "10"}};
  for (const Case& c : cases) {
    val->initAttrValue("Atk", c.value, c.value1, c.isSet);
    EXPECT_EQ(val->battleValue->text(), c.text);
    EXPECT_EQ(val->battleName->text(), "Atk");
  }
  h.Stop();
}

}  // namespace
