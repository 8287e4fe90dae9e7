// The state and actions of the login forms: agreement and login button, role name rules,
// the role list with its default choice and new-role slot, deletion, and the pagers.
#include <gtest/gtest.h>

#include <functional>

#include "core/ClientSettings.h"
#include "core/GameAudio.h"
#include "data/ConfigMgr.h"
#include "login/UILoginMusic.h"
#include "platform/engine/Audio.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/UILogin.h"
#include "login/UIUserArgument.h"
#include "platform/engine/Engine.h"
#include "ui/UIFormManager.h"
#include "ui/UIView.h"

namespace {

class LoginFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoginFeedback::Clear();
    UIFormManager::SetCur(&forms);
  }
  void TearDown() override { UIFormManager::SetCur(nullptr); }
  void SetRoles(int n, int64_t last) {
    lm.lstRoles.clear();
    for (int i = 0; i < n; ++i) {
      Def::Role r;
      r.set_id(100 + i);
      lm.lstRoles.push_back(r);
    }
    lm.lLastRoleID = last;
  }
  // A form on its own object, as the login view makes them.
  template <class T>
  T& Form() {
    return *eng.CreateGameObject("Form")->AddComponent<T>();
  }
  engine::Engine eng;
  LoginMgr lm{nullptr};
  UIFormManager forms;
};

TEST_F(LoginFormsTest, TheLoginButtonNeedsTheAgreement) {
  UILoginEnterPl& pl = Form<UILoginEnterPl>();
  pl._OnShow();
  EXPECT_FALSE(pl.agreementToggle);
  EXPECT_EQ(pl.txtVersion, "v");
  pl.OnLoginBtn();
  ASSERT_EQ(LoginFeedback::lstErrors.size(), 0u);  // no login view: nothing happens
  EXPECT_TRUE(pl.btnLoginEnabled);
  EXPECT_EQ(eng.prefs().GetInt("isFirstSetup"), 1);
}

TEST_F(LoginFormsTest, RoleNamesAreCountedInUtf16Units) {
  struct Case {
    std::string typed, placeholder;
    bool sent;
  } cases[] = {
      {"ab", "", true},
      {"a", "", false},
      {std::string(20, 'x'), "", true},
      {std::string(21, 'x'), "", false},
      {"", "生成", true},
      {"", "", false},
      {"\xF0\x9F\x98\x80", "", true},  // one character outside the basic plane: two units
  };
  for (const Case& c : cases) {
    UIRoleCreate& rc = Form<UIRoleCreate>();
    rc.inpName = c.typed;
    rc.inpPlaceholder = c.placeholder;
    EXPECT_EQ(rc.OnBtnCreateRole(), c.sent) << c.typed << "|" << c.placeholder;
  }
}

TEST_F(LoginFormsTest, RoleListDefaultChoiceAndNewRoleSlot) {
  struct Case {
    int roles;
    int64_t last;
    int64_t chosen;
    size_t items;
  } cases[] = {{3, 101, 101, 4}, {3, 0, 100, 4}, {3, 999, 100, 4}, {4, 103, 103, 4}, {0, 0, 0, 1}};
  for (const Case& c : cases) {
    SetRoles(c.roles, c.last);
    UIRoleSelect& sel = Form<UIRoleSelect>();
    sel._OnShow();
    EXPECT_EQ(sel.CurSelCand ? sel.CurSelCand->id() : 0, c.chosen) << c.roles << "/" << c.last;
    EXPECT_EQ(sel.lstItems.size(), c.items) << c.roles;
    EXPECT_EQ(sel.lstItems.back() == 0, c.roles < 4) << c.roles;
  }
  SetRoles(4, 0);
  UIRoleSelect& full = Form<UIRoleSelect>();
  full._OnShow();
  full.OnBtnCreateRole();
  EXPECT_EQ(LoginFeedback::lstErrors.size(), 1u);
}

TEST_F(LoginFormsTest, StartingNeedsARoleWithAnId) {
  SetRoles(1, 0);
  lm.lstRoles[0].set_id(0);
  UIRoleSelect& sel = Form<UIRoleSelect>();
  sel._OnShow();
  sel.OnSelectRoleAndStart();
  EXPECT_TRUE(sel.btnStartEnabled);
  SetRoles(2, 101);
  sel._OnShow();
  sel.OnSelectRoleAndStart();
  EXPECT_FALSE(sel.btnStartEnabled);
  EXPECT_EQ(lm.lRoleID, 101);
  EXPECT_EQ(lm.lLastRoleID, 101);
}

TEST_F(LoginFormsTest, DeletionNeedsAChoiceAndTheExactWord) {
  SetRoles(0, 0);
  UIRoleSelect& sel = Form<UIRoleSelect>();
  sel._OnShow();
  sel.OnDeleteRole();
  EXPECT_FALSE(sel.plDeleteRole);
  EXPECT_EQ(LoginFeedback::lstErrors.size(), 1u);
  SetRoles(1, 0);
  sel._OnShow();
  sel.OnDeleteRole();
  EXPECT_TRUE(sel.plDeleteRole);
  sel.ipString = "wrong";
  sel.OnConfirmDelRole();
  EXPECT_TRUE(sel.plDeleteRole);
  EXPECT_EQ(LoginFeedback::lstErrors.size(), 2u);
  sel.OnCancelDeleteRole();
  EXPECT_FALSE(sel.plDeleteRole);
  EXPECT_TRUE(sel.ipString.empty());
}

// The view makes each road form once under its form anchor and shows and hides it through
// the form manager; a hidden form's object is inactive.
TEST_F(LoginFormsTest, TheViewShowsAndHidesItsFormsThroughTheFormManager) {
  SetRoles(2, 0);
  engine::GameObject* go = eng.CreateGameObject("UILogin");
  UILogin* view = go->AddComponent<UILogin>();
  view->trAnchorForm = eng.CreateGameObject("Anchor_Form", go->transform())->transform();
  ASSERT_EQ(UIView::Cur(), view);
  ASSERT_EQ(UILogin::Cur(), view);
  struct Step {
    const char* name;
    std::function<void()> act;
    bool enter, sel, create, arl;
  } steps[] = {
      {"login panel", [&] { view->InvokeUILoginEnter(); }, true, false, false, false},
      {"agreement", [&] { view->InvokeUIUserArgument(); }, true, false, false, true},
      {"agreement closed", [&] { view->mArl->OnClose(); }, true, false, false, false},
      {"server chosen", [&] { view->OnSetServerOK(); }, false, false, false, false},
      {"role selection", [&] { view->InvokeUIRoleSel(); }, false, true, false, false},
      {"new role", [&] { view->mRoleSel->OnBtnCreateRole(); }, false, false, true, false},
      {"disconnect", [&] { view->OnDisconnect(); }, true, false, false, false},
      {"role selection again", [&] { view->InvokeUIRoleSel(); }, true, true, false, false},
      {"back from selection", [&] { view->OnReturnFromRoleSel(); }, true, false, false, false},
  };
  auto shown = [&](UIForm* fr) {
    if (!fr) return false;
    EXPECT_EQ(fr->gameObject()->transform()->parent(), view->trAnchorForm);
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
    EXPECT_EQ(view->IsConnectedState(), st.sel || st.create) << st.name;
    if (!firstSel) firstSel = view->mRoleSel.Get();
    if (firstSel) {
      EXPECT_EQ(view->mRoleSel.Get(), firstSel) << st.name;  // made once
    }
  }
}

// A disconnect while the login panel is shown (the login under way) shows it afresh.
TEST_F(LoginFormsTest, ADisconnectShowsTheLoginPanelWithItsButtonEnabled) {
  UILogin* view = eng.CreateGameObject("UILogin")->AddComponent<UILogin>();
  view->InvokeUILoginEnter();
  ASSERT_TRUE(view->mEnterPl);
  view->mEnterPl->btnLoginEnabled = false;
  view->OnDisconnect();
  EXPECT_TRUE(FormShown(view->mEnterPl.Get()));
  EXPECT_TRUE(view->mEnterPl->btnLoginEnabled);
}

TEST_F(LoginFormsTest, PagerPages) {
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
  for (int i = 0; i < 450; ++i) han += "字";
  auto pages = UIUserArgument::Pages(han);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1], "字");
}

TEST_F(LoginFormsTest, PagerNavigationStaysInRangeAndKeepsThePageAcrossShows) {
  ConfigMgr::Instance().SetConfigText("UserArgument", std::string(900, 'a'));
  UIUserArgument& arl = Form<UIUserArgument>();
  arl._OnShow();
  EXPECT_EQ(arl.textCurPage, "1/3");
  arl.OnLast();
  EXPECT_EQ(arl.curPage, 1);
  arl.OnNext();
  arl.OnNext();
  arl.OnNext();
  EXPECT_EQ(arl.textCurPage, "3/3");
  EXPECT_EQ(arl.content.size(), 2u);
  arl._OnHide();
  arl._OnShow();
  EXPECT_EQ(arl.textCurPage, "3/3");
  arl.OnConfirm();
  EXPECT_EQ(eng.prefs().GetInt("isFirstSetup"), 1);
  ConfigMgr::Instance().RemoveConfigText("UserArgument");
  UIPrivacyPolicy& pp = Form<UIPrivacyPolicy>();
  pp._OnShow();
  EXPECT_EQ(pp.textCurPage, "1/1");
  EXPECT_EQ(pp.content, "");
}

}  // namespace

namespace {

TEST(LoginMusicTest, FadesInPlaysFadesOutAndStartsAgainFromTheLoopBegin) {
  engine::Engine eng;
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
    for (int i = 0, n = static_cast<int>(seconds * 100 + 0.5f); i < n; ++i) eng.Step(0.01f);
  };
  step(0.25f);
  ASSERT_NE(music->Source(), nullptr);
  EXPECT_TRUE(music->Source()->isPlaying());
  EXPECT_FLOAT_EQ(music->Source()->volume, 0.0f);
  step(2.1f);  // the fade in: ten steps of 0.2 s
  EXPECT_FLOAT_EQ(music->Source()->volume, 0.2f);
  step(25.9f);
  EXPECT_FLOAT_EQ(music->Source()->volume, 0.2f);
  step(2.4f);  // the fade out (each of its ten waits ends on a frame boundary)
  EXPECT_NEAR(music->Source()->volume, 0.0f, 1e-6);
  EXPECT_LT(music->Source()->time(), 0.3f);  // back at the loop's begin
  ClientSettings::fLoginMusicVolume = before;
  ClientSettings::sLoginMusic.clear();
}

TEST(LoginMusicTest, SilentWhenMusicIsOff) {
  engine::Engine eng;
  GameAudio::Instance().bMusicOn = false;
  auto* music = eng.CreateGameObject("LoginMusic")->AddComponent<UILoginMusic>();
  for (int i = 0; i < 50; ++i) eng.Step(0.01f);
  EXPECT_EQ(music->Source(), nullptr);
}

}  // namespace
