#include "battle/UIBattle.h"

#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "battle/UIBattleEffect.h"
#include "battle/UIBattleGoal.h"
#include "battle/UIBattleStarPl.h"
#include "battle/UIBattleTeamPanels.h"
#include "battle/BattleUISkill.h"
#include "battle/BattleUISkillTip.h"
#include "battle/UIBattleDebugPanels.h"
#include "battle/UIBattleSkillCDPop.h"
#include "actor/PlayerInfoBoard.h"
#include "battle/UIBattleBoarderEnemyIndicator.h"
#include "battle/UIBattleDropItemIconPanel.h"
#include "battle/UIBattleSelfActTip.h"
#include "battle/UIDamageNum.h"
#include "core/Joystick5.h"
#include "core/SceneInput.h"
#include "platform/engine/Physics.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Root.h"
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
  _InitPanels();
  // The fight's touches go to its own joystick only.
  SceneInput& input = SceneInput::Instance();
  input.RemoveAllListener();
  input.mCurJoystick = mJs5.Get();
  if (input.mCurJoystick) input.AddListener(input.mCurJoystick);
  mPveAISwitcher.mOwner = this;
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
  panel(mStarPl, "UIBattleStarPl");
  panel(mUIAlly, "UIBattleAllies");
  panel(mUITeamDamage, "UIBattleTeamDamage");
  // Until the Lua companion binds "plGoal", the goal panel comes from the bundle too.
  panel(mUIGoal, "UIBattleGoal");
  panel(mInfoBoardRoot, "PlayerInfoBoardContainer");
  panel(plDropItem, "UIBattleDropItemIconPanel");
  panel(mSelfActTip, "UIBattleSelfActTip");
  panel(mBoarderIndicator, "UIBattleBoarderEnemyIndicator");
  _InitControls();
}

// The joystick at the bottom-left corner (it places itself from there), the button panel by
// the layout preference at the bottom-right, the cool-down pop and skill tip beside it, the
// debug panel on the view.
void UIBattle::_InitControls() {
  static constexpr const char* kBundle = "UIBattleComponents";
  // The controls take touches only under the UI camera: when the view is not below it, they go there.
  engine::Transform* base = transform();
  if (!gameObject()->GetComponentInParent<widgets::Camera>())
    if (widgets::Camera* ui = widgets::Camera::FindCameraForLayer(engine(), engine().physics().NameToLayer("GUI")))
      base = ui->transform();
  const widgets::Root* root = base->gameObject()->GetComponentInParent<widgets::Root>();
  const auto& app = engine().app();
  const float h = root ? float(root->activeHeight()) : float(app.screenHeight);
  const float w = app.screenHeight > 0 ? h * float(app.screenWidth) / float(app.screenHeight) : h;
  auto anchor = [&](engine::Handle<engine::GameObject>& a, const char* name, float x) {
    if (a.Get()) return;
    a = engine().CreateGameObject(name, base);
    a->transform()->SetLocalPosition({x, -h / 2, 0});
  };
  anchor(trAnchorLeftBottom, "AnchorLeftBottom", -w / 2);
  anchor(trAnchorRightBottom, "AnchorRightBottom", w / 2);
  if (!mJs5.Get())
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kBundle, "Joystick5", trAnchorLeftBottom->transform()))
      mJs5 = go->GetComponent<Joystick5>();
  if (!mUISkill.Get() && trAnchorRightBottom.Get()) {
    const int model = engine().prefs().GetInt("BattleBtnModel", 1);
    const char* name = model == 1 ? "UIBattleSkillBtns" : model == 2 ? "UIBattleSkillBtnsTest" : nullptr;
    engine::GameObject* go = name ? UIFormRes::LoadUIObjectFromBundle(kBundle, name, trAnchorRightBottom->transform()) : nullptr;
    if (BattleUISkill* sk = go ? go->GetComponent<BattleUISkill>() : nullptr)
      mUISkill = sk;
    else
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "严重警告---没有获取到战斗按钮组件！！！！！！！");
  }
  auto widget = [&](auto& hd, const char* name, engine::Transform* parent) {
    using C = std::remove_pointer_t<decltype(hd.Get())>;
    if (hd.Get() || !parent) return;
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kBundle, name, parent))
      hd = go->GetComponentInChildren<C>(true);
  };
  widget(mSkillCDTip, "UIBattleSkillCDPop", trAnchorRightBottom->transform());
  widget(mSkillTip, "BattleUISkillTip", trAnchorRightBottom->transform());
  widget(mUIPerformance, "UIBattlePerformance", base);
}

void UIBattle::OnMainRoleCreated() {
  _Note("OnMainRoleCreated");
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me) return;
  if (UISelfPlayerHP* hp = SelfHP.Get()) hp->SetPlayer(me);
  if (UIPlayerUstate* us = SelfUstate.Get()) us->SetPlayer(me);
  if (UIPlayerInstantUstate* fly = mSelfUstateTextFly.Get()) fly->SetPlayer(me);
  if (BattleUISkill* sk = mUISkill.Get()) sk->Init(me->mOwner);
  if (BattleUISkillTip* tip = mSkillTip.Get()) tip->DoStart();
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
  if (UIBattleSelfActTip* tip = mSelfActTip.Get()) {
    if (hit.eDamageModifyType == eBattlePlayerDamageModifyType::counter) tip->ShowTip(UIBattleSelfActTip::TIP_TYPE_COUNTER);
    else if (hit.sUstateTip == "Smash") tip->ShowTip(UIBattleSelfActTip::TIP_TYPE_STUN);
    else if (hit.eDamageModifyType == eBattlePlayerDamageModifyType::hitfly) tip->ShowTip(UIBattleSelfActTip::TIP_TYPE_HITFLY);
  }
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
  const PlayerInfoBoardContainer* boards = mInfoBoardRoot.Get();
  const UIBattleDropItemIconPanel* drops = plDropItem.Get();
  const UIBattleSelfActTip* tips = mSelfActTip.Get();
  const UIBattleBoarderEnemyIndicator* arrows = mBoarderIndicator.Get();
  auto tip = [&](int t) { return std::to_string(tips ? tips->nShown[t] : 0); };
  LogMgr::Log(LogMgr::LOG_UI, "hud: shown boards " + std::to_string(boards ? boards->nBoardsMade : 0) + ", drop icons " +
                                    std::to_string(drops ? drops->nItemCount : 0) + ", tips counter " + tip(3) + " smash " +
                                    tip(6) + " knocked flying " + tip(4) + ", border arrows left " +
                                    std::to_string(arrows ? arrows->nLeftShown : 0) + " right " +
                                    std::to_string(arrows ? arrows->nRightShown : 0));
  _LogPanelCounts();
}
void UIBattle::OnBattleStartOK() {
  _Note("OnBattleStartOK");
  if (UIBattleStarPl* st = mStarPl.Get()) st->DoStart();
  if (UIBattlePerformance* perf = mUIPerformance.Get()) perf->DoStart();
}
void UIBattle::DisplayWin(const Msg::PassLevel::Res& res, const ItemContainer&) {
  _Note("DisplayWin " + std::to_string(res.status()));
  LogShownCounts();
}
void UIBattle::DisplayLose(const Msg::PassLevel::Res& res, const ItemContainer&) {
  _Note("DisplayLose " + std::to_string(res.status()));
  LogShownCounts();
}
void UIBattle::ShowDisconnect() { _Note("ShowDisconnect"); }
void UIBattle::InvokeUIRelive() { _Note("InvokeUIRelive"); }

void UIBattle::ShowBattleDialog(int32_t nDialogId) { _Note("ShowBattleDialog " + std::to_string(nDialogId)); }

void UIBattle::ShowUISyncStatus() { _Note("ShowUISyncStatus"); }
void UIBattle::InvokeUIRelivePveBreakThrough() { _Note("InvokeUIRelivePveBreakThrough"); }
void UIBattle::HideUISyncWait() { _Note("HideUISyncWait"); }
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
  if (PlayerMain* me = PlayerManager::CurMainRoleComponent()) {
    // A wait-combo unit state holds the count while the role's move is still going.
    if (mPlayerCombo && !(me->mUstateMgr && me->mUstateMgr->mUstateAttr.bWaitCombo)) mPlayerCombo->Update();
    if (UIPlayerUstate* us = SelfUstate.Get()) us->UpdateUstateList();
    if (UIPlayerInstantUstate* fly = mSelfUstateTextFly.Get()) fly->UpdateUstateList();
    _UpdatePanels();
    if (UIBattleBoarderEnemyIndicator* arrows = mBoarderIndicator.Get()) arrows->OnUpdate();
    mPveAISwitcher.DoUpdate(engine().time().deltaTime);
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
