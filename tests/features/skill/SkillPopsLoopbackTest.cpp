// The skill pops, upgrade panels, slot editors and the preview in the running client, from
// their shipped templates, against the loopback game server: the level upgrade and its five-
// level form with their refusals, the information panel's star-up progress and purchase, the
// helper slot's save with its echo, a refusal and a lost echo, the star-up result form the hub
// opens, and the preview on the mini battle, which closes once the caster stands and its
// projectile is gone.
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "../../actor/CharacterTestSupport.h"
#include "../../app/ClientFixture.h"
#include "../../battle/HUDTemplatesSupport.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/AbilityAttr.pb.h"
#include "Cfg/AbilityChip.pb.h"
#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemMall.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Msg/Echo.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerSkillList.h"
#include "actor/skill/SkillConfMgr.h"
#include "battle/MiniBattle.h"
#include "battle/ShootConf.h"
#include "battle/ShootMgr.h"
#include "battle/ShootObj.h"
#include "data/ConfigMgr.h"
#include "features/skill/SkillPreviewMiniScene.h"
#include "features/skill/SkillViewParts.h"
#include "features/skill/UISkillBtn.h"
#include "features/skill/UISkillInfoDetail.h"
#include "features/skill/UISkillInfoPop.h"
#include "features/skill/UISkillSpecPanel.h"
#include "features/skill/UISkillUpStarOP.h"
#include "features/skill/UISkillUpStarTip.h"
#include "features/skill/UISkillUpgradeOP.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/SkillItem.h"
#include "lobby/LoadLevel.h"
#include "lobby/UILobby.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIFormRes.h"
#include "ui/UIWaitBlock.h"

namespace clienttest {
namespace {

using namespace itemtest;

// Table indexes. They key the config rows and SkillList lookups, while the ...Id constants below
// are the ids of the single item records; requests carry those ids, so the two sets must not be
// mixed up in an expectation.
constexpr int kWave = 311001, kHelperA = 335001, kHelperB = 335002, kChip = 260001, kGold = 501001;
constexpr int kUltraA = 336001, kUltraB = 336002;
constexpr int64_t kWaveId = 4201, kHelperAId = 4202, kHelperBId = 4203, kChipId = 4204, kGoldId = 4205;
constexpr int64_t kUltraAId = 4206, kUltraBId = 4207;
constexpr int32_t kTown = 991000;
// The role's level serves as the upgrade cap in the tests and as the number of cost rows in
// EnterTown, so level 30 is the last one with a price and 31 has none.
constexpr int kRoleLevel = 30;
// Joins the wave's ItemBase row (up_idx) to its ItemUpgrade row (idx), which the rank-up panel
// reads its costs and role level from.
constexpr int kWaveUpIdx = 7001;

// The class's acts: the preview's act 2015 (state 20) fires a projectile that flies on for a
// while after the act has ended.
constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,100000" AnmClip="stand" /></Anm>
  <Anm id="2015"><SubAct TimeRange="0,10" AnmClip="c1" /><Shoot frame="1" ShootID="1" Offset="0,1,0" Dir="1,0,0"/></Anm>
</AnmType>)";
// The id here is the ShootID that act 2015 names. The motion runs to frame 40 while the act's
// range ends at 10, which is what lets the projectile outlive the act.
constexpr const char* kShootConf = R"(<ShootConf>
<Shoot id="1"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,2" f="40"/></Motion></State></Shoot>
</ShootConf>)";
constexpr const char* kShootTemplate = R"({"name": "Shoot", "components": [{"type": "ShootObj"}]})";

// Keeps the order in which the frames came, so a caller can check the count first and then read a
// frame by its position.
std::vector<ClientFrame> Named(const std::vector<ClientFrame>& frames, const std::string& name) {
  std::vector<ClientFrame> out;
  for (const ClientFrame& f : frames)
    if (f.name == name) out.push_back(f);
  return out;
}

// The path is relative to the source tree. A file that cannot be opened gives an empty string, so
// the failure shows up later, when the prefab is needed.
std::string ReadSource(const std::string& rel) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shared fixture. SetUp ships the templates, scenes and texts, EnterTown brings a fully set up
// hero into the town, and ServerSets then changes the wave and the bag between cases. The
// remaining helpers load a panel, click it and read what the client sent or showed. Panels hang
// under the lobby's form anchor, so EnterTown has to come before LoadPanel.
class SkillPopsTest : public ClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kActs}});
    chartest::WriteFile(h.DataDir() / "Resources/Prefab/GUI/MiniScene/UIMiniSceneSkillPreview.json",
                        ReadSource("data-src/ui/Resources/Prefab/GUI/MiniScene/UIMiniSceneSkillPreview.json"));
    h.WriteTemplateBundle("UISkill", hudtest::ShippedBundleTemplates("UISkill"));
    // The acts, the preview prefab and the UISkill bundle are on disk before the base SetUp runs;
    // the singletons below are touched only after it.
    ClientTest::SetUp();
    // The act groups sit in a singleton that outlives a test. They are emptied here and again in
    // TearDown, so no test sees the acts another one loaded.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
        {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"}}}],
        "children": [{"name": "Forms"}, {"name": "Modal"}, {"name": "Mini", "components": [{"type": "UI3DMiniSceneRoot"}]}]})"}});
    // The scene table is copied, extended and swapped in as a whole. The rows already there stay,
    // and a holder of the old table keeps an unchanged one.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    // Every text becomes "T" and its own number, so an expected string such as "T986" tells
    // exactly which text the client picked.
    for (int n : {697, 1014, 979, 980, 981, 985, 986, 987, 989, 997, 1001, 1002, 1004, 1005, 1008, 1009, 1116,
                  UISkillSlotPanelBase::kTextEchoTimeout, UISkillSlotPanelBase::kTextSaveRefused})
      GameLang::SetText(n, "T" + std::to_string(n));
    // These texts take an argument. The placeholder makes the argument visible as well: text 1003
    // filled with 31 reads "T1003 31".
    for (int n : {1003, 1006, 1007, 1010, 1011, 1016, 1018}) GameLang::SetText(n, "T" + std::to_string(n) + " {0}");
    GameLang::SetText(1017, "T1017");
    GameLang::SetText(1019, "T1019");
  }
  void TearDown() override {
    // A test that stops at a failed assertion may leave its mini battle open; it is released here
    // before the engine fixture is torn down.
    MiniBattle::ReleaseInstance();
    LoadLevel::sLevelName.clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    // The process wiring's own joints to the skill form come back for the next test.
    UISkillSlotPanelBase::fnCatalogue = wiredCatalogue;
    UISkillSlotPanelBase::fnSaveDone = wiredSaveDone;
    ClientTest::TearDown();
  }
  // The member initializers run when the fixture is built, before SetUp and before OpenPanel puts
  // its own functions in, so these two hold the hooks as they were wired.
  decltype(UISkillSlotPanelBase::fnCatalogue) wiredCatalogue = UISkillSlotPanelBase::fnCatalogue;
  decltype(UISkillSlotPanelBase::fnSaveDone) wiredSaveDone = UISkillSlotPanelBase::fnSaveDone;

  // The hero at level 30 in the town with the wave skill at `waveLvl`, two helper skills (the
  // first armed), `chips` of the wave's material and `gold`.
  void EnterTown(int waveLvl, int chips, int gold) {
    // The tables go out before the role, and the role before the bag, because the later messages
    // name rows of the earlier ones. The scene change comes last.
    LoginOnly();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    Config::ItemBase items;
    BaseRow(items, kWave, "Wave", 6, 131);
    // BaseRow has just appended the wave, so the last row is the wave's. This line must stay
    // directly behind that call.
    items.mutable_item(items.item_size() - 1)->set_up_idx(kWaveUpIdx);
    BaseRow(items, kHelperA, "Helper A", 6, 135);
    BaseRow(items, kHelperB, "Helper B", 6, 135);
    BaseRow(items, kUltraA, "Ultra A", 6, 136);
    BaseRow(items, kUltraB, "Ultra B", 6, 136);
    BaseRow(items, kChip, "Wave Chip", 2, 260, 999);
    BaseRow(items, kGold, "Gold", 1, 0, 99999999);
    Config::AbilityUpgrade upg;
    // All five skills share cost id 1, the idx of the cost rows below, so one price list serves
    // them all.
    for (int idx : {kWave, kHelperA, kHelperB, kUltraA, kUltraB}) {
      auto* u = upg.add_item();
      u->set_idx(idx);
      u->set_role_lvl(1);
      u->set_init_lvl(1);
      u->set_inc_lvl(1);
      u->set_cost_id(1);
    }
    Config::AbilityCost cost;
    // Each level costs 100 gold. A bag with 1000 pays even five levels (500), and one with 50
    // cannot pay a single one.
    for (int lvl = 1; lvl <= kRoleLevel; ++lvl) {  // none at the highest level, 31
      auto* c = cost.add_item();
      c->set_idx(1);
      c->set_lvl(lvl);
      c->set_item_id(kGold);
      c->set_item_num(100);
    }
    // Both this row and the combine rule below ask for ten chips. Only star 0 gets a row, the star
    // the wave has unless a test sets another.
    Config::AbilityChip chip;
    auto* ch = chip.add_item();
    ch->set_star(0);
    ch->set_cost_num(10);
    Config::ItemCombine combine;
    auto* rule = combine.add_item();
    rule->set_idx(kWave);
    rule->set_cost_a(kChip);
    rule->set_num_a(10);
    // Leads from the wave to act 2015, the one the preview plays.
    Config::AbilityDetail detail;
    auto* d = detail.add_item();
    d->set_idx(kWave);
    d->set_act_id(2015);
    // Only helper B has a row in the skill mall, so the wave can stand for a skill that is not for
    // sale. Position 7 is what the purchase must send as its index.
    Config::ItemMall mall;
    auto* m = mall.add_item();
    m->set_mall(UISkillInfoDetail::MALL_FIX_ABILITY);
    m->set_idx(kHelperB);
    m->set_pos(7);
    m->set_price_a(300);
    // The item upgrade row of the wave at level 5: only its second cost, above the role's level.
    Config::ItemUpgrade itemUpg;
    auto* iu = itemUpg.add_item();
    iu->set_idx(kWaveUpIdx);
    iu->set_lvl(5);
    iu->set_role_lvl(40);
    iu->set_cost_b(kChip);
    iu->set_num_b(3);
    Config::RoleNPC npcs;
    auto* dummy = npcs.add_item();
    // The preview puts a second character next to the caster, and this row describes it.
    dummy->set_idx(SkillPreviewMiniScene::kDummyClass);
    dummy->set_name("Dummy");
    const Config::RoleBase classes = chartest::ClassTable(3);
    // All tables go in one message. Delivery is given the addresses of locals, so they have to
    // live until this call is done.
    Send("Msg.GetConfig.Res", Delivery({{410, &classes}, {220, &items}, {106, &upg}, {107, &cost}, {105, &chip},
                                        {221, &combine}, {103, &detail}, {223, &mall}, {414, &npcs}, {227, &itemUpg}}));
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    // In the item records the third argument is the field the item is armed in, 0 for none, the
    // fourth its level and the fifth, where given, its count. The wave, helper A and ultra A start
    // armed, helper B and ultra B do not.
    Def::Role* role = cur.mutable_role();
    *role = chartest::HeroRole(kHero);
    // Has to follow the assignment of the hero record, which replaces the whole message and would
    // overwrite the level.
    role->set_lvl(kRoleLevel);
    *role->add_item() = ItemRecord(kWaveId, kWave, 6311, waveLvl);
    *role->add_item() = ItemRecord(kHelperAId, kHelperA, 6100, 3);
    *role->add_item() = ItemRecord(kHelperBId, kHelperB, 0, 2);
    *role->add_item() = ItemRecord(kUltraAId, kUltraA, 7402, 1);  // the second artifact skill field
    *role->add_item() = ItemRecord(kUltraBId, kUltraB, 0, 1);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    // An assertion in a helper leaves only the helper, not the test. That is why callers wrap
    // EnterTown in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(me(), nullptr);
    Msg::OperItems::Res bag;
    // With 0 no record is sent at all, so the client starts without the stack. In ServerSets a
    // count of 0 is sent, as there the stack may already exist and has to go.
    if (chips) *bag.add_item() = ItemRecord(kChipId, kChip, 0, 0, chips);
    if (gold) *bag.add_item() = ItemRecord(kGoldId, kGold, 0, 0, gold);
    Send("Msg.OperItems.Res", bag);
    Sync();
    ChangeScene(kTown, 5001);
    // The scene change takes several frames. Both the lobby form and the active scene are awaited,
    // since the panels need the form's anchor.
    ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    // The tests use Wave() without a null check, and this is what entitles them to.
    ASSERT_TRUE(Wave());
  }

  // The server's new level of the wave and the bag's chips and gold (0 takes the stack away).
  void ServerSets(int waveLvl, int chips, int gold) {
    // All three records are sent each time, so a case fully replaces the state left by the one
    // before it. The wave keeps its field 6311.
    Msg::OperItems::Res res;
    *res.add_item() = ItemRecord(kWaveId, kWave, 6311, waveLvl);
    *res.add_item() = ItemRecord(kChipId, kChip, 0, 0, chips);
    *res.add_item() = ItemRecord(kGoldId, kGold, 0, 0, gold);
    Send("Msg.OperItems.Res", res);
    Sync();
    ASSERT_EQ(Wave()->src.lvl(), waveLvl);
  }

  // Looked up afresh on each call. After an item update the tests thus read the list's present
  // entry and not one taken earlier.
  std::shared_ptr<SkillItem> Wave() { return me()->mSkills->FindByIndex(kWave); }
  std::shared_ptr<SkillItem> Skill(int idx) { return me()->mSkills->FindByIndex(idx); }

  template <class T>
  T* LoadPanel(const char* tmpl) {
    // Gives null when the template does not load or its root has no such component; callers assert
    // on the result before using it.
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UISkill", tmpl, Lobby::UI()->trAnchorForm);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static void Click(engine::Component* panel, const char* child) {
    // The click goes through the button of the shipped template, so the test covers the template's
    // wiring as well as the handler. The named child must exist and carry a Button.
    panel->transform()->Find(child)->gameObject()->GetComponent<widgets::Button>()->Click();
  }
  static std::string Text(const engine::Handle<widgets::Label>& l) { return l ? l->text() : "<none>"; }
  std::vector<std::string> NoticeTexts() {
    std::vector<std::string> out;
    for (const Notice& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
  // A body that does not parse fails the test but still returns a request, so the checks after it
  // run on what was read.
  static Msg::OperItems::Req Oper(const ClientFrame& f) {
    Msg::OperItems::Req r;
    EXPECT_TRUE(r.ParseFromString(f.body));
    return r;
  }
};

// ---- upgrade panel ----

TEST_F(SkillPopsTest, TheUpgradePanelAsksForOneLevelOrUpToTheCapAndRefusesWhatTheRoleOrBagCannotPay) {
  // One row per click. num and times stand for the two forms of the request: a single level fills
  // num, the five-level form fills times, and the other one is expected to be 0.
  struct Case {
    const char* what;
    int lvl, gold;
    const char* button;
    int num, times;      // of the request; both 0: nothing is sent
    const char* notice;  // none: no notice
    bool panelOpen;
  };
  // The role at level 30 caps the skill. From 27 there are 30 - 27 = 3 levels left, so the
  // five-level form asks for 3; from 10 there are 20 left and it asks for its full 5. At 30 the
  // refusals name level 31. In the last two cases 50 gold is less than the 100 for one level.
  const Case cases[] = {
      {"one level sends num 1", 27, 1000, "Upgrade", 1, 0, nullptr, true},
      {"three levels below the cap, the five-level form sends times 3", 27, 1000, "Upgrade5", 0, 3, nullptr, true},
      {"far below the cap it sends times 5", 10, 1000, "Upgrade5", 0, 5, nullptr, true},
      {"at the role's cap one level asks for the role level", 30, 1000, "Upgrade", 0, 0, "T1003 31", true},
      {"at the role's cap five levels say the same level", 30, 1000, "Upgrade5", 0, 0, "T1006 31", true},
      {"too little gold closes the panel for the gold purchase", 27, 50, "Upgrade", 0, 0, nullptr, false},
      {"too little of the cost item too", 27, 50, "Upgrade5", 0, 0, nullptr, false},
  };
  ASSERT_NO_FATAL_FAILURE(EnterTown(5, 0, 1000));
  auto* panel = LoadPanel<UISkillUpgradeOP>("UISkillUpgradeOP");
  ASSERT_NE(panel, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ServerSets(c.lvl, 0, c.gold));
    // One panel serves all cases, and a case short of gold leaves it closed. It has to be opened
    // again before ShowFresh.
    panel->gameObject()->SetActive(true);
    panel->ShowFresh(Wave());
    ASSERT_TRUE(panel->btnCost->mItem);
    EXPECT_EQ(panel->btnCost->mItem->src.idx(), kGold);
    // Takes up whatever the client has sent so far, so the Sync after the click returns the frames
    // of that click only.
    Sync();
    ClearNotices();
    Click(panel, c.button);
    const auto sent = Named(Sync(), "Msg.OperItems.Req");
    if (c.num || c.times) {
      ASSERT_EQ(sent.size(), 1u);
      const auto req = Oper(sent[0]);
      // The request names the item record, not the table row.
      EXPECT_EQ(req.id(), kWaveId);
      EXPECT_EQ(req.oper(), UISkillUpgradeOP::EVENT_ABILITY_UPGRADE);
      EXPECT_EQ(req.num(), c.num);
      EXPECT_EQ(req.times(), c.times);
      EXPECT_TRUE(WaitShown());
    } else {
      EXPECT_TRUE(sent.empty());
    }
    // Compared as a whole list, so a case without a notice also proves that none was shown. The
    // gold cases close the panel silently.
    EXPECT_EQ(NoticeTexts(), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    EXPECT_EQ(panel->gameObject()->activeSelf(), c.panelOpen);
    // No answer is sent in this test, so the wait of a sent request is taken down by hand before
    // the next case.
    UIWaitBlock::HideUI();
  }
}

// Two ends of an upgrade: an answer that raises the wave from 28 to 29 hides the wait and leaves
// the panel in use, while level 31 brings up a box whose confirmation closes the panel.
TEST_F(SkillPopsTest, TheAnsweredUpgradeShowsTheNewLevelAndAtTheHighestLevelTheBoxClosesThePanel) {
  ASSERT_NO_FATAL_FAILURE(EnterTown(28, 0, 1000));
  auto* panel = LoadPanel<UISkillUpgradeOP>("UISkillUpgradeOP");
  ASSERT_NE(panel, nullptr);
  panel->ShowFresh(Wave());
  Click(panel, "Upgrade");
  ASSERT_EQ(Named(Sync(), "Msg.OperItems.Req").size(), 1u);
  // The server raises the skill; the skill form forwards the change to its panel.
  const std::shared_ptr<SkillItem> old = Wave();
  Msg::OperItems::Res res;
  // Unlike the updates of ServerSets, this answer names the operation it belongs to.
  res.set_oper(UISkillUpgradeOP::EVENT_ABILITY_UPGRADE);
  *res.add_item() = ItemRecord(kWaveId, kWave, 6311, 29);
  Send("Msg.OperItems.Res", res);
  Sync();
  ASSERT_EQ(Wave()->src.lvl(), 29);
  // The overlay goes on the frame after the answer, which may share the barrier's frame.
  EXPECT_TRUE(PumpUntil([] { return !WaitShown(); })) << "the answer hides the wait";
  // No skill form is open here, so the test passes the change on itself. The panel must then hold
  // the item now in the list, not the one it was shown with.
  panel->OnSkChanged(old, Wave());
  EXPECT_EQ(panel->mSkillItem, Wave());
  EXPECT_FALSE(BoxShown());
  // Level 31 has no cost row: the highest level.
  ASSERT_NO_FATAL_FAILURE(ServerSets(31, 0, 1000));
  // The server may set a level above the role's cap. The box comes from the missing cost row
  // already when the panel is shown, before any click.
  panel->ShowFresh(Wave());
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(BoxStyle(), UIMessageBox::OPSTYLE_OK);
  ASSERT_TRUE(BoxMsg());
  EXPECT_EQ(BoxMsg()->title, "T1009");
  EXPECT_EQ(BoxMsg()->txt, "T1116");
  ClearNotices();
  // The panel stays active under the box until that is confirmed, so a click still has to be
  // answered, here with a notice.
  Click(panel, "Upgrade");
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T1002"});
  // Stands for the player pressing OK. The result must be set first, because the callback is
  // handed this message; the panel closes in the callback and not before.
  BoxMsg()->result = UIMessageBox::RESULT_OK;
  BoxMsg()->cbResult(*BoxMsg());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// ---- information panel ----

TEST_F(SkillPopsTest, TheInformationPanelShowsTheStarUpProgressAndSendsTheStarUpOnlyWhenTheBagPays) {
  struct Case {
    int chips;
    const char* label;
    float bar;
    bool hint, sends;
  };
  ASSERT_NO_FATAL_FAILURE(EnterTown(5, 0, 1000));
  auto* info = LoadPanel<UISkillInfoDetail>("UISkillInfoDetail");
  ASSERT_NE(info, nullptr);
  // Seven of ten chips fill the bar to 7 / 10 = 0.7 and are refused. Ten of ten is the boundary:
  // exactly enough counts as enough, lights the hint and sends the request.
  for (const Case& c : {Case{7, "7/10", 0.7f, false, false}, Case{10, "10/10", 1.0f, true, true}}) {
    SCOPED_TRACE(c.label);
    ASSERT_NO_FATAL_FAILURE(ServerSets(5, c.chips, 1000));
    info->ShowSkill(Wave());
    EXPECT_EQ(Text(info->txtUpStarProg), c.label);
    EXPECT_FLOAT_EQ(info->progUpStar->value(), c.bar);
    EXPECT_EQ(info->goTipStarUp->activeSelf(), c.hint);
    EXPECT_TRUE(info->btnViewMtrl->activeSelf());
    EXPECT_EQ(Text(info->btnUpgradeLable), "T981");
    EXPECT_EQ(Text(info->txtCurLevel), "Lv 5");
    EXPECT_FALSE(info->btnOpen->activeSelf());
    Sync();
    ClearNotices();
    Click(info, "StarUp");
    const auto sent = Named(Sync(), "Msg.OperItems.Req");
    // Asserted, not just expected, because the paying case reads sent[0] right after.
    ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      const auto req = Oper(sent[0]);
      EXPECT_EQ(req.id(), kWaveId);
      EXPECT_EQ(req.oper(), UISkillInfoDetail::EVENT_ABILITY_UPSTAR);
      EXPECT_EQ(req.num(), 1);
      EXPECT_EQ(WaitText(), "T987");
    } else {
      EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T986"});
    }
  }
}

// A purchase is a GetItems request with the mall's type and position, whereas upgrade and star-up
// use OperItems.
TEST_F(SkillPopsTest, BuyingASkillNotOwnedSendsTheSkillMallsPositionAndASkillNotForSaleIsRefused) {
  ASSERT_NO_FATAL_FAILURE(EnterTown(5, 0, 1000));
  auto* info = LoadPanel<UISkillInfoDetail>("UISkillInfoDetail");
  ASSERT_NE(info, nullptr);
  struct Case {
    int idx;
    bool sold;
  };
  for (const Case& c : {Case{kHelperB, true}, Case{kWave, false}}) {
    SCOPED_TRACE(c.idx);
    // Both skills are in the role's list in this fixture. Handing over the bare table row is what
    // makes the panel treat them as not owned.
    info->ShowUngotSkill(Skill(c.idx)->pro);
    EXPECT_FALSE(info->plUpgradeOP->activeSelf());
    EXPECT_TRUE(info->btnOpen->activeSelf()) << "the role's level reaches the row's";
    Sync();
    ClearNotices();
    Click(info, "Open");
    const auto buys = Named(Sync(), "Msg.GetItems.Req");
    ASSERT_EQ(buys.size(), c.sold ? 1u : 0u);
    if (c.sold) {
      Msg::GetItems::Req req;
      ASSERT_TRUE(req.ParseFromString(buys[0].body));
      EXPECT_EQ(req.oper(), UISkillInfoDetail::EVENT_MALL_BUY);
      EXPECT_EQ(req.type(), UISkillInfoDetail::MALL_FIX_ABILITY);
      // The index is the mall row's position 7, neither the skill's table index nor its item id.
      EXPECT_EQ(req.index(), 7);
      EXPECT_EQ(req.num(), 1);
      EXPECT_EQ(WaitText(), "T989");
    } else {
      EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T697"});
    }
  }
}

// ---- star-up and rank-up panels ----

// The two panels as a host form holds them: a material cell, a cost list of item cells.
constexpr const char* kStarRankPanels = R"({"name": "Host", "children": [
  {"name": "Star", "components": [{"type": "UISkillUpStarOP", "fields": {"btnMtrl": {"ref": "Star/Mtrl"},
     "txtGold": {"ref": "Star/Gold"}, "txtUpStarAttr": {"ref": "Star/Attr"}}}],
   "children": [{"name": "Mtrl", "components": [{"type": "UIItemButton", "fields": {"txtNameNum2": {"ref": "Star/Mtrl/Num"}}}],
       "children": [{"name": "Num", "components": [{"type": "widgets.Label"}]}]},
     {"name": "Gold", "components": [{"type": "widgets.Label"}]}, {"name": "Attr", "components": [{"type": "widgets.Label"}]}]},
  {"name": "Rank", "components": [{"type": "UISkillUpRankOP", "fields": {"uilstMtrls": {"ref": "Rank/List"},
     "txtReqLevel": {"ref": "Rank/ReqLv"}, "btnPromote": {"ref": "Rank/Promote"}}}],
   "children": [{"name": "List", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Rank/List/Cell"}}}],
       "children": [{"name": "Cell", "active": false, "components": [{"type": "UIItemButton",
         "fields": {"txtNameNum2": {"ref": "Rank/List/Cell/Num"}}}], "children": [{"name": "Num", "components": [{"type": "widgets.Label"}]}]}]},
     {"name": "ReqLv", "components": [{"type": "widgets.Label"}]},
     {"name": "Promote", "components": [{"type": "widgets.Button"}]}]}]})";

TEST_F(SkillPopsTest, TheStarUpPanelShowsHeldOverNeededAndTheRankUpPanelFillsOnlyTheCostsItsRowHas) {
  // Seven chips separate the two panels: too few for the star-up, which needs 10, and enough for
  // the rank-up, which needs 3. Level 5 is the one level with an upgrade row.
  ASSERT_NO_FATAL_FAILURE(EnterTown(5, 7, 1000));
  // Only this test uses the host bundle, so it is written here and not in SetUp.
  h.WriteTemplateBundle("UISkillHost", {{"Panels", kStarRankPanels}});
  engine::GameObject* host = UIFormRes::LoadUIObjectFromBundle("UISkillHost", "Panels", Lobby::UI()->trAnchorForm);
  ASSERT_NE(host, nullptr);
  auto* star = host->transform()->Find("Star")->gameObject()->GetComponent<UISkillUpStarOP>();
  auto* rank = host->transform()->Find("Rank")->gameObject()->GetComponent<UISkillUpRankOP>();
  star->Show(Wave());
  ASSERT_TRUE(star->btnMtrl->mItem);
  EXPECT_EQ(star->btnMtrl->mItem->src.idx(), kChip);
  EXPECT_EQ(Text(star->btnMtrl->txtNameNum2), "7/10");
  EXPECT_EQ(star->btnMtrl->txtNameNum2->color(), (engine::Color{1, 0, 0, 1})) << "fewer held than needed";
  // Neither the chip row nor the combine rule names a gold price, and the label says so with a 0
  // instead of staying empty.
  EXPECT_EQ(Text(star->txtGold), "0");
  Sync();
  ClearNotices();
  // The host template has no star-up button, so the handler is called directly.
  star->OnBtnUpStar();
  EXPECT_TRUE(Named(Sync(), "Msg.OperItems.Req").empty());
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T1014"});

  rank->Show(Wave());
  UIList* costs = rank->uilstMtrls.Get();
  // The costs keep their places: a row with only a second cost still yields two active cells, and
  // the first is left without an item.
  ASSERT_EQ(costs->ActiveCount(), 2) << "the second cost takes the second cell";
  auto* first = dynamic_cast<UIItemButton*>(costs->GetByIndex(0));
  auto* second = dynamic_cast<UIItemButton*>(costs->GetByIndex(1));
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first->mItem) << "no first cost: its cell is not filled";
  ASSERT_TRUE(second->mItem);
  EXPECT_EQ(second->mItem->src.idx(), kChip);
  EXPECT_EQ(Text(second->txtNameNum2), "3");
  EXPECT_EQ(second->txtNameNum2->color(), (engine::Color{1, 1, 1, 1})) << "the 7 held pay the 3 needed";
  // The role is only at level 30; the requirement is shown even though it is not met.
  EXPECT_EQ(Text(rank->txtReqLevel), "T1011 40");
}

// ---- the star-up result form ----

// The star list opens on the star after the skill's own, held within 1 and the highest star the
// rows name; its header tells a star still ahead (999) from one reached (998).
TEST_F(SkillPopsTest, TheStarListOpensOnTheNextStarWithinTheRowsAndTellsAheadFromReached) {
  ASSERT_NO_FATAL_FAILURE(EnterTown(5, 0, 1000));
  // The star rows outlive the fixture; the later tests expect the ones held before.
  struct Restore {
    // Takes hold of the rows as the object is built, so it must be declared before the Send below
    // replaces them.
    std::shared_ptr<const Config::AbilityAttr> held = SkillConfMgr::Instance().mAbilityAttr;
    // A destructor also runs when a failed assertion returns early, so the old rows come back
    // either way.
    ~Restore() { SkillConfMgr::Instance().SetAttrConf(held); }
  } restore;
  GameLang::SetText(998, "T998 {0}");
  GameLang::SetText(999, "T999 {0}");
  Config::AbilityAttr attrs;
  // Rows for stars 0 to 5 make 5 the highest star. Each description carries its star, which shows
  // the row the panel read.
  for (int star = 0; star <= 5; ++star) {
    auto* r = attrs.add_item();
    r->set_idx(kWave);
    r->set_star(star);
    r->set_upstardesc("star " + std::to_string(star));
  }
  Send("Msg.GetConfig.Res", Delivery({{100, &attrs}}));
  Sync();
  std::string err;
  // Five toggles, one for each star above 0. Each button has its own toggle and a picture that is
  // switched on once the star is reached.
  auto t = engine::Template::FromJson(R"({"name": "Stars", "components": [{"type": "UISkillStarListInfoPanel", "fields": {"tggStar": {"ref": "Group"},
      "txtStarHeader": {"ref": "Header"}, "txtStarAttrEx": {"ref": "Ex"}}}],
  "children": [{"name": "Group", "components": [{"type": "UIToggleGroup"}], "children": [
    {"name": "S1", "components": [{"type": "UISkillStarSelBtn", "fields": {"tg": {"ref": "Group/S1"}, "picStar": {"ref": "Group/S1/Pic"}}}, {"type": "widgets.Toggle"}], "children": [{"name": "Pic", "components": [{"type": "widgets.Sprite"}]}]},
    {"name": "S2", "components": [{"type": "UISkillStarSelBtn", "fields": {"tg": {"ref": "Group/S2"}, "picStar": {"ref": "Group/S2/Pic"}}}, {"type": "widgets.Toggle"}], "children": [{"name": "Pic", "components": [{"type": "widgets.Sprite"}]}]},
    {"name": "S3", "components": [{"type": "UISkillStarSelBtn", "fields": {"tg": {"ref": "Group/S3"}, "picStar": {"ref": "Group/S3/Pic"}}}, {"type": "widgets.Toggle"}], "children": [{"name": "Pic", "components": [{"type": "widgets.Sprite"}]}]},
    {"name": "S4", "components": [{"type": "UISkillStarSelBtn", "fields": {"tg": {"ref": "Group/S4"}, "picStar": {"ref": "Group/S4/Pic"}}}, {"type": "widgets.Toggle"}], "children": [{"name": "Pic", "components": [{"type": "widgets.Sprite"}]}]},
    {"name": "S5", "components": [{"type": "UISkillStarSelBtn", "fields": {"tg": {"ref": "Group/S5"}, "picStar": {"ref": "Group/S5/Pic"}}}, {"type": "widgets.Toggle"}], "children": [{"name": "Pic", "components": [{"type": "widgets.Sprite"}]}]}]},
    {"name": "Header", "components": [{"type": "widgets.Label"}]}, {"name": "Ex", "components": [{"type": "widgets.Label"}]}]})", &err);
  ASSERT_TRUE(t) << err;
  auto* list = eng->Instantiate(t)->GetComponent<UISkillStarListInfoPanel>();
  ASSERT_NE(list, nullptr);
  // The list takes its skill from the owner, so a bare pop with mSkItem filled in is all it needs
  // here.
  auto* owner = eng->CreateGameObject("Pop")->AddComponent<UISkillInfoPop>();
  list->mOwner = owner;
  // The server's wave at a star, shown.
  auto atStar = [&](int32_t star) {
    Msg::OperItems::Res res;
    Def::Item wave = ItemRecord(kWaveId, kWave, 6311, 5);
    wave.set_star(star);
    *res.add_item() = wave;
    Send("Msg.OperItems.Res", res);
    Sync();
    // The update has to be in the list before the owner takes the item, and the owner must have it
    // before the list is shown.
    owner->mSkItem = Wave();
    list->ShowSk();
  };
  struct Case {
    int32_t star, opens;
    const char* header;
  };
  // The list opens on star + 1: 0 gives 1, 2 gives 3, 4 gives 5. From 5 it would be 6, which no
  // row has, so it stays at 5. That star is already reached, hence the header 998 in the last case
  // and 999 in the others.
  for (const Case& c : {Case{0, 1, "T999 1"}, Case{2, 3, "T999 3"}, Case{4, 5, "T999 5"}, Case{5, 5, "T998 5"}}) {
    SCOPED_TRACE(c.star);
    atStar(c.star);
    EXPECT_EQ(list->nCurSelStar, c.opens);
    EXPECT_EQ(list->txtStarHeader->text(), c.header);
    EXPECT_EQ(list->txtStarAttrEx->text(), "star " + std::to_string(c.opens));
    ASSERT_EQ(list->arStars.size(), 5u);
    // The picture at position i belongs to star i + 1. At two stars the first two are on and the
    // other three off.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list->arStars[size_t(i)]->picStar->gameObject()->activeSelf(), c.star >= i + 1) << i;
  }
  // At two stars: star 1 and star 2 are reached, star 3 is ahead.
  atStar(2);
  for (auto [pick, header] : {std::pair{1, "T998 1"}, {2, "T998 2"}, {3, "T999 3"}}) {
    // Picking goes by the toggle itself. The header follows from the picked star against the
    // skill's own, so 2 at two stars already counts as reached.
    list->OnSelStar(list->arStars[size_t(pick - 1)]->tg.Get());
    EXPECT_EQ(list->txtStarHeader->text(), header) << pick;
  }
}

TEST_F(SkillPopsTest, TheHubShowsTheRisenSkillInTheStarUpForm) {
  ASSERT_NO_FATAL_FAILURE(EnterTown(5, 0, 1000));
  // The risen skill is a temporary item made here; no star-up request or answer takes part in this
  // test.
  auto risen = Item::CreateTempItem(kWave, 1, 5, 1);
  Lobby::UI()->InvokeUISkillUpStarTip(std::dynamic_pointer_cast<SkillItem>(risen));
  auto* tip = dynamic_cast<UISkillUpStarTip*>(Lobby::UI()->mSkUpStarTip.Get());
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  EXPECT_EQ(tip->mSkillItem->src.star(), 1);
  // EnterTown delivers no star rows, so the old values fall back to fixed texts. Rows left behind
  // by another test would change both labels.
  EXPECT_EQ(Text(tip->txtDamOld), "T1017") << "no star row for star 0";
  EXPECT_EQ(Text(tip->txtSpecOld), "T1019");
}

// ---- helper slot ----

class SkillSlotSaveTest : public SkillPopsTest {
 protected:
  // The helper panel (or the ultra panel) as the skill form holds it, with its catalogue.
  void OpenPanel(bool bUltra = false) {
    // The form that would hold the panel is replaced by a bare object, and the two static hooks by
    // functions of this fixture. Owner, slot and hooks must all be in place before RefreshAll.
    ASSERT_NO_FATAL_FAILURE(EnterTown(5, 0, 1000));
    owner = eng->CreateGameObject("SkillForm");
    engine::GameObject* go = eng->CreateGameObject("Panel");
    go->transform()->SetParent(Lobby::UI()->trAnchorForm, false);
    if (bUltra) panel = go->AddComponent<UISkillUltraPanel>();
    else panel = go->AddComponent<UISkillSpecPanel>();
    panel->mOwner = owner;
    panel->slotEquip = eng->CreateGameObject("Slot");
    // The function captures the fixture. TearDown puts the wired hook back, so none is left that
    // points to a fixture already gone.
    UISkillSlotPanelBase::fnCatalogue = [this, bUltra](engine::GameObject* o, bool ultra) {
      EXPECT_EQ(o, owner);
      EXPECT_EQ(ultra, bUltra);
      return ultra ? std::vector<UISkillSlotPanelBase::ProRow>{Skill(kUltraA)->pro, Skill(kUltraB)->pro}
                   : std::vector<UISkillSlotPanelBase::ProRow>{Skill(kHelperA)->pro, Skill(kHelperB)->pro};
    };
    // Finished saves are counted apart for the two panels, so a report with the wrong flag shows
    // up in the wrong counter.
    UISkillSlotPanelBase::fnSaveDone = [this](engine::GameObject*, bool ultra) { ++(ultra ? ultraDone : done); };
    panel->RefreshAll();
    // The slot shows what its field holds: helper A is armed in 6100, while ultra A sits in 7402,
    // which the ultra slot does not show.
    ASSERT_EQ(panel->mSlotSkill, bUltra ? nullptr : Skill(kHelperA));
    Sync();  // what the town sent on its own
  }
  // The client's requests of the save, up to its echo request.
  std::vector<ClientFrame> SaveFrames() {
    // Returns everything sent since the last Sync, unfiltered, so the tests can check the exact
    // order and that nothing else went out.
    panel->OnSaveSkill();
    std::vector<ClientFrame> out;
    for (const ClientFrame& f : Sync()) out.push_back(f);
    return out;
  }
  void AnswerEcho() {
    // Only queues the echo's answer. The caller still has to pump frames until the panel has
    // handled it.
    Msg::Echo::Res res;
    res.set_code(ServerEchoFlag::SKILL_CHAIN_ARRANGE);
    Send("Msg.Echo.Res", res);
  }

  engine::GameObject* owner = nullptr;
  UISkillSlotPanelBase* panel = nullptr;
  int done = 0, ultraDone = 0;
};

// The echo goes last and marks the end of the save. When it comes back the panel looks at the
// field itself and does not rely on the single answers.
TEST_F(SkillSlotSaveTest, ASaveSendsTheUnarmThenTheArmAndIsDoneOnlyOnceTheFieldHoldsTheChoice) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  // Stands for the player's choice in the catalogue; nothing is sent until the save.
  panel->mSlotSkill = Skill(kHelperB);
  const auto frames = SaveFrames();
  ASSERT_EQ(Names(frames), (std::vector<std::string>{"Msg.OperItems.Req", "Msg.OperItems.Req", "Msg.Echo.Req"}));
  const auto unarm = Oper(frames[0]), arm = Oper(frames[1]);
  EXPECT_EQ(unarm.oper(), UISkillSlotPanelBase::EVENT_ITEM_UNARM);
  EXPECT_EQ(unarm.id(), kHelperAId);
  EXPECT_EQ(unarm.field(), 0);
  EXPECT_EQ(arm.oper(), UISkillSlotPanelBase::EVENT_ITEM_ARM);
  EXPECT_EQ(arm.id(), kHelperBId);
  EXPECT_EQ(arm.field(), UISkillSpecPanel::ITEM_FIELD_ABILITY_SPEC);
  EXPECT_EQ(arm.num(), 1);
  EXPECT_EQ(WaitText(), "T997");
  // One answer carries both changes: helper A leaves the field and helper B enters it.
  Msg::OperItems::Res res;
  res.set_oper(UISkillSlotPanelBase::EVENT_ITEM_ARM);
  *res.add_item() = ItemRecord(kHelperAId, kHelperA, 0, 3);
  *res.add_item() = ItemRecord(kHelperBId, kHelperB, 6100, 2);
  // The item change must go out before the echo. If the echo came first, the field would still
  // hold helper A and the save would count as refused.
  Send("Msg.OperItems.Res", res);
  AnswerEcho();
  ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
  EXPECT_FALSE(WaitShown());
}

TEST_F(SkillSlotSaveTest, ARefusedSaveIsReportedAndNotDoneAndAnUnchangedChoiceSendsOnlyTheEcho) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  panel->mSlotSkill = Skill(kHelperB);
  ASSERT_EQ(SaveFrames().size(), 3u);
  Msg::OperItems::Res refused;
  refused.set_oper(UISkillSlotPanelBase::EVENT_ITEM_ARM);
  refused.set_code(10500002);
  // Sent twice, once for the unarm and once for the arm request.
  Send("Msg.OperItems.Res", refused);
  Send("Msg.OperItems.Res", refused);
  ClearNotices();
  AnswerEcho();
  // A refused save never raises the counter, so the end of the saving state is awaited instead.
  ASSERT_TRUE(PumpUntil([&] { return !panel->bSaving; }));
  EXPECT_EQ(done, 0) << "the field still holds the old skill";
  const auto notices = NoticeTexts();
  // Searched for and not compared as a whole, because the refused answers may bring notices of
  // their own.
  EXPECT_NE(std::find(notices.begin(), notices.end(), "T" + std::to_string(UISkillSlotPanelBase::kTextSaveRefused)),
            notices.end());
  EXPECT_EQ(panel->mSlotSkill, Skill(kHelperA)) << "the panel shows what the field holds";
  // Nothing changed now: only the echo goes out, and the save is done.
  EXPECT_EQ(Names(SaveFrames()), std::vector<std::string>{"Msg.Echo.Req"});
  AnswerEcho();
  ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
}

TEST_F(SkillSlotSaveTest, AnEchoThatNeverComesBackEndsTheWaitWithANotice) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_EQ(Names(SaveFrames()), std::vector<std::string>{"Msg.Echo.Req"});
  ClearNotices();
  // At 0.1 s a frame, a timeout of t seconds takes 10 * t frames. The five extra frames, half a
  // second, make up for the cast rounding down.
  Frames(static_cast<int>(UISkillSlotPanelBase::kEchoTimeout / 0.1f) + 5, 0.1f);
  EXPECT_EQ(done, 0);
  // The saving state must end as well, otherwise the panel would be stuck after one lost echo.
  EXPECT_FALSE(panel->bSaving);
  const auto notices = NoticeTexts();
  EXPECT_NE(std::find(notices.begin(), notices.end(), "T" + std::to_string(UISkillSlotPanelBase::kTextEchoTimeout)),
            notices.end());
}

// The first artifact field is empty, so the save has nothing to unarm and sends the arm alone.
// Ultra A in the second field is left as it is.
TEST_F(SkillSlotSaveTest, TheUltraSlotShowsTheFirstArtifactFieldOnlyAndItsSaveArmsTheChoiceThere) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel(true));
  EXPECT_EQ(panel->mSlotSkill, nullptr) << "7402 holds a skill, 7401 none";
  panel->mSlotSkill = Skill(kUltraB);
  const auto frames = SaveFrames();
  ASSERT_EQ(Names(frames), (std::vector<std::string>{"Msg.OperItems.Req", "Msg.Echo.Req"}));
  const auto arm = Oper(frames[0]);
  EXPECT_EQ(arm.oper(), UISkillSlotPanelBase::EVENT_ITEM_ARM);
  EXPECT_EQ(arm.id(), kUltraBId);
  EXPECT_EQ(arm.field(), UISkillUltraPanel::ITEM_FILED_ART_ABILITY1);
  EXPECT_EQ(WaitText(), "T1001");
  Msg::OperItems::Res res;
  res.set_oper(UISkillSlotPanelBase::EVENT_ITEM_ARM);
  *res.add_item() = ItemRecord(kUltraBId, kUltraB, 7401, 1);
  Send("Msg.OperItems.Res", res);
  AnswerEcho();
  ASSERT_TRUE(PumpUntil([&] { return ultraDone == 1; }));
  // The ultra flag reached the hook, so the helper counter did not move.
  EXPECT_EQ(done, 0);
}

// ---- mini battle and preview ----

class SkillPreviewTest : public SkillPopsTest {
 protected:
  void SetUp() override {
    // The base fixture has to come first: the engine and its resources are used right below.
    SkillPopsTest::SetUp();
    std::string err;
    auto t = engine::Template::FromJson(kShootTemplate, &err);
    ASSERT_TRUE(t) << err;
    eng->resources().RegisterTemplate("Prefab/Battle/Shoot", t);
    // The new text takes effect with the Reload that follows, so the two belong together in this
    // order.
    ConfigMgr::Instance().SetConfigText("ShootConf", kShootConf);
    ShootConfMgr::Instance().Reload();
  }
  // Counts projectiles that are still listed, alive and active. One that was switched off but not
  // yet removed counts as gone, and without a manager the result is 0.
  static int LiveShoots() {
    const ShootMgr* mgr = ShootMgr::ForBattle(MiniBattle::GetInstance());
    int n = 0;
    if (mgr)
      for (const auto& h : mgr->lstShoot)
        if (h.Get() && h->gameObject()->activeSelf()) ++n;
    return n;
  }
};

TEST_F(SkillPreviewTest, TheMiniBattleIsOneInstanceThatTheTownAnswersAsItsBattleUntilReleased) {
  ASSERT_NO_FATAL_FAILURE(EnterTown(5, 0, 1000));
  // Must hold before the mini battle is created, or the later check that it answers as the battle
  // would prove nothing.
  ASSERT_EQ(Battle::Cur(), nullptr) << "the town is no fight";
  MiniBattle* mb = MiniBattle::CreateInstance();
  ASSERT_NE(mb, nullptr);
  EXPECT_EQ(MiniBattle::CreateInstance(), mb);
  EXPECT_EQ(MiniBattle::GetInstance(), mb);
  EXPECT_EQ(Battle::Cur(), mb);
  EXPECT_EQ(ModeName(), "Lobby") << "the mini battle never becomes the current mode";
  EXPECT_TRUE(mb->GetEnumerator().empty());
  EXPECT_EQ(mb->GetScene()->GetTotalBounds().size(), (engine::Vector3{100, 100, 100}));
  ShootObj* shoot = mb->CreateShoot(nullptr, 1, {0, 1, 0}, {1, 0, 0}, nullptr);
  ASSERT_NE(shoot, nullptr);
  // The handle turns empty once the object is destroyed, so it can be tested after the release;
  // the raw pointer could not.
  engine::Handle<ShootObj> flying = shoot;
  // Ten steps of 0.02 s are 0.2 s of flight. The test calls the mini battle's update itself after
  // each engine step.
  for (int i = 0; i < 10; ++i) {
    eng->Step(0.02f);
    mb->OnUpdate();
  }
  ASSERT_TRUE(flying) << "it keeps flying inside the box";
  EXPECT_GT(engine::Vector3::Distance(flying->transform()->position(), {0, 1, 0}), 0.1f);
  MiniBattle::ReleaseInstance();
  // The destroyed objects are gone after the next step, so one is run before the handle is looked
  // at.
  eng->Step(0.02f);
  EXPECT_FALSE(flying) << "released with the mini battle";
  EXPECT_EQ(MiniBattle::GetInstance(), nullptr);
  EXPECT_EQ(Battle::Cur(), nullptr);
}

TEST_F(SkillPreviewTest, ThePreviewPlaysTheActAndClosesHalfASecondAfterTheCasterStandsAndItsProjectileIsGone) {
  ASSERT_NO_FATAL_FAILURE(EnterTown(5, 0, 1000));
  // The root comes from the "Mini" child of the lobby template written in SetUp.
  UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur();
  ASSERT_NE(root, nullptr);
  // What the skill form does to start a preview.
  MiniBattle::CreateInstance();
  auto* scene = dynamic_cast<SkillPreviewMiniScene*>(root->CreateMiniScene(SkillPreviewMiniScene::kTemplate));
  ASSERT_NE(scene, nullptr);
  // The preview closes itself, so whether it is open is asked through this handle. The plain scene
  // pointer must not be used after that.
  engine::Handle<SkillPreviewMiniScene> live = scene;
  scene->ShowSkill(kWave);
  ASSERT_TRUE(scene->plMain);
  PlayerMain* caster = scene->plMain->PlayerComponent();
  ASSERT_NE(caster, nullptr);
  EXPECT_EQ(caster->transform()->parent(), scene->transform()) << "the copy lives under the scene";
  EXPECT_EQ(caster->mStateMgr->GetCurState(), SkillPreviewMiniScene::kStateStand);
  EXPECT_EQ(scene->plMain->mRoleInfo.attr().atk(), 1);
  EXPECT_EQ(scene->plMain->mRoleInfo.attr().def(), 1000);
  // The caster and its dummy target.
  ASSERT_EQ(MiniBattle::GetInstance()->GetEnumerator().size(), 2u);
  // One second of standing, then the act.
  Frames(45);
  // A frame lasts 0.02 s, so 45 of them make 0.9 s, just short of the second of standing.
  EXPECT_EQ(caster->mStateMgr->GetCurState(), SkillPreviewMiniScene::kStateStand);
  ASSERT_TRUE(PumpUntil([&] { return caster->mStateMgr->GetCurState() == 20; }));
  ASSERT_TRUE(PumpUntil([&] { return LiveShoots() > 0; }));
  // Waited for in this order, projectile first and standing second, because the next line has to
  // find the act over with the projectile still in flight.
  ASSERT_TRUE(PumpUntil([&] { return caster->mStateMgr->GetCurState() == SkillPreviewMiniScene::kStateStand; }));
  EXPECT_GT(LiveShoots(), 0) << "the projectile outlives the act";
  Frames(5);
  EXPECT_TRUE(live) << "open while the projectile flies";
  // From here the closing delay counts. The caster already stands, so the last projectile is what
  // held the preview open.
  ASSERT_TRUE(PumpUntil([&] { return LiveShoots() == 0; }));
  // Tested every 0.1 s, then 0.5 s on: open at 0.4 s after the projectile is gone, shut by 0.7 s.
  Frames(20);
  // 20 frames are 0.4 s, less than the 0.5 s delay, so it cannot have closed yet.
  EXPECT_TRUE(live);
  Frames(15);
  // 15 more frames make 0.7 s. The latest moment is 0.1 s for the test interval plus the 0.5 s
  // delay, that is 0.6 s. Closing also releases the mini battle, with no call from here.
  EXPECT_FALSE(live);
  EXPECT_EQ(MiniBattle::GetInstance(), nullptr);
  EXPECT_EQ(Battle::Cur(), nullptr);
}

// A skill's damage share from a table shows as a whole percent: halves to even, a NaN as 0 and
// a value past the range as its end.
TEST(SkillDamagePercentTest, TableValuesShowWithinTheRange) {
  // 0.125 is 12.5 percent and goes down to the even 12; 0.135 is about 13.5 and goes up to 14.
  // Values too large for a 64-bit integer, and the infinities, stop at its largest or smallest
  // value.
  for (auto [dam, shown] : {std::pair{0.125f, "12%"}, {0.135f, "14%"}, {-0.5f, "-50%"},
                            {std::numeric_limits<float>::quiet_NaN(), "0%"}, {1e30f, "9223372036854775807%"},
                            {-std::numeric_limits<float>::infinity(), "-9223372036854775808%"}})
    EXPECT_EQ(skillview::Percent(dam), shown) << dam;
}

}  // namespace
}  // namespace clienttest
