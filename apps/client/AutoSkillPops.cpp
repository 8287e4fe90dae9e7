#include "AutoSkillPops.h"

#include "AutoShop.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "battle/MiniBattle.h"
#include "core/LogMgr.h"
#include "features/skill/SkillPreviewMiniScene.h"
#include "features/skill/UISkillUpgradeOP.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Button.h"
#include "ui/UIFormRes.h"

namespace {
void SkillPopsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoSkillPops: " + text); }
}  // namespace

void AutoSkillPops::Start() { PlayerSkillNotifier::Instance().AddListener(this); }

void AutoSkillPops::OnDestroy() { PlayerSkillNotifier::Instance().RemoveListener(this); }

void AutoSkillPops::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      const auto* shop = gameObject()->GetComponent<AutoShop>();
      Lobby* town = Lobby::Cur();
      if (!shop || !shop->IsDone() || !town || !town->bMainRoleBuiltAlready || !Lobby::UI() ||
          !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      mStage = Stage::upgrade;
      break;
    }
    case Stage::upgrade:
      _Upgrade();
      break;
    case Stage::upgrading:
      if (mTime >= kAnswerSeconds) {
        SkillPopsLog("no answer came to the upgrade; going on");
        _ClosePanel();
        mStage = Stage::preview;
      }
      break;
    case Stage::preview:
      _Preview();
      break;
    case Stage::previewing:
      if (!mScene) {
        SkillPopsLog("the preview closed itself after " + std::to_string(static_cast<int>(mTime * 10) / 10.0f).substr(0, 4) +
                     " s: the caster stands and no projectile is left; the mini battle is " +
                     std::string(MiniBattle::GetInstance() ? "still there" : "released"));
        mStage = Stage::done;
      } else if (mTime >= kPreviewSeconds) {
        SkillPopsLog("the preview did not end; closing it");
        if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) root->ClearMiniScene();
        MiniBattle::ReleaseInstance();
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
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UISkill", "UISkillUpgradeOP", Lobby::UI()->trAnchorForm);
  UISkillUpgradeOP* panel = go ? go->GetComponent<UISkillUpgradeOP>() : nullptr;
  if (!panel) {
    SkillPopsLog("no upgrade panel template");
    return;
  }
  mPanel = panel;
  panel->ShowFresh(sk);
  SkillPopsLog("the upgrade panel shows " + sk->name() + " at level " + std::to_string(sk->src.lvl()));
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
  // As the skill form forwards it to its open panel.
  if (UISkillUpgradeOP* panel = mPanel.Get()) panel->OnSkChanged(skold, sk);
  SkillPopsLog("answer Msg.OperItems.Res applied: " + sk->name() + " from level " +
               std::to_string(skold ? skold->src.lvl() : 0) + " to " + std::to_string(sk->src.lvl()));
  _ClosePanel();
  mStage = Stage::preview;
  mTime = 0;
}

void AutoSkillPops::_ClosePanel() {
  if (UISkillUpgradeOP* panel = mPanel.Get()) {
    panel->OnClose();
    engine().Destroy(panel->gameObject());
  }
  mPanel = {};
}

void AutoSkillPops::_Preview() {
  mStage = Stage::done;
  mTime = 0;
  UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur();
  if (!root) {
    SkillPopsLog("no mini scene root in the hub");
    return;
  }
  // What the skill form does for its preview button.
  MiniBattle::CreateInstance();
  auto* scene = dynamic_cast<SkillPreviewMiniScene*>(root->CreateMiniScene(SkillPreviewMiniScene::kTemplate));
  if (!scene) {
    SkillPopsLog("no preview scene template");
    MiniBattle::ReleaseInstance();
    return;
  }
  mScene = scene;
  scene->ShowSkill(nSkillIdx);
  SkillPopsLog("the preview plays skill " + std::to_string(nSkillIdx) + " on the mini battle");
  mStage = Stage::previewing;
}
