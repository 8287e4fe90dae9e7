// Forms: the show and hide sequences in every status, the Lua hooks and the show sound,
// tags and panel rebuilds.
#include "ui/UIForm.h"

#include <stdexcept>

#include "core/FunctionParamSet.h"
#include "core/GameAudio.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/Audio.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptMgr.h"
#include "ui/UIFixture.h"

namespace {

// Records its hooks; its hide routine can wait, and its show hook can throw.
class ProbeForm : public UIForm {
 public:
  int shows = 0, hides = 0, regains = 0;
  std::string lastParam;
  float hideWait = 0;
  bool throwOnShow = false;

 protected:
  // The throw comes after the count and the base hook, so a test sees a hook that did its work and
  // then failed. Null parameters are recorded as an empty string.
  void _OnShow(const FunctionParamSet* fps) override {
    ++shows;
    lastParam = fps ? fps->GetS("p") : "";
    UIForm::_OnShow(fps);
    if (throwOnShow) throw std::runtime_error("show hook failed");
  }
  void _OnHide() override {
    ++hides;
    UIForm::_OnHide();
  }
  void _OnRegainFocus() override { ++regains; }
  // With hideWait at 0 the routine never waits, so a hide can finish within DoHideUI itself. With
  // a wait, the form stays active and in fadeout until the time has passed.
  engine::Routine crHide() override {
    if (hideWait > 0) co_await engine::WaitForSeconds(hideWait);
    gameObject()->SetActive(false);
    SeteStatus(hide);
  }
};

// The hooks append to one string, so a test checks their order and number together, for example
// "show:Form;hide:Form;" after one show and one hide.
const char* kFormEvents = R"(
  FormEvent = { log = '' }
  function FormEvent.OnFormShow(f) FormEvent.log = FormEvent.log .. 'show:' .. f.name .. ';' end
  function FormEvent.OnFormHide(f) FormEvent.log = FormEvent.log .. 'hide:' .. f.name .. ';' end
)";

class FormTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kFormEvents));
    // The parent lets a test make the form inactive in the hierarchy while its own active flag
    // stays set.
    holder = eng->CreateGameObject("Holder");
    form = eng->CreateGameObject("Form", holder->transform())->AddComponent<ProbeForm>();
  }
  void TearDown() override {
    // ScriptMgr is a shared instance, so the global table is removed here and does not reach the
    // next test.
    ScriptMgr::Instance().ScriptDoString("FormEvent = nil");
    UITest::TearDown();
  }
  static std::string LuaLog() { return ScriptMgr::Instance().GetByPath("FormEvent.log").ToString(); }
  bool Active() const { return form->gameObject()->activeSelf(); }
  // Puts the form into a status by the public sequences only.
  void Reach(int status) {
    // The fadeout case relies on no frame being run: the one-second wait has not passed when the
    // function returns, so the hide is still pending.
    switch (status) {
      case UIForm::none: break;
      case UIForm::fadein: form->SeteStatus(UIForm::fadein); break;  // never entered by the framework
      case UIForm::show: form->DoShowUI(nullptr); break;
      case UIForm::fadeout:
        form->hideWait = 1;
        form->DoShowUI(nullptr);
        form->DoHideUI(false);
        break;
      case UIForm::hide:
        form->DoShowUI(nullptr);
        form->DoHideUI(false);
        break;
    }
    // Wipes the traces of getting here, so that the table counts only the step under test.
    form->shows = form->hides = form->regains = 0;
    ScriptMgr::Instance().ScriptDoString("FormEvent.log = ''");
  }

  engine::GameObject* holder;
  ProbeForm* form;
};

TEST_F(FormTest, StatusTable) {
  struct Case {
    int from;
    bool show;  // else hide
    int to;
    int shows, hides, regains;
    bool active;
    const char* lua;
  };
  using F = UIForm;
  // Only a shown form regains focus; a show in fadein changes nothing. DoHideUI(true) leaves the
  // object inactive even when the status does not move: none stays none and fadeout stays fadeout,
  // with no hook run.
  const Case cases[] = {
      {F::none, true, F::show, 1, 0, 0, true, "show:Form;"},
      {F::none, false, F::none, 0, 0, 0, false, ""},
      {F::fadein, true, F::fadein, 0, 0, 0, true, ""},
      {F::fadein, false, F::hide, 0, 1, 0, false, "hide:Form;"},
      {F::show, true, F::show, 0, 0, 1, true, ""},
      {F::show, false, F::hide, 0, 1, 0, false, "hide:Form;"},
      {F::fadeout, true, F::show, 1, 0, 0, true, "show:Form;"},
      {F::fadeout, false, F::fadeout, 0, 0, 0, false, ""},
      {F::hide, true, F::show, 1, 0, 0, true, "show:Form;"},
      {F::hide, false, F::hide, 0, 0, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << (c.show ? " show" : " hide"));
    // One form serves all rows, so status, wait, routines and active flag are put back first.
    // Otherwise a hide routine from an earlier row could still be pending.
    form->SeteStatus(UIForm::none);
    form->hideWait = 0;
    form->StopAllCoroutines();
    form->gameObject()->SetActive(true);
    Reach(c.from);
    // Reach may have set a wait of one second; without this the hide under test would not be
    // finished when its status is checked.
    form->hideWait = 0;
    if (c.show) form->DoShowUI(nullptr);
    else form->DoHideUI(true);
    EXPECT_EQ(form->eStatus(), c.to);
    EXPECT_EQ(form->shows, c.shows);
    EXPECT_EQ(form->hides, c.hides);
    EXPECT_EQ(form->regains, c.regains);
    EXPECT_EQ(Active(), c.active);
    EXPECT_EQ(LuaLog(), c.lua);
  }
}

// A form already shown gets the regain hook, which takes no parameters, so "p=2" is dropped and
// the value of the first show remains.
TEST_F(FormTest, ShowAgainSeesNoNewParameters) {
  FunctionParamSet first("p=1"), second("p=2");
  form->DoShowUI(&first);
  form->DoShowUI(&second);
  EXPECT_EQ(form->lastParam, "1");
  EXPECT_EQ(form->regains, 1);
}

TEST_F(FormTest, ShowStopsAHideRoutineStillRunning) {
  form->hideWait = 0.5f;
  form->DoShowUI(nullptr);
  form->DoHideUI(false);
  EXPECT_EQ(form->eStatus(), UIForm::fadeout);
  // Two frames are shorter than the half-second wait, so the form is still active when it is shown
  // again.
  Frames(2);
  EXPECT_TRUE(Active());
  form->DoShowUI(nullptr);
  EXPECT_EQ(form->eStatus(), UIForm::show);
  EXPECT_EQ(form->shows, 2);
  Frames(10);  // the stopped routine never hides it
  EXPECT_TRUE(Active());
  EXPECT_EQ(form->eStatus(), UIForm::show);
}

TEST_F(FormTest, HideUnderAnInactiveParentStaysInFadeout) {
  form->DoShowUI(nullptr);
  holder->SetActive(false);
  form->DoHideUI(false);
  EXPECT_EQ(form->eStatus(), UIForm::fadeout);
  EXPECT_TRUE(form->gameObject()->activeSelf());
  // The hide hook ran although the hide never completed. As the status is fadeout and not show,
  // the next DoShowUI counts as a full show, hence two shows at the end.
  EXPECT_EQ(form->hides, 1);
  holder->SetActive(true);
  form->DoShowUI(nullptr);
  EXPECT_EQ(form->eStatus(), UIForm::show);
  EXPECT_EQ(form->shows, 2);
}

TEST_F(FormTest, DestroyingAShownFormRunsItsHideHookOnce) {
  form->DoShowUI(nullptr);
  ProbeForm* hidden = eng->CreateGameObject("Hidden")->AddComponent<ProbeForm>();
  hidden->DoShowUI(nullptr);
  hidden->DoHideUI(false);
  // Cleared after the second form was hidden, so the log holds only what the destruction adds.
  // That form has had its hide hook already and adds nothing.
  ScriptMgr::Instance().ScriptDoString("FormEvent.log = ''");
  eng->Destroy(form->gameObject());
  eng->Destroy(hidden->gameObject());
  // Destroy takes effect with the frame, so the log is read only after it.
  Frames(1);
  EXPECT_EQ(LuaLog(), "hide:Form;");
}

TEST_F(FormTest, AThrowingShowHookLeavesTheFormShownAndIsLoggedOnce) {
  form->throwOnShow = true;
  form->DoShowUI(nullptr);
  // The exception does not reach the caller of DoShowUI; it ends as one error line, and the status
  // is still moved to show.
  EXPECT_EQ(form->eStatus(), UIForm::show);
  EXPECT_TRUE(Active());
  EXPECT_EQ(ErrorsWith("show hook failed"), 1u);
}

TEST_F(FormTest, ShowSoundByModalFlag) {
  PubAudioPlayer::Register(*eng);
  GameAudio::Instance().bSoundEffOn = true;
  for (const char* clip : {"Audio/ui/formshow", "Audio/ui/formmodalshow"}) {
    auto c = std::make_shared<engine::AudioClip>();
    // Each clip is named after its path, so the checks can tell which one the source was given.
    c->name = clip;
    eng->resources().RegisterAudioClip(clip, c);
  }
  auto* player = eng->Instantiate(eng->resources().LoadTemplate("Prefab/PubAudioPlayer"))->GetComponent<PubAudioPlayer>();
  ASSERT_EQ(PubAudioPlayer::GetCurrent(), player);
  engine::AudioSource* ui2 = player->AudioUI2.Get();
  form->DoShowUI(nullptr);
  ASSERT_TRUE(ui2->clip);
  EXPECT_EQ(ui2->clip->name, "Audio/ui/formshow");
  form->DoShowUI(nullptr);  // regain focus: no sound
  EXPECT_EQ(ui2->playCount(), 1);
  form->DoHideUI(false);
  // Set while the form is hidden, as the flag is consulted on a full show; a regained focus plays
  // nothing.
  form->IsModal = true;
  form->DoShowUI(nullptr);
  EXPECT_EQ(ui2->clip->name, "Audio/ui/formmodalshow");
  EXPECT_EQ(ui2->playCount(), 2);
  GameAudio::Instance().bSoundEffOn = false;
  form->DoHideUI(false);
  form->DoShowUI(nullptr);
  EXPECT_EQ(ui2->playCount(), 2);
}

// Tags keep the order in which they were added and are compared by case. Adding one twice stores
// it once, and removing an absent one does nothing.
TEST_F(FormTest, Tags) {
  form->AddTag("FullScreen");
  form->AddTag("FullScreen");
  form->AddTag("DontShowGainIcon");
  EXPECT_EQ(form->lstTag, (std::vector<std::string>{"FullScreen", "DontShowGainIcon"}));
  EXPECT_TRUE(form->CheckTag("FullScreen"));
  EXPECT_FALSE(form->CheckTag("fullscreen"));
  form->RemoveTag("FullScreen");
  form->RemoveTag("Missing");
  EXPECT_EQ(form->lstTag, (std::vector<std::string>{"DontShowGainIcon"}));
}

TEST_F(FormTest, RebuildMainPanel) {
  auto* own = form->gameObject()->AddComponent<widgets::Panel>();
  engine::GameObject* child = eng->CreateGameObject("Child", form->transform());
  auto* inner = child->AddComponent<widgets::Panel>();
  eng->CreateGameObject("Pic", child->transform())->AddComponent<widgets::Sprite>();
  form->DoShowUI(nullptr);
  // Drawing a frame clears the dirty flags left by building the panels, giving a clean start for
  // the checks.
  Frames(1);
  for (auto* p : {own, inner}) EXPECT_FALSE(p->isDirty());
  form->RebuildMainPanel(false);
  EXPECT_TRUE(own->isDirty());
  EXPECT_FALSE(inner->isDirty());
  // Clears the outer panel again; otherwise its flag from the first rebuild would hide a second
  // call that failed to set it.
  Frames(1);
  form->RebuildMainPanel(true);
  EXPECT_TRUE(own->isDirty());
  EXPECT_TRUE(inner->isDirty());
}

}  // namespace
