/*
 * Runs a town from scene load to release. OnSceneComplete creates the hub form, hooks up touch
 * input and the main-role notifier, builds the main role and starts the mode's machine; the role's
 * completion comes back through OnPlayerComplete, which runs the entry steps once per mode object.
 * From then on OnUpdate drives position sync, guide and scene logic, and OnLateUpdate the scene
 * and the info boards. OnModeExit detaches the listeners, and Release drops form, camera and scene
 * logic. Other areas are reached through std::function hooks that may be unset, so they are tested
 * before use.
 */
#include "lobby/Lobby.h"

#include <utility>

#include "Def/Common.pb.h"
#include "Msg/AutoLevel.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/npc/NPC.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/LobbyUtils.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/Joystick5.h"
#include "mode/BattlePubEffectContainer.h"
#include "platform/widgets/Camera.h"
#include "core/GameTime.h"
#include "core/GameUtils.h"
#include "data/CounterConf.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/ItemPackage.h"
#include "lobby/LobbyScene.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyFuncNotif.h"
#include "lobby/UIPlayerInfo.h"
#include "login/ChargeConf.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "net/NetworkManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"
#include "ui/UIFormRes.h"
#include "scene/SceneManager.h"
#include "scene/SceneZone.h"
#include "platform/lua/LuaClass.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace {
constexpr int32_t kEventSceneStart = 11;
constexpr int32_t kArenaScene = 210001;

// The level-up charge offer: each limited-time package (kind 1000) of the role's level that
// is not bought yet starts its offer window and asks the hub's script to show it.
void OfferLevelUpCharge(const MainRole& me, UILobby& hub) {
  constexpr int32_t kLimitTimeKind = 1000;
  const int32_t lvl = me.mRoleInfo.lvl();
  // This counter is compared with the level, not with 1: at level 20 a value of 20 ends the offer
  // here, while 19 goes on.
  if (me.GetCounterNum(Def::COUNTER_OPEN_LIMIT_TIME_IS_UI_OPEN, 0) >= lvl) return;
  const ChargeConf& conf = ChargeConf::Instance();
  for (int32_t i = 0; i < conf.GetChargeBaseCount(); ++i) {
    ChargeConf::BaseRow row = conf.GetChargeBaseByIdx(i);
    int32_t at = 0;
    // brief_a has to parse as a number, which is then the level the package belongs to; other rows
    // are skipped.
    if (row->type() != kLimitTimeKind || !GameUtils::TryParseInt(row->brief_a(), at)) continue;
    if (at != lvl || me.GetCounterNum(row->counter(), 0) != 0) continue;
    Msg::SetCounter::Req req;
    req.set_type(Def::COUNTER_OPEN_LIMIT_TIME_CHARGE);
    // The number sent is the end of the window, not its length: at server time 1000 with 600
    // configured, 1600 goes out.
    req.set_num(GameTime::CurServerTime() + CounterConf::Instance().GetCounterValue(Def::CONST_CHARGE_GUIDE_LIMIT_TIME, 0));
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetCounter.Req", req);
    hub.CallLuaMember("ShowLimitTimeChargeUiHandler");
  }
}
}  // namespace

Lobby::Lobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : GameMode(row, reply) {
  uilobby = nullptr;
  bSceneBuiltAlready = false;
  // The runner lives from here until Release destroys it, hence the null tests around its later
  // uses.
  mSceneLogicRun = std::make_unique<SceneLogicRun>();
  mSceneLogicRun->Init(this);
}

// OnModeExit removes both already; repeating it here covers a town destroyed without that step, as
// neither singleton may keep a pointer to a dead listener.
Lobby::~Lobby() {
  MainRoleNotifier::Instance().RemoveListener(this);
  SceneInput::Instance().RemoveListener(this);
}

Lobby* Lobby::Cur() {
  return dynamic_cast<Lobby*>(GameMode::Cur());
}

// Asks the current mode, not a given object: a town that is no longer current yields nothing here
// even while its own uilobby is still set.
UILobby* Lobby::UI() {
  Lobby* cur = Cur();
  return cur ? cur->uilobby.Get() : nullptr;
}

// Builds the scene at most once; a later call keeps the first. Owner and listener are set before
// the scene is stored, so whoever sees mGameScene finds it wired to this mode.
void Lobby::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  if (mGameScene) return;
  auto scene = std::make_unique<LobbyScene>(row, reply);
  scene->mOwner = this;
  scene->RegisterListener(this);
  mGameScene = std::move(scene);
}

void Lobby::_CreateUILobby() {
  // The hub form goes under the UI camera of the layer "GUI"; without one the town runs bare.
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  const int gui = eng->physics().NameToLayer("GUI");
  // The first active camera on the layer decides: the search ends there even if the form could not
  // be loaded, and uilobby then stays null.
  for (widgets::Camera* cam : eng->FindObjectsOfType<widgets::Camera>()) {
    if (cam->gameObject()->layer() != gui || !cam->gameObject()->activeInHierarchy()) continue;
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UILobby", cam->transform());
    uilobby = go ? go->GetComponent<UILobby>() : nullptr;
    return;
  }
}

// The order matters. The form comes first because the touch hookup below depends on it, and
// bSceneBuiltAlready has to be true before _BuildMainRole, since OnPlayerComplete ignores players
// until then.
void Lobby::OnSceneComplete() {
  _CreateUILobby();
  GameMode::OnSceneComplete();
  mRandCache.Init(GameTime::CurServerTime());
  bSceneBuiltAlready = true;
  engine::Engine* eng = engine::Engine::Current();
  goCamera = eng ? eng->FindWithTag("MainCamera") : nullptr;
  engine::GameObject* stick = eng ? eng->Find("JoyStick") : nullptr;
  if (stick && uilobby) {
    SceneInput& input = SceneInput::Instance();
    // Starting from an empty list makes this mode the first listener and the joystick the second,
    // whatever was registered before.
    input.RemoveAllListener();
    input.AddListener(this);
    // The mode decides first whether a touch is the town's; what it passes moves the stick.
    input.mCurJoystick = stick->GetComponent<Joystick5>();
    if (input.mCurJoystick) input.AddListener(input.mCurJoystick);
  }
  MainRoleNotifier::Instance().AddListener(this);
  _BuildMainRole();
  ScriptMgr::Instance().ScriptStaticCall("LobbyEvent.OnSceneBuild", {});
  FunctionParamSet fps;
  fps.SetObject<GameMode>("self", this);
  // The machine's name carries the scene index, so scene 12 would start "Lobby12", with this mode
  // as its "self".
  StartMachineWithParams("Lobby" + std::to_string(SceneIdx()), fps);
}

void Lobby::_BuildMainRole() {
  PlayerManager* players = PlayerManager::Cur();
  MainRole* me = players ? players->m_MainRole : nullptr;
  if (!me || !mGameScene) return;
  SceneZone* zone = nullptr;
  // An id of -1 means no remembered trigger, so the role arrives at the scene's entrance. Any
  // other id is looked up among the trigger zones and may match none; the role is then still built
  // but not moved below.
  if (me->m_lastEnterTriggerId == -1) {
    zone = mGameScene->mEntrance.Get();
  } else {
    for (auto& z : mGameScene->arTriggerZones)
      if (z && z->m_Id == me->m_lastEnterTriggerId) {
        zone = z.Get();
        break;
      }
  }
  // Mode and ride flag are set ahead of Build so that the build can already see them.
  me->mParentMode = this;
  me->mParamEx.bShowRide = true;
  me->Build();
  engine::GameObject* go = me->PlayerGO();
  engine::Engine* eng = engine::Engine::Current();
  if (!go || !zone || !eng) return;
  const engine::Vector3 c = zone->GetBounds().center;
  // Scatters arrivals around the zone's centre, at height 0: with the centre at x 10 and z 5, the
  // role lands between 7 and 13 in x and between 4 and 6 in z.
  const float x = c.x + eng->random().Range(-3.0f, 3.0f);
  const float z = c.z + eng->random().Range(-1.0f, 1.0f);
  me->vInitPos = engine::Vector3(x, 0, z);
  go->transform()->SetPosition(me->vInitPos);
}

void Lobby::OnPlayerComplete(Player* player) {
  if (!bSceneBuiltAlready || !player) return;
  GameMode::OnPlayerComplete(player);
  if (auto* me = dynamic_cast<MainRole*>(player)) {
    // This flag belongs to the mode object, so a main role completed again in the same town does
    // not enter twice. bFirstEnterLobby is static and spans towns; it is cleared only after the
    // entry steps have run.
    if (bMainRoleBuiltAlready) return;
    bMainRoleBuiltAlready = true;
    _OnMainRoleEnter(me, bFirstEnterLobby);
    bFirstEnterLobby = false;
    return;
  }
  // NPCs and players without a body stop here; what remains is another player's character, whose
  // audio player is closed.
  if (dynamic_cast<NPC*>(player) || !player->PlayerGO()) return;
  LogMgr::Log(LogMgr::LOG_FUNCTION, player->mRoleInfo.name() + " is in town " + std::to_string(SceneIdx()));
  if (PlayerMain* comp = player->PlayerComponent()) comp->CloseAudioPlayer();
}

void Lobby::_OnFirstEnterLobby(MainRole* mainRole) {
  if (!mainRole) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(728));
    return;
  }
  if (MainRoleNotifier::fnSetRoleData) {
    // Without the server hook the pair is 0 and an empty name. That is only logged, and the role
    // data is still handed over; a missing bag likewise counts as 0.
    auto [serverIdx, serverName] =
        MainRoleNotifier::fnCurGameServer ? MainRoleNotifier::fnCurGameServer() : std::pair<int32_t, std::string>{0, ""};
    if (serverIdx == 0 && serverName.empty()) LogMgr::Log(LogMgr::LOG_DEBUG, GameLang::GetText(729));
    const ItemPackage* bag = ItemPackage::Cur();
    MainRoleNotifier::fnSetRoleData("enterServer", std::to_string(mainRole->i64ID()), mainRole->mRoleInfo.name(),
                                    mainRole->mRoleInfo.lvl(), serverIdx, serverName, bag ? bag->GetYBNum() : 0,
                                    mainRole->mRoleInfo.vip(), "");
  }
  // The guild model asks for the own guild while it holds none.
  if (SendGuildRefresh) SendGuildRefresh();
  ScriptMgr::Instance().ScriptStaticCall("LobbyEvent.FirstEnterLobby", {});
  if (ItemPackage* bag = ItemPackage::Cur()) bag->ClearFreshAddItems();
}

void Lobby::_OnMainRoleEnter(MainRole* mainRole, bool first) {
  if (first) _OnFirstEnterLobby(mainRole);
  if (LoginMgr* login = LoginMgr::Cur()) login->lSceneID = SceneIdx();
  // Has to come before the scene-start event further down, which is fed to the processor
  // initialised here.
  _InitSceneEventProc();
  // The hub is set up before a guide, a scene event or the team step can reach it.
  if (uilobby) uilobby->OnMainRoleComplete();
  if (LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur()) fo->DetectOpenTip();
  if (uilobby)
    if (UILobbyFuncNotif* marks = uilobby->mFuncNotif.Get()) marks->EnterLobby();
  if (GuideNotifyLobbyChange) GuideNotifyLobbyChange();
  if (mGameScene) {
    // The request type serves only as a container: it goes straight into the local event processor
    // and is not sent to the server.
    Msg::SetEvent::Req ev;
    ev.set_evt(kEventSceneStart);
    ev.set_arg_a(0);
    mGameScene->mSceneEventProc.MsgInput(ev);
  }
  if (TeamOnEnterLobby) TeamOnEnterLobby(mainRole);
  ScriptMgr::Instance().ScriptStaticCall("LobbyEvent.EnterLobby", {});
  // Hub and guide state are read afresh here and again below, because the hooks and scripts called
  // in between may change them.
  if (mainRole && UI() && !(IsGuideBlockingInput && IsGuideBlockingInput())) OfferLevelUpCharge(*mainRole, *UI());
  // The first entry offers the check-in while today's is not done, then the notice board.
  if (first && UI() && !(IsGuideBlockingInput && IsGuideBlockingInput())) {
    // A counter of 0 opens the check-in and then the notices, 1 or more only the notices. A
    // missing role counts as not checked in.
    if (!mainRole || mainRole->GetCounterNum(Def::COUNTER_DONE_CHECKIN_SOLO, 0) < 1) UI()->CallLuaMember("OnBtnCheckIn");
    UI()->CallLuaMember("InvokeUIGameNotice");
  }
  if (mainRole) {
    ++nEntered;
    // A step of the road: on the console of an unattended run.
    LogMgr::Log(LogMgr::LOG_SYSTEM, "Town " + std::to_string(SceneIdx()) + " entered by " + mainRole->mRoleInfo.name());
  }
}

LobbyFunctionOpenMgr* Lobby::FunctionLimitMgr() { return LobbyFunctionOpenMgr::Cur(); }

void Lobby::_InitSceneEventProc() {
  if (mGameScene) mGameScene->mSceneEventProc.DoInit(SceneIdx(), mGameScene.get());
}

void Lobby::OnUpdate() {
  GameMode::OnUpdate();
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  PlayerManager* players = PlayerManager::Cur();
  if (MainRole* me = players ? players->m_MainRole : nullptr) {
    // Time adds up only while a main role exists, and the sum restarts at 0 instead of carrying
    // the excess over. With an interval of 0.5 s and frames of 0.2 s, the third frame reaches 0.6
    // and broadcasts.
    fMainRoleLastSyncTime += dt;
    if (fMainRoleLastSyncTime > ClientSettings::fLobbyMainRoleSyncPosTime) {
      me->BroadcastPos();
      fMainRoleLastSyncTime = 0;
    }
  }
  if (GuideOnUpdate) GuideOnUpdate(dt);
  if (mSceneLogicRun) mSceneLogicRun->DoUpdate(dt);
  if (BattlePubEffectContainer* c = mPubEffContainer.Get()) c->DoUpdate(dt);
}

void Lobby::OnLateUpdate() {
  GameMode::OnLateUpdate();
  if (mGameScene) mGameScene->DoLateUpdate();
  if (PlayerManager* players = PlayerManager::Cur()) {
    // The others, the main role, then the town's NPCs; walked in place, as a board's update
    // leaves the lists alone, so that a frame builds no list.
    auto board = [](Player* pl) {
      if (pl && pl->PlayerGO())
        if (PlayerMain* comp = pl->PlayerComponent()) comp->UpdateInfoBoard();
    };
    // The main role is left out here and handled after the loop, so its board is updated once and
    // after those of the others.
    for (const auto& pl : players->mSpawneActors)
      if (pl.get() != players->m_MainRole) board(pl.get());
    if (players->m_MainRole) board(players->m_MainRole);
    if (mNPCSpawner)
      for (const auto& pl : mNPCSpawner->mSpawneActors)
        if (pl && pl->IsNPC()) board(pl.get());
  }
}

void Lobby::OnPress(int /*nTouchID*/, engine::Vector2 vScreenPt, bool /*bDown*/, bool& bPassThrough) {
  // The answer for the caller: true lets the touch go on to the joystick, which was added after
  // this mode. An unset guide hook or a missing hub counts as not blocking.
  bPassThrough = !(IsGuideBlockingInput && IsGuideBlockingInput()) && !(uilobby && uilobby->IsBlockingClick());
  if (!bPassThrough) return;
  // A press on a widget stays with the UI; on the background or on nothing it moves the
  // joystick. Without the hub form no touch is taken by the town (see OnSceneComplete).
  widgets::Camera* cam = widgets::Camera::Current();
  if (!cam && uilobby) cam = uilobby->cachedCamera();
  // With no camera to test against, the touch stays passed on as decided above.
  if (!cam) return;
  engine::GameObject* hit = cam->Raycast(vScreenPt);
  bPassThrough = !hit || hit->name() == "LobbyBG";
}

void Lobby::OnClick(int /*nTouchID*/, engine::Vector2 /*vScreenPt*/, bool& bPassThrough) {
  // No raycast here, unlike OnPress: only the guide and the hub can hold a click or a drag back.
  bPassThrough = !(IsGuideBlockingInput && IsGuideBlockingInput()) && !(uilobby && uilobby->IsBlockingClick());
}

void Lobby::OnDrag(int /*nTouchID*/, engine::Vector2 /*cur*/, engine::Vector2 /*delta*/, bool& bPassThrough) {
  bPassThrough = !(IsGuideBlockingInput && IsGuideBlockingInput()) && !(uilobby && uilobby->IsBlockingClick());
}

void Lobby::OnDragEnd(int /*nTouchID*/) {}

void Lobby::OnClickBG(engine::Vector2 vScreenPt) {
  if (PlayerMain* comp = LobbyUtils::PlayerUnder(goCamera.Get(), vScreenPt)) OnPlayerClick(comp->mOwner);
}

void Lobby::OnPressBG(bool /*bPressed*/, engine::Vector2 /*vScreenPt*/) {}

void Lobby::OnPlayerClick(Player* player) {
  // The main role is sorted out first because tapping oneself does nothing; after the NPC branch,
  // whoever is left gets the info card.
  if (!player || dynamic_cast<MainRole*>(player) || !uilobby) return;
  if (dynamic_cast<NPC*>(player)) {
    engine::Debug::Log("点击NPC" + player->mRoleInfo.ShortDebugString());
    if (UILobby* ui = UI()) ui->InvokeUINPCLobbyDlg(player->i64ID());
    return;
  }
  if (auto* card = dynamic_cast<UIPlayerInfo*>(uilobby->InvokePlayerInfo())) card->ShowRole(player->mRoleInfo);
}

void Lobby::StartArena(const Def::Role* rival) {
  if (!rival) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(730));
    return;
  }
  // The rival has to be accepted before the scene change is requested, so that the arena does not
  // load without one. An unset hook counts as a refusal.
  if (!SetArenaRival || !SetArenaRival(*rival)) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Lobby: no arena rival for " + std::to_string(rival->id()));
    return;
  }
  SceneManager::Instance().ReqChangeScene(kArenaScene);
}

void Lobby::PublishToLua() {
  // The class is described once per process, while the publishing below runs on every call, so a
  // new Lua state receives the same description.
  static const bool described = [] {
    lua::Class<Lobby>("Lobby").Static("StartArena", [](lua::LuaTable rival) {
      Lobby* town = Cur();
      if (!town || !rival.IsValid()) return;
      // This record lives only for the duration of the call, so anything SetArenaRival keeps of it
      // has to be a copy.
      Def::Role role;
      ProtoLua::FromLua(rival, role);
      town->StartArena(&role);
    })
    .Static("DoAutoLevel", [](int32_t idx) {
      if (Lobby* town = Cur()) town->DoAutoLevel(idx);
    });
    return true;
  }();
  (void)described;
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->PublishClass(lua::ClassInfoOf<Lobby>());
}

void Lobby::IntractNPC(int32_t serial) {
  if (InteractSceneNPC) InteractSceneNPC(this, serial);
}

void LogModeStep(GameMode& mode, const char* step) {
  LogMgr::Log(LogMgr::LOG_FUNCTION, mode.DebugOut() + "." + step + " scene=" + std::to_string(mode.SceneIdx()));
}

void LobbySendAutoLevel(int32_t nSceneIdx) {
  Msg::AutoLevel::Req req;
  req.set_scene_id(nSceneIdx);
  req.set_type(1);
  // Without a network manager the request is dropped silently.
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.AutoLevel.Req", req);
}

void Lobby::DoAutoLevel(int32_t nSceneIdx) { LobbySendAutoLevel(nSceneIdx); }

void Lobby::OnModeExit(GameMode* next) {
  LogModeStep(*this, "OnModeExit");
  GameMode::OnModeExit(next);
  MainRoleNotifier::Instance().RemoveListener(this);
  SceneInput& input = SceneInput::Instance();
  input.RemoveListener(this);
  // The joystick is a listener of its own and must be removed before the pointer is cleared, as
  // that pointer is what identifies it.
  if (input.mCurJoystick) input.RemoveListener(input.mCurJoystick);
  input.mCurJoystick = nullptr;
  // From town to town the trigger id is forgotten, so _BuildMainRole uses the next town's
  // entrance. With any other next mode the id stays, and a later return can place the role at the
  // zone it left through.
  if (dynamic_cast<Lobby*>(next))
    if (PlayerManager* players = PlayerManager::Cur())
      if (players->m_MainRole) players->m_MainRole->m_lastEnterTriggerId = -1;
}

void Lobby::Release() {
  LogModeStep(*this, "Release");
  GameMode::Release();
  // From here on UI() finds no hub through this town, even if it is still the current mode.
  uilobby = nullptr;
  goCamera.Reset();
  // The runner releases its content before it is destroyed; a second Release finds it null and
  // skips this.
  if (mSceneLogicRun) mSceneLogicRun->ReleaseAll();
  mSceneLogicRun.reset();
}

void Lobby::OnDisconnect() {
  LogModeStep(*this, "OnDisconnect");
  if (uilobby) {
    uilobby->ShowDisconnect();
    return;
  }
  // Without the hub nothing can ask the player: back to login, and out of the channel account.
  if (DisconnectAndReturnToLogin) DisconnectAndReturnToLogin();
  // Logs out only when an account is logged in, and after the return to login was requested.
  if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
}

void Lobby::OnReconnectSucc() { LogModeStep(*this, "OnReconnectSucc"); }
