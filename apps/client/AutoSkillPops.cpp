#include "AutoSkillPops.h"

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

void AutoSkillPops::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready ||
          !Lobby::UI() || !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      // A bare hub is waited for a while; a form left open only delays the step.
      if (const UIForm* open = Lobby::UI()->GetActiveForm()) {
        if (mTime < kRoadAnswerSeconds) return;
        SkillPopsLog("the hub still shows " + open->gameObject()->name() + "; the skill form opens over it");
      }
      mStage = Stage::upgrade;
      break;
    }
    case Stage::upgrade:
      // The form shows after the hub's fade; its panels are used once it is on screen.
      Lobby::UI()->InvokeUISkill();
      mStage = Stage::opening;
      mTime = 0;
      break;
    case Stage::opening:
      if (const UIForm* form = Lobby::UI()->mUISkill.Get(); form && form->gameObject()->activeInHierarchy()) {
        _Upgrade();
      } else if (mTime >= kRoadAnswerSeconds) {
        SkillPopsLog("the skill form did not show; going on");
        mStage = Stage::done;
      }
      break;
    case Stage::upgrading:
      if (mTime >= kRoadAnswerSeconds) {
        SkillPopsLog("no answer came to the upgrade; going on");
        _ClosePanel();
        mStage = Stage::preview;
      }
      break;
    case Stage::preview:
      _Preview();
      break;
    case Stage::previewing:
      if (!MiniBattle::GetInstance()) {
        SkillPopsLog("the preview closed itself after " + std::to_string(static_cast<int>(mTime * 10) / 10.0f).substr(0, 4) +
                     " s: the caster stands and no projectile is left; the mini battle is released");
        _CloseForm();
        mStage = Stage::done;
      } else if (mTime >= kPreviewSeconds) {
        SkillPopsLog("the preview did not end; closing it");
        MiniBattle::ReleaseInstance();
        _CloseForm();
        mStage = Stage::done;
      }
      break;
    case Stage::done:
      break;
  }
}

void AutoSkillPops::_Upgrade() {
  mStage = Stage::preview;
  mTime = 0;
  MainRole* me = PlayerManager::CurMainRole();
  // The first skill that can level up now, as the skill list marks it; else the first held.
  std::shared_ptr<SkillItem> sk;
  if (me && me->mSkills) {
    for (const auto& s : me->mSkills->lstSkills)
      if (s && PlayerItemUtils::SkillCanLvlUp(s.get())) {
        sk = s;
        break;
      }
    for (const auto& s : me->mSkills->lstSkills)
      if (s && !sk) sk = s;
  }
  if (!sk) {
    SkillPopsLog("the role has no skill");
    mStage = Stage::done;
    return;
  }
  nSkillId = sk->src.id();
  nSkillIdx = sk->src.idx();
  UISkill* form = dynamic_cast<UISkill*>(Lobby::UI()->mUISkill.Get());
  if (!form) {
    SkillPopsLog("no skill form");
    mStage = Stage::done;
    return;
  }
  mForm = form;
  // What the detail panel's upgrade button does.
  form->ShowSkillUpgradeOP(sk);
  engine::GameObject* go = form->plSkillUp.Get();
  UISkillUpgradeOP* panel = go ? go->GetComponent<UISkillUpgradeOP>() : nullptr;
  if (!panel) {
    SkillPopsLog("the skill form has no upgrade panel");
    return;
  }
  mPanel = panel;
  SkillPopsLog("the skill form's upgrade panel shows " + sk->name() + " at level " + std::to_string(sk->src.lvl()));
  engine::Transform* up = panel->transform()->Find("Upgrade");
  widgets::Button* btn = up ? up->gameObject()->GetComponent<widgets::Button>() : nullptr;
  if (!btn) return;
  SkillPopsLog("request Msg.OperItems.Req: " + sk->name() + " one level up");
  btn->Click();
  if (panel->gameObject()->activeSelf()) mStage = Stage::upgrading;
  else SkillPopsLog("the panel closed without a request (the upgrade was refused)");
}

void AutoSkillPops::OnSkillUpdate(const std::shared_ptr<SkillItem>& skold, const std::shared_ptr<SkillItem>& sk) {
  if (mStage != Stage::upgrading || !sk || sk->src.id() != nSkillId) return;
  // The open skill form has handed it to its upgrade panel.
  SkillPopsLog("answer Msg.OperItems.Res applied: " + sk->name() + " from level " +
               std::to_string(skold ? skold->src.lvl() : 0) + " to " + std::to_string(sk->src.lvl()));
  _ClosePanel();
  mStage = Stage::preview;
  mTime = 0;
}

void AutoSkillPops::_ClosePanel() {
  if (UISkillUpgradeOP* panel = mPanel.Get()) panel->OnClose();
  mPanel = {};
}

void AutoSkillPops::_CloseForm() {
  if (UISkill* form = mForm.Get())
    if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(form);
  mForm = {};
}

void AutoSkillPops::_Preview() {
  mStage = Stage::done;
  mTime = 0;
  UISkill* form = mForm.Get();
  if (!form) {
    SkillPopsLog("the skill form went away before its preview");
    return;
  }
  // The detail panel's preview button.
  form->OnBtnPreviewSkill(nSkillIdx);
  if (!MiniBattle::GetInstance()) {
    SkillPopsLog("the skill form shows no preview");
    _CloseForm();
    return;
  }
  SkillPopsLog("the skill form's preview plays skill " + std::to_string(nSkillIdx) + " on the mini battle");
  mStage = Stage::previewing;
}
