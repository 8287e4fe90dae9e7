#include "battle/UIBattle.h"

#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "battle/UIDamageNum.h"
#include "battle/UIPlayerHPPanels.h"
#include "battle/UIPlayerUstate.h"
#include "actor/Player.h"
#include "actor/PlayerHitResult.h"
#include "ui/UIFormRes.h"
#include "core/LogMgr.h"
#include "ui/UICountDown.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

UIBattle* UIBattle::Load(engine::Transform* parent) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || !parent) return nullptr;
  engine::GameObject* go = eng->CreateGameObject("UIBattle", parent);
  UIBattle* ui = go->AddComponent<UIBattle>();
  ui->_Note("Load");
  return ui;
}

void UIBattle::_Note(const std::string& what) { LogMgr::Log(LogMgr::LOG_FUNCTION, "UIBattle." + what); }

void UIBattle::Init(Battle* battle) {
  mBattle = battle;
  _Note("Init");
  _InitComponents();
}

void UIBattle::_InitComponents() {
  static constexpr const char* kBundle = "UIBattleComponents";
  if (!trAnchorRight.Get()) trAnchorRight = engine().CreateGameObject("AnchorRight", transform());
  if (!mPlayerCombo && trAnchorRight.Get())
    mPlayerCombo = std::make_unique<PlayerCombo>(
        UIFormRes::LoadUIObjectFromBundle(kBundle, "UIBattleComboNum", trAnchorRight->transform()));
  if (!mUIDamNum.Get())
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kBundle, "UIBattleNumber", transform()))
      mUIDamNum = go->GetComponent<UIDamageNumRoot>();
  // The panels come with the HUD's own template once it has one; until then from the bundle.
  auto panel = [&](auto& h, const char* name) {
    using C = std::remove_pointer_t<decltype(h.Get())>;
    if (h.Get()) return;
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kBundle, name, transform()))
      h = go->GetComponentInChildren<C>(true);
  };
  panel(SelfHP, "UISelfPlayerHP");
  panel(TargetHP, "UITargetPlayerHP");
  panel(SelfUstate, "UIPlayerUstate");
  panel(mSelfUstateTextFly, "UIPlayerInstantUstate");
}

void UIBattle::OnMainRoleCreated() {
  _Note("OnMainRoleCreated");
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me) return;
  if (UISelfPlayerHP* hp = SelfHP.Get()) hp->SetPlayer(me);
  if (UIPlayerUstate* us = SelfUstate.Get()) us->SetPlayer(me);
  if (UIPlayerInstantUstate* fly = mSelfUstateTextFly.Get()) fly->SetPlayer(me);
}

void UIBattle::ShowHitResult(PlayerMain* att, PlayerMain* targ, const PlayerHitResult& hit) {
  if (!(hit.fDamage > 0)) return;
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  const bool attOurs = att && att->mOwner && att->mOwner->nTeam == 1;
  if (attOurs && targ)
    if (UITargetPlayerHP* t = TargetHP.Get(); t && targ->mPlayerAttr)
      t->SetTargetPlayerDamage(targ, targ->mPlayerAttr->GetHP(), hit.fDamage);
  if (att && targ)
    if (UIDamageNumRoot* n = mUIDamNum.Get()) n->GUIShowDamageNum(hit, att->GetFace(), targ == me);
  if (attOurs) {
    if (mPlayerCombo) mPlayerCombo->ProcPlayerCombo();
  } else if (targ && targ == me && hit.eBeHitType == eBattlePlayerBeHitType::normalhit) {
    if (mPlayerCombo) mPlayerCombo->Reset();
  }
  nComboCount = mPlayerCombo ? mPlayerCombo->GetCombo() : nComboCount;
}

void UIBattle::ShowHitNumOnly(PlayerMain* targ, float fDam) {
  if (!(fDam > 0) || !targ) return;
  if (UIDamageNumRoot* n = mUIDamNum.Get())
    n->GUIShowDamageNumSimple(fDam, targ->GetBeHitPos(), targ->GetFace(), targ->mOwner && targ->mOwner->nTeam == 1);
}

void UIBattle::ShowHeal(PlayerMain* targ, float fHP) {
  if (!(fHP > 0) || !targ) return;
  if (UIDamageNumRoot* n = mUIDamNum.Get()) n->GUIShowHeal(fHP, targ->GetBeHitPos());
}

void UIBattle::LogShownCounts() {
  const UIDamageNumRoot* n = mUIDamNum.Get();
  auto c = [&](int k) { return std::to_string(n ? n->nShown[k] : 0); };
  const UIPlayerInstantUstate* fly = mSelfUstateTextFly.Get();
  const UITargetPlayerHP* target = TargetHP.Get();
  const UIPlayerUstate* icons = SelfUstate.Get();
  LogMgr::Log(LogMgr::LOG_UI, "hud: shown numbers normal " + c(0) + " critical " + c(1) + " penetrate " + c(2) +
                                    " self " + c(3) + " special " + c(4) + " heal " + c(5) + ", best combo " +
                                    std::to_string(mPlayerCombo ? mPlayerCombo->iBest : 0) + ", targets on the HP panel " +
                                    std::to_string(target ? target->nTargetsShown : 0) + ", most unit-state icons " +
                                    std::to_string(icons ? icons->nMostIcons : 0) + ", unit-state texts " +
                                    std::to_string(fly ? fly->nShownTexts : 0));
}
void UIBattle::OnBattleStartOK() { _Note("OnBattleStartOK"); }
void UIBattle::ShowUIAllyPlayer() { _Note("ShowUIAllyPlayer"); }
void UIBattle::OnSceneSectionOpen(int32_t nSection) { _Note("OnSceneSectionOpen " + std::to_string(nSection)); }
void UIBattle::OnAnmGoEnd() { _Note("OnAnmGoEnd"); }
void UIBattle::ShowBattleDialog(int32_t nDialogId) { _Note("ShowBattleDialog " + std::to_string(nDialogId)); }
void UIBattle::RefreshGoal() { _Note("RefreshGoal"); }
void UIBattle::ShowUITeamDamage() { _Note("ShowUITeamDamage"); }
void UIBattle::ShowUISyncStatus() { _Note("ShowUISyncStatus"); }
void UIBattle::HideUISyncWait() { _Note("HideUISyncWait"); }

void UIBattle::RefreshWorldBossDamage() {
  Battle_WorldBoss* wb = Battle_WorldBoss::Cur();
  MainRole* me = PlayerManager::CurMainRole();
  if (!wb || !me) return;
  const int32_t dam = me->GetCounterNum(Battle_WorldBoss::COUNTER_WORLD_BOSS_DAM, 0);
  if (dam >= wb->myDam) wb->myDam = dam;
}

void UIBattle::Update() {
  if (PlayerMain* me = PlayerManager::CurMainRoleComponent()) {
    // A wait-combo unit state holds the count while the role's move is still going.
    if (mPlayerCombo && !(me->mUstateMgr && me->mUstateMgr->mUstateAttr.bWaitCombo)) mPlayerCombo->Update();
    if (UIPlayerUstate* us = SelfUstate.Get()) us->UpdateUstateList();
    if (UIPlayerInstantUstate* fly = mSelfUstateTextFly.Get()) fly->UpdateUstateList();
  }
  if (!Battle_WorldBoss::Cur()) return;
  engine::Engine* eng = engine::Engine::Current();
  fWorldBossDamageEllaps += eng ? eng->time().deltaTime : 0.0f;
  if (fWorldBossDamageEllaps < 1.0f) return;
  fWorldBossDamageEllaps = 0;
  RefreshWorldBossDamage();
}

void UIBattle::SetSelfHP(PlayerMain* pl) {
  mSelfHP = pl;
  if (UISelfPlayerHP* hp = SelfHP.Get()) hp->SetPlayer(pl);
  _Note(pl ? "SelfHP.SetPlayer" : "SelfHP.SetPlayer none");
}

void UIBattle::ShowUIBreakThroughSceneEndTime() {
  if (mSceneEndTime.Get()) return;
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  engine::GameObject* go = eng->CreateGameObject("BreakThroughSceneEndTime", transform());
  UICountDown* cd = go->AddComponent<UICountDown>();
  cd->bNoHour = true;
  cd->SetCountDownSecond(kBreakThroughSceneSeconds);
  mSceneEndTime = cd;
  _Note("ShowUIBreakThroughSceneEndTime " + std::to_string(kBreakThroughSceneSeconds));
}

void UIBattle::StopBreakThroughSceneEndTime() {
  if (UICountDown* cd = mSceneEndTime.Get()) cd->stopTime();
}

float UIBattle::BreakThroughSecondsLeft() const {
  const UICountDown* cd = mSceneEndTime.Get();
  return cd ? cd->fSec : static_cast<float>(kBreakThroughSceneSeconds);
}
