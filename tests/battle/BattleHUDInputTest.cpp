// The battle HUD's controls in a running fight, through the real process root and Client and
// touches injected at the screen points where the UI camera shows the widgets: the button
// panel by layout preference, how long a tap or a held finger holds a key, the attack
// button's fixed-point switch of the joystick, the fight's joystick, the auto-battle switcher
// and the status button. The HUD's templates are the shipped ones of the components bundle.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../combat/ai/AIFightSupport.h"
#include "HUDTemplatesSupport.h"
#include "actor/BattleDebug.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/skill/PlayerSkillChain.h"
#include "battle/BattleUISkill.h"
#include "battle/BattleUISkillBtn.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleDebugPanels.h"
#include "battle/UIBattleSkillCDPop.h"
#include "combat/ai/PlayerScriptAI.h"
#include "core/Joystick5.h"
#include "core/SceneInput.h"
#include "data/GameLang.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIGameStatus.h"

namespace clienttest {
namespace {

using engine::TouchPhase;
using engine::Vector2;

class BattleHUDInputTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    h.WriteScene("PVE", 6, R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]},
      {"name": "BattleMainCamPos", "transform": {"position": [0, 5, -10], "rotation": [30, 0, 0]},
       "components": [{"type": "Camera"}, {"type": "CamPlace"},
                      {"type": "BattleMainCamCtrl", "fields": {"m_CamForInit": {"ref": ""}}}]},
      )" + std::string(hudtest::kHUDRootObject) + "]}");
    h.WriteTemplateBundle("UIBattleComponents", hudtest::ShippedHUDTemplates());
    GameLang::SetText(1119, "The joystick stays in place now");
    // The attack buttons' record queue lives for the process: each test starts it empty.
    BattleUIAttackBtn::_OnClickAttackList.clear();
  }
  void TearDown() override {
    BattleUIAttackBtn::_OnClickAttackList.clear();
    AIFightTest::TearDown();
  }

  // Logged in with the layout preference, the fight started, every chain with a skill.
  void Enter(int layout = 1) {
    eng->prefs().SetInt("BattleBtnModel", layout);
    eng->prefs().SetInt("FixJoystick", 0);
    eng->prefs().SetInt("FirstFixJoystick", 0);
    EnterFight();
    ASSERT_NE(HUD(), nullptr);
    PlayerBattleSkillMgr* skills = hero->mBattleSkills.get();
    ASSERT_NE(skills, nullptr);
    // Long cool-downs: the held keys are what is read, no skill starts from them.
    for (auto& ch : skills->m_arSkillChain) {
      if (ch->IsEmpty()) ch->arSkills = {chartest::ActSkill(9100 + ch->mChainIndex, 1, 101)};
      ch->SetCoolDownRemain(1000);
      ch->mfInputCoolDownTotal = 1000;
    }
    if (BattleUISkill* panel = Panel()) panel->Init(hero->mOwner);
    Frames(1);
  }
  UIBattle* HUD() {
    Battle* b = Battle::Cur();
    return b ? b->mUIBattle.Get() : nullptr;
  }
  BattleUISkill* Panel() { return HUD() ? HUD()->mUISkill.Get() : nullptr; }
  Joystick5* Stick() { return HUD() ? HUD()->mJs5.Get() : nullptr; }
  BattleUISkillBtn* Button(int chain) { return Panel() ? Panel()->GetSkillBtnByIndex(chain) : nullptr; }

  // Where the UI camera shows an object.
  Vector2 ScreenOf(engine::GameObject* go) {
    widgets::Camera* cam = widgets::Camera::FindCameraForLayer(*eng, go->layer());
    EXPECT_NE(cam, nullptr);
    return cam ? cam->WorldToScreenPoint(go->transform()->position()) : Vector2{};
  }
  // A finger's touch, seen by the next frame.
  void Touch(int finger, Vector2 at, TouchPhase phase) {
    eng->input().InjectTouch(finger, at, phase);
    Frames(1);
  }
  void Tap(int finger, Vector2 at) {
    Touch(finger, at, TouchPhase::Began);
    Touch(finger, at, TouchPhase::Ended);
  }
  int CountLogged(const std::string& part) const {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
  bool KeyHeld(int code) {
    BattleUISkill* p = Panel();
    return p && code < static_cast<int>(p->arBufInput.size()) && p->arBufInput[static_cast<size_t>(code)];
  }
  // Seconds of 0.02 s frames that the key stays held, up to `limit`.
  float HeldFor(int code, float limit = 1) {
    float t = 0;
    while (KeyHeld(code) && t < limit) {
      Frames(1);
      t += 0.02f;
    }
    return t;
  }
};

// The panel the preference names: its template, its buffer, its buttons' keys; any other
// value loads none, says so, and the fight goes on.
struct LayoutCase {
  int layout;
  const char* name;  // none: no panel
  size_t keys;
  int lastChain;  // the highest chain a listed button drives
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "layout " << c.layout; }

class BattleHUDLayoutTest : public BattleHUDInputTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BattleHUDLayoutTest, ThePanelOfTheLayoutPreferenceIsLoadedWithABufferOfItsKeys) {
  const LayoutCase& c = GetParam();
  Enter(c.layout);
  BattleUISkill* p = Panel();
  if (!c.name) {
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(Logged("没有获取到战斗按钮组件"));
    Frames(5);
    EXPECT_EQ(Battle::Cur()->mState, Battle::State::run);
    return;
  }
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject()->name(), c.name);
  EXPECT_EQ(p->arBufInput.size(), c.keys);
  // The ride chain comes only with a ride.
  EXPECT_EQ(hero->mBattleSkills->ChainCount(), static_cast<int>(c.keys) - 2);
  ASSERT_NE(p->GetSkillBtnByIndex(c.lastChain), nullptr);
  EXPECT_EQ(p->GetSkillBtnByIndex(c.lastChain)->InputCode(), c.lastChain + 1);
  EXPECT_EQ(p->GetSkillBtnByIndex(static_cast<int>(c.keys)), nullptr);
  // Every button's code lies inside the buffer, and the hero's keys are as many.
  for (BattleUISkillBtn* b : p->AllButtons())
    if (b && b->mSkillChain()) {
      EXPECT_LT(b->InputCode(), static_cast<int>(c.keys));
    }
  auto* in = dynamic_cast<PlayerInput_Self*>(hero->mInput.get());
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->m_arAttack.size(), c.keys);
  // The last listed button's key reaches the input.
  BattleUISkillBtn* last = p->GetSkillBtnByIndex(c.lastChain);
  ASSERT_NE(last->mSkillChain(), nullptr);
  Touch(4, ScreenOf(last->gameObject()), TouchPhase::Began);
  EXPECT_TRUE(in->AttackKeyDown(c.lastChain + 1));
  Touch(4, ScreenOf(last->gameObject()), TouchPhase::Ended);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BattleHUDLayoutTest,
                         ::testing::Values(LayoutCase{1, "UIBattleSkillBtns", 9, 4},
                                           LayoutCase{2, "UIBattleSkillBtnsTest", 15, 10},
                                           LayoutCase{3, nullptr, 0, 0}));

// A tap on a skill button holds its key for the keep time only; a finger held on the attack
// button holds its key until it lifts, and a quick tap on it for about half the keep time.
TEST_F(BattleHUDInputTest, ATapHoldsASkillKeyForTheKeepTimeAndTheAttackKeyIsHeldWhilePressed) {
  Enter();
  BattleUISkillBtn* skill = Button(1);
  BattleUISkillBtn* attack = Button(0);
  ASSERT_NE(skill, nullptr);
  ASSERT_NE(attack, nullptr);
  auto* in = dynamic_cast<PlayerInput_Self*>(hero->mInput.get());
  ASSERT_NE(in, nullptr);

  // The skill finger stays down: the key is held 0.1 s and not again.
  const Vector2 sk = ScreenOf(skill->gameObject());
  Touch(2, sk, TouchPhase::Began);
  EXPECT_TRUE(KeyHeld(2));
  EXPECT_TRUE(in->AttackKeyDown(2)) << "the buffer reaches the character's input";
  const float held = HeldFor(2);
  EXPECT_GE(held, 0.06f);
  EXPECT_LE(held, 0.1f);
  Frames(20);
  EXPECT_FALSE(KeyHeld(2)) << "a held finger does not repeat";
  EXPECT_FALSE(in->AttackKeyDown(2));
  Touch(2, sk, TouchPhase::Ended);

  // The attack finger held for half a second keeps the key all along, and lets go at once.
  const Vector2 at = ScreenOf(attack->gameObject());
  Touch(1, at, TouchPhase::Began);
  EXPECT_TRUE(KeyHeld(1));
  const long bursts = dynamic_cast<BattleUIAttackBtn*>(attack)->psPress->emittedCount();
  EXPECT_EQ(bursts, 1);
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    ASSERT_TRUE(KeyHeld(1)) << "frame " << i;
    ASSERT_TRUE(in->AttackKeyDown(1)) << "frame " << i;
  }
  Touch(1, at, TouchPhase::Ended);
  EXPECT_FALSE(KeyHeld(1));
  EXPECT_FALSE(in->AttackKeyDown(1));

  // A quick tap: its timer runs twice a frame, so the key stays about 0.05 s after the press.
  Touch(1, at, TouchPhase::Began);
  Touch(1, at, TouchPhase::Ended);
  const float after = 0.02f + HeldFor(1);
  EXPECT_GE(after, 0.02f);
  EXPECT_LE(after, 0.06f);
  EXPECT_FALSE(in->AttackKeyDown(1));
}

// Twenty records of the very same point switch the joystick to its fixed place once, with the
// notice; touches at other points never do; after the switch nothing more happens.
TEST_F(BattleHUDInputTest, IdenticalAttackTapsFixTheJoystickOnceWithItsNotice) {
  Enter();
  BattleUISkillBtn* attack = Button(0);
  ASSERT_NE(attack, nullptr);
  ASSERT_NE(Stick(), nullptr);
  const Vector2 at = ScreenOf(attack->gameObject());
  // Taps that wander by a pixel fill the queue but switch nothing.
  for (int i = 0; i < 12; ++i) Tap(1, at + Vector2(float(i % 2), 0));
  EXPECT_EQ(eng->prefs().GetInt("FixJoystick", 0), 0);
  EXPECT_EQ(Stick()->eMode, Joystick5::Mode::drag);
  // Press and release each leave a record: the release of the tenth tap at one point makes
  // the twentieth alike in the queue.
  for (int i = 0; i < 9; ++i) Tap(1, at);
  Touch(1, at, TouchPhase::Began);
  EXPECT_EQ(eng->prefs().GetInt("FixJoystick", 0), 0);
  Touch(1, at, TouchPhase::Ended);
  EXPECT_EQ(eng->prefs().GetInt("FixJoystick", 0), 2);
  EXPECT_EQ(eng->prefs().GetInt("FirstFixJoystick", 0), 1);
  EXPECT_EQ(Stick()->eMode, Joystick5::Mode::fix_pos);
  EXPECT_EQ(CountLogged("The joystick stays in place now"), 1);
  // The player turns it back in the settings: the attack button leaves it alone from now on.
  eng->prefs().SetInt("FixJoystick", 0);
  for (int i = 0; i < 12; ++i) Tap(1, at);
  EXPECT_EQ(eng->prefs().GetInt("FixJoystick", 0), 0);
  EXPECT_EQ(CountLogged("The joystick stays in place now"), 1);
}

// The fight's joystick is the scene input's, drawn from the bottom-left corner, and its
// finger steers the hero: dead zone, centre pulled along, letting go past 0.7 of the width.
TEST_F(BattleHUDInputTest, TheFightsJoystickTurnsTheFingerIntoTheHerosDirection) {
  Enter();
  Joystick5* js = Stick();
  ASSERT_NE(js, nullptr);
  EXPECT_EQ(SceneInput::Instance().mCurJoystick, js);
  // Where it rests on the screen is where the UI camera shows it.
  const Vector2 rest = ScreenOf(js->gameObject());
  EXPECT_NEAR(rest.x, js->vOriCenter.x, 0.5f);
  EXPECT_NEAR(rest.y, 720 - js->vOriCenter.y, 0.5f);
  struct Case {
    const char* what;
    std::vector<Vector2> moves;  // offsets from the press point, screen pixels, y up
    bool pressed;
    Vector2 dir;         // the stick's direction, y down
    float centreFromPress;  // how far the centre went from the press point along x
  };
  const Case cases[] = {
      {"a finger 4 px away is inside the dead zone", {{25, 0}, {4, 0}}, true, {0, 0}, 0},
      {"up the screen moves the hero into it", {{0, 30}}, true, {0, -1}, 0},
      {"120 px to the right pulls the centre to 50 px behind", {{120, 0}}, true, {1, 0}, 70},
      {"past 0.7 of the width it lets go", {{60, 0}, {1280 * 0.7f - rest.x + 5, 0}}, false, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Touch(0, rest, TouchPhase::Began);
    for (Vector2 m : c.moves) Touch(0, rest + m, TouchPhase::Moved);
    EXPECT_EQ(js->bIsPressed, c.pressed);
    EXPECT_NEAR(js->vCurPos.x, c.dir.x, 1e-4f);
    EXPECT_NEAR(js->vCurPos.y, c.dir.y, 1e-4f);
    if (c.pressed) {
      EXPECT_NEAR(js->vCurCenter.x - rest.x, c.centreFromPress, 1e-3f);
    }
    if (c.pressed && c.dir.SqrMagnitude() > 0) {
      Frames(1);
      EXPECT_NEAR(hero->mInput->mfDirX, c.dir.x, 1e-4f);
      EXPECT_NEAR(hero->mInput->mfDirZ, -c.dir.y, 1e-4f);
    }
    Touch(0, rest + c.moves.back(), TouchPhase::Ended);
    EXPECT_FALSE(js->bIsPressed);
  }
  // A press over the buttons' side never takes it.
  Touch(0, {1000, 100}, TouchPhase::Began);
  Touch(0, {1060, 100}, TouchPhase::Moved);
  EXPECT_FALSE(js->bIsPressed);
  Touch(0, {1060, 100}, TouchPhase::Ended);
}

// Auto battle: the AI takes over once the hero has stood 0.1 s, a tap on a button hands back
// in that same frame with the input cleared, and switching off during AI stops it next step.
TEST_F(BattleHUDInputTest, AutoBattleTakesOverWhenStandingAndHandsBackOnATap) {
  Enter();
  UIBattle* hud = HUD();
  UIBattlePVEAISwitcher& sw = hud->mPveAISwitcher;
  EXPECT_EQ(sw.mOwner.Get(), hud);
  ASSERT_EQ(hero->mStateMgr->GetCurState(), static_cast<int>(ePlayerState::stand));
  // Off, standing changes nothing.
  Frames(10);
  EXPECT_EQ(sw.est, UIBattlePVEAISwitcher::eStatus::manual);
  sw.bOpenOnUI = true;
  Frames(5);  // 0.1 s: not yet past it
  EXPECT_EQ(sw.est, UIBattlePVEAISwitcher::eStatus::manual);
  Frames(2);
  ASSERT_EQ(sw.est, UIBattlePVEAISwitcher::eStatus::ai);
  auto* ai = dynamic_cast<PlayerScriptAI*>(hero->mAI);
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->sClassName, "PVEAI" + std::to_string(me()->mRoleInfo.cls()));
  EXPECT_FLOAT_EQ(ai->m_fUpdateInterval, 0.05f);
  EXPECT_TRUE(Logged("hud: auto battle plays"));

  // The AI's walk is under way when the finger comes: that frame hands back, the walk dropped.
  hero->mInput->mfDirXOuter = 1;
  Touch(2, ScreenOf(Button(1)->gameObject()), TouchPhase::Began);
  EXPECT_EQ(sw.est, UIBattlePVEAISwitcher::eStatus::manual);
  EXPECT_FLOAT_EQ(hero->mInput->mfDirX, 0);
  EXPECT_FLOAT_EQ(hero->mInput->mfDirXOuter, 0);
  EXPECT_TRUE(dynamic_cast<PlayerInput_Self*>(hero->mInput.get())->m_bEnableManualInput);
  Touch(2, ScreenOf(Button(1)->gameObject()), TouchPhase::Ended);

  // Standing again it takes over again; switched off, the next step stops it.
  Frames(7);
  ASSERT_EQ(sw.est, UIBattlePVEAISwitcher::eStatus::ai);
  sw.bOpenOnUI = false;
  Frames(1);
  EXPECT_EQ(sw.est, UIBattlePVEAISwitcher::eStatus::manual);
  EXPECT_TRUE(dynamic_cast<PlayerInput_Self*>(hero->mInput.get())->m_bEnableManualInput);
}

// The performance panel's toggles and the status button, by touch.
TEST_F(BattleHUDInputTest, TheStatusOverlayComesOnTheTenthClickAndThePanelsSwitchWhatTheyName) {
  eng->resources().RegisterTemplate("Prefab/GUI/UIStatus", engine::Template::FromJson(R"({"name": "UIStatus",
    "components": [{"type": "UIGameStatus"}]})", nullptr));
  Enter();
  UIBattlePerformance* perf = HUD()->mUIPerformance.Get();
  ASSERT_NE(perf, nullptr);
  engine::GameObject* status = perf->transform()->Find("Status") ? perf->transform()->Find("Status")->gameObject() : nullptr;
  ASSERT_NE(status, nullptr);
  const bool existed = UIGameStatus::Cur() != nullptr;
  ASSERT_FALSE(existed);
  for (int i = 1; i <= 9; ++i) Tap(1, ScreenOf(status));
  EXPECT_EQ(UIGameStatus::Cur(), nullptr);
  Tap(1, ScreenOf(status));
  EXPECT_NE(UIGameStatus::Cur(), nullptr);
  EXPECT_EQ(status->GetComponent<UIBattleShowStatusBtn>()->nCount, 0);
  // A later tenth finds it present.
  for (int i = 1; i <= 10; ++i) Tap(1, ScreenOf(status));
  EXPECT_NE(UIGameStatus::Cur(), nullptr);

  // The panel opens on its button; the hit-effect toggle off hides hit effects.
  engine::GameObject* show = perf->transform()->Find("Show")->gameObject();
  EXPECT_FALSE(perf->plPerformance->activeSelf());
  Tap(1, ScreenOf(show));
  ASSERT_TRUE(perf->plPerformance->activeSelf());
  Tap(1, ScreenOf(perf->tgHitEff->gameObject()));
  EXPECT_TRUE(BattleDebug::Instance().bHideHitEff);
  Tap(1, ScreenOf(perf->tgHitEff->gameObject()));
  EXPECT_FALSE(BattleDebug::Instance().bHideHitEff);
}

// A refused skill on a shaking chain at its last skill pops the cool-down tip, once within
// its fade time.
TEST_F(BattleHUDInputTest, ASkillRefusedForItsCoolDownPopsTheTip) {
  Enter();
  UIBattleSkillCDPop* pop = HUD()->mSkillCDTip.Get();
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(pop->goContent->activeSelf());
  PlayerSkillChain* ch = hero->mBattleSkills->GetChainByIndex(1);
  ch->mCDVibrate = true;
  ch->mCurStage = ch->ChainLength() - 1;
  hero->mBattleSkills->InvokeSkillInput(ch);
  EXPECT_TRUE(pop->goContent->activeSelf());
  hero->mBattleSkills->InvokeSkillInput(ch);
  EXPECT_EQ(pop->nShown, 1);
  Frames(8);
  EXPECT_FALSE(pop->goContent->activeSelf());
  // Not at its last skill: no tip.
  ch->mCurStage = -1;
  ch->arSkills.push_back(ch->arSkills.front());
  hero->mBattleSkills->InvokeSkillInput(ch);
  EXPECT_EQ(pop->nShown, 1);
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// What a button shows of its chain's cool-down, and the ultra button greyed for the rest of
// the fight once its chain has released.
TEST_F(BattleHUDInputTest, ButtonsShowTheCoolDownLeftAndTheUltraGreysOutOnceReleased) {
  Enter();
  BattleUISkillBtn* skill = Button(3);  // the help button: a plain skill button
  ASSERT_NE(skill, nullptr);
  PlayerSkillChain* ch = skill->mSkillChain();
  ASSERT_NE(ch, nullptr);
  struct Row {
    float remain;
    const char* text;
  };
  for (const Row& r : {Row{2.1f, "3"}, Row{1.1f, "2"}, Row{1.05f, "1"}, Row{1.0f, "1"}, Row{0.3f, "0.3"}}) {
    ch->mfInputCoolDownTotal = 10;
    ch->SetCoolDownRemain(r.remain);
    skill->_UpdateCtrls();
    EXPECT_EQ(skill->txtCD->text(), r.text) << r.remain;
    EXPECT_NEAR(skill->fsCD->fillAmount(), r.remain / 10, 1e-5f) << r.remain;
    EXPECT_TRUE(skill->picIconBlueRound->gameObject()->activeSelf()) << r.remain;
  }
  // Ready: the overlay empties, the text goes, the cool-down end plays once.
  ch->SetCoolDownRemain(0);
  skill->_UpdateCtrls();
  EXPECT_EQ(skill->txtCD->text(), "");
  EXPECT_FLOAT_EQ(skill->fsCD->fillAmount(), 0);
  EXPECT_FALSE(skill->picIconBlueRound->gameObject()->activeSelf());
  EXPECT_TRUE(skill->efCDOK->gameObject()->activeSelf());
  EXPECT_FALSE(skill->bIsCDForLastSkillInChain);

  auto* ultra = dynamic_cast<BattleUIUltraSkillBtn*>(Button(4));
  ASSERT_NE(ultra, nullptr);
  PlayerSkillChain* uc = ultra->mSkillChain();
  ASSERT_NE(uc, nullptr);
  uc->SetCoolDownRemain(0);
  ultra->_UpdateCtrls();
  EXPECT_EQ(ultra->txtCD->text(), "") << "nothing left shows no text";
  EXPECT_TRUE(ultra->effReady->gameObject()->activeSelf());
  uc->m_haveRealseCount = 1;
  ultra->_UpdateCtrls();
  EXPECT_EQ(ultra->picBtn->color().r, ultra->clSkillBGGray.r);
  EXPECT_FALSE(ultra->effReady->gameObject()->activeSelf());
  uc->SetCoolDownRemain(0);
  Frames(3);
  EXPECT_FALSE(ultra->effReady->gameObject()->activeSelf()) << "greyed for the rest of the fight";
}

}  // namespace
}  // namespace clienttest
