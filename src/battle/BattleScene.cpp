/*
 * Runs the scene side of a fight: cameras, the area open for play, scene-event actions and model
 * swaps behind a cut scene. Opening a section sets a target box, and each update draws the left
 * edge of the current box after the main role until it reaches that target; the late update then
 * hands the scene to the camera controller. Events go into mSceneEventProc, matching rows come
 * back through SceneEventOut, and some actions feed new events in again. Clear bMoveBoundsInited
 * before opening a section that must not merge with the old box. The world boss model cap and the
 * component registrations close the code.
 */
#include "battle/BattleScene.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_Duel.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleArena.h"
#include "battle/BattleUISkill.h"
#include "battle/BattleUISkillBtn.h"
#include "battle/BattleUISkillTip.h"
#include "battle/UIBattleDebugPanels.h"
#include "battle/UIBattleSkillCDPop.h"
#include "battle/UIBattleBoarderEnemyIndicator.h"
#include "battle/UIBattleDropItemIconPanel.h"
#include "battle/UIBattleSelfActTip.h"
#include "battle/UIHPBar.h"
#include "battle/UIDamageNum.h"
#include "battle/UIHPDecRectList.h"
#include "battle/UIPlayerHPPanels.h"
#include "battle/UIPlayerUstate.h"
#include "battle/UISelectBuff.h"
#include "battle/UIBattleEffect.h"
#include "battle/UIBattleGoal.h"
#include "battle/UIBattleStarPl.h"
#include "battle/UIBattleTeamPanels.h"
#include "battle/UIBattleArenaManualSucc.h"
#include "battle/UIBattleArenaSucc.h"
#include "battle/UIBattleCrusadeWin.h"
#include "battle/UIBattleBountyPVESucc.h"
#include "battle/UIBattleDungeonSucc.h"
#include "battle/UIBattleDefeatForms.h"
#include "battle/UIBattlePVEWin.h"
#include "battle/UIBattleTeamPVECard.h"
#include "battle/UIBattleResultBreakThrough.h"
#include "battle/UIBattleResultGuild.h"
#include "battle/UIBattleTeamPVECardFlip.h"
#include "battle/UIBattleTeamPVEPlayerDamage.h"
#include "battle/UIBattleTowerSucc.h"
#include "battle/UIBattleTransportWin.h"
#include "battle/UIBattlePause.h"
#include "battle/UIBattleBoostDialogs.h"
#include "battle/UIBattleRelive.h"
#include "battle/UIBattleResultWarnTip.h"
#include "battle/UIBattleReliveTimed.h"
#include "battle/UIBattleResultParts.h"
#include "battle/UIBattleWin.h"
#include "battle/UIBountyPVECardFlip.h"
#include "battle/UICardFlip.h"
#include "battle/UIDungeonCardFlip.h"
#include "mode/BattlePubEffectContainer.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "data/SceneResMgr.h"
#include "fx/EfOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "script/MainRoleScriptInterface.h"
#include "scene/BattleMainCamCtrl.h"
#include "scene/GameSceneModel.h"
#include "scene/GroundSlopeCalc.h"
#include "scene/MainCamDirector.h"
#include "scene/CamPlace.h"
#include "scene/SceneNpcConf.h"
#include "scene/SceneSections.h"
#include "scene/SceneStaticConf.h"
#include "ui/HUDInfo.h"
#include "ui/UICutScene.h"

BattleScene::BattleScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene)
    : GameScene(conf, change_scene) {}

// Null when the scene has no owner or its owner is not a Battle, so callers test the result before
// using it.
Battle* BattleScene::_Battle() const { return dynamic_cast<Battle*>(mOwner); }

// The owner's type decides the name. Anything that is neither an arena fight nor a duel, a missing
// owner included, gets "PVE".
std::string BattleScene::GetEngineSceneName() {
  if (dynamic_cast<Battle_Arena*>(mOwner)) return "Arena";
  if (dynamic_cast<Battle_Duel*>(mOwner)) return "PVP";
  return "PVE";
}

void BattleScene::_BuildConcreteContent() {
  GameScene::_BuildConcreteContent();
  if (mFakeLightMgr) mFakeLightMgr->Refresh(this);
  // With the flag cleared, the first SetOpenSection takes its section's box whole instead of
  // merging it with a leftover one.
  bMoveBoundsInited = false;
}

void BattleScene::_HandleResorecePreload() {
  if (fnPreload) fnPreload(this);
}

// Looks the camera objects up by name, so renaming them in the engine scene breaks the lookup. A
// missing "Main Camera" ends the search quietly, while a missing controller is shown and logged;
// the other methods here test mCamCtrl before use and do without it.
void BattleScene::_InitMainCamera() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  engine::GameObject* cam = eng->Find("Main Camera");
  if (!cam) return;
  camMain = cam->GetComponent<engine::Camera>();
  mMainCamDirector = cam->GetComponent<MainCamDirector>();
  if (engine::Transform* sc = cam->transform()->Find("SceneCamera")) camScene = sc->gameObject()->GetComponent<engine::Camera>();
  engine::GameObject* pos = eng->Find("BattleMainCamPos");
  mCamCtrl = pos ? pos->GetComponent<BattleMainCamCtrl>() : nullptr;
  if (!mCamCtrl) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(113));
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(114));
    return;
  }
  if (mSceneStaticConf) mCamCtrl->RecalculateParams(this);
}

void BattleScene::Update() {
  GameScene::Update();
  // The lights wait for the finished build and are then refreshed just when they report themselves
  // stale, not on every frame.
  if (buildComplete && mFakeLightMgr && mFakeLightMgr->Stale(this)) mFakeLightMgr->Refresh(this);
  // A lockstep fight steps its scene events in its logic frames (Battle), the same on every device.
  if (const Battle* b = _Battle(); !b || b->MultiplayerMode() != Battle::eBattleMultiPlayerMode::fs)
    mSceneEventProc.OnUpdate(engine::Engine::Current() ? engine::Engine::Current()->time().deltaTime : 0.0f);
  _UpdateMoveBounds();
  if (MainCamDirector* d = mMainCamDirector.Get()) d->DoUpdate();
  if (fnStoryUpdate) fnStoryUpdate();
  // The foreground shows exactly while the effect overlay's background is not opaque.
  if (engine::GameObject* fg = goForegroundRoot.Get())
    if (EfOverlayRoot* root = EfOverlayRoot::GetCur()) fg->SetActive(!root->IsBGOpague());
}

// Cuts the move box down to the stretch the camera sees in x; y and z stay as they are. With a box
// of 0 to 40 and a half width of 8, a camera at 30 gives 22 to 38, and one at 36 gives 28 to 40.
engine::Bounds BattleScene::GetCamBounds() {
  BattleMainCamCtrl* cam = mCamCtrl.Get();
  if (!cam) return GameScene::GetCamBounds();
  const float cx = cam->transform()->position().x, hw = cam->CamXHalfSize();
  engine::Vector3 mn = bbMove.min(), mx = bbMove.max();
  mn.x = std::max(mn.x, cx - hw);
  mx.x = std::min(mx.x, cx + hw);
  engine::Bounds b;
  b.SetMinMax(mn, mx);
  return b;
}

// Opens section i as the new target box. An index out of range changes nothing and raises no
// event. Once a box exists, the current one grows to the union of both, so the role can walk from
// the old section into the new: 0 to 20 joined with 20 to 50 gives 0 to 50, and _UpdateMoveBounds
// later pulls the left edge up to 20.
void BattleScene::SetOpenSection(int32_t i) {
  SceneSections* sec = mSections.Get();
  if (!sec || i < 0 || i >= sec->SectionCount()) return;
  mCurMaxSceneSection = i;
  bbMoveDest = sec->GetBoundsForSection(i);
  if (bMoveBoundsInited) {
    engine::Vector3 mn = bbMove.min(), mx = bbMove.max();
    const engine::Vector3 dn = bbMoveDest.min(), dx = bbMoveDest.max();
    mn = {std::min(mn.x, dn.x), std::min(mn.y, dn.y), std::min(mn.z, dn.z)};
    mx = {std::max(mx.x, dx.x), std::max(mx.y, dx.y), std::max(mx.z, dx.z)};
    bbMove.SetMinMax(mn, mx);
  } else {
    bbMove = bbMoveDest;
    bMoveBoundsInited = true;
  }
  // Runs at once so that the box and push state already fit the new section before the event below
  // reaches the scene rows.
  _UpdateMoveBounds();
  Msg::SetEvent::Req ev;
  ev.set_evt(Battle::EVENT_OPEN_SECTION);
  ev.set_arg_a(i);
  mSceneEventProc.MsgInput(ev);
}

// Moves the left edge of the box towards the target section as the main role advances. The right
// edge takes the target's value straight away, and the left edge never falls back while pushing,
// since it is the larger of its old value and the left border of the view. Without a controller,
// main role or player object the box stays put and the state reads stay.
void BattleScene::_UpdateMoveBounds() {
  ePushState = eCameraPushState::stay;
  BattleMainCamCtrl* cam = mCamCtrl.Get();
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!cam || !me || !PlayerManager::CurMainRole()->PlayerGO()) return;
  engine::Vector3 mn = bbMove.min(), mx = bbMoveDest.max();
  // The left edge has arrived, so the box takes the target's lower corner exactly. This also ends
  // the union in y and z, whose lower limits are kept during the push.
  if (mn.x >= bbMoveDest.min().x) {
    bbMove.SetMinMax(bbMoveDest.min(), mx);
    return;
  }
  ePushState = eCameraPushState::push;
  // With a target starting at 20 and a half width of 8, a role at 25 gives a left edge of 17 and
  // the push goes on; at 28 it gives 20 and the push ends.
  float left = std::max(mn.x, me->GetPos().x - cam->CamXHalfSize());
  if (left >= bbMoveDest.min().x) {
    // The extra 0.01 puts the edge just past the target's start, 20.01 for 20, so the next call
    // takes the early branch above. OnSectionMoveDone is therefore called once per push and not on
    // every frame.
    left = bbMoveDest.min().x + 0.01f;
    ePushState = eCameraPushState::stay;
    if (auto* pve = dynamic_cast<Battle_PVE*>(_Battle())) pve->OnSectionMoveDone();
  }
  mn.x = left;
  bbMove.SetMinMax(mn, mx);
}

// Looks at x alone and returns the first match. Both borders count as inside, so with sections 0
// to 20 and 20 to 50 a position of exactly 20 belongs to the first. A position in a gap, or a
// scene without sections, gives -1.
int32_t BattleScene::GetSectionIndexByPos(engine::Vector3 pos) const {
  SceneSections* sec = mSections.Get();
  if (!sec) return -1;
  for (int i = 0; i < sec->SectionCount(); ++i) {
    const engine::Bounds b = sec->GetBoundsForSection(i);
    if (b.min().x <= pos.x && pos.x <= b.max().x) return i;
  }
  return -1;
}

// The order matters: the controller gets the current scene bounds before it moves, the story hook
// follows, and the director comes last, after both have done their work for the frame.
void BattleScene::DoLateUpdate() {
  if (BattleMainCamCtrl* cam = mCamCtrl.Get()) {
    cam->UpdateSceneBounds(this);
    cam->DoLateUpdate();
  }
  if (fnStoryLateUpdate) fnStoryLateUpdate();
  if (MainCamDirector* d = mMainCamDirector.Get()) d->DoLateUpdate();
}

// Jumps to the player instead of gliding there. The controller is given fresh bounds, teleported
// and stepped once at once, and the director is then teleported to the CamPlace on the
// controller's object, so it must come after the controller has settled.
void BattleScene::SetMainCamToMainPlayer(Player* pl) {
  BattleMainCamCtrl* cam = mCamCtrl.Get();
  if (!cam) return;
  cam->UpdateSceneBounds(this);
  cam->TeleportToPlayer(pl);
  cam->DoLateUpdate();
  if (MainCamDirector* d = mMainCamDirector.Get()) d->Teleport(cam->gameObject()->GetComponent<CamPlace>());
}

// ---- scene-event actions ----

void BattleScene::SceneEventOut(const Config::SceneEvent::Item& evout) {
  Battle* b = _Battle();
  // Handles the actions that need the fight. Types not listed do nothing here, but they still
  // reach the base step after the switch, as do the handled ones.
  switch (evout.action_type()) {
    case Battle::EVENT_NPC_BORN:
      _ProcSceneEventSpawnNPC(evout);
      break;
    case Battle::EVENT_GROUP_ON:
      _ProcSceneEventSpawnNPCGroup(evout);
      break;
    case Battle::EVENT_RANDOM:
      // event_arg is a chance out of 10000: 2500 lets the draws 0 to 2499 through, about one in
      // four, and 0 never passes. The draw comes from the battle's own random cache, so an
      // additional or skipped draw shifts the results that follow. A hit goes back in as an event
      // carrying action_arg, on which other rows can wait.
      if (b && b->mRandCache.RangeI(0, 10000) < evout.event_arg()) {
        Msg::SetEvent::Req ev;
        ev.set_evt(Battle::EVENT_RANDOM);
        ev.set_arg_a(evout.action_arg());
        mSceneEventProc.MsgInput(ev);
      }
      break;
    case Battle::EVENT_OPEN_SECTION:
      if (auto* pve = dynamic_cast<Battle_PVE*>(b)) pve->MoveToNextSection();
      break;
    case Battle::EVENT_LEVEL_END:
      // A fight that has already ended sends no further level end to the scripts, even if a late
      // row still asks for one.
      if (Battle* cur = Battle::Cur(); cur && cur->mState != Battle::State::end)
        ScriptInterface::MainRoleScriptInterface::SendEvent(Battle::EVENT_LEVEL_END, evout.action_arg());
      break;
    case Battle::EVENT_LEVEL_PASS_CALC:
      if (auto* pve = dynamic_cast<Battle_PVE*>(b)) pve->TriggerLevelPass(nullptr);
      break;
    case Battle::EVENT_LEVEL_FAIL_CALC:
      if (auto* pve = dynamic_cast<Battle_PVE*>(b)) pve->TriggerLevelFail(nullptr);
      break;
    default:
      break;
  }
  // The row's script runs closed off (the base's step).
  GameScene::SceneEventOut(evout);
}

// action_arg names the NPC within this scene's configuration. Nothing spawns after the fight has
// ended or when the row is unknown.
void BattleScene::_ProcSceneEventSpawnNPC(const Config::SceneEvent::Item& evout) {
  Battle* b = _Battle();
  if (!b || b->mState == Battle::State::end) return;
  if (const auto* row = SceneNpcConf::Instance().GetNPC(mSceneConf.idx(), evout.action_arg())) b->SpawnAndSendSync(*row);
}

void BattleScene::_ProcSceneEventSpawnNPCGroup(const Config::SceneEvent::Item& evout) {
  Battle* b = _Battle();
  if (!b || b->mState == Battle::State::end) return;
  const auto rows = SceneNpcConf::Instance().GetNPCGroup(mSceneConf.idx(), evout.action_arg());
  if (!rows) return;
  for (const auto* row : *rows)
    if (row) b->SpawnAndSendSync(*row);
}

// ---- cut scenes and sections ----

void BattleScene::StartCutScene(int32_t nSceneIdx, const std::string& sSceneModel, const std::string& sCutScene,
                                int32_t nStartSection) {
  engine::Engine* eng = engine::Engine::Current();
  UICutScene* form = UICutScene::Cur();
  // Leaving before the hold below matters: without a form no routine would run, and nothing would
  // release the players again.
  if (!eng || !form) return;
  // Holds the players while the picture is covered. OnCutSceneBuild releases them as its last
  // step, so an exit added in between must release them too.
  if (Battle* b = _Battle()) b->SetHoldLogicForPlayers(true);
  form->CreateRes(sCutScene);
  // The routine checks after every wait that the fight and its scene still run.
  auto alive = [this] {
    Battle* cur = Battle::Cur();
    return cur && cur->GetScene() == this;
  };
  // The lambda captures nothing and gets its values as parameters on purpose. A coroutine copies
  // its parameters into its own frame, while captures would die with the temporary lambda at the
  // first wait; the strings are taken by value for the same reason.
  eng->StartCoroutine([](BattleScene* self, std::function<bool()> live, int32_t idx, std::string model,
                         int32_t section) -> engine::Routine {
    if (UICutScene* f = UICutScene::Cur()) co_await f->crCutSceneIn();
    if (!live()) co_return;
    // The rebuild sits between the two fades, so the old model vanishes and the new one appears
    // while the cut scene covers them. The form is fetched anew around each wait because it may
    // have closed meanwhile.
    self->OnCutSceneBuild(idx, model, section);
    if (UICutScene* f = UICutScene::Cur()) co_await f->crCutSceneOut();
    if (UICutScene* f = UICutScene::Cur()) f->ReleaseRes();
  }(this, alive, nSceneIdx, sSceneModel, nStartSection));
}

void BattleScene::OnCutSceneBuild(int32_t nSceneIdx, const std::string& sSceneModel, int32_t nStartSection) {
  Battle* b = Battle::Cur();
  if (!b) return;
  b->OnCutSceneBuilding();
  // Comes before the placing below, so that the entrance is looked up after the old model is gone
  // and the new one is set up.
  _RebuildSceneModel(sSceneModel, nStartSection);
  engine::Vector3 pos;
  if (SceneZone* entrance = mEntrance.Get()) {
    const engine::Vector3 c = entrance->transform()->position();
    pos = GroundSlopeCalc::Instance().SnapToSlop({c.x, 0, c.z});
  }
  if (PlayerMain* me = PlayerManager::CurMainRoleComponent()) {
    me->SetPos(pos.x, pos.y, pos.z);
    // A role without hit points is moved as well but keeps its state, so the swap does not bring
    // it out of death.
    if (!me->IsHPZero() && me->mStateMgr) me->mStateMgr->SetStateByType(10);
    if (BattleMainCamCtrl* cam = mCamCtrl.Get()) {
      cam->UpdateSceneBounds(this);
      cam->TeleportToPlayer(PlayerManager::CurMainRole());
    }
  }
  // The spawner's own players are put on the same point as the main role, so none stays at a
  // position from the old model.
  if (NPCSpawner* npcs = b->mNPCSpawner.get())
    for (int32_t i = 0; i < npcs->GetPlayerCount(); ++i)
      if (PlayerMain* c = npcs->GetPlayerByIndex(i) ? npcs->GetPlayerByIndex(i)->PlayerComponent() : nullptr)
        c->SetPos(pos.x, pos.y, pos.z);
  Msg::SetEvent::Req ev;
  // Raised after the model, section and positions are in place, so rows waiting for the scene
  // start act on the new scene. The hold ends just after it.
  ev.set_evt(Battle::EVENT_SCENE_START);
  ev.set_arg_a(nSceneIdx);
  mSceneEventProc.MsgInput(ev);
  b->SetHoldLogicForPlayers(false);
}

void BattleScene::_RebuildSceneModel(const std::string& sSceneModel, int32_t nStartSection) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  DestroySceneModel();
  // The old model's box has no meaning in the new one. Without this reset, SetOpenSection below
  // would join the two and leave the role free to walk outside the new section.
  bMoveBoundsInited = false;
  std::shared_ptr<engine::Template> tmpl = SceneResMgr::Instance().LoadSceneModel(sSceneModel);
  engine::GameObject* root = goSceneRoot.Get();
  engine::GameObject* inst = tmpl ? eng->Instantiate(tmpl, root ? root->transform() : nullptr) : nullptr;
  if (inst) {
    inst->SetName(sSceneModel);
    GameSceneModel* model = inst->GetComponent<GameSceneModel>();
    mModelRoot = model ? model : inst->AddComponent<GameSceneModel>();
  } else {
    // A failed load is logged and the method goes on, so the cut scene still reaches its end and
    // the players are released.
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(929));
  }
  _InitSceneLogicPart();
  SetOpenSection(nStartSection);
  if (BattleMainCamCtrl* cam = mCamCtrl.Get()) cam->UpdateSceneBounds(this);
}

// Moves straight into section i with no push phase: with the flag cleared the box becomes the
// section's box, its left edge already at the target. The main role is then pulled inside and the
// camera jumps after it.
void BattleScene::TeleportSection(int32_t i) {
  bMoveBoundsInited = false;
  SetOpenSection(i);
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me) return;
  const float margin = ClientSettings::Instance().fMoveBoundsMargin;
  engine::Vector3 p = me->GetPos();
  const engine::Vector3 mn = bbMove.min(), mx = bbMove.max();
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
  // not allow. With a margin of 2, a box of 0 to 40 limits x to 2 to 38, while a box of 0 to 3
  // would give 2 to 1 and is held at 2.
  p.x = std::clamp(p.x, mn.x + margin, std::max(mn.x + margin, mx.x - margin));
  p.z = std::clamp(p.z, mn.z, std::max(mn.z, mx.z));
  me->SetPos(p.x, p.y, p.z);
  if (BattleMainCamCtrl* cam = mCamCtrl.Get()) {
    cam->UpdateSceneBounds(this);
    cam->TeleportToPlayer(PlayerManager::CurMainRole());
  }
}

// Changes the height and depth of the reference camera and keeps its x. The controller must learn
// the new reference position before it recalculates, and the jump to the main role comes last so
// that it uses the new values.
void BattleScene::RepositionCameraRef(float y, float z) {
  BattleMainCamCtrl* cam = mCamCtrl.Get();
  engine::Camera* init = cam ? cam->m_CamForInit.Get() : nullptr;
  if (!init) return;
  engine::Vector3 p = init->transform()->position();
  p.y = y;
  p.z = z;
  init->transform()->SetPosition(p);
  cam->ChangeRefPos(p);
  cam->RecalculateParams(this);
  if (PlayerManager::CurMainRole()) SetMainCamToMainPlayer(PlayerManager::CurMainRole());
}

// ---- world boss ----

void WorldBossBattleScene::NotifyModelNumSettingChanged() {
  engine::Engine* eng = engine::Engine::Current();
  int32_t pref = 2;
  if (eng && eng->prefs().HasKey("WorldBossModelNum")) pref = eng->prefs().GetInt("WorldBossModelNum");
  // The stored setting is used as an array index on the next line, so a value outside 0 to 3 falls
  // back to 2, the same as when nothing is stored.
  if (pref < 0 || pref > 3) pref = 2;
  nMaxPlayerModel = arModelNumForType[pref];
  // Everyone but the main role is removed before the resync is requested. The other way round,
  // players spawned from the answer could be removed again.
  if (PlayerManager* players = PlayerManager::Cur()) players->RemoveAllPlayerExceptMainRole();
  // The server's answer spawns the others again, up to the new cap.
  if (auto* wb = dynamic_cast<Battle_WorldBoss*>(_Battle())) wb->OnReSyncRole();
}

// Ties each component class to the name under which templates refer to it. The strings are data
// keys: renaming a class in code must leave its string alone unless the templates change with it,
// and a new component needs its own line.
void RegisterBattleComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<BattleSceneZone>("BattleSceneZone");
  // UIBattle registers its view components itself, so look there for names that do not appear in
  // this list.
  UIBattle::RegisterViewComponents(reg);
  // The HUD's widgets, as the components bundle's templates carry them.
  reg.RegisterWithFields<UIDamageNumRoot>("UIDamageNumRoot");
  reg.RegisterWithFields<BattleNumDisplay>("BattleNumDisplay");
  reg.RegisterWithFields<GUINumberSpringEffector>("GUINumberSpringEffector");
  reg.RegisterWithFields<GUINumber>("GUINumber");
  reg.RegisterWithFields<ComboNumPanel>("ComboNumPanel");
  reg.RegisterWithFields<UIHPDecRectList>("UIHPDecRectList");
  reg.RegisterWithFields<UISelfPlayerHP>("UISelfPlayerHP");
  reg.RegisterWithFields<UITargetPlayerHP>("UITargetPlayerHP");
  reg.RegisterWithFields<UIPlayerHP>("UIPlayerHP");
  reg.RegisterWithFields<UIPlayerUstate>("UIPlayerUstate");
  reg.RegisterWithFields<UIPlayerUstateItem>("UIPlayerUstateItem");
  reg.RegisterWithFields<UIPlayerInstantUstate>("UIPlayerInstantUstate");
  reg.RegisterWithFields<UIBattleGoal>("UIBattleGoal");
  reg.RegisterWithFields<UIBattleStarPl>("UIBattleStarPl");
  reg.RegisterWithFields<UIBattleAllies>("UIBattleAllies");
  reg.RegisterWithFields<UIBattleTeamDamage>("UIBattleTeamDamage");
  reg.RegisterWithFields<UIBattleTeamDamageInfo>("UIBattleTeamDamageInfo");
  reg.RegisterWithFields<UIBattleEffect>("UIBattleEffect");
  reg.RegisterWithFields<UIBattleEffectAnmEvents>("UIBattleEffectAnmEvents");
  // The controls: the button panel and its buttons, the tips, the cool-down pop, the debug panels.
  reg.RegisterWithFields<BattleUISkill>("BattleUISkill");
  reg.RegisterWithFields<BattleUISkillBtn>("BattleUISkillBtn");
  reg.RegisterWithFields<BattleUIAttackBtn>("BattleUIAttackBtn");
  reg.RegisterWithFields<BattleUIBurstBtn>("BattleUIBurstBtn");
  reg.RegisterWithFields<BattleUIUltraSkillBtn>("BattleUIUltraSkillBtn");
  reg.RegisterWithFields<BattleUISkillChainBtn>("BattleUISkillChainBtn");
  reg.RegisterWithFields<BattleUISkillTip>("BattleUISkillTip");
  reg.RegisterWithFields<BattleUISkillTipBtn>("BattleUISkillTipBtn");
  reg.RegisterWithFields<BattleUISkillTipStatic>("BattleUISkillTipStatic");
  reg.RegisterWithFields<UIBattleSkillCDPop>("UIBattleSkillCDPop");
  reg.RegisterWithFields<UIBattlePerformance>("UIBattlePerformance");
  reg.RegisterWithFields<UIBattleSceneNetwork>("UIBattleSceneNetwork");
  reg.RegisterWithFields<UIBattleShowStatusBtn>("UIBattleShowStatusBtn");
  reg.RegisterWithFields<UIBattleDropItemIconPanel>("UIBattleDropItemIconPanel");
  reg.RegisterWithFields<UIBattleDropItemIconNodeItem>("UIBattleDropItemIconNodeItem");
  reg.RegisterWithFields<UIBattleDropItemIconNodeGold>("UIBattleDropItemIconNodeGold");
  reg.RegisterWithFields<UIBattleSelfActTip>("UIBattleSelfActTip");
  reg.RegisterWithFields<UIBattleBoarderEnemyIndicator>("UIBattleBoarderEnemyIndicator");
  reg.RegisterWithFields<UIHPBar>("UIHPBar");
  reg.RegisterWithFields<UIBattleWin>("UIBattleWin");
  reg.RegisterWithFields<UIBattleResultFail>("UIBattleResultFail");
  reg.RegisterWithFields<UIBattleResultStar>("UIBattleResultStar");
  reg.RegisterWithFields<UIBattleResultRewardItem>("UIBattleResultRewardItem");
  reg.RegisterWithFields<UIBattlePVEWin>("UIBattlePVEWin");
  reg.RegisterWithFields<UIBattlePause>("UIBattlePause");
  reg.RegisterWithFields<UIBattleRelive>("UIBattleRelive");
  reg.RegisterWithFields<UIBattleStrong>("UIBattleStrong");
  reg.RegisterWithFields<UIBattleBlessing>("UIBattleBlessing");
  reg.RegisterWithFields<UIBattleResultWarnTip>("UIBattleResultWarnTip");
  reg.RegisterWithFields<UIBattleReliveWorldBoss>("UIBattleReliveWorldBoss");
  reg.RegisterWithFields<UIBattleReliveBreakThrough>("UIBattleReliveBreakThrough");
  reg.RegisterWithFields<UIBattleArenaSucc>("UIBattleArenaSucc");
  reg.RegisterWithFields<UIBattleTowerSucc>("UIBattleTowerSucc");
  reg.RegisterWithFields<UIBattleLoardTowerSucc>("UIBattleLoardTowerSucc");
  reg.RegisterWithFields<UIBattleArenaManualSucc>("UIBattleArenaManualSucc");
  reg.RegisterWithFields<UIBattleTransportWin>("UIBattleTransportWin");
  reg.RegisterWithFields<UIBattleCrusadeWin>("UIBattleCrusadeWin");
  reg.RegisterWithFields<UIBattleActiveSuccess>("UIBattleActiveSuccess");
  reg.RegisterWithFields<UIBattleTeamPVECardFlip>("UIBattleTeamPVECardFlip");
  reg.RegisterWithFields<UIBattleTeamPVECard>("UIBattleTeamPVECard");
  reg.RegisterWithFields<UIBattleTeamPVEPlayerDamage>("UIBattleTeamPVEPlayerDamage");
  reg.RegisterWithFields<UIBattleResultBreakThrough>("UIBattleResultBreakThrough");
  reg.RegisterWithFields<UIBattleResultGuild>("UIBattleResultGuild");
  reg.RegisterWithFields<UICardFlipCard>("UICardFlipCard");
  reg.RegisterWithFields<UICardFlip>("UICardFlip");
  reg.RegisterWithFields<UIDungeonCardFlipCard>("UIDungeonCardFlipCard");
  reg.RegisterWithFields<UIDungeonCardFlip>("UIDungeonCardFlip");
  reg.RegisterWithFields<UIBountyPVECardFlip>("UIBountyPVECardFlip");
  reg.RegisterWithFields<UIBattleBountyPVESucc>("UIBattleBountyPVESucc");
  reg.RegisterWithFields<UIBattleDungeonSucc>("UIBattleDungeonSucc");
  reg.RegisterWithFields<UIBattleTowerFail>("UIBattleTowerFail");
  reg.RegisterWithFields<UIBattleLoardTowerFail>("UIBattleLoardTowerFail");
  reg.RegisterWithFields<UIBattleArenaFail>("UIBattleArenaFail");
  reg.RegisterWithFields<UIBattleArenaManualFail>("UIBattleArenaManualFail");
  reg.RegisterWithFields<UIBattleBountyPVEFail>("UIBattleBountyPVEFail");
  reg.RegisterWithFields<UIBattleDungeonFail>("UIBattleDungeonFail");
  reg.RegisterWithFields<UISelectBuff>("UISelectBuff");
  reg.Register<BattlePubEffectContainer>("BattlePubEffectContainer");
}
