// The login forms as the login view loads them from the shipped UI bundles: the panel's
// agreement and handlers, class choice and role name rules, the role list with its default
// choice and new-role slot, deletion, the pagers; and the login music.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include <set>

#include "item/EquipDressProMgr.h"
#include "features/quest/QuestConfMgr.h"
#include "item/DungeonConf.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"
#include "app/CoreComponents.h"
#include "core/TextFormat.h"
#include "core/ClientSettings.h"
#include "core/GameAudio.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "login/LoginFeedback.h"
#include "Cfg/CounterBase.pb.h"
#include "data/CounterConf.h"
#include "data/ServerConfigMgr.h"
#include "login/LoginMgr.h"
#include "login/LoginPreload.h"
#include "login/PlatformInterface.h"
#include "login/RoleNameGen.h"
#include "login/UILogin.h"
#include "login/UILoginMusic.h"
#include "login/UILoginSelRoleContent.h"
#include "login/UIUserArgument.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "script/ScriptMgr.h"
#include "ui/UIFormLua.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"
#include "ui/UILuaNode.h"
#include "ui/UIList.h"
#include "ui/UIView.h"

namespace {

namespace fs = std::filesystem;

// The login view without its own start: the tests drive it.
struct FormsView : UILogin {
  void Start() override {}
};

// An empty list gives a table without rows, which is not the same as no table: RoleNameGen counts
// the first as loaded and a null pointer as missing.
std::shared_ptr<Config::RoleName> NameTable(std::vector<std::string> names) {
  auto t = std::make_shared<Config::RoleName>();
  for (auto& n : names) t->add_item()->set_name(n);
  return t;
}

// Gives each test a new engine over the shipped data, a login view with its two anchors and name
// tables of at most one row, which makes generated names predictable. Tests fill lm through
// SetRoles, open a form with Panel, Selection or Creation, click its children and run frames where
// something needs time. The form manager pointer, feedback and name tables are shared by the
// process, so set-up and tear-down put them in a known state.
class LoginFormsTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side out of each other's directory.
  LoginFormsTest() : persist(fs::temp_directory_path() / ("login_forms_" + std::to_string(::getpid()))) {
    engine::EngineOptions o;
    o.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    o.app.persistentDataPath = persist.string();
    eng = std::make_unique<engine::Engine>(o);
  }
  void SetUp() override {
    // The feedback is static; tests compare the whole error list, so it must start empty.
    LoginFeedback::Clear();
    // A test that wired the whole process left the holders' own completeness checks behind;
    // these forms meet the loading step with the table checks alone.
    for (const char* h : {"SkillConfMgr", "NPCRoleConf", "RoleExpConf", "CombatConfMgr", "SceneConfMgr", "ItemExpMgr",
                          "ItemGroupConfMgr"})
      LoginPreload::UnregisterComplete(h);
    UIFormManager::SetCur(&forms);
    RegisterCoreComponents(*eng);
    engine::GameObject* go = eng->CreateGameObject("UILogin");
    view = go->AddComponent<FormsView>();
    view->trAnchorForm = eng->CreateGameObject("Anchor_Form", go->transform())->transform();
    view->trAnchorFormModal = eng->CreateGameObject("Anchor_FormModal", go->transform())->transform();
    // The name tables as they come before role creation.
    RoleNameGen& g = RoleNameGen::Instance();
    // One row per table leaves nothing to chance: a male name is always "Bran·Ash" and a female
    // one "Cora·Ash".
    g.mFirst = NameTable({"Ash"});
    g.mMale = NameTable({"Bran"});
    g.mFemale = NameTable({"Cora"});
    g.mSign = NameTable({});
  }
  void TearDown() override {
    UIFormManager::SetCur(nullptr);
    RoleNameGen& g = RoleNameGen::Instance();
    g.mFirst.reset();
    g.mMale.reset();
    g.mFemale.reset();
    g.mSign.reset();
    // The engine goes here and not with the members: forms is declared after eng and would
    // otherwise be destroyed before the objects that use it. The directory is removed only once
    // the engine is gone.
    eng.reset();
    fs::remove_all(persist);
  }
  // Replaces the role list. Role i gets id 100 + i, name "R" + i, class 101 + i and level 10 + i,
  // so SetRoles(3, 101) lists ids 100 to 102 with R1 as the last one played.
  void SetRoles(int n, int64_t last) {
    lm.lstRoles.clear();
    for (int i = 0; i < n; ++i) {
      Def::Role r;
      r.set_id(100 + i);
      r.set_name("R" + std::to_string(i));
      r.set_cls(101 + i);
      r.set_lvl(10 + i);
      lm.lstRoles.push_back(r);
    }
    lm.lLastRoleID = last;
  }
  // A frame is 0.02 s, so 10 frames make 0.2 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->Step(0.02f);
  }
  // The returned form belongs to the view. Hiding keeps it, so tests go on using the reference
  // after HideLoginForm.
  UILoginEnterPl& Panel() {
    view->InvokeUILoginEnter();
    EXPECT_TRUE(view->mEnterPl) << "the panel loads from its bundle";
    return *view->mEnterPl;
  }
  // Calling this again after a hide shows the same form with the roles then in lm.
  UIRoleSelect& Selection() {
    view->InvokeUIRoleSel();
    EXPECT_TRUE(view->mRoleSel) << "the selection loads from its bundle";
    return *view->mRoleSel;
  }
  UIRoleCreate& Creation() {
    view->ShowUICreateRole();
    EXPECT_TRUE(view->mRoleCreate) << "the creation form loads from its bundle";
    return *view->mRoleCreate;
  }
  // The path starts at the component's own object. A missing child fails the test and gives null.
  static engine::GameObject* Child(engine::Component* c, const char* path) {
    engine::Transform* t = c->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : nullptr;
  }
  // Reads only the active items of the list; a row of another type would come back as null.
  std::vector<UILoginSelRoleContent*> Rows(UIRoleSelect& sel) {
    std::vector<UILoginSelRoleContent*> rows;
    for (int i = 0; i < sel.uilstRoles->ActiveCount(); ++i)
      rows.push_back(dynamic_cast<UILoginSelRoleContent*>(sel.uilstRoles->At(i)));
    return rows;
  }

  fs::path persist;
  std::unique_ptr<engine::Engine> eng;
  // Nothing hands this to the view, yet the forms read their roles from it and write the chosen id
  // back.
  LoginMgr lm{nullptr};
  UIFormManager forms;
  // Not owned: the view is a component of an engine object and dies with it.
  FormsView* view = nullptr;
};

// Without the agreement a click only reports an error. The button stays enabled and the stage does
// not move, so the user can tick the box and try again.
TEST_F(LoginFormsTest, TheLoginButtonNeedsTheAgreement) {
  UILoginEnterPl& pl = Panel();
  Frames(1);  // the toggle starts
  ASSERT_TRUE(pl.agreementToggle && pl.btnLogin && pl.txtVersion && pl.txtCurZone);
  EXPECT_FALSE(pl.agreementToggle->value());
  EXPECT_EQ(pl.txtVersion->text(), "v");
  EXPECT_EQ(pl.txtCurZone->text(), GameLang::GetText(800));
  EXPECT_EQ(eng->prefs().GetInt("isFirstSetup"), 1);
  // The other login choices and the account switch are hidden on every show.
  for (const char* hidden : {"Choices/QQ", "Choices/Wechat", "Choices/CSDK", "Choices/FB", "ChangeUser"})
    EXPECT_FALSE(Child(&pl, hidden)->activeSelf()) << hidden;

  widgets::Click(pl.btnLogin->gameObject());
  ASSERT_EQ(LoginFeedback::lstErrors, std::vector<std::string>{"请勾选用户协议"});
  EXPECT_TRUE(pl.btnLogin->isEnabled());
  EXPECT_NE(view->sStage, "SDK login");

  // The toggle stores the choice; the login then starts and the button waits.
  widgets::Click(pl.agreementToggle->gameObject());
  EXPECT_EQ(eng->prefs().GetInt("AgreedToTerms"), 1);
  widgets::Click(pl.btnLogin->gameObject());
  // The button is off while the login runs, so a second click cannot start another.
  EXPECT_FALSE(pl.btnLogin->isEnabled());
  EXPECT_EQ(view->sStage, "SDK login");
  // Still the one error from the refused click; the accepted login added none.
  EXPECT_EQ(LoginFeedback::lstErrors.size(), 1u);

  // A new show takes the stored choice and enables the button again.
  view->HideLoginForm(&pl);
  // The toggle's value now comes from the prefs, where the click stored 1.
  view->InvokeUILoginEnter();
  EXPECT_TRUE(pl.agreementToggle->value());
  EXPECT_TRUE(pl.btnLogin->isEnabled());
}

// The script class only appends to a global string. The cases therefore build on each other: after
// "Zone" it is "gate;", after "ChangeUser" it is "gate;account;".
TEST_F(LoginFormsTest, ThePanelsLinksReachTheViewAndItsLuaObject) {
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    UILuaLogin = {}
    UILuaLogin.__index = UILuaLogin
    function UILuaLogin.new(node) return setmetatable({ mt = UILuaLogin }, UILuaLogin) end
    function UILuaLogin:OnBtnSelGate() PanelLinks = (PanelLinks or '') .. 'gate;' end
    function UILuaLogin:OnBtnAccount() PanelLinks = (PanelLinks or '') .. 'account;' end
    PanelLinks = ''
  )"));
  UILoginEnterPl& pl = Panel();
  // Without the Lua object the gate and account links only log.
  widgets::Click(Child(&pl, "Zone"));
  // The script object is attached only after the first click on "Zone". That click must have left
  // no trace, or the first case would find "gate;gate;".
  view->mScriptNode = view->gameObject()->AddComponent<UILuaNode>();
  view->mScriptNode->InitScriptObject("UILuaLogin");
  struct Case {
    const char* object;
    std::function<bool()> done;
  } cases[] = {
      {"Zone", [] { return ScriptMgr::Instance().GetByPath("PanelLinks").ToString() == "gate;"; }},
      {"ChangeUser", [] { return ScriptMgr::Instance().GetByPath("PanelLinks").ToString() == "gate;account;"; }},
      {"Agreement/UserAgreement", [&] { return FormShown(view->mArl.Get()); }},
      {"Agreement/Policy", [&] { return FormShown(view->mPp.Get()); }},
      {"Repaire",
       [&] {
         // This form is looked up by its object name in the engine, not through a member of the
         // view as the two above.
         engine::GameObject* go = eng->Find("UIAgeLimitUI");
         UIFormLua* fr = go ? go->GetComponent<UIFormLua>() : nullptr;
         // It must be modal and hang under the modal anchor, while the view's own forms go under
         // the plain one.
         return fr && FormShown(fr) && fr->IsModal && go->transform()->parent() == view->trAnchorFormModal;
       }},
  };
  for (const Case& c : cases) {
    engine::GameObject* go = Child(&pl, c.object);
    go->SetActive(true);  // the account switch is hidden on show; its handler still answers
    widgets::Click(go);
    EXPECT_TRUE(c.done()) << c.object;
  }
  pl.Public_URL = "http://example.invalid/terms";
  pl.OpenUrlWeb();
  EXPECT_EQ(eng->OpenedURLs(), std::vector<std::string>{"http://example.invalid/terms"});
  // The script globals belong to the process; left in place, they would reach tests that expect no
  // Lua class.
  ScriptMgr::Instance().ScriptDoString("UILuaLogin = nil PanelLinks = nil");
}

TEST_F(LoginFormsTest, ThePanelDoesNothingWithoutALoginView) {
  // The panel hangs under an object of its own so that it survives when the view's object is
  // destroyed.
  engine::Transform* elsewhere = eng->CreateGameObject("Elsewhere")->transform();
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UILoginEnter", "UILoginEnter", elsewhere);
  ASSERT_NE(go, nullptr);
  auto* pl = go->GetComponent<UILoginEnterPl>();
  // The member view dangles from here on, so the rest of the test must not use it.
  eng->DestroyImmediate(view->gameObject());
  ASSERT_EQ(UILogin::Cur(), nullptr);
  pl->DoShowUI(nullptr);
  Frames(1);
  widgets::Click(pl->btnLogin->gameObject());
  // The toggle is clicked between two login clicks, so both the refusing and the accepting path
  // run without a view. Neither reports an error, stores the agreement or disables the button.
  widgets::Click(pl->agreementToggle->gameObject());
  widgets::Click(pl->btnLogin->gameObject());
  EXPECT_TRUE(LoginFeedback::lstErrors.empty());
  EXPECT_TRUE(pl->btnLogin->isEnabled());
  EXPECT_EQ(eng->prefs().GetInt("AgreedToTerms"), 0);
}

// The class toggles choose 101 + their index; class 102 draws a female name.
TEST_F(LoginFormsTest, ClassChoiceAndTheProposedName) {
  UIRoleCreate& rc = Creation();
  ASSERT_TRUE(rc.inpName && rc.tggProfession);
  EXPECT_EQ(rc.nSelClassID, 101);
  // The proposed name is the field's placeholder, not its value: a name is there to use although
  // the player has typed nothing.
  EXPECT_EQ(rc.inpName->defaultText(), "Bran·Ash");
  EXPECT_TRUE(rc.inpName->value().empty());
  struct Case {
    const char* toggle;
    int32_t cls;
    const char* name;
  } cases[] = {{"Classes/Class102", 102, "Cora·Ash"}, {"Classes/Class104", 104, "Bran·Ash"},
               {"Classes/Class101", 101, "Bran·Ash"}};
  Frames(1);  // the toggles start
  for (const Case& c : cases) {
    widgets::Click(Child(&rc, c.toggle));
    EXPECT_EQ(rc.nSelClassID, c.cls) << c.toggle;
    // The dice draw for the class chosen just before, so only class 102 gives the female
    // "Cora·Ash".
    widgets::Click(Child(&rc, "Name/Dice"));
    EXPECT_EQ(rc.inpName->defaultText(), c.name) << c.toggle;
  }
}

// A name is the male or female row, the dot, then the first-name row. An empty table adds nothing
// but the dot stays, so {"Ash"} with no male rows gives "·Ash". An empty female table does not
// fall back to the male one.
TEST(RoleNameGenTest, NamesFromTheTablesThatHoldRows) {
  engine::Engine eng;
  struct Case {
    std::vector<std::string> first, male, female;
    bool bMale;
    std::string name;
  } cases[] = {
      {{"Ash"}, {}, {"Cora"}, true, "·Ash"},
      {{}, {"Bran"}, {}, true, "Bran·"},
      {{}, {}, {}, false, "·"},
      {{"Ash"}, {"Bran"}, {}, false, "·Ash"},
      {{""}, {"Bran"}, {}, true, "Bran·"},
  };
  // A generator of its own leaves the shared instance alone. It has no sign table yet, and names
  // are made without one.
  RoleNameGen g;
  for (const Case& c : cases) {
    g.mFirst = NameTable(c.first);
    g.mMale = NameTable(c.male);
    g.mFemale = NameTable(c.female);
    EXPECT_EQ(g.GenName(c.bMale), c.name);
  }
  // Every row can come up.
  g.mMale = NameTable({"A", "B", "C"});
  g.mFirst = NameTable({"x"});
  std::set<std::string> seen;
  // With three rows drawn evenly, 200 draws miss one of them with a chance too small to matter.
  for (int i = 0; i < 200; ++i) seen.insert(g.GenName(true));
  EXPECT_EQ(seen, (std::set<std::string>{"A·x", "B·x", "C·x"}));
  // Complete only with all four tables, the signs included.
  g.mSign.reset();
  // A missing sign table alone makes the set incomplete, while one without rows completes it.
  EXPECT_FALSE(g.data_complete());
  g.mSign = NameTable({});
  EXPECT_TRUE(g.data_complete());
}

// From 2 to 20 units pass; 1 is refused with text 801 and 21 with text 802. When nothing is typed
// the placeholder is the name that counts, so a two-character proposal passes and an empty one is
// too short.
TEST_F(LoginFormsTest, RoleNamesAreCountedInUtf16Units) {
  struct Case {
    std::string typed, placeholder;
    bool sent;
    // The id of the expected error text; 0 means the name is accepted and the wait text is checked
    // instead.
    int refusal;
  } cases[] = {
      {"ab", "", true, 0},
      {"a", "", false, 801},
      {std::string(20, 'x'), "", true, 0},
      {std::string(21, 'x'), "", false, 802},
      {"", "生成", true, 0},
      {"", "", false, 801},
      {"\xF0\x9F\x98\x80", "", true, 0},  // one character outside the basic plane: two units
  };
  UIRoleCreate& rc = Creation();
  for (const Case& c : cases) {
    // Drops the previous row's errors and wait text, which could otherwise satisfy the checks
    // below.
    LoginFeedback::Clear();
    rc.inpName->SetValue(c.typed);
    rc.inpName->SetDefaultText(c.placeholder);
    EXPECT_EQ(rc.OnBtnCreateRole(), c.sent) << c.typed << "|" << c.placeholder;
    if (c.refusal) {
      EXPECT_EQ(LoginFeedback::lstErrors, std::vector<std::string>{GameLang::GetText(c.refusal)}) << c.typed;
    } else {
      EXPECT_EQ(LoginFeedback::sWaitText, GameLang::GetText(804)) << c.typed;
    }
  }
  // A filtered word refuses the name once the word filter is there.
  UIRoleCreate::fnIsFilted = [](const std::string& s) { return s.find("bad") != std::string::npos; };
  LoginFeedback::Clear();
  rc.inpName->SetValue("xbadx");
  EXPECT_FALSE(rc.OnBtnCreateRole());
  EXPECT_EQ(LoginFeedback::lstErrors, std::vector<std::string>{GameLang::GetText(803)});
  // The filter hook is static, so it is taken out again for the tests that follow.
  UIRoleCreate::fnIsFilted = nullptr;
}

// The cut counts UTF-16 units but never splits a character. Five letters and an emoji make 5 + 2 =
// 7 units; a cut after six would leave half a surrogate pair, so the emoji goes entirely and
// "abcde" stays.
TEST_F(LoginFormsTest, AConfirmedNameKeepsItsFirstSixUnits) {
  UIRoleCreate& rc = Creation();
  struct Case {
    std::string typed, kept;
    bool cut;
  } cases[] = {{"abcdef", "abcdef", false}, {"abcdefg", "abcdef", true}, {"一二三四五六七", "一二三四五六", true},
               {"abcde\xF0\x9F\x98\x80", "abcde", true}};
  for (const Case& c : cases) {
    LoginFeedback::Clear();
    rc.inpName->SetValue(c.typed);
    // Only confirming cuts the name. SetValue alone does not, which is why 21 letters set that way
    // are refused as too long in the test above.
    widgets::Submit(rc.inpName->gameObject());
    EXPECT_EQ(rc.inpName->value(), c.kept) << c.typed;
    // The player is told once when something was cut and not at all otherwise.
    EXPECT_EQ(LoginFeedback::lstErrors.size(), c.cut ? 1u : 0u) << c.typed;
  }
}

// The last played role is chosen if it is listed, otherwise the first: with ids 100 to 102, last
// 999 gives 100. The list holds one item more than there are roles, for the new-role slot, but at
// most four, so four roles leave no slot.
TEST_F(LoginFormsTest, RoleListDefaultChoiceAndNewRoleSlot) {
  struct Case {
    int roles;
    int64_t last;
    int64_t chosen;
    size_t items;
  } cases[] = {{3, 101, 101, 4}, {3, 0, 100, 4}, {3, 999, 100, 4}, {4, 103, 103, 4}, {0, 0, 0, 1}, {1, 0, 100, 2}};
  for (const Case& c : cases) {
    SetRoles(c.roles, c.last);
    UIRoleSelect& sel = Selection();
    EXPECT_EQ(sel.CurSelCand ? sel.CurSelCand->id() : 0, c.chosen) << c.roles << "/" << c.last;
    const auto rows = Rows(sel);
    ASSERT_EQ(rows.size(), c.items) << c.roles;
    for (size_t i = 0; i < rows.size(); ++i) {
      // The slot comes right after the roles. With four roles the index never reaches 4, so no row
      // counts as a slot.
      const bool slot = static_cast<int>(i) == c.roles;
      EXPECT_EQ(rows[i]->mRolePub.has_value(), !slot) << i;
      EXPECT_EQ(rows[i]->goCreateRole->activeSelf(), slot) << i;
      EXPECT_EQ(rows[i]->goRoleRoot->activeSelf(), !slot) << i;
      // Rows at odd places move right.
      EXPECT_EQ(rows[i]->trMove->localPosition().x, i % 2 ? 83.0f : 0.0f) << i;
      // The slot holds no role, so there is no name, level or face to compare.
      if (slot) continue;
      EXPECT_EQ(rows[i]->txtName->text(), "R" + std::to_string(i));
      EXPECT_EQ(rows[i]->txtLv2->text(), std::to_string(10 + i));
      EXPECT_EQ(rows[i]->picFace->spriteName(), "Role" + std::to_string(101 + i));
      EXPECT_EQ(rows[i]->picFace2->spriteName(), "Role" + std::to_string(101 + i) + "d");
    }
    // The chosen row's toggle is on once the form has shown the record.
    Frames(2);
    // Exactly the chosen role's row is on. The slot has no role and must stay off, even when it is
    // the only row.
    for (auto* row : rows)
      EXPECT_EQ(row->GetComponent<widgets::Toggle>()->value(), row->mRolePub && row->mRolePub->id() == c.chosen);
    // Hidden so that the next pass shows the form anew with the next set of roles.
    view->HideLoginForm(&sel);
  }
  // Four roles fill the list. The button for a new role then answers with text 815.
  SetRoles(4, 0);
  UIRoleSelect& full = Selection();
  LoginFeedback::Clear();
  widgets::Click(Child(&full, "NewRole"));
  EXPECT_EQ(LoginFeedback::lstErrors, std::vector<std::string>{GameLang::GetText(815)});
}

TEST_F(LoginFormsTest, TappingARowChoosesItsRoleAndTheSlotKeepsTheChoice) {
  SetRoles(2, 0);
  UIRoleSelect& sel = Selection();
  Frames(2);
  const auto rows = Rows(sel);
  // Two roles and the slot; index 2, tapped below, is the slot.
  ASSERT_EQ(rows.size(), 3u);
  widgets::Click(rows[1]->gameObject());
  EXPECT_EQ(sel.CurSelCand->id(), 101);
  widgets::Click(rows[2]->gameObject());
  EXPECT_EQ(sel.CurSelCand->id(), 101);
  // Candidates that arrive while the form shows refresh it; a choice that left is dropped.
  lm.lstRoles.erase(lm.lstRoles.begin() + 1);
  sel.OnRoleListUpdate();
  // Role 101 was the choice and has just been erased, so the choice falls back to the first role.
  EXPECT_EQ(sel.CurSelCand->id(), 100);
  // The rows are read again, because the refresh changed the list: one role and the slot remain.
  EXPECT_EQ(Rows(sel).size(), 2u);
}

TEST_F(LoginFormsTest, StartingNeedsARoleWithAnId) {
  SetRoles(1, 0);
  // An id of 0 counts as no role: the click neither disables the button nor sets lRoleID.
  lm.lstRoles[0].set_id(0);
  UIRoleSelect& sel = Selection();
  widgets::Click(sel.btnStart->gameObject());
  EXPECT_TRUE(sel.btnStart->isEnabled());
  EXPECT_EQ(lm.lRoleID, 0);
  view->HideLoginForm(&sel);
  SetRoles(2, 101);
  view->InvokeUIRoleSel();
  widgets::Click(sel.btnStart->gameObject());
  // Once a role is sent the button stays off while the wait text shows. Both the current and the
  // last role id are written at that point.
  EXPECT_FALSE(sel.btnStart->isEnabled());
  EXPECT_EQ(lm.lRoleID, 101);
  EXPECT_EQ(lm.lLastRoleID, 101);
  EXPECT_EQ(LoginFeedback::sWaitText, GameLang::GetText(814));
}

TEST_F(LoginFormsTest, DeletionNeedsAChoiceAndTheExactWord) {
  SetRoles(0, 0);
  UIRoleSelect& sel = Selection();
  ASSERT_TRUE(sel.plDeleteRole && sel.ipString && sel.roleName);
  // Taken before a role is chosen, while the label still holds the template that the role's name
  // is put into.
  const std::string prompt = sel.roleName->text();
  widgets::Click(Child(&sel, "Delete"));
  EXPECT_FALSE(sel.plDeleteRole->activeSelf());
  // Without a choice the panel does not open and text 1147 explains why.
  EXPECT_EQ(LoginFeedback::lstErrors, std::vector<std::string>{GameLang::GetText(1147)});
  view->HideLoginForm(&sel);
  SetRoles(1, 0);
  view->InvokeUIRoleSel();
  widgets::Click(Child(&sel, "Delete"));
  EXPECT_TRUE(sel.plDeleteRole->activeSelf());
  EXPECT_EQ(sel.roleName->text(), TextFormat::Format(prompt, "R0"));
  // A wrong word leaves the panel open with an error, so the player can correct it.
  sel.ipString->SetValue("wrong");
  widgets::Click(Child(&sel, "DeletePanel/Confirm"));
  EXPECT_TRUE(sel.plDeleteRole->activeSelf());
  // The earlier refusal is still in the list, so only the newest entry is compared.
  EXPECT_EQ(LoginFeedback::lstErrors.back(), GameLang::GetText(813));
  widgets::Click(Child(&sel, "DeletePanel/Cancel"));
  EXPECT_FALSE(sel.plDeleteRole->activeSelf());
  // Cancelling empties the field, so a typed word does not wait there for the next deletion.
  EXPECT_TRUE(sel.ipString->value().empty());
  // The prompt is the template's again on the next show.
  view->HideLoginForm(&sel);
  EXPECT_EQ(sel.roleName->text(), prompt);
}

// The view makes each road form once under its form anchor and shows and hides it through
// the form manager; a hidden form's object is inactive.
TEST_F(LoginFormsTest, TheViewShowsAndHidesItsFormsThroughTheFormManager) {
  SetRoles(2, 0);
  ASSERT_EQ(UIView::Cur(), view);
  ASSERT_EQ(UILogin::Cur(), view);
  // Each step starts from what the one before left on screen, so their order matters. The flags
  // say which of the four forms must show afterwards. Opening role selection does not hide the
  // login panel, which is why both show after the disconnect step.
  struct Step {
    const char* name;
    std::function<void()> act;
    bool enter, sel, create, arl;
  } steps[] = {
      {"login panel", [&] { view->InvokeUILoginEnter(); }, true, false, false, false},
      {"agreement", [&] { view->DoAgreement(); }, true, false, false, true},
      {"agreement closed", [&] { widgets::Click(Child(view->mArl.Get(), "Back")); }, true, false, false, false},
      {"server chosen", [&] { view->OnSetServerOK(); }, false, false, false, false},
      {"role selection", [&] { view->InvokeUIRoleSel(); }, false, true, false, false},
      {"new role", [&] { view->mRoleSel->OnBtnCreateRole(); }, false, false, true, false},
      {"disconnect", [&] { view->OnDisconnect(); }, true, false, false, false},
      {"role selection again", [&] { view->InvokeUIRoleSel(); }, true, true, false, false},
      {"back from selection", [&] { widgets::Click(view->mRoleSel->btnBack->gameObject()); }, true, false, false, false},
  };
  auto shown = [&](UIForm* fr) {
    // A form that has not been made yet counts as not shown.
    if (!fr) return false;
    EXPECT_EQ(fr->gameObject()->transform()->parent(), view->trAnchorForm);
    // The form manager's view of the form and the object's active flag must agree in every step.
    EXPECT_EQ(fr->gameObject()->activeSelf(), FormShown(fr));
    return FormShown(fr);
  };
  UIRoleSelect* firstSel = nullptr;
  for (const Step& st : steps) {
    st.act();
    EXPECT_EQ(shown(view->mEnterPl.Get()), st.enter) << st.name;
    EXPECT_EQ(shown(view->mRoleSel.Get()), st.sel) << st.name;
    EXPECT_EQ(shown(view->mRoleCreate.Get()), st.create) << st.name;
    EXPECT_EQ(shown(view->mArl.Get()), st.arl) << st.name;
    // The view counts as connected while role selection or creation shows, even if the login panel
    // shows as well.
    EXPECT_EQ(view->IsConnectedState(), st.sel || st.create) << st.name;
    // Remembers the first selection form that appears; every later step must find the same object.
    if (!firstSel) firstSel = view->mRoleSel.Get();
    if (firstSel) {
      EXPECT_EQ(view->mRoleSel.Get(), firstSel) << st.name;  // made once
    }
  }
}

// A disconnect while the login panel is shown (the login under way) shows it afresh.
TEST_F(LoginFormsTest, ADisconnectShowsTheLoginPanelWithItsButtonEnabled) {
  UILoginEnterPl& pl = Panel();
  // Puts the button in the state a started login leaves it in.
  pl.btnLogin->SetIsEnabled(false);
  view->OnDisconnect();
  EXPECT_TRUE(FormShown(&pl));
  EXPECT_TRUE(pl.btnLogin->isEnabled());
}

// The preload moves its bar through every step, waiting on each holder's flag: a holder
// that is not complete holds the preload at its step.
TEST_F(LoginFormsTest, ThePreloadWaitsOnEveryHolderAndShowsItsSteps) {
  // The load display is built by hand here and given to the view, with a bar whose changes can be
  // recorded.
  engine::GameObject* load = eng->CreateGameObject("LoadInfo", view->transform());
  UILoginLoadInfo* info = load->AddComponent<UILoginLoadInfo>();
  info->progLoad = load->AddComponent<widgets::ProgressBar>();
  info->txtInfo = eng->CreateGameObject("Text", load->transform())->AddComponent<widgets::Label>();
  view->mLoadInfo = info;
  std::vector<float> bar;
  // Every change of the bar is recorded, so the checks see the whole sequence of steps and not
  // just the end.
  info->progLoad->onChange.Subscribe([&] { bar.push_back(info->progLoad->value()); });
  // Gives every table type of every holder a version entry, so that the one erased next is the
  // only one missing.
  for (const auto& h : LoginPreload::Holders())
    for (int32_t t : h.arTypes) ServerConfigMgr::mapMD5[t] = "v";
  ServerConfigMgr::mapMD5.erase(219);  // the item levels of ItemExpMgr have not come
  // With the process wiring, the item holders answer for themselves.
  ItemExpMgr::Instance().mapExpConf.clear();
  // These tables have no rows. They only need to exist for their holders to count as complete.
  ItemGroupConfMgr::Instance().mConf = std::make_shared<Config::ItemGroup>();
  EquipDressProMgr::Instance().mConf = std::make_shared<Config::ItemDress>();
  QuestConfMgr::Instance().SetQuestDetailConf(std::make_shared<Config::QuestDetail>());  // an empty table counts
  CounterConf& counters = CounterConf::Instance();
  counters.mCounterBase = std::make_shared<Config::CounterBase>();
  counters.mCounterVIP = std::make_shared<Config::CounterVIP>();
  counters.mCounterInc = std::make_shared<Config::CounterInc>();
  counters.mCounterGuild = std::make_shared<Config::CounterGuild>();
  DungeonConf& atlases = DungeonConf::Instance();
  atlases.mAtlasBase = std::make_shared<Config::AtlasBase>();
  atlases.SetAtlasGroup(std::make_shared<Config::AtlasGroup>());
  atlases.SetAtlasGroupAttr(Config::AtlasGroupAttr());
  struct Case {
    int roles;
    // With one or two roles the bar makes one more stop, at 0.85; with three it goes from 0.7
    // straight to 0.9.
    bool extraStep;
  } cases[] = {{1, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    SetRoles(c.roles, 0);
    bar.clear();
    // The answer stays empty in all three cases; what differs between them comes from the roles in
    // lm.
    Msg::GetCandidates::Res res;
    view->OnRecvCandidates(res);
    Frames(20);
    // Only the first pass is held up, since the tables supplied here stay for the later ones.
    // After 20 frames the bar has stopped at its third step, 0.12.
    if (c.roles == 1) {
      EXPECT_EQ(bar, (std::vector<float>{0.04f, 0.08f, 0.12f})) << "held at the item levels";
      EXPECT_EQ(info->txtInfo->text(), GameLang::GetText(786));
      ServerConfigMgr::mapMD5[219] = "v";
      auto exp = std::make_shared<Config::ItemExp>();
      // The item levels need a row as well as their version entry before the test lets the preload
      // go on.
      exp->add_item()->set_idx(1);
      ItemExpMgr::Instance().SetConf(exp);
    }
    Frames(60);
    std::vector<float> want = {0.04f, 0.08f, 0.12f, 0.16f, 0.2f,  0.24f, 0.27f, 0.29f, 0.31f, 0.35f, 0.37f,
                               0.39f, 0.4f,  0.42f, 0.44f, 0.48f, 0.55f, 0.6f,  0.65f, 0.7f,  0.85f, 0.9f};
    // Removes the second to last value, 0.85, which leaves 21 of the 22 steps.
    if (!c.extraStep) want.erase(want.end() - 2);
    // Stops on a wrong count, because the loop below indexes both lists by the expected one.
    ASSERT_EQ(bar.size(), want.size()) << c.roles;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(bar[i], want[i], 1e-6) << c.roles << " step " << i;
    EXPECT_EQ(info->txtInfo->text(), GameLang::GetText(798));
    // The preload ends in role selection, the load display hidden.
    EXPECT_TRUE(FormShown(view->mRoleSel.Get())) << c.roles;
    EXPECT_FALSE(load->activeSelf());
    view->HideLoginForm(view->mRoleSel.Get());
  }
  // These holders are shared by the process, so the tables given to them here are taken out again.
  ServerConfigMgr::mapMD5.clear();
  ItemExpMgr::Instance().mapExpConf.clear();
  ItemGroupConfMgr::Instance().mConf.reset();
  QuestConfMgr::Instance().Clear();
  counters.mCounterBase.reset();
  counters.mCounterVIP.reset();
  counters.mCounterInc.reset();
  counters.mCounterGuild.reset();
  atlases.Clear();
}

// The account's roles reach the login's Lua object as the answer whole, before the view
// moves on to role selection.
TEST_F(LoginFormsTest, TheCandidateListReachesTheLuaLoginObject) {
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    UILuaLogin = {}
    UILuaLogin.__index = UILuaLogin
    function UILuaLogin.new(node) return setmetatable({ mt = UILuaLogin }, UILuaLogin) end
    function UILuaLogin:OnCandidateList(res) Heard = #res.candidate .. ' ' .. res.candidate[2].name .. ' ' .. res.last end
  )"));
  view->mScriptNode = view->gameObject()->AddComponent<UILuaNode>();
  view->mScriptNode->InitScriptObject("UILuaLogin");
  SetRoles(2, 101);
  Msg::GetCandidates::Res res;
  // Copies the roles into the answer, since the Lua object is handed the message and not the list
  // in lm.
  for (const Def::Role& r : lm.lstRoles) *res.add_candidate() = r;
  res.set_last(101);
  view->OnRecvCandidates(res);
  // Lua counts from 1, so candidate[2] is the second role, R1. No frame has run: the script is
  // called within OnRecvCandidates itself.
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("Heard"), lua::LuaValue("2 R1 101"));
  ScriptMgr::Instance().ScriptDoString("UILuaLogin = nil Heard = nil");
}

// A disconnect logs out of the SDK and waits for it behind the overlay; leaving role
// selection while logged in logs out before the panel shows again.
TEST_F(LoginFormsTest, DisconnectAndBackWaitForTheSdkLogout) {
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    UILuaLogin = {}
    UILuaLogin.__index = UILuaLogin
    function UILuaLogin.new(node) return setmetatable({ mt = UILuaLogin }, UILuaLogin) end
    function UILuaLogin:OnDisconnect() LuaDisconnects = (LuaDisconnects or 0) + 1 end
  )"));
  view->mScriptNode = view->gameObject()->AddComponent<UILuaNode>();
  view->mScriptNode->InitScriptObject("UILuaLogin");
  SetRoles(1, 0);
  UIRoleSelect& sel = Selection();
  // The test plays the SDK: it sets this flag for a logged-in user and clears it below to say that
  // the logout is done.
  PlatformInterface::bLoggedIn = true;
  view->OnDisconnect();
  // The forms change at once on a disconnect; only the overlay waits for the logout.
  EXPECT_FALSE(FormShown(&sel));
  EXPECT_TRUE(FormShown(view->mEnterPl.Get()));
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("LuaDisconnects"), lua::LuaValue(1));
  Frames(10);
  EXPECT_TRUE(LoginFeedback::bWaitShown);
  EXPECT_EQ(LoginFeedback::sWaitText, GameLang::GetText(783));
  // The overlay goes only when the flag has fallen, a few frames later.
  PlatformInterface::bLoggedIn = false;
  Frames(10);
  EXPECT_FALSE(LoginFeedback::bWaitShown);

  view->HideLoginForm(view->mEnterPl.Get());
  view->InvokeUIRoleSel();
  PlatformInterface::bLoggedIn = true;
  widgets::Click(sel.btnBack->gameObject());
  EXPECT_FALSE(FormShown(&sel));
  Frames(5);
  // Unlike after a disconnect, the way back from role selection holds the panel until the user is
  // logged out.
  EXPECT_FALSE(FormShown(view->mEnterPl.Get())) << "the panel waits for the logout";
  EXPECT_TRUE(LoginFeedback::bWaitShown);
  PlatformInterface::bLoggedIn = false;
  Frames(10);
  EXPECT_TRUE(FormShown(view->mEnterPl.Get()));
  EXPECT_FALSE(LoginFeedback::bWaitShown);

  // From the server choice the panel shows at once; the logout is not waited for.
  view->HideLoginForm(view->mEnterPl.Get());
  PlatformInterface::bLoggedIn = true;
  view->OnReturnFromServerSel();
  EXPECT_TRUE(FormShown(view->mEnterPl.Get()));
  // The flag is static and must not tell later tests that a user is logged in.
  PlatformInterface::bLoggedIn = false;
  ScriptMgr::Instance().ScriptDoString("UILuaLogin = nil LuaDisconnects = nil");
}

// OK starts the gate list stage again and does not quit; NO asks the engine to quit.
TEST_F(LoginFormsTest, TheMessageBoxAnswersRetryTheGateListOrQuit) {
  UIMessageBox::Message msg;
  msg.result = UIMessageBox::RESULT_OK;
  view->OnReDownloadGameZoneList(msg);
  EXPECT_EQ(view->sStage, "gate list");
  EXPECT_FALSE(eng->QuitRequested());
  msg.result = UIMessageBox::RESULT_NO;
  view->OnReDownloadGameZoneList(msg);
  EXPECT_TRUE(eng->QuitRequested());
  engine::EngineOptions o;
  // The first engine already has its quit request, so the second handler needs one without it. The
  // message still carries the NO from above.
  engine::Engine other(o);
  auto* v2 = other.CreateGameObject("UILogin")->AddComponent<FormsView>();
  v2->OnConfirmUpdateClient(msg);
  EXPECT_TRUE(other.QuitRequested());
}

// A text takes length / 449 + 1 pages, rounded down: 900 gives 449, 449 and 2. An exact multiple
// such as 898 ends in an empty page, and an empty text still has one page.
TEST(LoginPagerTest, PagerPages) {
  struct Case {
    size_t length;
    std::vector<size_t> pages;
  } cases[] = {{900, {449, 449, 2}}, {898, {449, 449, 0}}, {0, {0}}, {10, {10}}};
  for (const Case& c : cases) {
    std::vector<size_t> got;
    for (const auto& p : UIUserArgument::Pages(std::string(c.length, 'a'))) got.push_back(p.size());
    EXPECT_EQ(got, c.pages) << c.length;
  }
  // Characters of several bytes count as one unit each.
  std::string han;
  // Each character takes three bytes, so counting bytes would give four pages instead of two.
  for (int i = 0; i < 450; ++i) han += "字";
  auto pages = UIUserArgument::Pages(han);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1], "字");
}

TEST_F(LoginFormsTest, PagerNavigationStaysInRangeAndKeepsThePageAcrossShows) {
  ConfigMgr::Instance().SetConfigText("UserArgument", std::string(900, 'a'));
  view->DoAgreement();
  ASSERT_TRUE(view->mArl);
  UIUserArgument& arl = *view->mArl;
  ASSERT_TRUE(arl.textCurPage && arl.content);
  EXPECT_EQ(arl.textCurPage->text(), "1/3");
  engine::GameObject* last = Child(&arl, "Last");
  engine::GameObject* next = Child(&arl, "Next");
  widgets::Click(last);
  // On the first page, going back changes nothing.
  EXPECT_EQ(arl.curPage, 1);
  // Two clicks reach page 3 and the third has no further page to go to.
  for (int i = 0; i < 3; ++i) widgets::Click(next);
  EXPECT_EQ(arl.textCurPage->text(), "3/3");
  // What 900 characters leave after two full pages of 449.
  EXPECT_EQ(arl.content->text().size(), 2u);
  view->HideLoginForm(&arl);
  view->DoAgreement();
  // The page is kept while the form is hidden; a new show does not go back to page 1.
  EXPECT_EQ(arl.textCurPage->text(), "3/3");
  widgets::Click(Child(&arl, "Confirm"));
  EXPECT_FALSE(FormShown(&arl));
  EXPECT_EQ(eng->prefs().GetInt("isFirstSetup"), 1);
  ConfigMgr::Instance().RemoveConfigText("UserArgument");
  // No policy text was set, so the form shows a single empty page.
  view->DoPolicy();
  ASSERT_TRUE(view->mPp);
  EXPECT_EQ(view->mPp->textCurPage->text(), "1/1");
  EXPECT_EQ(view->mPp->content->text(), "");
}

}  // namespace

namespace {

// Follows the music through one whole loop on a 0.01 s clock. The checks add up: silent at 0.25 s,
// full volume at 2.35 s and still at 28.25 s, then silent and back at the beginning by 30.65 s.
TEST(LoginMusicTest, FadesInPlaysFadesOutAndStartsAgainFromTheLoopBegin) {
  engine::Engine eng;
  // The volume is a static setting, so it is kept here and put back at the end.
  const float before = ClientSettings::fLoginMusicVolume;
  ClientSettings::fLoginMusicVolume = 0.2f;
  GameAudio::Instance().bMusicOn = true;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "login";
  clip->length = 60;
  eng.resources().RegisterAudioClip("Audio/login", clip);
  ClientSettings::sLoginMusic = "Audio/login";
  auto* music = eng.CreateGameObject("LoginMusic")->AddComponent<UILoginMusic>();
  auto step = [&](float seconds) {
    // Adding 0.5 rounds to the nearest frame; a float product just under a whole number would
    // otherwise lose one.
    for (int i = 0, n = static_cast<int>(seconds * 100 + 0.5f); i < n; ++i) eng.Step(0.01f);
  };
  step(0.25f);
  ASSERT_NE(music->Source(), nullptr);
  EXPECT_TRUE(music->Source()->isPlaying());
  // The source is already playing at volume 0, so the fade starts from silence.
  EXPECT_FLOAT_EQ(music->Source()->volume, 0.0f);
  step(2.1f);  // the fade in: ten steps of 0.2 s
  EXPECT_FLOAT_EQ(music->Source()->volume, 0.2f);
  step(25.9f);
  EXPECT_FLOAT_EQ(music->Source()->volume, 0.2f);
  step(2.4f);  // the fade out (each of its ten waits ends on a frame boundary)
  EXPECT_NEAR(music->Source()->volume, 0.0f, 1e-6);
  // The clip is 60 s long and only about 30 s have passed, so a time this small means the music
  // jumped back and did not run out.
  EXPECT_LT(music->Source()->time(), 0.3f);  // back at the loop's begin
  ClientSettings::fLoginMusicVolume = before;
  ClientSettings::sLoginMusic.clear();
}

TEST(LoginMusicTest, SilentWhenMusicIsOff) {
  engine::Engine eng;
  GameAudio::Instance().bMusicOn = false;
  auto* music = eng.CreateGameObject("LoginMusic")->AddComponent<UILoginMusic>();
  for (int i = 0; i < 50; ++i) eng.Step(0.01f);
  // With music off no source is made at all, though half a second has passed; with music on there
  // is one after 0.25 s.
  EXPECT_EQ(music->Source(), nullptr);
}

}  // namespace
