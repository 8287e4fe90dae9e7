/*
 * Runs one upgrade and then one preview on the same skill form, with nSkillId and nSkillIdx
 * carrying the chosen skill from the first to the second. _Upgrade presses the button and raises
 * bAwaiting, OnSkillUpdate turns the matching update into bAnswered, and Play polls that flag. An
 * upgrade that sends no request does not stop the preview; a missing skill or form does.
 */
#include "AutoSkillPops.h"

#include "AutoForms.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "battle/MiniBattle.h"
#include "core/LogMgr.h"
#include "features/skill/UISkill.h"
#include "features/skill/UISkillUpgradeOP.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Button.h"
#include "ui/UIForm.h"
#include "ui/UIFormManager.h"

namespace {
void SkillPopsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoSkillPops: " + text); }
}  // namespace

void AutoSkillPops::Start() { PlayerSkillNotifier::Instance().AddListener(this); }

void AutoSkillPops::OnDestroy() { PlayerSkillNotifier::Instance().RemoveListener(this); }

engine::Routine AutoSkillPops::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoSkillPops";
  const std::function<void(UILobby&)> opener = [](UILobby& hub) { hub.InvokeUISkill(); };
  co_await RoadOpenForm(*run, mForm, "skill form", "", opener);
  if (run->GaveUp()) co_return;
  if (_Upgrade(*run)) {
    const std::function<bool()> answered = [this] { return bAnswered; };
    co_await RoadWait(*run, answered);
    // Lowered whether or not the answer came, so a late update is not logged as this step's
    // answer.
    bAwaiting = false;
    if (!bAnswered) SkillPopsLog("no answer came to the upgrade; going on");
    _ClosePanel();
  }
  if (run->GaveUp()) co_return;
  co_await _Preview();
}

bool AutoSkillPops::_Upgrade(RoadRun& run) {
  MainRole* me = PlayerManager::CurMainRole();
  // The first skill that can level up now, as the skill list marks it; else the first held.
  std::shared_ptr<SkillItem> sk;
  // Two passes over the list: if only B and C of A, B, C can level up, the first pass picks B; if
  // none can, the second picks A. Null entries are skipped in both.
  if (me && me->mSkills) {
    for (const auto& s : me->mSkills->lstSkills)
      if (s && PlayerItemUtils::SkillCanLvlUp(s.get())) {
        sk = s;
        break;
      }
    for (const auto& s : me->mSkills->lstSkills)
      if (s && !sk) sk = s;
  }
  UISkill* form = mForm.Get();
  if (!sk || !form) {
    run.GiveUp(sk ? "no skill form" : "the role has no skill");
    _CloseForm();
    return false;
  }
  // Kept beyond this call: the id recognises the skill in OnSkillUpdate, and the idx is what the
  // preview is started with.
  nSkillId = sk->src.id();
  nSkillIdx = sk->src.idx();
  // What the detail panel's upgrade button does.
  form->ShowSkillUpgradeOP(sk);
  engine::GameObject* go = form->plSkillUp.Get();
  UISkillUpgradeOP* panel = go ? go->GetComponent<UISkillUpgradeOP>() : nullptr;
  if (!panel) {
    SkillPopsLog("the skill form has no upgrade panel");
    return false;
  }
  mPanel = panel;
  SkillPopsLog("the skill form's upgrade panel shows " + sk->name() + " at level " + std::to_string(sk->src.lvl()));
  engine::Transform* up = panel->transform()->Find("Upgrade");
  widgets::Button* btn = up ? up->gameObject()->GetComponent<widgets::Button>() : nullptr;
  if (!btn) return false;
  SkillPopsLog("request Msg.OperItems.Req: " + sk->name() + " one level up");
  // Both flags are set before the click, so an update delivered during the click itself still
  // counts.
  bAwaiting = true;
  bAnswered = false;
  btn->Click();
  // A panel still open after the click is taken as the sign that the request went out. One that
  // closed itself sent nothing, so the flag is withdrawn and Play skips the wait.
  if (panel->gameObject()->activeSelf()) return true;
  bAwaiting = false;
  SkillPopsLog("the panel closed without a request (the upgrade was refused)");
  return false;
}

void AutoSkillPops::OnSkillUpdate(const std::shared_ptr<SkillItem>& skold, const std::shared_ptr<SkillItem>& sk) {
  // Skills are matched by id; updates to other skills in the meantime leave the wait running.
  if (!bAwaiting || !sk || sk->src.id() != nSkillId) return;
  // The open skill form has handed it to its upgrade panel.
  SkillPopsLog("answer Msg.OperItems.Res applied: " + sk->name() + " from level " +
               std::to_string(skold ? skold->src.lvl() : 0) + " to " + std::to_string(sk->src.lvl()));
  bAnswered = true;
}

void AutoSkillPops::_ClosePanel() {
  // The handle may be empty by now if the panel went away during the wait; it is reset either way.
  if (UISkillUpgradeOP* panel = mPanel.Get()) panel->OnClose();
  mPanel = {};
}

void AutoSkillPops::_CloseForm() {
  if (UISkill* form = mForm.Get())
    if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(form);
  mForm = {};
}

engine::Routine AutoSkillPops::_Preview() {
  UISkill* form = mForm.Get();
  if (!form) {
    SkillPopsLog("the skill form went away before its preview");
    co_return;
  }
  // The detail panel's preview button.
  form->OnBtnPreviewSkill(nSkillIdx);
  // The preview runs in the mini battle instance, so no instance right after the call means that
  // none started.
  if (!MiniBattle::GetInstance()) {
    SkillPopsLog("the skill form shows no preview");
    _CloseForm();
    co_return;
  }
  SkillPopsLog("the skill form's preview plays skill " + std::to_string(nSkillIdx) + " on the mini battle");
  // Ends when the instance is gone or the time is up; the test below tells the two apart.
  const double from = engine().time().time;
  while (MiniBattle::GetInstance() && engine().time().time - from < kPreviewSeconds) co_await engine::NextFrame();
  if (!MiniBattle::GetInstance()) {
    // Cut to tenths, not rounded, and then to four characters: 3.47 s becomes 3.4 and prints as
    // "3.40", while 12.34 s prints as "12.3".
    const float waited = static_cast<float>(engine().time().time - from);
    SkillPopsLog("the preview closed itself after " +
                 std::to_string(static_cast<int>(waited * 10) / 10.0f).substr(0, 4) + " s: the caster stands and no projectile is left; the mini battle is released");
  } else {
    SkillPopsLog("the preview did not end; closing it");
    // Only a preview that ran out of time is released here; one that ended by itself has already
    // released its instance.
    MiniBattle::ReleaseInstance();
  }
  _CloseForm();
}
