#include "battle/UIBattle.h"

#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerStateMgr.h"
#include "battle/Battle.h"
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
}
void UIBattle::OnMainRoleCreated() { _Note("OnMainRoleCreated"); }
void UIBattle::OnBattleStartOK() { _Note("OnBattleStartOK"); }
void UIBattle::DisplayWin(const Msg::PassLevel::Res& res, const ItemContainer&) {
  _Note("DisplayWin " + std::to_string(res.status()));
}
void UIBattle::DisplayLose(const Msg::PassLevel::Res& res, const ItemContainer&) {
  _Note("DisplayLose " + std::to_string(res.status()));
}
void UIBattle::ShowDisconnect() { _Note("ShowDisconnect"); }
void UIBattle::InvokeUIRelive() { _Note("InvokeUIRelive"); }
void UIBattle::ShowUIAllyPlayer() { _Note("ShowUIAllyPlayer"); }
void UIBattle::OnSceneSectionOpen(int32_t nSection) { _Note("OnSceneSectionOpen " + std::to_string(nSection)); }
void UIBattle::OnAnmGoEnd() { _Note("OnAnmGoEnd"); }
void UIBattle::ShowBattleDialog(int32_t nDialogId) { _Note("ShowBattleDialog " + std::to_string(nDialogId)); }
void UIBattle::RefreshGoal() { _Note("RefreshGoal"); }
void UIBattle::ShowUITeamDamage() { _Note("ShowUITeamDamage"); }
void UIBattle::ShowUISyncStatus() { _Note("ShowUISyncStatus"); }
void UIBattle::InvokeUIRelivePveBreakThrough() { _Note("InvokeUIRelivePveBreakThrough"); }
void UIBattle::InvokeUIReliveWorldBoss() { _Note("InvokeUIReliveWorldBoss"); }

void UIBattle::cbUIReliveWorldBoss() {
  PlayerMain* me = Battle::Cur() ? PlayerManager::CurMainRoleComponent() : nullptr;
  if (!me || !me->mPlayerAttr) return;
  me->mPlayerAttr->SetHPToMax();
  if (me->mStateMgr && !me->mStateMgr->SetStateByType(ePlayerState::reborn))
    me->mStateMgr->SetStateByType(ePlayerState::standup);
  if (me->mBattleSkills) me->mBattleSkills->Reset();
  _Note("cbUIReliveWorldBoss");
}

void UIBattle::RefreshWorldBossDamage() {
  Battle_WorldBoss* wb = Battle_WorldBoss::Cur();
  MainRole* me = PlayerManager::CurMainRole();
  if (!wb || !me) return;
  const int32_t dam = me->GetCounterNum(Battle_WorldBoss::COUNTER_WORLD_BOSS_DAM, 0);
  if (dam >= wb->myDam) wb->myDam = dam;
}

void UIBattle::Update() {
  if (!Battle_WorldBoss::Cur()) return;
  engine::Engine* eng = engine::Engine::Current();
  fWorldBossDamageEllaps += eng ? eng->time().deltaTime : 0.0f;
  if (fWorldBossDamageEllaps < 1.0f) return;
  fWorldBossDamageEllaps = 0;
  RefreshWorldBossDamage();
}

void UIBattle::SetSelfHP(PlayerMain* pl) {
  mSelfHP = pl;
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
