/*
 * Builds the fight's HUD and feeds it from the battle: hits and frame updates are spread over the
 * widgets, while button presses and finished dialogs come back as messages by name. Init fills
 * what the template left empty and hooks up the input; OnMainRoleCreated then hands the role to
 * the panels, and OnBattleStartOK starts the parts that run with the fight. Widgets sit behind
 * handles that may be empty, so a missing panel loses only its own output. A story dialog pauses
 * the battle and hides the controls until its finish message undoes both. _OnDestroy takes back
 * what the view registered elsewhere.
 */
#include "battle/UIBattle.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerBattleSkillNotifier.h"
#include "actor/PlayerHitResult.h"
#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "battle/BattleFunctionOpenMgr.h"
#include "battle/Battle_Arena.h"
#include "battle/Battle_PVE.h"
#include "battle/Battle_WorldBoss.h"
#include "battle/BattleUISkill.h"
#include "battle/BattleUISkillTip.h"
#include "battle/UIBattleArena.h"
#include "battle/UIBattleArenaEffect.h"
#include "battle/UIBattleBoarderEnemyIndicator.h"
#include "battle/UIBattleDebugPanels.h"
#include "battle/UIBattleDropItemIconPanel.h"
#include "battle/UIBattleDuelEffect.h"
#include "battle/UIBattleEffect.h"
#include "battle/UIBattleGoal.h"
#include "battle/UIBattleSelfActTip.h"
#include "battle/UIBattleSkillCDPop.h"
#include "battle/UIBattleStarPl.h"
#include "battle/UIBattleTeamPanels.h"
#include "battle/UIBattlePVP.h"
#include "battle/UIBattleSyncWait.h"
#include "battle/UIExceptPlayer.h"
#include "battle/UINPCDialog.h"
#include "battle/UIDamageNum.h"
#include "battle/UIPlayerHPPanels.h"
#include "battle/UIPlayerUstate.h"
#include "core/ClientSettings.h"
#include "core/Joystick5.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/SceneInput.h"
#include "data/GameLang.h"
#include "data/NPCDialogConf.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/Item.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Root.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptObject.h"
#include "ui/HUDInfo.h"
#include "ui/UICountDown.h"
#include "ui/UIForm.h"
#include "ui/UIFormRes.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"
#include "ui/UIWidgetRepositioner.h"

// One field list serves three view classes: the member pointers name base members, which a builder
// for a derived view accepts too. A field added here therefore reaches the PVP and arena views as
// well.
template <class T>
void UIBattle::RegisterHUDFields(engine::ComponentTypeBuilder<T>& b) {
  b.Field("trAnchorForm", &UIView::trAnchorForm)
      .Field("trAnchorFormModal", &UIView::trAnchorFormModal)
      .Field("trAnchorLeftTop", &UIBattle::trAnchorLeftTop)
      .Field("trAnchorRightBottom", &UIBattle::trAnchorRightBottom)
      .Field("trAnchorRight", &UIBattle::trAnchorRight)
      .Field("mJs5", &UIBattle::mJs5)
      .Field("SelfHP", &UIBattle::SelfHP)
      .Field("SelfUstate", &UIBattle::SelfUstate)
      .Field("mSelfUstateTextFly", &UIBattle::mSelfUstateTextFly)
      .Field("TargetHP", &UIBattle::TargetHP)
      .Field("sceneEndTime", &UIBattle::sceneEndTime)
      .Field("plWorLdBossDps", &UIBattle::plWorLdBossDps)
      .Field("btnAutoBattle", &UIBattle::btnAutoBattle)
      .Field("picAutoBattle", &UIBattle::picAutoBattle)
      .Field("goAutoBattleTip", &UIBattle::goAutoBattleTip)
      .Field("btnExitBattle", &UIBattle::btnExitBattle)
      .Field("arFormToggleWidgets", &UIBattle::arFormToggleWidgets)
      .Field("goUIBattleSkillTip", &UIBattle::goUIBattleSkillTip)
      .Field("picExceptAll", &UIBattle::picExceptAll)
      .Field("goExceptAll", &UIBattle::goExceptAll)
      .Field("mEfObjSpawn", &UIBattle::mEfObjSpawn);
}
// The template's body lives in this file, so each view type that uses it from elsewhere needs its
// instantiation here; without one the program does not link.
template void UIBattle::RegisterHUDFields<UIBattle>(engine::ComponentTypeBuilder<UIBattle>&);
template void UIBattle::RegisterHUDFields<UIBattlePVP>(engine::ComponentTypeBuilder<UIBattlePVP>&);
template void UIBattle::RegisterHUDFields<UIBattleArena>(engine::ComponentTypeBuilder<UIBattleArena>&);

void UIBattle::RegisterFields(engine::ComponentTypeBuilder<UIBattle>& b) { RegisterHUDFields(b); }

void UIBattle::RegisterViewComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIBattle>("UIBattle");
  reg.RegisterWithFields<UIBattlePVP>("UIBattlePVP");
  reg.RegisterWithFields<UIBattleArena>("UIBattleArena");
  reg.RegisterWithFields<UIBattleDuelEffect>("UIBattleDuelEffect");
  reg.RegisterWithFields<UIBattleArenaEffect>("UIBattleArenaEffect");
  reg.RegisterWithFields<UIBattleSyncWait>("UIBattleSyncWait");
  reg.RegisterWithFields<UIBattleSyncWaitHead>("UIBattleSyncWaitHead");
  reg.RegisterWithFields<UINPCDialog>("UINPCDialog");
  reg.RegisterWithFields<UIExceptPlayer>("UIExceptPlayer");
}

// Null comes back without an engine or a parent. A missing template is no failure: the caller gets
// an object named after it, with none of the template's children or bound widgets, and the set-up
// steps fill the gaps.
engine::GameObject* UIBattle::_LoadViewObject(const char* sTemplate, engine::Transform* parent) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || !parent) return nullptr;
  if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", sTemplate, parent)) return go;
  // The fight must run without its HUD's look: a bare view of the same class.
  LogMgr::LogWarning(LogMgr::LOG_UI, std::string("UIBattle: no template ") + sTemplate + ", a bare view");
  return eng->CreateGameObject(sTemplate, parent);
}

UIBattle* UIBattle::Load(engine::Transform* parent) {
  UIBattle* ui = LoadView<UIBattle>("UIBattle", parent);
  if (ui) ui->_Note("Load");
  return ui;
}

void UIBattle::_Note(const std::string& what) { LogMgr::Log(LogMgr::LOG_FUNCTION, "UIBattle." + what); }

float UIBattle::_FrameTime() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->time().deltaTime : 0.0f;
}

UILuaNode* UIBattle::mLuaClass() const { return mLuaUIBattle.Get(); }

Battle* UIBattle::GetBattle() const { return m_Battle.Of(Battle::Cur()); }

engine::Transform* UIBattle::_Anchor(const engine::Handle<engine::GameObject>& h) const {
  engine::GameObject* go = h.Get();
  return go ? go->transform() : nullptr;
}

// The call is dropped silently while the Lua companion or its script object is missing, so callers
// need no check of their own.
void UIBattle::_CallLua(std::string_view name, const lua::LuaValues& args) {
  UILuaNode* node = mLuaUIBattle.Get();
  if (node && node->mScrObj) node->mScrObj->CallMember(name, args);
}

// ---- set-up ----

void UIBattle::Init(Battle* btt) {
  m_Battle = btt;
  _Note("Init");
  engine::Engine* eng = engine::Engine::Current();
  const ClientSettings& cs = ClientSettings::Instance();
  const bool frameSync = btt && btt->MultiplayerMode() == Battle::eBattleMultiPlayerMode::fs;
  // Frame-synchronised fights run at their own configured rate; a null battle falls under the
  // ordinary one.
  if (eng) eng->time().targetFrameRate = frameSync ? cs.nBattlePVPFrameRate : cs.nBattleFrameRate;
  // Runs before the input block below, because _InitControls may be what creates the joystick that
  // is registered there.
  _InitComponents();
  _InitPanels();
  if (!goUIBattleSkillTip.Get() && eng) goUIBattleSkillTip = eng->Find("plSkillTip");
  SceneInput& input = SceneInput::Instance();
  // Listeners left by an earlier view go first, so that input does not reach a stick of a HUD that
  // is no longer in use.
  input.RemoveAllListener();
  input.mCurJoystick = mJs5.Get();
  if (Joystick5* js = mJs5.Get()) input.AddListener(js);
  mPveAISwitcher.mOwner = this;
  if (Battle_Arena::fnMakeSureBroadcastUI) Battle_Arena::fnMakeSureBroadcastUI();
  // The indicators for auto battle and the count-down start hidden whatever the template says;
  // _SetAutoBattle and ShowUIBreakThroughSceneEndTime show them later.
  if (widgets::Sprite* pic = picAutoBattle.Get()) pic->gameObject()->SetActive(false);
  if (engine::GameObject* tip = goAutoBattleTip.Get()) tip->SetActive(false);
  if (UICountDown* cd = sceneEndTime.Get()) cd->gameObject()->SetActive(false);
  if (engine::GameObject* go = goExceptAll.Get()) go->SetActive(dynamic_cast<Battle_WorldBoss*>(btt) != nullptr);
  if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIBattleUpdate", transform()))
    mLuaUIBattle = go->GetComponent<UILuaNode>();
  if (UILuaNode* node = mLuaUIBattle.Get())
    if (auto* goal = dynamic_cast<UIBattleGoal*>(node->GetRefCtrl("plGoal"))) {
      // Takes over the handle that _InitTemplateWidgets may have filled from the bundle already,
      // so later calls reach the companion's panel.
      mUIGoal = goal;
      goal->mOwner = this;
    }
  const Config::SceneBase::Item* row = btt ? btt->SceneConf() : nullptr;
  if (row && row->cate() == 53 && fnChatListen) {
    // The flag records that listening really began, so that _OnDestroy ends it only in that case.
    // OnChatUpdate tests for the same scene category, 53.
    fnChatListen(this, true);
    bChatListening = true;
  }
  mLifelong.JoinInstance<UIFormEventNotifier>(this);
  // Set last, once the view is complete. _OnDestroy clears it only while it still points to this
  // view.
  _instance = this;
}

void UIBattle::_InitCombo() {
  if (!mPlayerCombo && trAnchorRight.Get())
    mPlayerCombo = std::make_unique<PlayerCombo>(
        UIFormRes::LoadUIObjectFromBundle("UIBattleComponents", "UIBattleComboNum", _Anchor(trAnchorRight)));
}

void UIBattle::_InitDamageNum() {
  // A number root that is already there is kept, so calling this again does not load a second one.
  if (mUIDamNum.Get()) return;
  if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIBattleComponents", "UIBattleNumber", transform()))
    mUIDamNum = go->GetComponent<UIDamageNumRoot>();
}

void UIBattle::_InitControls() {
  static constexpr const char* kBundle = "UIBattleComponents";
  // The controls take touches only under the UI camera: when the view is not below it, they go there.
  engine::Transform* base = transform();
  if (!gameObject()->GetComponentInParent<widgets::Camera>())
    if (widgets::Camera* ui = widgets::Camera::FindCameraForLayer(engine(), engine().physics().NameToLayer("GUI")))
      base = ui->transform();
  const widgets::Root* root = base->gameObject()->GetComponentInParent<widgets::Root>();
  const auto& app = engine().app();
  // The size is in UI units: the height comes from the root, the width from the screen's aspect.
  // With an active height of 640 on a 1920 x 1080 screen, w is 640 * 1920 / 1080, about 1138, so
  // the bottom anchors sit at x = -569 and 569, y = -320. A screen height of 0 gives a square
  // instead of a division by zero.
  const float h = root ? float(root->activeHeight()) : float(app.screenHeight);
  const float w = app.screenHeight > 0 ? h * float(app.screenWidth) / float(app.screenHeight) : h;
  // An anchor that the template supplies keeps its place; only a missing one is created and
  // positioned.
  auto anchor = [&](engine::Handle<engine::GameObject>& a, const char* name, float x) {
    if (a.Get()) return;
    a = engine().CreateGameObject(name, base);
    a->transform()->SetLocalPosition({x, -h / 2, 0});
  };
  anchor(trAnchorLeftBottom, "AnchorLeftBottom", -w / 2);
  anchor(trAnchorRightBottom, "AnchorRightBottom", w / 2);
  if (!mJs5.Get())
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kBundle, "Joystick5", trAnchorLeftBottom->transform())) {
      mJs5 = go->GetComponent<Joystick5>();
      arFormToggleWidgets.emplace_back(go);  // the stick hides while a form is up
    }
  if (!mUISkill.Get() && trAnchorRightBottom.Get()) {
    // The stored preference picks the button layout, 1 by default. A value other than 1 or 2
    // yields no name, hence no buttons and the error below, while the rest of the HUD still gets
    // built.
    const int model = engine().prefs().GetInt("BattleBtnModel", 1);
    const char* name = model == 1 ? "UIBattleSkillBtns" : model == 2 ? "UIBattleSkillBtnsTest" : nullptr;
    engine::GameObject* go = name ? UIFormRes::LoadUIObjectFromBundle(kBundle, name, trAnchorRightBottom->transform()) : nullptr;
    if (BattleUISkill* sk = go ? go->GetComponent<BattleUISkill>() : nullptr)
      mUISkill = sk;
    else
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "严重警告---没有获取到战斗按钮组件！！！！！！！");
  }
  // The component type is deduced from the handle, so one lambda fills handles of different
  // widgets. A handle already set is left alone, and a failed load leaves it empty.
  auto widget = [&](auto& hd, const char* name, engine::Transform* parent) {
    using C = std::remove_pointer_t<decltype(hd.Get())>;
    if (hd.Get() || !parent) return;
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kBundle, name, parent))
      hd = go->GetComponentInChildren<C>(true);
  };
  // Both tips hang on the right-bottom anchor, which must exist here: the anchor step above made
  // it if the template had none.
  widget(mSkillCDTip, "UIBattleSkillCDPop", trAnchorRightBottom->transform());
  widget(mSkillTip, "BattleUISkillTip", trAnchorRightBottom->transform());
  widget(mUIPerformance, "UIBattlePerformance", base);
}

void UIBattle::_InitTemplateWidgets() {
  // The HP and unit-state widgets a template leaves out come from the components bundle.
  auto panel = [&](auto& h, const char* name) {
    using C = std::remove_pointer_t<decltype(h.Get())>;
    // The template's own widget wins; without this test the bundle's copy would be shown on top of
    // it.
    if (h.Get()) return;
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIBattleComponents", name, transform()))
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
  // A template without the screen-effect spawner still gets one: the kill effect plays on it.
  if (!mEfObjSpawn.Get()) {
    engine::GameObject* go = engine().CreateGameObject("EfObjSpawn", transform());
    // The spawner takes over the HUD's layer, so that a camera which picks by layer draws its
    // effects together with the HUD.
    go->SetLayer(gameObject()->layer());
    UIEffectObjSpawn* spawn = go->AddComponent<UIEffectObjSpawn>();
    spawn->bAutoStartEffect = false;
    mEfObjSpawn = spawn;
  }
}

void UIBattle::_InitComponents() {
  // A template without the right anchor still gets the combo: the anchor is made here.
  if (!trAnchorRight.Get()) trAnchorRight = engine().CreateGameObject("AnchorRight", transform());
  // The combo comes after the right anchor, since _InitCombo does nothing without it.
  _InitCombo();
  _InitDamageNum();
  _InitControls();
  _InitTemplateWidgets();
}

void UIBattle::OnMainRoleCreated() {
  _Note("OnMainRoleCreated");
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  // Without a main role component nothing is bound, and the panels stay without a player until
  // this is called again.
  if (!me) return;
  if (UISelfPlayerHP* hp = SelfHP.Get()) hp->SetPlayer(me);
  if (UIPlayerUstate* us = SelfUstate.Get()) us->SetPlayer(me);
  if (UIPlayerInstantUstate* fly = mSelfUstateTextFly.Get()) fly->SetPlayer(me);
  if (BattleUISkill* sk = mUISkill.Get()) sk->Init(me->mOwner);
  if (BattleUISkillTip* tip = mSkillTip.Get()) tip->DoStart();
  // Comes after the panels have their role. The dialog hook is optional, and each id it lists is
  // run once through the player's own speech bubble.
  if (Battle* b = GetBattle(); b && fnPreloadDialogs)
    for (int32_t id : fnPreloadDialogs()) ShowPlayerDialogForPreload(b->GetSelfPlayer(), id);
}

void UIBattle::OnBattleStartOK() {
  _Note("OnBattleStartOK");
  if (UIBattleStarPl* st = mStarPl.Get()) st->DoStart();
  if (UIBattlePerformance* perf = mUIPerformance.Get()) perf->DoStart();
  // The fight is running, so the waiting view has served its purpose and is destroyed, not just
  // hidden.
  HideUISyncWait();
  _CallLua("OnBattleStart", {});
  if (engine::GameObject* dps = plWorLdBossDps.Get()) {
    const Battle* b = GetBattle();
    const Config::SceneBase::Item* row = b ? b->SceneConf() : nullptr;
    // The damage panel belongs to scene category 51 alone; with no battle or no scene row it is
    // switched off.
    dps->SetActive(row && row->cate() == 51);
  }
}

// ---- the frame ----

void UIBattle::_BattleUpdate(float dt) {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  // Without a main role the whole HUD frame is skipped, the auto-battle switcher at the end
  // included.
  if (!me) return;
  // A wait-combo unit state holds the count while the role's move is still going.
  if (mPlayerCombo && !(me->mUstateMgr && me->mUstateMgr->mUstateAttr.bWaitCombo)) mPlayerCombo->Update();
  if (UIPlayerUstate* us = SelfUstate.Get()) us->UpdateUstateList();
  if (UIPlayerInstantUstate* fly = mSelfUstateTextFly.Get()) fly->UpdateUstateList();
  _UpdatePanels();
  if (UIBattleBoarderEnemyIndicator* arrows = mBoarderIndicator.Get()) arrows->OnUpdate();
  mPveAISwitcher.DoUpdate(dt);
}

void UIBattle::Update() {
  _BattleUpdate(_FrameTime());
  if (!Battle_WorldBoss::Cur()) return;
  fWorldBossDamageEllaps += _FrameTime();
  // Limits the refresh to about once a second. With frames of 0.4 the sum goes 0.4, 0.8, 1.2, then
  // refreshes and restarts at 0; the extra 0.2 is dropped, so the interval is at least one second,
  // not exactly one.
  if (fWorldBossDamageEllaps < 1.0f) return;
  fWorldBossDamageEllaps = 0;
  RefreshWorldBossDamage();
}

// ---- hits ----

void UIBattle::ShowHitResult(PlayerMain* att, PlayerMain* targ, const PlayerHitResult& hit) {
  // Written as a negated comparison so that a NaN is turned away along with zero and negative
  // damage.
  if (!(hit.fDamage > 0)) return;
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  // Ours means team 1, not just the main role: a team-mate's hit also feeds the target panel and
  // the combo.
  const bool attOurs = att && att->mOwner && att->mOwner->nTeam == 1;
  if (attOurs && targ)
    if (UITargetPlayerHP* t = TargetHP.Get(); t && targ->mPlayerAttr)
      t->SetTargetPlayerDamage(targ, targ->mPlayerAttr->GetHP(), hit.fDamage);
  // The last argument marks hits on the main role itself, so that the number can be shown
  // differently from damage dealt to others.
  if (att && targ)
    if (UIDamageNumRoot* n = mUIDamNum.Get()) n->GUIShowDamageNum(hit, att->GetFace(), targ == me);
  if (attOurs) {
    // A hit by our side extends the combo. Only a normal hit by someone else on the main role
    // resets it; hits on team-mates and other kinds of hit leave the count as it is.
    if (mPlayerCombo) mPlayerCombo->ProcPlayerCombo();
  } else if (targ && targ == me && hit.eBeHitType == eBattlePlayerBeHitType::normalhit) {
    if (mPlayerCombo) mPlayerCombo->Reset();
  }
  // Without a combo widget the last count is kept instead of falling to 0.
  nComboCount = mPlayerCombo ? mPlayerCombo->GetCombo() : nComboCount;
  if (UIBattleSelfActTip* tip = mSelfActTip.Get()) {
    // At most one tip appears per hit, in this priority: a counter hit that also carries "Smash"
    // shows the counter tip.
    if (hit.eDamageModifyType == eBattlePlayerDamageModifyType::counter) tip->ShowTip(UIBattleSelfActTip::TIP_TYPE_COUNTER);
    else if (hit.sUstateTip == "Smash") tip->ShowTip(UIBattleSelfActTip::TIP_TYPE_STUN);
    else if (hit.eDamageModifyType == eBattlePlayerDamageModifyType::hitfly) tip->ShowTip(UIBattleSelfActTip::TIP_TYPE_HITFLY);
  }
}

// Shows the number and nothing else: the combo, the target panel and the tips are untouched, which
// suits damage that has no attacker to credit.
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
  // A missing widget is printed as 0, so the log line keeps the same shape whatever the HUD holds.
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
  // The argument is a tip type used as an index; the labels in the text below pair 3 with counter,
  // 6 with smash and 4 with knocked flying.
  auto tip = [&](int t) { return std::to_string(tips ? tips->nShown[t] : 0); };
  LogMgr::Log(LogMgr::LOG_UI, "hud: shown boards " + std::to_string(boards ? boards->nBoardsMade : 0) + ", drop icons " +
                                    std::to_string(drops ? drops->nItemCount : 0) + ", tips counter " + tip(3) + " smash " +
                                    tip(6) + " knocked flying " + tip(4) + ", border arrows left " +
                                    std::to_string(arrows ? arrows->nLeftShown : 0) + " right " +
                                    std::to_string(arrows ? arrows->nRightShown : 0));
  _LogPanelCounts();
}

// ---- speech ----

const UIBattle::DialogNode* UIBattle::PickDialogNode(const std::vector<DialogNode>& nodes, float r) {
  // Weighted pick by running sum. With probabilities 0.3 and 0.5, r = 0.2 picks the first node and
  // r = 0.6 the second, as 0.3 + 0.5 reaches it; r = 0.9 is beyond the sum and gives null.
  // Probabilities that add up to less than 1 thus leave a chance of saying nothing.
  float sum = 0;
  for (const DialogNode& n : nodes) {
    sum += n.prob;
    if (sum >= r) return &n;
  }
  return nullptr;
}

void UIBattle::_SayOver(PlayerMain* npc, const std::string& text, float time, int32_t style) {
  npc->ShowDialogText(text, time, style);
  // An empty text still goes to the bubble above but is neither counted nor logged as speech.
  if (text.empty()) return;
  ++nDialogTexts;
  LogMgr::Log(LogMgr::LOG_UI, "say: " + text);
}

void UIBattle::ShowPlayerDialog(PlayerMain* npc, int32_t dlgidx) {
  DialogGroup group = fnGetBattleDialog ? fnGetBattleDialog(dlgidx) : nullptr;
  engine::Engine* eng = engine::Engine::Current();
  if (!npc || !group || !eng) return;
  const DialogNode* node = PickDialogNode(*group, eng->random().value());
  // Drawing no node is a normal outcome, and then neither text nor sound plays.
  if (!node) return;
  // Text and sound are independent: a node may carry either one alone.
  if (!node->text.empty()) _SayOver(npc, node->text, node->texttime, node->bgtype);
  if (!node->audio.empty())
    if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound(node->audio, node->audiov, node->audiop);
}

void UIBattle::ShowNPCDialogSn(int32_t npc_sn, int32_t dlgidx) {
  if (Battle* b = GetBattle())
    if (PlayerMain* npc = b->GetNPCBySerial(npc_sn)) ShowPlayerDialog(npc, dlgidx);
}

void UIBattle::ShowPlayerDialogForPreload(PlayerMain* npc, int32_t dlgidx) {
  DialogGroup group = fnGetBattleDialog ? fnGetBattleDialog(dlgidx) : nullptr;
  if (!npc || !group) return;
  // Every line of the group is pushed through the bubble, without the random pick. It bypasses
  // _SayOver, so preloading does not raise nDialogTexts or write speech to the log.
  for (const DialogNode& n : *group)
    if (!n.text.empty()) npc->ShowDialogText(n.text, n.texttime, n.bgtype);
  // The closing empty text replaces the last preloaded line, so that it does not stay over the
  // character's head.
  npc->ShowDialogText("", 0, 1);
}

void UIBattle::ShowBattleDialog(int32_t nDialogId) {
  _Note("ShowBattleDialog " + std::to_string(nDialogId));
  InvokeUINPCDlg(nDialogId, "");
}

void UIBattle::InvokeUINPCDlg(int32_t dlg_id, const std::string& sLimit) {
  // Checked before anything is paused: a dialog without lines would send no finish message, and
  // the fight would stand still with its controls hidden.
  if (const auto nodes = NPCDialogConf::Instance().GetDlgByID(dlg_id); !nodes || nodes->arDlg.empty()) {
    LogMgr::LogWarning(LogMgr::LOG_UI, "UIBattle: dialog " + std::to_string(dlg_id) + " has no lines");
    return;
  }
  // The battle may be null, in which case the dialog still shows. The skip below needs a PVE
  // battle and an id from 20000000 to 29999999: on a replay 20010001 is dropped unless sLimit is
  // "alwayse", while 30000000 shows every time.
  Battle* b = GetBattle();
  // A level played again skips its story lines unless they are marked to show always.
  if (auto* pve = dynamic_cast<Battle_PVE*>(b); pve && !Battle::bAlwayseShowBattledialog && dlg_id >= 20000000 &&
                                               dlg_id <= 29999999 && sLimit != "alwayse" && !pve->bFirstTimeForCurPVE)
    return;
  // The dialog view is loaded on first use and then reused through its handle.
  if (!mUINPCDlg.Get())
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UINPCDialog", trAnchorFormModal))
      mUINPCDlg = go->GetComponent<UINPCDialog>();
  UINPCDialog* dlg = mUINPCDlg.Get();
  if (!dlg) return;
  // The finish message is sent to this object by name, so the text must match the entry in
  // ReceiveMessage. If they differ, the pause set below is not lifted by the dialog's end.
  dlg->SetDialog(dlg_id, gameObject(), "OnFinishNPCDialog");
  dlg->ShowLikeBattleDlg();
  // Paused before the form shows: a dialog that closes at once resumes the fight.
  if (b) b->SetPauseAll(true);
  _ShowControls(false);
  _CallLua("OnBattlePause", {lua::LuaValue(true)});
  ShowForm(dlg, true, nullptr);
}

void UIBattle::OnFinishNPCDialog() {
  if (Battle* b = GetBattle()) {
    // A dialog shown before the fight holds back its start, so its end has to start the battle.
    // The state test keeps a dialog in mid-fight from starting it a second time.
    if (b->mState == Battle::State::not_start) b->BattleStart();
    b->SetPauseAll(false);
  }
  // Undoes the hiding and the Lua pause from InvokeUINPCDlg, even when the battle has gone
  // meanwhile.
  _ShowControls(true);
  _CallLua("OnBattlePause", {lua::LuaValue(false)});
}

bool UIBattle::IsNPCDialogFinished() const {
  const UINPCDialog* dlg = mUINPCDlg.Get();
  // A dialog that was never loaded counts as finished, and so does one that is hidden through a
  // parent object.
  return !dlg || !dlg->gameObject()->activeInHierarchy();
}

void UIBattle::_ShowControls(bool bShow) {
  if (Joystick5* js = mJs5.Get()) js->gameObject()->SetActive(bShow);
  if (BattleUISkill* sk = mUISkill.Get()) sk->gameObject()->SetActive(bShow);
}

// ---- announcements and the goal panel ----


void UIBattle::HideComponentsForStory() {
  // ShowComponentsForStory switches the same parts back on. Both lists have to stay equal, or a
  // part would remain hidden after the story.
  if (UIBattleGoal* g = mUIGoal.Get()) g->gameObject()->SetActive(false);
  _ShowControls(false);
  if (UISelfPlayerHP* hp = SelfHP.Get()) hp->gameObject()->SetActive(false);
}

void UIBattle::ShowComponentsForStory() {
  if (UIBattleGoal* g = mUIGoal.Get()) g->gameObject()->SetActive(true);
  _ShowControls(true);
  if (UISelfPlayerHP* hp = SelfHP.Get()) hp->gameObject()->SetActive(true);
}

// ---- team and PVP panels ----

void UIBattle::ShowUISyncStatus() {
  _Note("ShowUISyncStatus");
  LogMgr::Log(LogMgr::LOG_FUNCTION, std::string("ShowUISyncStatus ") + (mUISyncWait.Get() ? "UIBattleSyncWait" : "none"));
  // Loaded again on each use after HideUISyncWait, which destroys the view; a second call while it
  // is up reuses it and restarts its display.
  if (!mUISyncWait.Get())
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIBattleSyncWait", trAnchorForm))
      mUISyncWait = go->GetComponent<UIBattleSyncWait>();
  UIBattleSyncWait* wait = mUISyncWait.Get();
  if (!wait) return;
  wait->gameObject()->SetActive(true);
  wait->StartShow();
}

void UIBattle::HideUISyncWait() {
  _Note("HideUISyncWait");
  if (UIBattleSyncWait* wait = mUISyncWait.Get()) engine().Destroy(wait->gameObject());
  // The handle is emptied at once, so the next ShowUISyncStatus loads a new view and does not pick
  // up the destroyed one.
  mUISyncWait.Reset();
}


// ---- other operations ----

void UIBattle::ShowSceneTitle() {
  auto t = engine().resources().LoadTemplate("Prefab/GUI/UISceneTitle");
  if (engine::GameObject* go = t ? engine().Instantiate(*t, trAnchorFormModal) : nullptr) go->SetName("UISceneTitle");
}

void UIBattle::ShowComboSkillTipUI() {
  engine::Transform* anchor = trAnchorForm;
  // Often there is nothing to do, because _InitControls fills the same handle when its bundle has
  // the tip.
  if (!anchor || mSkillTip.Get()) return;
  auto t = engine().resources().LoadTemplate("Prefab/GUI/Forms/UIBattleSkillTip");
  engine::GameObject* go = t ? engine().Instantiate(*t, anchor) : nullptr;
  if (!go) return;
  go->SetName("UIBattleSkillTip");
  mSkillTip = go->GetComponentInChildren<BattleUISkillTip>(true);
}

void UIBattle::InvokeViewItem(const Item* item, engine::Component* invoker, int32_t type) {
  UILuaNode* node = mLuaUIBattle.Get();
  if (!node || !node->mScrObj) return;
  // Lua gets the invoker's transform, not the component. A null invoker or item is passed as an
  // empty value, so the arguments keep their positions.
  lua::LuaValue tr = invoker ? lua::LuaValue::Object(invoker->transform()) : lua::LuaValue();
  lua::LuaValue it = item ? lua::LuaValue::Object(const_cast<Item*>(item)) : lua::LuaValue();
  node->mScrObj->CallMember("InvokeViewItem", {it, tr, lua::LuaValue(type)});
}

void UIBattle::OnBtnExceptAll() {
  // The form is loaded at the first press and kept for later ones.
  if (!mUIExceptAll.Get())
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIExceptPlayer", trAnchorForm))
      mUIExceptAll = go->GetComponent<UIForm>();
  if (UIForm* fr = mUIExceptAll.Get()) ShowForm(fr, false, nullptr);
}

void UIBattle::OnBtnInstantKill() {
  if (Battle* b = GetBattle()) b->InstantKillAEnemy();
}

void UIBattle::OnBtnWake() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  // A press while the role is already in skill5 is ignored, so the state is not restarted and the
  // mute is not renewed.
  if (!me || !me->mStateMgr || me->mStateMgr->GetCurState() == ePlayerState::skill5) return;
  // The skills are muted before the state changes, so they are already blocked when skill5 begins.
  if (me->mBattleSkills) me->mBattleSkills->MuteAll(1.2f);
  me->mStateMgr->SetStateByType(ePlayerState::skill5);
}

void UIBattle::_SetAutoBattle(bool bOn) {
  bDoingAutoBattle = bOn;
  // The switcher has its own copy of the setting and is run by _BattleUpdate each frame. Both
  // flags must change together, or the button's state and the role's behaviour would part.
  mPveAISwitcher.bOpenOnUI = bOn;
  if (widgets::Sprite* pic = picAutoBattle.Get()) pic->gameObject()->SetActive(bOn);
  if (engine::GameObject* tip = goAutoBattleTip.Get()) tip->SetActive(bOn);
  LogMgr::Log(LogMgr::LOG_UI, std::string("hud: auto battle ") + (bOn ? "on" : "off"));
}

void UIBattle::OnBtnAutoBattle() {
  // Only switching on needs the function to be open; switching off works in any case, so a player
  // cannot get stuck in auto battle.
  if (!bDoingAutoBattle && !BattleFunctionOpenMgr::Instance().IsFunctionOpen(1)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1230));
    return;
  }
  _SetAutoBattle(!bDoingAutoBattle);
}

// Turns auto battle on without the function check of the button, and leaves it on when called
// twice.
void UIBattle::OnBtnAutoBattle_AutoRun() { _SetAutoBattle(true); }

bool UIBattle::OnActiveFormChanged(UIFormEventNotifier::ActiveFormChangedEvent e) {
  // The listed widgets show only while no form is active. The joystick joins this list when
  // _InitControls loads it; released handles are passed over.
  for (const auto& h : arFormToggleWidgets)
    if (engine::GameObject* go = h.Get()) go->SetActive(e.active == nullptr);
  return true;
}

void UIBattle::OnChatUpdate(int32_t channel, int64_t senderId, const std::string& text) {
  const Battle* b = GetBattle();
  const Config::SceneBase::Item* row = b ? b->SceneConf() : nullptr;
  // Only channel 7 in a scene of category 53 is shown in the fight, the category for which Init
  // starts listening.
  if (channel != 7 || !row || row->cate() != 53) return;
  MainRole* me = PlayerManager::CurMainRole();
  // The player's own line appears at the own HP panel; the allies' panel gets the others and finds
  // the speaker by id.
  if (me && me->i64ID() == senderId) {
    if (UISelfPlayerHP* hp = SelfHP.Get()) hp->ShowDlg(text);
  } else if (UIBattleAllies* allies = mUIAlly.Get()) {
    allies->ShowChat(senderId, text);
  }
}

bool UIBattle::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  // Maps message names to methods. A new button of the HUD needs a row here, with the name its
  // widget sends; an unknown name returns false and changes nothing.
  static const std::pair<std::string_view, void (UIBattle::*)()> kButtons[] = {
      {"OnBtnAutoBattle", &UIBattle::OnBtnAutoBattle}, {"OnBtnWake", &UIBattle::OnBtnWake},
      {"OnBtnExceptAll", &UIBattle::OnBtnExceptAll},   {"OnBtnInstantKill", &UIBattle::OnBtnInstantKill},
      {"OnFinishNPCDialog", &UIBattle::OnFinishNPCDialog}};
  for (const auto& [n, fn] : kButtons)
    if (n == name) {
      (this->*fn)();
      return true;
    }
  return false;
}

void UIBattle::_OnDestroy() {
  UIView::_OnDestroy();
  // A newer HUD may have put itself here already, and that entry must survive the end of the old
  // one.
  if (_instance.Get() == this) _instance.Reset();
  // Clears the notifier completely, not just what this view added.
  PlayerBattleSkillNotifier::Instance().RemoveAllListener();
  mLifelong.LeaveAll();
  if (bChatListening && fnChatListen) fnChatListen(this, false);
  SceneInput& input = SceneInput::Instance();
  // The stick is released only if it is still this HUD's, so the stick of a HUD created since
  // keeps working. The null test comes first because an empty mJs5 would otherwise equal an unset
  // stick.
  if (input.mCurJoystick && input.mCurJoystick == mJs5.Get()) {
    input.RemoveListener(input.mCurJoystick);
    input.mCurJoystick = nullptr;
  }
}

void UIBattle::RefreshWorldBossDamage() {
  Battle_WorldBoss* wb = Battle_WorldBoss::Cur();
  MainRole* me = PlayerManager::CurMainRole();
  if (!wb || !me) return;
  const int32_t dam = me->GetCounterNum(Battle_WorldBoss::COUNTER_WORLD_BOSS_DAM, 0);
  // The value is never lowered here: with myDam at 500, a counter of 300 is ignored and one of 700
  // is taken over.
  if (dam >= wb->myDam) wb->myDam = dam;
}

void UIBattle::SetSelfHP(PlayerMain* pl) {
  mSelfHP = pl;
  if (UISelfPlayerHP* hp = SelfHP.Get()) hp->SetPlayer(pl);
  _Note(pl ? "SelfHP.SetPlayer" : "SelfHP.SetPlayer none");
}

void UIBattle::ShowUIBreakThroughSceneEndTime() {
  // The first call alone starts the clock; later calls must not put it back to the full time. The
  // flag also tells BreakThroughSecondsLeft that the label's time is valid.
  if (bAlreadyStartBossBreakCountDown) return;
  bAlreadyStartBossBreakCountDown = true;
  UICountDown* cd = sceneEndTime.Get();
  if (!cd) {
    // A template without the count-down label still counts: the result form reads it.
    engine::GameObject* go = engine().CreateGameObject("BreakThroughSceneEndTime", transform());
    cd = go->AddComponent<UICountDown>();
    cd->bNoHour = true;
    sceneEndTime = cd;
  }
  cd->gameObject()->SetActive(true);
  cd->SetCountDownSecond(kBreakThroughSceneSeconds);
  _Note("ShowUIBreakThroughSceneEndTime " + std::to_string(kBreakThroughSceneSeconds));
}

void UIBattle::StopBreakThroughSceneEndTime() {
  // The started flag stays set, so BreakThroughSecondsLeft goes on reading the label after the
  // stop.
  if (UICountDown* cd = sceneEndTime.Get()) cd->stopTime();
}

float UIBattle::BreakThroughSecondsLeft() const {
  const UICountDown* cd = sceneEndTime.Get();
  // Before the count-down starts, or without a label, the full scene time is reported as left.
  return cd && bAlreadyStartBossBreakCountDown ? cd->fSec : static_cast<float>(kBreakThroughSceneSeconds);
}
