// The skill form in the running client, from its shipped templates, opened by the hub: the
// list shows the class's skills with the usable ones first; the chain editor arranges
// skills locally, and a save sends the differences (unarms, then arms) and an echo, reports
// done only once the server holds the arrangement, and gives up with a message when the
// echo never comes.
#include "../../app/ClientFixture.h"
#include "../../battle/HUDTemplatesSupport.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/AbilityAttr.pb.h"
#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/ItemFieldLimit.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Def/Common.pb.h"
#include "Msg/Echo.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/OperItems.pb.h"
#include "features/skill/UISkill.h"
#include "features/skill/UISkillBtn.h"
#include "features/skill/UISkillChainPanel.h"
#include "features/skill/UISkillListPanel.h"
#include "features/skill/UISkillSlot.h"
#include "features/skill/UISkillSpecPanel.h"
#include "lobby/LoadLevel.h"
#include "lobby/UILobby.h"
#include "features/skill/UISkillDragDrop.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "ui/UIList.h"
#include "ui/UIUtils.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int32_t kTown = 991000;
constexpr int32_t kCls = 101;
// Two starters, a middle skill and a finisher of the class, one skill of another class, one of
// a subclass that is in no list, a finisher the role does not own and a helper skill.
constexpr int kStarterA = 410001, kStarterB = 410002, kMiddle = 410003, kFinisher = 410004, kOtherCls = 410005,
              kAttack = 410006, kUnowned = 410007, kHelper = 410008;
constexpr int64_t kIdA = 901, kIdB = 902, kIdMiddle = 903, kIdFinisher = 904, kIdHelper = 905;

struct Oper {
  int32_t oper;
  int64_t id;
  int32_t field;
  bool operator==(const Oper&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Oper& o) {
  return os << "{" << o.oper << " id " << o.id << " field " << o.field << "}";
}
constexpr int32_t kArm = Def::EVENT_ITEM_ARM, kUnarm = Def::EVENT_ITEM_UNARM, kEcho = -1;

class SkillChainTest : public ClientTest {
 protected:
  void SetUp() override {
    h.WriteTemplateBundle("UISkill", hudtest::ShippedBundleTemplates("UISkill"));
    h.WriteTemplateBundle("UISkillEditScene", hudtest::ShippedBundleTemplates("UISkillEditScene"));
    ClientTest::SetUp();
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
        {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"}}}],
        "children": [{"name": "Forms"}, {"name": "Modal"}]})"}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    for (int n : {957, 960, 961, 962, 963, 968, 969, 970, 971, 972, 973, 974, 37101, 37102})
      GameLang::SetText(n, "T" + std::to_string(n));
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    UISkillListPanel::nLastSelSkillIdx = 0;
    ClientTest::TearDown();
  }

 public:
  // The hero of class 101 with starter A, the middle skill and the finisher in chain 1 and
  // starter B unarmed and not yet learnt (level 0), and with bHelper the helper skill unarmed;
  // then the hub opens the skill form. Further tables come with the first ones.
  void OpenForm(std::vector<std::pair<int, const google::protobuf::Message*>> more = {}, bool bHelper = false) {
    LoginOnly();
    Config::ItemBase items;
    BaseRow(items, kStarterA, "Starter A", 6, Def::ITEM_ABILITY_COMBO1);
    BaseRow(items, kStarterB, "Starter B", 6, Def::ITEM_ABILITY_COMBO1);
    BaseRow(items, kMiddle, "Middle", 6, Def::ITEM_ABILITY_COMBO2);
    BaseRow(items, kFinisher, "Finisher", 6, Def::ITEM_ABILITY_COMBO3);
    BaseRow(items, kOtherCls, "Other class", 6, Def::ITEM_ABILITY_COMBO1);
    BaseRow(items, kAttack, "Attack", 6, 130);
    BaseRow(items, kUnowned, "Unowned", 6, Def::ITEM_ABILITY_COMBO3);
    if (bHelper) BaseRow(items, kHelper, "Helper", 6, Def::ITEM_ABILITY_HELPER);
    for (auto& r : *items.mutable_item()) r.set_cls(r.idx() == kOtherCls ? 102 : kCls);
    Config::AbilityUpgrade upg;
    for (int idx : {kFinisher, kStarterA, kOtherCls, kAttack, kStarterB, kMiddle, kUnowned, kHelper}) {
      if (idx == kHelper && !bHelper) continue;
      auto* r = upg.add_item();
      r->set_idx(idx);
      r->set_role_lvl(1);
    }
    more.insert(more.begin(), {{220, &items}, {106, &upg}});
    Send("Msg.GetConfig.Res", Delivery(more));
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    Def::Role* role = cur.mutable_role();
    role->set_id(kHero);
    role->set_name("Hero");
    role->set_cls(kCls);
    role->set_lvl(30);
    *role->add_item() = ItemRecord(kIdA, kStarterA, 6311, 2);
    *role->add_item() = ItemRecord(kIdMiddle, kMiddle, 6312, 1);
    *role->add_item() = ItemRecord(kIdFinisher, kFinisher, 6313, 1);
    *role->add_item() = ItemRecord(kIdB, kStarterB, 0, 0);
    if (bHelper) *role->add_item() = ItemRecord(kIdHelper, kHelper, 0, 1);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
    ChangeScene(kTown, 5001);
    ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    Lobby::UI()->InvokeUISkill();
    ASSERT_TRUE(PumpUntil([&] { return form() && form()->gameObject()->activeInHierarchy(); }));
    Sync();
  }

  UISkill* form() const { return Lobby::UI() ? dynamic_cast<UISkill*>(Lobby::UI()->mUISkill.Get()) : nullptr; }
  UISkillChainPanel* editor() const { return form()->plSkChain.Get(); }
  UISkillListPanel* list() const { return form()->plAllSk.Get(); }
  static UIList* Cells(const engine::Handle<UIList>& l) { return l.Get(); }
  UISkillSlot* Slot(int chain, int i) const { return editor()->SlotAt(chain, i); }
  // The chain editor's cell that shows that skill idx.
  UISkillBtnForEdit* EditCell(int idx) const {
    UIList* l = editor()->uilstSkillBtns.Get();
    for (int i = 0; i < l->ActiveCount(); ++i)
      if (auto* c = dynamic_cast<UISkillBtnForEdit*>(l->At(i)); c && c->mSkItem && c->mSkItem->src.idx() == idx) return c;
    return nullptr;
  }
  void Click(const std::string& path) {
    engine::GameObject* go = FindPath(path);
    ASSERT_NE(go, nullptr) << path;
    widgets::Click(go);
  }
  engine::GameObject* FindPath(const std::string& path) const {
    engine::Transform* t = form()->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  static std::vector<int> Shown(const std::vector<int>& idxOrZero) { return idxOrZero; }
  std::vector<int> Chain(int chain) const {
    std::vector<int> out;
    for (int i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i) {
      UISkillSlot* s = Slot(chain, i);
      out.push_back(s && s->mSkItem ? s->mSkItem->src.idx() : 0);
    }
    return out;
  }
  // What the client sent of the save: the item requests and the skill echo.
  std::vector<Oper> SaveFrames() {
    std::vector<Oper> out;
    for (const ClientFrame& f : Sync()) {
      if (f.name == "Msg.OperItems.Req") {
        Msg::OperItems::Req req;
        req.ParseFromString(f.body);
        EXPECT_EQ(req.num(), 1);
        out.push_back({req.oper(), req.id(), req.field()});
      } else if (f.name == "Msg.Echo.Req") {
        Msg::Echo::Req req;
        req.ParseFromString(f.body);
        out.push_back({kEcho, 0, req.code()});
      }
    }
    return out;
  }
  // The server's answer to an arm or unarm: the skill in its new field, with the skill it
  // displaces out of its field; or a refusal.
  void Answer(const Oper& o, int idx, int32_t code = 0) {
    Msg::OperItems::Res res;
    res.set_oper(o.oper);
    res.set_code(code);
    if (code == 0) {
      if (auto held = o.oper == kArm ? me()->mSkills->FindByField(o.field) : nullptr; held && held->src.id() != o.id)
        *res.add_item() = ItemRecord(held->src.id(), held->src.idx(), 0, held->src.lvl());
      *res.add_item() = ItemRecord(o.id, idx, o.oper == kArm ? o.field : 0, 1);
    }
    Send("Msg.OperItems.Res", res);
  }
  void AnswerEcho() {
    Msg::Echo::Res res;
    res.set_code(ServerEchoFlag::SKILL_CHAIN_ARRANGE);
    Send("Msg.Echo.Res", res);
  }
  bool Noticed(const std::string& text) const {
    for (const auto& n : Notices())
      if (n.sMsg == text) return true;
    return false;
  }
};

TEST_F(SkillChainTest, TheListShowsTheClassSkillsInTableOrderWithUsableOnesFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  // The other class's skill and the subclass-130 skill are in no list; the upgrade table's
  // order holds within each group.
  std::vector<int> combos;
  for (const auto& r : form()->lstComboSkillPro) combos.push_back(r->idx());
  EXPECT_EQ(combos, (std::vector<int>{kFinisher, kStarterA, kStarterB, kMiddle, kUnowned}));
  ASSERT_EQ(form()->lstCombo1SkillPro.size(), 2u);
  EXPECT_TRUE(form()->lstHelperSkillPro.empty());
  // Starter B at level 0 goes behind the usable skills, drawn with its item; the unowned
  // finisher by its row.
  UIList* cells = list()->uilstSkillBtns.Get();
  ASSERT_EQ(cells->ActiveCount(), 5);
  std::vector<int> shown;
  for (int i = 0; i < cells->ActiveCount(); ++i) shown.push_back(dynamic_cast<UISkillBtn*>(cells->At(i))->ShownIdx());
  EXPECT_EQ(shown, (std::vector<int>{kFinisher, kStarterA, kMiddle, kStarterB, kUnowned}));
  auto cell = [&](int i) { return dynamic_cast<UISkillBtnInList*>(cells->At(i)); };
  EXPECT_TRUE(cell(3)->mSkItem) << "an owned skill keeps its item";
  EXPECT_EQ(cell(3)->picIcon->color(), UIDef::COLOR_FUNCTION_GRAY) << "level 0 is greyed";
  EXPECT_FALSE(cell(4)->mSkItem);
  EXPECT_TRUE(cell(0)->bSel) << "the first cell is selected on the first show";
  EXPECT_EQ(list()->ShownSkill(), cell(0)->mSkItem);
  EXPECT_TRUE(cell(0)->equipedIcon->activeSelf()) << "the finisher is in chain 1";
  EXPECT_FALSE(cell(3)->equipedIcon->activeSelf());
  EXPECT_TRUE(list()->gameObject()->activeSelf());
  EXPECT_FALSE(editor()->gameObject()->activeSelf());
}

TEST_F(SkillChainTest, TheSceneEntryOfAnOpenEditorFunctionWaitsAndAsksForTheSkillScene) {
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  EXPECT_FALSE(list()->picEditSkLock->gameObject()->activeSelf()) << "function 13 is open at level 30";
  Click("AllSk/EditInScene");
  EXPECT_TRUE(WaitShown());
  EXPECT_EQ(WaitText(), "T957");
  std::vector<int32_t> scenes;
  for (const ClientFrame& f : Sync())
    if (f.name == "Msg.ChangeScene.Req") {
      Msg::ChangeScene::Req req;
      req.ParseFromString(f.body);
      scenes.push_back(req.scene_id());
    }
  EXPECT_EQ(scenes, (std::vector<int32_t>{100001}));
}

TEST_F(SkillChainTest, TheServersSkillChangesReachTheShownPanel) {
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  // On the list: the finisher, shown, rises a level; the detail follows the new item.
  const auto before = list()->ShownSkill();
  ASSERT_EQ(before->src.idx(), kFinisher);
  Msg::OperItems::Res up;
  *up.add_item() = ItemRecord(kIdFinisher, kFinisher, 6313, 2);
  Send("Msg.OperItems.Res", up);
  Sync();
  ASSERT_TRUE(list()->ShownSkill());
  EXPECT_NE(list()->ShownSkill(), before);
  EXPECT_EQ(list()->ShownSkill()->src.lvl(), 2);
  // In the editor an update keeps the arrangement; a new skill rebuilds it from the role.
  Click("AllSk/Edit");
  widgets::Click(Slot(1, 1)->gameObject());
  ASSERT_EQ(Chain(1), (std::vector<int>{kStarterA, 0, kFinisher}));
  Send("Msg.OperItems.Res", up);
  Sync();
  EXPECT_EQ(Chain(1), (std::vector<int>{kStarterA, 0, kFinisher})) << "an update keeps the arrangement";
  Msg::OperItems::Res gained;
  *gained.add_item() = ItemRecord(905, kUnowned, 0, 1);
  Send("Msg.OperItems.Res", gained);
  Sync();
  EXPECT_EQ(Chain(1), (std::vector<int>{kStarterA, kMiddle, kFinisher})) << "a new skill drops it";
  EXPECT_NE(EditCell(kUnowned), nullptr) << "and the list holds the new skill";
}

TEST_F(SkillChainTest, AShowStartsOnTheLastOwnedSkillSelectedElseOnTheFirstCell) {
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  struct Case {
    const char* what;
    int pick;      // the cell selected before the form closes
    int expected;  // the idx selected when it shows again
  };
  const Case cases[] = {
      {"an owned skill is selected again", 2, kMiddle},
      {"an unowned skill leaves no memory", 4, kFinisher},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIList* cells = list()->uilstSkillBtns.Get();
    widgets::Click(cells->At(c.pick)->gameObject());
    ASSERT_TRUE(dynamic_cast<UISkillBtn*>(cells->At(c.pick))->bSel);
    Click("Close");
    ASSERT_TRUE(PumpUntil([&] { return !form()->gameObject()->activeInHierarchy(); }));
    Lobby::UI()->InvokeUISkill();
    ASSERT_TRUE(PumpUntil([&] { return form()->gameObject()->activeInHierarchy(); }));
    ASSERT_TRUE(list()->ShownSkill());
    EXPECT_EQ(list()->ShownSkill()->src.idx(), c.expected);
  }
}

TEST_F(SkillChainTest, TheEditorOpensOnTheRoleChainsAndArrangesLocally) {
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  Click("AllSk/Edit");
  ASSERT_TRUE(editor()->gameObject()->activeSelf());
  EXPECT_FALSE(list()->gameObject()->activeSelf());
  EXPECT_EQ(Chain(1), (std::vector<int>{kStarterA, kMiddle, kFinisher}));
  EXPECT_EQ(Chain(2), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Slot(1, 0)->nSlotField, 6311);
  EXPECT_EQ(Slot(2, 2)->nSlotField, 6323);
  EXPECT_EQ(editor()->txtCD2->text(), "-") << "an empty chain has no cool-down";
  // Starter B is in no chain: the replace label offers to replace starter A in slot 0.
  ASSERT_NE(EditCell(kStarterB), nullptr);
  widgets::Click(EditCell(kStarterB)->gameObject());
  EXPECT_EQ(editor()->CurSkill()->src.idx(), kStarterB);
  EXPECT_EQ(editor()->txtReplaceOP->text(), "T971");
  // In chain 2 the slot is empty: put in. Clicking a chain-1 skill's cell switches back.
  Click("SkChain/Swap");
  EXPECT_EQ(editor()->nCurSelectChain, 2);
  EXPECT_EQ(editor()->txtReplaceOP->text(), "T970");
  EXPECT_TRUE(EditCell(kMiddle)->goGray->activeSelf()) << "a skill of the other chain is greyed";
  widgets::Click(EditCell(kMiddle)->gameObject());
  EXPECT_EQ(editor()->nCurSelectChain, 1);
  EXPECT_EQ(editor()->txtReplaceOP->text(), "T968");
  // Revert drops the arrangement: the slot's removal comes back.
  widgets::Click(Slot(1, 1)->gameObject());
  EXPECT_EQ(Chain(1), (std::vector<int>{kStarterA, 0, kFinisher}));
  EXPECT_TRUE(editor()->_CheckSkillChanged());
  Click("SkChain/Revert");
  EXPECT_EQ(Chain(1), (std::vector<int>{kStarterA, kMiddle, kFinisher}));
  EXPECT_TRUE(Sync().empty()) << "arranging sends nothing";
}

TEST_F(SkillChainTest, RecommendationFillsEmptySlotsWithFreeFittingSkillsAndStopsAtTheFirstWithout) {
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  Click("AllSk/Edit");
  Click("SkChain/Swap");
  Click("SkChain/Recomm");
  // Chain 2's slot 0 takes the free starter (B); the middle and the finisher are in chain 1.
  EXPECT_EQ(Chain(2), (std::vector<int>{kStarterB, 0, 0}));
  // Leaving after a change asks first; answering no drops the arrangement and sends nothing.
  Click("SkChain/Back");
  ASSERT_TRUE(BoxShown());
  EXPECT_EQ(BoxMsg()->title, "T973");
  BoxMsg()->result = UIMessageBox::RESULT_NO;
  BoxMsg()->cbResult(*BoxMsg());
  EXPECT_TRUE(list()->gameObject()->activeSelf());
  EXPECT_FALSE(editor()->gameObject()->activeSelf());
  EXPECT_TRUE(SaveFrames().empty());
}

// The recommendation takes the highest level among the free fitting skills, the earlier cell on
// a tie, and passes a slot whose field the role's level has not opened.
TEST_F(SkillChainTest, RecommendationPrefersTheHigherLevelAndPassesAClosedSlot) {
  struct Case {
    const char* what;
    int levelB, open6321;
    std::vector<int> chain2;
  };
  const Case cases[] = {
      {"starter B of a higher level, later in the list", 3, 0, {kStarterB, kMiddle, 0}},
      {"equal levels: the earlier cell", 2, 0, {kStarterA, kMiddle, 0}},
      {"starter B lower", 1, 0, {kStarterA, kMiddle, 0}},
      {"the first slot opens at the role's level", 1, 30, {kStarterA, kMiddle, 0}},
      {"a level above it the slot is passed", 1, 31, {0, kMiddle, 0}},
  };
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  int version = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config::ItemFieldLimit limit;
    auto* l = limit.add_item();
    l->set_field(6321);
    l->set_lvl(c.open6321);
    Msg::GetConfig::Res table = Delivery({{230, &limit}});
    table.mutable_data(0)->set_md5("v230 " + std::to_string(++version));
    Send("Msg.GetConfig.Res", table);
    Msg::GetItems::Res b;
    *b.add_item() = ItemRecord(kIdB, kStarterB, 0, c.levelB);
    Send("Msg.GetItems.Res", b);
    Sync();
    Click("AllSk/Edit");
    // Starter A and the middle skill taken out of chain 1, so chain 2 may have them.
    widgets::Click(Slot(1, 0)->gameObject());
    widgets::Click(Slot(1, 1)->gameObject());
    Click("SkChain/Swap");
    Click("SkChain/Recomm");
    EXPECT_EQ(Chain(2), c.chain2);
    Click("SkChain/Back");
    ASSERT_TRUE(BoxShown());
    BoxMsg()->result = UIMessageBox::RESULT_NO;
    BoxMsg()->cbResult(*BoxMsg());
    ASSERT_FALSE(editor()->gameObject()->activeSelf());
  }
  EXPECT_TRUE(SaveFrames().empty());
}

// A chain's cool-down is its length's base lessened by the sum of its skills' decreases.
TEST_F(SkillChainTest, TheChainCoolDownIsLessenedByEachSkillsDecrease) {
  Config::AbilityAttr attrs;
  for (auto [idx, dec] : {std::pair{kStarterA, 0.25f}, {kMiddle, 0.5f}}) {
    auto* r = attrs.add_item();
    r->set_idx(idx);
    r->set_cddec(dec);
  }
  Config::AbilityChainCD cds;
  for (auto [len, cd] : {std::pair{2, 10.0f}, {3, 20.0f}}) {
    auto* r = cds.add_item();
    r->set_type(Def::ITEM_ABILITY_COMBO1);
    r->set_len(len);
    r->set_cd(cd);
  }
  ASSERT_NO_FATAL_FAILURE(OpenForm({{100, &attrs}, {101, &cds}}));
  Click("AllSk/Edit");
  EXPECT_EQ(editor()->txtCD1->text(), "5S") << "(1 - 0.75) x 20";
  widgets::Click(Slot(1, 2)->gameObject());
  EXPECT_EQ(editor()->txtCD1->text(), "2.5S") << "(1 - 0.75) x 10";
  widgets::Click(Slot(1, 1)->gameObject());
  EXPECT_EQ(editor()->txtCD1->text(), "-") << "no row for one skill";
}

TEST_F(SkillChainTest, ASaveSendsTheDifferencesThenTheEchoAndIsDoneAfterTheEchoAnswer) {
  struct Case {
    const char* what;
    std::function<void(SkillChainTest&)> arrange;
    std::vector<Oper> frames;
  };
  const Case cases[] = {
      {"starter A moved from chain 1 to chain 2",
       [](SkillChainTest& t) {
         widgets::Click(t.Slot(1, 0)->gameObject());
         t.Click("SkChain/Swap");
         t.Click("SkChain/Replace");
       },
       {{kUnarm, kIdA, 0}, {kArm, kIdA, 6321}, {kEcho, 0, 2}}},
      {"starter B replaces starter A in the same slot",
       [](SkillChainTest& t) {
         widgets::Click(t.EditCell(kStarterB)->gameObject());
         t.Click("SkChain/Replace");
       },
       {{kArm, kIdB, 6311}, {kEcho, 0, 2}}},
      {"no change", [](SkillChainTest&) {}, {{kEcho, 0, 2}}},
  };
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click("AllSk/Edit");
    ASSERT_TRUE(editor()->gameObject()->activeSelf());
    c.arrange(*this);
    ClearNotices();
    Click("SkChain/Save");
    const auto frames = SaveFrames();
    EXPECT_EQ(frames, c.frames);
    EXPECT_TRUE(WaitShown());
    Frames(10);
    EXPECT_FALSE(Noticed("T961")) << "not done before the echo answer";
    EXPECT_TRUE(editor()->gameObject()->activeSelf());
    for (const Oper& o : frames)
      if (o.oper != kEcho) Answer(o, o.id == kIdA ? kStarterA : kStarterB);
    AnswerEcho();
    Sync();
    Frames(10);
    EXPECT_TRUE(Noticed("T961"));
    EXPECT_FALSE(WaitShown());
    EXPECT_TRUE(list()->gameObject()->activeSelf()) << "back on the list";
    // Put the role back as it was for the next case.
    for (const Oper& o : frames)
      if (o.oper != kEcho) Answer({kArm, o.id, o.id == kIdA ? 6311 : 0}, o.id == kIdA ? kStarterA : kStarterB);
    Sync();
  }
}

TEST_F(SkillChainTest, ARefusedOrUnansweredSaveIsNotReportedDoneAndShowsWhatTheServerHolds) {
  struct Case {
    const char* what;
    bool answerEcho;
    const char* error;
  };
  const Case cases[] = {
      {"the server refuses the arm", true, "T37101"},
      {"the echo never comes back", false, "T37102"},
  };
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click("AllSk/Edit");
    widgets::Click(EditCell(kStarterB)->gameObject());
    Click("SkChain/Replace");
    ASSERT_EQ(Chain(1), (std::vector<int>{kStarterB, kMiddle, kFinisher}));
    ClearNotices();
    Click("SkChain/Save");
    const auto frames = SaveFrames();
    ASSERT_EQ(frames, (std::vector<Oper>{{kArm, kIdB, 6311}, {kEcho, 0, 2}}));
    if (c.answerEcho) {
      Answer(frames[0], kStarterB, 3);
      AnswerEcho();
      Sync();
      Frames(10);
    } else {
      Frames(UISkillChainPanel::kEchoWaitSeconds / 0.1f + 10, 0.1f);
    }
    EXPECT_FALSE(Noticed("T961"));
    EXPECT_TRUE(Noticed(c.error));
    EXPECT_FALSE(WaitShown());
    EXPECT_TRUE(editor()->gameObject()->activeSelf()) << "the editor stays open";
    EXPECT_EQ(Chain(1), (std::vector<int>{kStarterA, kMiddle, kFinisher})) << "what the server holds";
    // A late echo changes nothing more.
    AnswerEcho();
    Sync();
    Frames(5);
    EXPECT_TRUE(editor()->gameObject()->activeSelf());
    Click("SkChain/Back");
    ASSERT_TRUE(list()->gameObject()->activeSelf()) << "nothing changed: leaving asks nothing";
  }
}

// The echo of a save that gave up comes late, during the next save's wait and before that
// save's answers: the next save still waits for its own echo and is done.
TEST_F(SkillChainTest, ALateEchoOfAGivenUpSaveDoesNotEndTheNextSavesWait) {
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  Click("AllSk/Edit");
  widgets::Click(EditCell(kStarterB)->gameObject());
  Click("SkChain/Replace");
  Click("SkChain/Save");
  const auto first = SaveFrames();
  ASSERT_EQ(first, (std::vector<Oper>{{kArm, kIdB, 6311}, {kEcho, 0, 2}}));
  Frames(UISkillChainPanel::kEchoWaitSeconds / 0.1f + 10, 0.1f);
  ASSERT_TRUE(Noticed("T37102"));

  Click("SkChain/Back");
  Click("AllSk/Edit");
  widgets::Click(EditCell(kStarterB)->gameObject());
  Click("SkChain/Replace");
  ClearNotices();
  Click("SkChain/Save");
  const auto second = SaveFrames();
  ASSERT_EQ(second, first);
  AnswerEcho();  // the first save's
  Sync();
  Frames(5, 0.1f);
  EXPECT_FALSE(Noticed("T37101")) << "not judged on the late echo";
  Answer(second[0], kStarterB);
  AnswerEcho();
  Sync();
  Frames(5, 0.1f);
  EXPECT_TRUE(Noticed("T961"));
  EXPECT_FALSE(Noticed("T37101"));
  EXPECT_EQ(Chain(1), (std::vector<int>{kStarterB, kMiddle, kFinisher}));
}

TEST_F(SkillChainTest, ADropOnASlotArmsTheDraggedSkillAtOnceAndAMisfitIsRefused) {
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  Click("AllSk/Edit");
  struct Case {
    const char* what;
    int idx;
    int slotChain, slotIndex;
    std::vector<Oper> frames;
    bool refused;
  };
  const Case cases[] = {
      {"a starter onto chain 2's first slot", kStarterB, 2, 0, {{kArm, kIdB, 6321}}, false},
      {"a starter onto a middle slot", kStarterB, 2, 1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearNotices();
    auto* drag = EditCell(c.idx)->gameObject()->GetComponent<UISkillDragDrop>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->goDragFrom.Get(), EditCell(c.idx)->gameObject()) << "the clone drags itself";
    // A real drag: touch down on the cell, move onto the slot, lift.
    widgets::Camera* cam = widgets::Camera::FindCameraForLayer(*eng, drag->gameObject()->layer());
    ASSERT_NE(cam, nullptr);
    const engine::Vector2 from = cam->WorldToScreenPoint(drag->transform()->position());
    const engine::Vector2 to = cam->WorldToScreenPoint(Slot(c.slotChain, c.slotIndex)->transform()->position());
    eng->input().InjectTouch(0, from, engine::TouchPhase::Began);
    Frames(1);
    eng->input().InjectTouch(0, {(from.x + to.x) / 2, (from.y + to.y) / 2}, engine::TouchPhase::Moved);
    Frames(1);
    eng->input().InjectTouch(0, to, engine::TouchPhase::Moved);
    Frames(1);
    eng->input().InjectTouch(0, to, engine::TouchPhase::Ended);
    Frames(1);
    ASSERT_NE(drag->mDragTarget(), nullptr) << "the slot under the drop";
    EXPECT_EQ(drag->mDragTarget(), Slot(c.slotChain, c.slotIndex));
    EXPECT_EQ(SaveFrames(), c.frames);
    EXPECT_EQ(Noticed("T960"), c.refused);
  }
}

TEST_F(SkillChainTest, TheGuildSceneFormOpensOnTheEditorAndClosesWhenLeftOrSavedWithoutANotice) {
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  UILobby* hub = Lobby::UI();
  auto scene = [hub] { return dynamic_cast<UISkillEditScene*>(hub->mUISkillEditScene.Get()); };
  struct Case {
    const char* what;
    const char* button;
    bool echo;
  };
  const Case cases[] = {{"left with nothing changed", "SkChain/Back", false}, {"saved", "SkChain/Save", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hub->InvokeUISkillEditScene();
    ASSERT_TRUE(PumpUntil([&] { return scene() && scene()->gameObject()->activeInHierarchy(); }));
    UISkillChainPanel* ed = scene()->plSkChain.Get();
    ASSERT_TRUE(ed->gameObject()->activeSelf()) << "opens on the editor";
    EXPECT_TRUE(scene()->bEditMode);
    EXPECT_EQ(ed->SlotAt(1, 0)->mSkItem->src.idx(), kStarterA);
    ClearNotices();
    widgets::Click(scene()->transform()->Find(c.button)->gameObject());
    const auto frames = SaveFrames();
    EXPECT_EQ(frames.size(), c.echo ? 1u : 0u);
    if (c.echo) AnswerEcho();
    Sync();
    ASSERT_TRUE(PumpUntil([&] { return !scene()->gameObject()->activeInHierarchy(); }));
    EXPECT_FALSE(Noticed("T961")) << "the guild scene's form tells nothing";
  }
}

// The list's helper control opens the helper panel on the owned helper skills; its back and a
// done save close it again onto the list, the save with the form's notice.
TEST_F(SkillChainTest, TheListsHelperControlOpensTheHelperPanelWhichClosesWhenLeftOrSaved) {
  ASSERT_NO_FATAL_FAILURE(OpenForm({}, true));
  engine::GameObject* panelGo = FindPath("SkHelper");
  ASSERT_NE(panelGo, nullptr);
  auto* panel = panelGo->GetComponent<UISkillSpecPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panelGo->activeSelf()) << "hidden until its control opens it";
  auto open = [&] {
    Click("AllSk/Helper");
    ASSERT_TRUE(panelGo->activeInHierarchy());
    UIList* cells = panel->uilstSkillBtns.Get();
    ASSERT_EQ(cells->ActiveCount(), 1);
    auto* cell = dynamic_cast<UISkillBtn*>(cells->At(0));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->mSkItem, nullptr);
    EXPECT_EQ(cell->mSkItem->src.idx(), kHelper);
  };
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(panel->mSlotSkill, nullptr) << "field 6100 is empty";
  Click("SkHelper/Back");
  EXPECT_FALSE(panelGo->activeSelf());
  EXPECT_TRUE(list()->gameObject()->activeSelf());
  EXPECT_TRUE(SaveFrames().empty());

  ASSERT_NO_FATAL_FAILURE(open());
  widgets::Click(panel->uilstSkillBtns->At(0)->gameObject());
  ASSERT_NE(panel->mSlotSkill, nullptr);
  ClearNotices();
  Click("SkHelper/Save");
  const auto frames = SaveFrames();
  ASSERT_EQ(frames, (std::vector<Oper>{{kArm, kIdHelper, 6100}, {kEcho, 0, ServerEchoFlag::SKILL_CHAIN_ARRANGE}}));
  EXPECT_TRUE(panelGo->activeSelf()) << "open while the save waits";
  Answer(frames[0], kHelper);
  AnswerEcho();
  ASSERT_TRUE(PumpUntil([&] { return !panelGo->activeSelf(); }));
  EXPECT_TRUE(Noticed("T962"));
  EXPECT_TRUE(list()->gameObject()->activeSelf());
  EXPECT_EQ(me()->mSkills->FindByField(6100)->src.idx(), kHelper);
}

}  // namespace
}  // namespace clienttest
