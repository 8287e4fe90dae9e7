// The titles in the running client: the best title of a kind counts and the kinds add up,
// the show-title request leaves the shown title alone, the next combat title quest skips
// finished and rewarded quests, and the title form opened by the hub from its shipped
// template shows the states of a kind's titles, keeps at most three animated icons while its
// list scrolls and asks for an owned title once.
#include <random>

#include "../equip/EquipFixture.h"
#include "Cfg/QuestDetail.pb.h"
#include "Cfg/RoleCombat.pb.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/GetQuests.pb.h"
#include "features/equip/UITitleIcon.h"
#include "features/title/TitleUtils.h"
#include "features/title/UITitle.h"
#include "lobby/UILobbyFuncNotif.h"
#include "platform/widgets/Panel.h"

namespace clienttest::equiptest {
namespace {

// Kind 4201: 300 and 500; kind 4202: 500 and 2000; kind 4206 (never counted): 900; kind 4203:
// six animated titles of 10 each.
constexpr int kA300 = 420101, kA500 = 420102, kB500 = 420201, kB2000 = 420202, kX900 = 420601, kC0 = 420301;
// The number in each name is the attack its attribute row gives. kAttr500 serves both kA500 and
// kB500, so those two titles are worth the same though they belong to different kinds.
constexpr int kAttr300 = 7601, kAttr500 = 7602, kAttr2000 = 7603, kAttr900 = 7604, kAttr10 = 7605;

// Derives a bag id from a title's index, so a test can name the stack without keeping a table.
// 420101 gives 5000 + 101 + 1 * 10 = 5111, and 420201 gives 5000 + 201 + 20 = 5221. The eleven
// titles get distinct ids, all clear of the 7001 used for the stone.
int64_t IdOf(int idx) { return 5000 + idx % 1000 + (idx / 100 % 100) * 10; }

// Each test calls EnterTitleTown first, since it delivers the tables that give the title indexes
// their meaning. Own and ShowTitle then play the server's part: they push a reply and Sync, so the
// client has the new state before the test looks at it.
class TitleTest : public EquipTest {
 protected:
  void SetUp() override {
    h.WriteTemplateBundle("UITitle", hudtest::ShippedBundleTemplates("UITitle"));
    h.WriteTemplateBundle("atlas_equip", hudtest::ShippedBundleTemplates("atlas_equip"));
    h.WriteTemplateBundle("TitleFx", {{"Flame", R"({"name": "Flame"})"}});
    EquipTest::SetUp();
    std::string err;
    auto mini = engine::Template::FromJson(
        ShippedFile("data-src/ui/Resources/Prefab/GUI/MiniScene/UIMiniSceneTitleRoleView.json"), &err);
    ASSERT_TRUE(mini) << err;
    eng->resources().RegisterTemplate("Prefab/GUI/MiniScene/UIMiniSceneTitleRoleView", mini);
    // Each text spells its own number, so a label that reads T712 shows which text the form
    // picked.
    for (int n : {711, 712, 713}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(714, "Already shown");
    GameLang::SetText(476, "Hp");
  }

  void EnterTitleTown() {
    ASSERT_NO_FATAL_FAILURE(EnterTown());
    Config::ItemBase items;
    // The kind is the index without its last two digits: 420102 / 100 = 4201. Titles added here
    // must keep that numbering, or they land in another kind.
    for (auto [idx, attr] : {std::pair{kA300, kAttr300}, {kA500, kAttr500}, {kB500, kAttr500}, {kB2000, kAttr2000},
                             {kX900, kAttr900}})
      BaseRow(items, idx, ("Title" + std::to_string(idx)).c_str(), 1, idx / 100, 1, attr);
    for (int i = 0; i < 6; ++i) {
      BaseRow(items, kC0 + i, "Flame", 1, 4203, 1, kAttr10);
      items.mutable_item(items.item_size() - 1)->set_icon("TitleFx/Flame");
    }
    // This hits the sixth row, 420306, because it was added last. With two slashes the name does
    // not split into a bundle and a template, so the scroll test expects no animated icon there.
    items.mutable_item(items.item_size() - 1)->set_icon("TitleFx/../Flame");  // a malformed icon name
    BaseRow(items, kStoneA, "Stone A", 2, 200, 999);
    Config::ItemAttr attrs;
    for (auto [idx, atk] : {std::pair{kAttr300, 300}, {kAttr500, 500}, {kAttr2000, 2000}, {kAttr900, 900}, {kAttr10, 10}})
      AttrRow(attrs, idx, 0, 1, atk);
    // Row 1 is the second one added above, kAttr500. Reordering that list would move the 40 Hp to
    // another title.
    attrs.mutable_item(1)->set_hp(40);
    Config::RoleCombat combat;  // one combat point per attack point
    // Only one weight is delivered, so Hp adds nothing to the fight value: the 500 titles carry 40
    // Hp and still count as 500.
    auto* w = combat.add_item();
    w->set_idx(2);
    w->set_coef(1.0f);
    Config::QuestDetail quests;
    // Each entry is the quest, the title it rewards and the amount it needs; that amount is what
    // the next-quest calls return.
    for (auto [idx, reward, need] : {std::array{411001, kA300, 1000}, {411002, kB500, 2000}, {411003, kA500, 3000}}) {
      auto* q = quests.add_item();
      q->set_idx(idx);
      q->set_end_evt(100120);
      q->set_end_arg_b(need);
      q->set_reward_a(reward);
    }
    Msg::GetConfig::Res tables = Delivery({{220, &items}, {222, &attrs}, {412, &combat}, {300, &quests}});
    for (auto& t : *tables.mutable_data()) t.set_md5("titles" + std::to_string(t.type()));  // not the town's versions
    Send("Msg.GetConfig.Res", tables);
    Sync();
  }

  // The bag holds exactly the titles given (the others' stacks go to 0).
  void Own(const std::vector<int>& owned) {
    Msg::OperItems::Res res;
    // Every title is sent on each call, with a count of 0 for those not owned, so a call replaces
    // the previous set instead of adding to it. A title added to the tables must be added here
    // too, or it stays in the bag between cases.
    for (int idx : {kA300, kA500, kB500, kB2000, kX900, kC0, kC0 + 1, kC0 + 2, kC0 + 3, kC0 + 4, kC0 + 5}) {
      const bool have = std::find(owned.begin(), owned.end(), idx) != owned.end();
      *res.add_item() = ItemRecord(IdOf(idx), idx, 0, 1, have ? 1 : 0);
    }
    Send("Msg.OperItems.Res", res);
    Sync();
  }

  // The shown title is a counter on the hero whose value is the title's index, not its bag id.
  // Nothing here checks that the title is owned, so call Own first where that matters.
  void ShowTitle(int idx) {
    Msg::GetCounters::Res res;
    auto* c = res.add_counter();
    c->set_role(kHero);
    c->set_type(10000102);
    c->set_num(idx);
    Send("Msg.GetCounters.Res", res);
    Sync();
  }

  static std::vector<Msg::OperItems::Req> TitleRequests(const std::vector<ClientFrame>& frames) {
    std::vector<Msg::OperItems::Req> out;
    for (const ClientFrame& f : Named(frames, "Msg.OperItems.Req")) {
      Msg::OperItems::Req r;
      EXPECT_TRUE(r.ParseFromString(f.body));
      // The same message carries other item operations, so only those with the show-title code are
      // kept.
      if (r.oper() == 200312) out.push_back(r);
    }
    return out;
  }

  UITitle* OpenTitles(bool withParams = false) {
    FunctionParamSet fps;
    fps.Set("Type", 1);
    if (withParams) Lobby::UI()->InvokeYuxiangTitleView();
    else Lobby::UI()->InvokeTitleView();
    Frames(30);
    // Only a form active in the hierarchy counts; with none open after the 30 frames the result is
    // null, which callers assert on.
    for (UITitle* f : eng->FindObjectsOfType<UITitle>())
      if (f->gameObject()->activeInHierarchy()) return f;
    return nullptr;
  }
};

TEST_F(TitleTest, TheBestTitleOfAKindCountsAndTheKindsAddUp) {
  ASSERT_NO_FATAL_FAILURE(EnterTitleTown());
  struct Case {
    const char* what;
    std::vector<int> owned;
    int allMine, oneMax, countMine, atkTotal;
  };
  // The columns are the owned total, the best single title, the number owned and the attack total.
  // Two titles of one kind give max(300, 500) = 500, while two kinds give 300 + 500 = 800; the
  // count is 2 both times.
  const Case cases[] = {
      {"300 and 500 of one kind", {kA300, kA500}, 500, 500, 2, 500},
      {"300 and 500 of two kinds", {kA300, kB500}, 800, 500, 2, 800},
      {"a kind past the five never counts", {kA500, kX900}, 500, 500, 1, 500},
      {"none owned", {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Own(c.owned);
    EXPECT_EQ(TitleUtils::getAllFightVal(true), c.allMine);
    EXPECT_EQ(TitleUtils::getOneMaxFightVal(true), c.oneMax);
    EXPECT_EQ(TitleUtils::getAllCount(true), c.countMine);
    // The lookup is by key, so the case with nothing owned also needs an Atk entry, holding 0.
    EXPECT_EQ(TitleUtils::getAttrTotal().at("Atk"), c.atkTotal);
    // Every row counts for all titles, owned or not: 500 + 2000 + 10 over the three kinds.
    EXPECT_EQ(TitleUtils::getAllFightVal(false), 2510);
    // Ten of the eleven rows: two of kind 4201, two of 4202 and six of 4203. The one of kind 4206
    // is left out here as well.
    EXPECT_EQ(TitleUtils::getAllCount(false), 10);
    EXPECT_EQ(TitleUtils::getAllTypeCount(false, 2), 0) << "attributes count owned titles only";
  }
  Own({kA500});
  EXPECT_EQ(TitleUtils::getAttrTotal().at("Hp"), 40);
  EXPECT_EQ(TitleUtils::getCurrentCombatTitleIcon(), "");
}

TEST_F(TitleTest, AskingForTheShownTitleSendsNothingAndANewTitleIsAskedForOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterTitleTown());
  Own({kA300});
  ShowTitle(kA300);
  // The hook is tested before it is called, so an unset one fails the assertion instead of ending
  // the run.
  ASSERT_TRUE(UILobby::fnFindMyTitle && UILobby::fnFindMyTitle(kA300));
  ItemPtr shown = TitleUtils::findMyTitle(kA300);
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(TitleUtils::reqTitle(shown));
  EXPECT_TRUE(TitleRequests(Sync()).empty());

  // A title arriving in the bag: the hub asks to show it, with its id and nothing else.
  Msg::OperItems::Res res;
  *res.add_item() = ItemRecord(IdOf(kB500), kB500, 0, 1, 1);
  *res.add_item() = ItemRecord(7001, kStoneA, 0, 0, 3);  // not a title: not asked for
  Send("Msg.OperItems.Res", res);
  const auto asked = TitleRequests(Sync());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].id(), IdOf(kB500));
  // Comparing the serialized bytes catches any extra field set in the request, which checking the
  // known fields one by one would miss.
  Msg::OperItems::Req only;
  only.set_oper(200312);
  only.set_id(IdOf(kB500));
  EXPECT_EQ(asked[0].SerializeAsString(), only.SerializeAsString()) << "no other field";
}

TEST_F(TitleTest, TheNextCombatTitleQuestSkipsFinishedAndRewardedQuests) {
  ASSERT_NO_FATAL_FAILURE(EnterTitleTown());
  Msg::GetQuests::Res rec;
  auto* done = rec.add_quest();
  done->set_idx(411001);
  done->set_status(5);
  Send("Msg.GetQuests.Res", rec);
  Sync();
  Own({kB500});  // 411001 finished though its title is missing; 411002's title is owned
  ASSERT_TRUE(UILobbyFuncNotif::fnNextTitleQuestCombat);
  // 411001 drops out by its status and 411002 by its owned reward, which leaves 411003 and its
  // need of 3000.
  EXPECT_EQ(UILobbyFuncNotif::fnNextTitleQuestCombat(), 3000);
  EXPECT_EQ(TitleUtils::getNextQuestCombatIcon(), "");
  EXPECT_TRUE(TitleUtils::SendQuest());
  const auto sent = Named(Sync(), "Msg.SetQuest.Req");
  ASSERT_EQ(sent.size(), 1u);

  // Owning kA500 as well rewards the last open quest, so the next amount is 0 and nothing is sent.
  Own({kB500, kA500});
  EXPECT_EQ(TitleUtils::getNextQuestCombat(), 0);
  EXPECT_FALSE(TitleUtils::SendQuest());
  EXPECT_TRUE(Named(Sync(), "Msg.SetQuest.Req").empty());
}

TEST_F(TitleTest, TheTitleFormShowsTheStatesOfAKindAndAsksForAnOwnedTitle) {
  ASSERT_NO_FATAL_FAILURE(EnterTitleTown());
  Own({kA300, kA500, kB500});
  ShowTitle(kB500);
  UITitle* form = OpenTitles();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Shown(form->GoTotal.Get()));
  EXPECT_FALSE(Shown(form->GoDetail.Get()));
  // Owned: 500 from kind 4201 plus 500 from kind 4202. All titles: 500 + 2000 + 10.
  EXPECT_EQ(Text(form->fightValueLabel), "1000/2510");
  EXPECT_NE(Text(form->txtAttr).find("Atk：[-][00fa5f]1000[-]"), std::string::npos) << Text(form->txtAttr);
  EXPECT_TRUE(Shown(form->titleIcon.Get())) << "the shown title is owned";
  ASSERT_NE(form->mPlayerDisplay(), nullptr);
  EXPECT_TRUE(Shown(form->mPlayerDisplay())) << "the model on the overview";

  engine::Transform* tabs = form->tggTabs->transform();
  auto tab = [&](const char* n) { return tabs->Find(n)->gameObject()->GetComponent<widgets::Toggle>(); };
  form->OnSelTab(tab("titleA"));
  EXPECT_FALSE(Shown(form->mPlayerDisplay()));
  UITitleDetail* detail = UITitleDetail::instance_.Get();
  ASSERT_NE(detail, nullptr);
  // Within one tab the figures cover that kind alone: its best owned title against its best title,
  // and two owned of two.
  EXPECT_EQ(Text(detail->myFightLabelOfSub), "500/500");
  EXPECT_EQ(Text(detail->haveCountLabel), "2/2");
  auto row = [&](int i) { return dynamic_cast<UITitleDetailItem*>(detail->uilst->At(i)); };
  ASSERT_NE(row(1), nullptr);
  EXPECT_FALSE(Shown(row(0)->titleStatus.Get())) << "the weaker owned title has no state";
  EXPECT_TRUE(Shown(row(1)->titleStatus.Get()));
  EXPECT_EQ(row(1)->titleStatus->spriteName(), "active");

  form->OnSelTab(tab("titleB"));
  EXPECT_TRUE(Shown(form->GoFragrance.Get()));
  // Row 0 is kB500, the shown title, and row 1 is kB2000, which is not owned. The sprite names
  // must match the atlas letter for letter, odd spelling included.
  EXPECT_EQ(row(0)->titleStatus->spriteName(), "equiped");
  EXPECT_EQ(row(1)->titleStatus->spriteName(), "wNotGet");
  EXPECT_TRUE(Shown(row(1)->titleNoHave.Get()));
  // The tip of the shown title: no button; asking anyway says so and sends nothing.
  EXPECT_FALSE(Shown(detail->btn.Get()));
  EXPECT_EQ(Text(detail->buttonStatus), "T712");
  detail->ReqTitle();
  EXPECT_TRUE(Logged("Already shown"));
  EXPECT_TRUE(TitleRequests(Sync()).empty());

  // Kind 4201's weaker title, chosen in the list: asked for once.
  form->OnSelTab(tab("titleA"));
  // The weaker title carries no state mark, yet it can still be chosen and asked for, because it
  // is owned and not the one shown.
  detail->OnActivate(row(0)->gameObject()->GetComponent<widgets::Toggle>());
  EXPECT_EQ(Text(detail->buttonStatus), "T711");
  detail->ReqTitle();
  const auto asked = TitleRequests(Sync());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].id(), IdOf(kA300));
}

TEST_F(TitleTest, NoMoreThanThreeAnimatedIconsExistWhileTheListScrolls) {
  ASSERT_NO_FATAL_FAILURE(EnterTitleTown());
  Own({});
  UITitle* form = OpenTitles(true);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Shown(form->GoFragrance.Get())) << "opened with parameters: tab titleB";
  form->OnSelTab(form->tgTitleC.Get());
  UITitleDetail* detail = UITitleDetail::instance_.Get();
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(detail->uilst->ActiveCount(), 6);
  // A row counts as animated when its icon has a child object, so this sees what exists in the
  // scene and not what the list intends.
  auto animated = [&] {
    std::vector<int> at;
    for (int i = 0; i < detail->uilst->ActiveCount(); ++i) {
      auto* r = dynamic_cast<UITitleDetailItem*>(detail->uilst->At(i));
      if (r->titleIcon->transform()->childCount() > 0) at.push_back(i);
    }
    return at;
  };
  EXPECT_EQ(animated(), (std::vector<int>{0, 1, 2}));
  auto* panel = detail->svMyView->GetComponent<widgets::Panel>();
  // Scrolled by 2.4 and 4 rows (the offset runs negative downwards); the last row's icon
  // name is malformed and loads nothing.
  for (auto [offset, expect] : {std::pair{-240.0f, std::vector<int>{2, 3, 4}}, {-400.0f, std::vector<int>{4}},
                                {0.0f, std::vector<int>{0, 1, 2}}}) {
    // Rows are 100 high, so -240 puts row 2 at the top, partly cut off. At -400 rows 4 and 5
    // remain, and only row 4 has a usable icon. The return to 0 checks that dropped icons are made
    // again.
    panel->SetClipOffset({0, offset});
    detail->svMyView->SetCurrentMomentum({0, 1, 0});
    Frames(1);
    detail->svMyView->SetCurrentMomentum({0, 0, 0});
    EXPECT_EQ(animated(), expect) << offset;
  }
}

TEST(TitleIconNameTest, OnlyABundleAndATemplateNameSplit) {
  struct Case {
    const char* icon;
    bool ok;
    const char* bundle;
    const char* name;
  };
  // A name splits only with exactly one forward slash, text on both sides, no backslash and no
  // part that is a step up the path.
  const Case cases[] = {{"TitleFx/Flame", true, "TitleFx", "Flame"}, {"Flame", false, "", ""},
                        {"/Flame", false, "", ""},                   {"TitleFx/", false, "", ""},
                        {"a/b/c", false, "", ""},                    {"../Flame", false, "", ""},
                        {"TitleFx/..", false, "", ""},               {"a\\b/c", false, "", ""}};
  for (const Case& c : cases) {
    std::string b, n;
    EXPECT_EQ(UITitleIcon::SplitAnimated(c.icon, b, n), c.ok) << c.icon;
    EXPECT_EQ(b, c.bundle) << c.icon;
    EXPECT_EQ(n, c.name) << c.icon;
  }
  // Mutated names never split into a path step or a part with a separator.
  std::mt19937 rng(4203);
  const std::string alphabet = "ab./\\ -";
  for (int i = 0; i < 5000; ++i) {
    std::string s = "TitleFx/Flame";
    // The count runs from rng() % 4 down to 0, so each name gets one to four edits.
    for (int k = rng() % 4; k >= 0; --k) {
      // The position may equal the length; the replace branch rules that out, so it becomes an
      // append.
      const size_t at = rng() % (s.size() + 1);
      if (rng() % 2 && !s.empty() && at < s.size()) s[at] = alphabet[rng() % alphabet.size()];
      else s.insert(at, 1, alphabet[rng() % alphabet.size()]);
    }
    std::string b, n;
    // A refusal is a fine outcome for a mutated name; only the accepted ones have their parts
    // checked.
    if (!UITitleIcon::SplitAnimated(s, b, n)) continue;
    for (const std::string& part : {b, n}) {
      EXPECT_FALSE(part.empty() || part == "." || part == "..") << s;
      EXPECT_EQ(part.find_first_of("/\\"), std::string::npos) << s;
    }
  }
}

}  // namespace
}  // namespace clienttest::equiptest
