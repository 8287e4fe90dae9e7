/*
 * Runs the domination lobby from scene load to exit. OnSceneComplete makes the hub form, takes
 * over the touch input and builds the main role; the finished build comes back through
 * OnPlayerComplete, which places the role, starts the scene's events and sets the fighter's
 * attributes and bonus icons. Later changes of the bonus counters arrive in OnCounterUpdate and
 * run the same attribute and icon steps again. OnModeExit and Release undo the listeners, the
 * stick and the handles.
 */
#include "lobby/ViceLobby.h"

#include <memory>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/tables/BattleParamMgr.h"
#include "core/ClientSettings.h"
#include "core/GameUtils.h"
#include "core/Joystick5.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/LobbyUtils.h"
#include "lobby/UIViceLobby.h"
#include "lobby/ViceLobbyScene.h"
#include "login/LoginMgr.h"
#include "mode/BattlePubEffectContainer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"
#include "platform/widgets/Camera.h"
#include "scene/SceneManager.h"
#include "scene/SceneZone.h"
#include "script/ScriptMgr.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormRes.h"

namespace vice_mode {
constexpr int32_t kViceSceneStartEvent = 11;
constexpr int32_t kViceArenaScene = 210001;
constexpr int32_t kTextNoRival = 766, kTextAtkUp = 452, kTextDefUp = 454;
constexpr float kFirstEntryX = 28.93f, kMinEntryX = 2.84f;
constexpr float kForever = 9999999.0f;

int32_t Counter(const MainRole& me, int32_t type) { return me.GetCounterNum(type, 0); }

// Nearest integer, halves to even, in single precision as the fight's own sums are made; a
// table's sum past the range takes its end.
int64_t RoundEven(float v) { return engine::Mathf::ToInt64Saturated(engine::Mathf::Round(v)); }

// Holds for the ids 10000401 to 10000405, so it relies on the five bonus counters staying
// contiguous. The carried HP counter, 80000100, lies outside: its own change starts no rebalance.
bool IsBonusCounter(int32_t type) { return type >= ViceLobby::COUNTER_ATK && type <= ViceLobby::COUNTER_GRADE3; }
}  // namespace vice_mode
using namespace vice_mode;

ViceLobby::ViceLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : GameMode(row, reply) {
  uilobby = nullptr;
  bSceneBuiltAlready = false;
  mSceneLogicRun = std::make_unique<SceneLogicRun>();
  mSceneLogicRun->Init(this);
}

// OnModeExit removes the same listeners; doing it here too covers a mode destroyed without an
// exit, which would leave its pointer in both lists.
ViceLobby::~ViceLobby() {
  MainRoleNotifier::Instance().RemoveListener(this);
  SceneInput::Instance().RemoveListener(this);
}

ViceLobby* ViceLobby::Cur() { return dynamic_cast<ViceLobby*>(GameMode::Cur()); }

UIViceLobby* ViceLobby::UI() {
  ViceLobby* cur = Cur();
  return cur ? cur->uilobby.Get() : nullptr;
}

LobbyFunctionOpenMgr* ViceLobby::FunctionLimitMgr() { return LobbyFunctionOpenMgr::Cur(); }

void ViceLobby::PublishToLua() {
  // The class is described once per process, while the publishing below runs on each call, for the
  // script environment of that moment. The bound function looks up the current lobby when it is
  // called, so it holds no pointer to a mode that may be gone.
  static const bool described = [] {
    lua::Class<ViceLobby>("ViceLobby").Static("DoAutoLevel", [](int32_t idx) {
      if (ViceLobby* lobby = Cur()) lobby->DoAutoLevel(idx);
    });
    return true;
  }();
  (void)described;
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->PublishClass(lua::ClassInfoOf<ViceLobby>());
}

void ViceLobby::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  // A second call keeps the scene already made.
  if (mGameScene) return;
  auto scene = std::make_unique<ViceLobbyScene>(row, reply);
  scene->mOwner = this;
  scene->RegisterListener(this);
  mGameScene = std::move(scene);
  LogModeStep(*this, "ConstructScene");
}

// Hangs the hub form under the first active camera found on the "GUI" layer. The search ends there
// even when the load fails; uilobby is then null, and its users in this class check for that.
void ViceLobby::_CreateUILobby() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  const int gui = eng->physics().NameToLayer("GUI");
  for (widgets::Camera* cam : eng->FindObjectsOfType<widgets::Camera>()) {
    if (cam->gameObject()->layer() != gui || !cam->gameObject()->activeInHierarchy()) continue;
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIViceLobby", "UIViceLobby", cam->transform());
    uilobby = go ? go->GetComponent<UIViceLobby>() : nullptr;
    return;
  }
}

void ViceLobby::OnSceneComplete() {
  // The form must exist before the main role is built, because OnMainRoleEnter reports the
  // finished role to it.
  _CreateUILobby();
  GameMode::OnSceneComplete();
  // Complete before the main role's build, which may finish at once and must be heard.
  bSceneBuiltAlready = true;
  engine::Engine* eng = engine::Engine::Current();
  goCamera = eng ? eng->FindWithTag("MainCamera") : nullptr;
  engine::GameObject* stick = eng ? eng->Find("JoyStick") : nullptr;
  // Without the hub form or the stick the lobby takes no touch and hears no counter change.
  if (stick && uilobby) {
    SceneInput& input = SceneInput::Instance();
    // Listeners left from before are dropped, so that touches reach just this mode and the stick
    // added below.
    input.RemoveAllListener();
    input.AddListener(this);
    // Removed before it is added, so that a repeated call does not register the mode twice.
    MainRoleNotifier::Instance().RemoveListener(this);
    MainRoleNotifier::Instance().AddListener(this);
    input.mCurJoystick = stick->GetComponent<Joystick5>();
    if (input.mCurJoystick) input.AddListener(input.mCurJoystick);
  }
  _BuildMainRole();
  LogModeStep(*this, "OnSceneComplete");
}

void ViceLobby::_BuildMainRole() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  // The owner and the ride option are set ahead of Build, which may finish and call back before it
  // returns.
  me->mParentMode = this;
  me->mParamEx.bShowRide = true;
  me->Build();
  engine::GameObject* go = me->PlayerGO();
  SceneZone* zone = mGameScene ? mGameScene->mEntrance.Get() : nullptr;
  engine::Engine* eng = engine::Engine::Current();
  if (!go || !zone || !eng) return;
  const engine::Vector3 c = zone->GetBounds().center;
  // A spot around the entrance's centre, up to 3 off in x and 1 in z, on the ground at y 0: a
  // centre of x 10, z 5 gives x 7 to 13 and z 4 to 6. When the build finishes later,
  // OnMainRoleEnter places the role again.
  me->vInitPos = engine::Vector3(c.x + eng->random().Range(-3.0f, 3.0f), 0, c.z + eng->random().Range(-1.0f, 1.0f));
  go->transform()->SetPosition(me->vInitPos);
}

// Players completed before the scene is ready are ignored. Other people's characters have their
// audio player closed, NPCs keep theirs, and the main role goes through its entry steps.
void ViceLobby::OnPlayerComplete(Player* player) {
  if (!bSceneBuiltAlready || !player) return;
  GameMode::OnPlayerComplete(player);
  auto* me = dynamic_cast<MainRole*>(player);
  if (!me) {
    if (!dynamic_cast<NPC*>(player))
      if (PlayerMain* comp = player->PlayerComponent()) comp->CloseAudioPlayer();
    return;
  }
  // The entry steps run once per mode: a later rebuild of the main role must not move it again or
  // repeat the start event.
  if (bMainRoleBuiltAlready) return;
  bMainRoleBuiltAlready = true;
  OnMainRoleEnter(me);
  _RebalanceAttrDomination(me);
  ShowAttrStatus();
}

void ViceLobby::OnMainRoleEnter(MainRole* mainRole) {
  SceneZone* zone = nullptr;
  if (mGameScene && mainRole) {
    // -1 means that no trigger zone was remembered, so the role starts from the entrance.
    // Otherwise the zone with the remembered id is used; if none has it, the role stays where it
    // is.
    if (mainRole->m_lastEnterTriggerId == -1) {
      zone = mGameScene->mEntrance.Get();
    } else {
      for (auto& z : mGameScene->arTriggerZones)
        if (z && z->m_Id == mainRole->m_lastEnterTriggerId) zone = z.Get();
    }
  }
  engine::Engine* eng = engine::Engine::Current();
  engine::GameObject* go = mainRole ? mainRole->PlayerGO() : nullptr;
  if (zone && eng && go) {
    // The x range is the lobby's own walkway, whatever the zone; a device's first entry
    // starts at its far end.
    float x = eng->random().Range(kMinEntryX, kFirstEntryX);
    if (eng->prefs().GetInt("isFirstDomanation", 0) == 0) {
      x = kFirstEntryX;
      eng->prefs().SetInt("isFirstDomanation", 1);
    }
    // The zone gives only the depth, within 1 of its centre.
    const float z = zone->GetBounds().center.z + eng->random().Range(-1.0f, 1.0f);
    mainRole->vInitPos = engine::Vector3(x, 0, z);
    go->transform()->SetPosition(mainRole->vInitPos);
  }
  if (LoginMgr* login = LoginMgr::Cur()) login->lSceneID = SceneIdx();
  // The event processor is initialised for this scene before the start event is fed to it further
  // down; keep that order.
  _InitSceneEventProc();
  if (UIViceLobby* ui = uilobby.Get()) ui->OnMainRoleComplete();
  if (LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur()) fo->NotifyEnterLobby();
  if (Lobby::GuideNotifyLobbyChange) Lobby::GuideNotifyLobbyChange();
  if (mGameScene) {
    // The start event is made here and put straight into the scene's event processor, without a
    // request to the server.
    Msg::SetEvent::Req ev;
    ev.set_evt(kViceSceneStartEvent);
    ev.set_arg_a(0);
    mGameScene->mSceneEventProc.MsgInput(ev);
  }
  if (mainRole)
    LogMgr::Log(LogMgr::LOG_SYSTEM, "Domination lobby " + std::to_string(SceneIdx()) + " entered by " + mainRole->mRoleInfo.name());
}

void ViceLobby::_InitSceneEventProc() {
  if (mGameScene) mGameScene->mSceneEventProc.DoInit(SceneIdx(), mGameScene.get());
}

// Overrides the fighter's attributes with values computed from the reference rows and the
// counters, never from the attributes it has now, so repeated calls do not compound the bonuses.
// It also sets the current HP again, which is why OnCounterUpdate filters the counters that lead
// here. If a reference row or the player's attribute object is missing, nothing changes.
void ViceLobby::_RebalanceAttrDomination(MainRole* player) {
  PlayerMain* comp = player ? player->PlayerComponent() : nullptr;
  NPCRoleConf::StPtr ref = NPCRoleConf::Instance().GetAttrNoRef(1, 99.0f);
  const BattleParamMgr::Row* dmg = BattleParamMgr::Instance().ParamFromLevel(99);
  if (!ref || !dmg || !comp || !comp->mPlayerAttr) return;
  // A zero divisor in the table would make every sum below infinite: no rebalance then.
  if (dmg->crir_param() == 0 || dmg->penetrate_param() == 0) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "ViceLobby: level 99 battle parameters with a zero divisor");
    return;
  }
  const float K = static_cast<float>(CounterConf::Instance().GetCounterValue(CONF_HP_MUL, 50));
  const float crir = static_cast<float>(ref->crir()), atkRef = static_cast<float>(ref->atk()),
              defRef = static_cast<float>(ref->def()), des = static_cast<float>(ref->des());
  // The damage of one hit between two reference fighters, with critical rate and penetration
  // worked in. For example, crir 200 over a parameter of 1000 gives 1.3; atk 1000, def 400 and des
  // 100 over 500 give 1000 - 0.8 * 400 = 680; the hit is 884.
  const float hit = (1.0f + 1.5f * crir / static_cast<float>(dmg->crir_param())) *
                    (atkRef - (1.0f - des / static_cast<float>(dmg->penetrate_param())) * defRef);
  // Base HP is that hit times the configured multiplier, so the multiplier is roughly the number
  // of such hits a fighter lasts: 884 * 50 = 44200.
  const float baseHP = static_cast<float>(RoundEven(hit * K));
  const float atkBought = float(Counter(*player, COUNTER_ATK)), defBought = float(Counter(*player, COUNTER_DEF)),
              hpBought = float(Counter(*player, COUNTER_HP)), grade2 = float(Counter(*player, COUNTER_GRADE2)),
              grade3 = float(Counter(*player, COUNTER_GRADE3));
  const auto toInt = [](float v) { return GameUtils::ClampToInt32(RoundEven(v)); };
  // The bonuses add up before they multiply the reference value, they do not build on each other.
  // Two attack purchases and one second grade give 0.2 + 1 + 0.15 = 1.35, so a reference attack of
  // 1000 becomes 1350.
  const int32_t atk =
      toInt((fDominationAddAtk1 * atkBought + 1 + fDominationAddAtk2 * grade2 + fDominationAddAtk3 * grade3) * atkRef);
  const int32_t def =
      toInt((fDominationAddDef1 * defBought + 1 + fDominationAddDef2 * grade2 + fDominationAddDef3 * grade3) * defRef);
  // HP stays in 64 bits, while attack and defence are clamped to 32.
  const int64_t hp = RoundEven((fDominationAddHP1 * hpBought + 1 + fDominationAddHP2 * grade2 + fDominationAddHP3 * grade3) * baseHP);
  comp->mPlayerAttr->OverrideBattleAttr(99, hp, atk, def, ref->crir(), ref->criv(), ref->des());
  // A carried value other than 0 becomes the current HP; the maximum passed above stays the
  // computed one.
  const int32_t carried = Counter(*player, COUNTER_CARRIED_HP);
  comp->mPlayerAttr->SetHP(static_cast<float>(carried != 0 ? carried : hp));
  // The configured value is in ten-thousandths: 2500 gives a strength of 0.25. With 0 the unit
  // state is not added.
  const int32_t cd = CounterConf::Instance().GetCounterValue(CONF_SKILL_CD, 0);
  if (cd != 0 && comp->mUstateMgr && PlayerMain::fnAddUstate)
    PlayerMain::fnAddUstate(comp->mUstateMgr, USTATE_SKILL_CD, kForever, cd * 0.0001f, 1, nullptr, 0);
}

void ViceLobby::ShowAttrStatus() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  // The icons show what is bought now: the stacks are counted afresh on every run, so that a
  // second run does not double them.
  lstUsStack.clear();
  const std::pair<int32_t, int32_t> bought[] = {{COUNTER_ATK, USTATE_ATK}, {COUNTER_DEF, USTATE_DEF}, {COUNTER_HP, USTATE_HP}};
  // Each counter that is not 0 gives one stack, however many were bought.
  for (auto [counter, us] : bought)
    if (Counter(*me, counter) != 0) AddReliveUstate(us);
  // Having either grade, or both, adds one stack to all three icons. With attack bought and a
  // second grade, attack shows 2 stacks, defence and HP 1 each.
  if (Counter(*me, COUNTER_GRADE2) > 0 || Counter(*me, COUNTER_GRADE3) > 0)
    for (int32_t us : {USTATE_ATK, USTATE_DEF, USTATE_HP}) AddReliveUstate(us);
  ApplyReliveUstate();
}

// Changes only the list; the fighter gets the states when ApplyReliveUstate runs.
void ViceLobby::AddReliveUstate(int32_t stateId) {
  for (UstateStackNode& n : lstUsStack)
    if (n.us == stateId) {
      ++n.stack;
      return;
    }
  lstUsStack.push_back({stateId, 1});
}

PlayerMain* ViceLobby::GetSelfPlayer() const { return PlayerManager::CurMainRoleComponent(); }

void ViceLobby::ApplyReliveUstate() {
  PlayerMain* self = GetSelfPlayer();
  // Without a main role component, its state manager or the hook, nothing is applied, and the list
  // is kept.
  if (!self || !self->mUstateMgr || !PlayerMain::fnAddUstate) return;
  for (const UstateStackNode& n : lstUsStack)
    PlayerMain::fnAddUstate(self->mUstateMgr, n.us, kForever, 1.0f, n.stack, nullptr, 0);
}

void ViceLobby::OnCounterUpdate(const Def::Counter* /*oldCnt*/, const Def::Counter& cnt) {
  // Only a bonus counter changes the fighter: any other counter (a quest's, a shop's) would
  // otherwise refill the HP carried through the domination.
  if (!IsBonusCounter(cnt.type())) return;
  _RebalanceAttrDomination(PlayerManager::CurMainRole());
  ShowAttrStatus();
  // The two grade counters change attributes and icons without a notice. The 10% in the texts is
  // written out here and matches the 0.1 of fDominationAddAtk1, fDominationAddDef1 and
  // fDominationAddHP1; change them together.
  switch (cnt.type()) {
    case COUNTER_ATK: HUDInfo::ShowErrorMsg(GameLang::GetText(kTextAtkUp) + "10%"); break;
    case COUNTER_DEF: HUDInfo::ShowErrorMsg(GameLang::GetText(kTextDefUp) + "10%"); break;
    case COUNTER_HP: HUDInfo::ShowErrorMsg("HP+10%"); break;
    default: break;
  }
}

void ViceLobby::OnUpdate() {
  GameMode::OnUpdate();
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  if (MainRole* me = PlayerManager::CurMainRole()) {
    fMainRoleLastSyncTime += dt;
    // The timer advances only while there is a main role. It restarts from 0 instead of keeping
    // the remainder, so one long frame causes a single broadcast, not several.
    if (fMainRoleLastSyncTime > ClientSettings::fLobbyMainRoleSyncPosTime) {
      me->BroadcastPos();
      fMainRoleLastSyncTime = 0;
    }
  }
  if (Lobby::GuideOnUpdate) Lobby::GuideOnUpdate(dt);
  // Null once Release has run.
  if (mSceneLogicRun) mSceneLogicRun->DoUpdate(dt);
  if (BattlePubEffectContainer* c = mPubEffContainer.Get()) c->DoUpdate(dt);
}

void ViceLobby::OnLateUpdate() {
  GameMode::OnLateUpdate();
  // The scene's camera step comes first, then the info boards of the spawned players and of the
  // mode's own NPCs.
  if (auto* scene = dynamic_cast<ViceLobbyScene*>(mGameScene.get())) scene->DoLateUpdate();
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return;
  auto board = [](Player* pl) {
    if (pl && pl->PlayerGO())
      if (PlayerMain* comp = pl->PlayerComponent()) comp->UpdateInfoBoard();
  };
  for (const auto& pl : players->mSpawneActors) board(pl.get());
  if (mNPCSpawner)
    for (const auto& pl : mNPCSpawner->mSpawneActors)
      if (pl && pl->IsNPC()) board(pl.get());
}

// The lobby claims no press, click or drag for itself: each handler sets the pass-through flag.
void ViceLobby::OnPress(int, engine::Vector2, bool, bool& bPassThrough) { bPassThrough = true; }
void ViceLobby::OnClick(int, engine::Vector2, bool& bPassThrough) { bPassThrough = true; }
void ViceLobby::OnDrag(int, engine::Vector2, engine::Vector2, bool& bPassThrough) { bPassThrough = true; }

void ViceLobby::OnClickBG(engine::Vector2 vScreenPt) {
  // The ray is cast, but a tapped character opens nothing here.
  (void)LobbyUtils::PlayerUnder(goCamera.Get(), vScreenPt);
}

void ViceLobby::IntractNPC(int32_t serial) { (void)GetNPCBySn(serial); }

void ViceLobby::EnterPVE(int32_t nSceneIdx) { SceneManager::Instance().ReqChangeScene(nSceneIdx); }

void ViceLobby::DoAutoLevel(int32_t nSceneIdx) { LobbySendAutoLevel(nSceneIdx); }

void ViceLobby::StartArena(const Def::Role* rival) {
  if (!rival) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(kTextNoRival));
    return;
  }
  // The rival is handed over before the scene change is requested. If the hook is not set or
  // refuses the rival, no request is sent.
  if (!Lobby::SetArenaRival || !Lobby::SetArenaRival(*rival)) return;
  SceneManager::Instance().ReqChangeScene(kViceArenaScene);
}

void ViceLobby::OnModeExit(GameMode* next) {
  LogModeStep(*this, "OnModeExit");
  GameMode::OnModeExit(next);
  MainRoleNotifier::Instance().RemoveListener(this);
  SceneInput& input = SceneInput::Instance();
  input.RemoveListener(this);
  // The stick is taken off the listeners before the pointer to it is cleared, as the pointer is
  // needed for the removal.
  if (input.mCurJoystick) input.RemoveListener(input.mCurJoystick);
  input.mCurJoystick = nullptr;
  // Leaving for the town forgets the zone last entered, so the next visit starts from the
  // entrance. On the way to any other mode, such as a fight, the id is kept, and OnMainRoleEnter
  // uses that zone again on the return.
  if (dynamic_cast<Lobby*>(next))
    if (MainRole* me = PlayerManager::CurMainRole()) me->m_lastEnterTriggerId = -1;
}

// The base releases first; then the form and camera handles are dropped, and the scene logic is
// told to release its contents before it is destroyed.
void ViceLobby::Release() {
  LogModeStep(*this, "Release");
  GameMode::Release();
  uilobby = nullptr;
  goCamera.Reset();
  if (mSceneLogicRun) mSceneLogicRun->ReleaseAll();
  mSceneLogicRun.reset();
}
