/*
 * Runs the escort lobby: escort events become walking carts, and robbery answers become a scene
 * change. OnSceneComplete loads the hub form, builds the main role, subscribes to the notifiers
 * and requests the escort events; the main role's first completion starts the first _FillEscorts.
 * A cart's role is requested by id, spawned once OnRecvRole gets the answer, and set at its place
 * on the road in OnPlayerComplete. After that, OnUpdate regularly checks the carts against server
 * time. EventMgr holds the escorts, hsRequestedID the answers still awaited, and the static
 * mRoberySession the robbery under way.
 */
#include "lobby/TransportLobby.h"

#include <algorithm>
#include <vector>

#include "Msg/GetEvents.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerInput.h"
#include "actor/npc/NPC.h"
#include "core/GameTime.h"
#include "core/Joystick5.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyUtils.h"
#include "lobby/TransportLobbyScene.h"
#include "lobby/UITransportLobby.h"
#include "login/LoginMgr.h"
#include "mode/BattlePubEffectContainer.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"
#include "scene/GroundSlopeCalc.h"
#include "scene/SceneManager.h"
#include "scene/SceneZone.h"
#include "ui/UIFormRes.h"
#include "ui/UIUtils.h"

namespace {
constexpr int32_t kEscortSceneStart = 11;
constexpr int32_t kEscortArenaScene = 210001;
// A cart whose event has this status is neither shown by _IsShown nor moved by
// _DoPlayerMoveByTransportProgress.
constexpr int32_t kEscortStatusInvalid = 1;

bool IsEscortNPC(const Player* pl) { return dynamic_cast<const NPC*>(pl) != nullptr; }
}  // namespace

TransportLobby::TransportLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : GameMode(row, reply) {
  uilobby = nullptr;
  bSceneBuiltAlready = false;
  mSceneLogicRun = std::make_unique<SceneLogicRun>();
  mSceneLogicRun->Init(this);
  fLastUpdateMoveEllaps = 0;
  // The session is static and outlives a mode. Left in place, an old one still in req_role could
  // match a role answer here and start a scene change.
  mRoberySession.reset();
}

// Repeats the removals of OnModeExit for a mode destroyed without that call: the notifiers are
// singletons and would otherwise keep a pointer to a dead listener.
TransportLobby::~TransportLobby() {
  MainRoleNotifier::Instance().RemoveListener(this);
  SceneInput::Instance().RemoveListener(this);
  RoleRequestMgr::Instance().RemoveListener(this);
  EventMgr::Instance().RemoveListener(this);
  SetEventNotifier::Instance().RemoveListener(this);
}

TransportLobby* TransportLobby::Cur() { return dynamic_cast<TransportLobby*>(GameMode::Cur()); }

UITransportLobby* TransportLobby::UI() {
  TransportLobby* cur = Cur();
  return cur ? cur->uilobby.Get() : nullptr;
}

void TransportLobby::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  if (mGameScene) return;
  auto scene = std::make_unique<TransportLobbyScene>(row, reply);
  scene->mOwner = this;
  scene->RegisterListener(this);
  mGameScene = std::move(scene);
  LogModeStep(*this, "ConstructScene");
}

int32_t TransportLobby::_Now() const { return GameTime::CurServerTime(); }

PlayerMain* TransportLobby::GetSelfPlayer() const { return PlayerManager::CurMainRoleComponent(); }

// The form hangs under the first active camera on the GUI layer. The search ends there even if the
// load fails; uilobby then stays empty and OnSceneComplete adds no listeners.
void TransportLobby::_CreateUILobby() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  const int gui = eng->physics().NameToLayer("GUI");
  for (widgets::Camera* cam : eng->FindObjectsOfType<widgets::Camera>()) {
    if (cam->gameObject()->layer() != gui || !cam->gameObject()->activeInHierarchy()) continue;
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UITransportLobby", cam->transform());
    if (UITransportLobby* ui = go ? go->GetComponent<UITransportLobby>() : nullptr) uilobby = ui;
    return;
  }
}

void TransportLobby::OnSceneComplete() {
  // Must be set before _BuildMainRole, because OnPlayerComplete ignores any player that completes
  // while this is false.
  bSceneBuiltAlready = true;
  _CreateUILobby();
  GameMode::OnSceneComplete();
  _BuildMainRole();
  engine::Engine* eng = engine::Engine::Current();
  goCamera = eng ? eng->FindWithTag("MainCamera") : nullptr;
  engine::GameObject* stick = eng ? eng->Find("JoyStick") : nullptr;
  if (uilobby && stick) {
    SceneInput& input = SceneInput::Instance();
    // Has to precede the AddListener calls below, or it would drop this mode and the joystick as
    // well.
    input.RemoveAllListener();
    input.AddListener(this);
    MainRoleNotifier::Instance().AddListener(this);
    input.mCurJoystick = stick->GetComponent<Joystick5>();
    if (input.mCurJoystick) input.AddListener(input.mCurJoystick);
    RoleRequestMgr::Instance().AddListener(this);
    EventMgr::Instance().AddListener(this);
    SetEventNotifier::Instance().AddListener(this);
  } else {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "TransportLobby: no hub form or joystick, the carts are not followed");
  }
  // Sent after EventMgr has this mode as a listener, so the updates that follow can reach
  // OnEventUpdate. The request also goes out when the form or joystick is absent.
  Msg::GetEvents::Req req;
  req.set_type(EVENT_OPER_ESCORT);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetEvents.Req", req);
  LogModeStep(*this, "OnSceneComplete");
}

namespace {
// A last trigger id of -1 means no zone was recorded, so the entrance is used. An id that matches
// no trigger zone gives null, and the callers then leave the role where it is.
SceneZone* MainRoleZone(GameScene& scene, const MainRole& me) {
  if (me.m_lastEnterTriggerId == -1) return scene.mEntrance.Get();
  for (auto& z : scene.arTriggerZones)
    if (z && z->m_Id == me.m_lastEnterTriggerId) return z.Get();
  return nullptr;
}
}  // namespace

void TransportLobby::_BuildMainRole() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !mGameScene) return;
  me->mParentMode = this;
  me->mParamEx.bShowRide = true;
  me->Build();
  SceneZone* zone = MainRoleZone(*mGameScene, *me);
  engine::GameObject* go = me->PlayerGO();
  engine::Engine* eng = engine::Engine::Current();
  if (!go || !zone || !eng || !me->PlayerComponent()) return;
  const engine::Vector3 c = zone->GetBounds().center;
  // A first place near the zone's centre, up to 3 off in x and 1 in z. OnMainRoleEnter later draws
  // a new one along the road.
  me->vInitPos = engine::Vector3(c.x + eng->random().Range(-3.0f, 3.0f), 0, c.z + eng->random().Range(-1.0f, 1.0f));
  go->transform()->SetPosition(me->vInitPos);
}

// Runs once per mode, guarded by bMainRoleBuiltAlready in OnPlayerComplete. Without a zone only
// the placing is skipped; the remaining steps still run.
void TransportLobby::OnMainRoleEnter(MainRole* me) {
  engine::Engine* eng = engine::Engine::Current();
  if (SceneZone* zone = mGameScene ? MainRoleZone(*mGameScene, *me) : nullptr; zone && eng) {
    // The lobby's road: the x is of the scene, not of the zone.
    const float x = eng->random().Range(2.84f, 28.93f);
    const float z = zone->GetBounds().center.z + eng->random().Range(-1.0f, 1.0f);
    me->vInitPos = engine::Vector3(x, 0, z);
    if (engine::GameObject* go = me->PlayerGO()) go->transform()->SetPosition(me->vInitPos);
  }
  if (LoginMgr* login = LoginMgr::Cur()) login->lSceneID = SceneIdx();
  // Has to come before the start event below: DoInit gives the event processor the scene index and
  // scene it works on.
  _InitSceneEventProc();
  if (UITransportLobby* ui = uilobby.Get()) ui->OnMainRoleComplete();
  if (Lobby::GuideNotifyLobbyChange) Lobby::GuideNotifyLobbyChange();
  if (mGameScene) {
    Msg::SetEvent::Req ev;
    ev.set_evt(kEscortSceneStart);
    ev.set_arg_a(0);
    mGameScene->mSceneEventProc.MsgInput(ev);
  }
  // Works from the events already in the store. The own cart is spawned directly as its role data
  // is at hand; later fills request it, and _ProcSpawnTransport puts the copy in place of the
  // answer.
  _FillEscorts(true, true);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "Escort lobby " + std::to_string(SceneIdx()) + " entered by " + me->mRoleInfo.name());
}

void TransportLobby::_InitSceneEventProc() {
  if (mGameScene) mGameScene->mSceneEventProc.DoInit(SceneIdx(), mGameScene.get());
}

// ---------------------------------------------------------------- escort rules

bool TransportLobby::IsEscortEnded(const Def::Event& evt) const {
  // With arg_a 5000 and end_arg_a 600000 the end is 5000 + 600 = 5600, and at exactly 5600 the
  // escort counts as ended. A missing row gives false here, yet _IsShown still hides the escort,
  // since IsEscortLevelVisible needs the same row.
  const DetailRow row = fnQuestDetail ? fnQuestDetail(evt.type()) : nullptr;
  if (!row) return false;
  // Stamps and lengths from the wire and the tables: summed in 64 bits.
  return !(_Now() < int64_t{evt.arg_a()} + row->end_arg_a() / 1000);
}

// The counter must equal the row's level, so escorts of lower levels are hidden just like those of
// higher ones.
bool TransportLobby::IsEscortLevelVisible(const Def::Event& evt) const {
  const DetailRow row = fnQuestDetail ? fnQuestDetail(evt.type()) : nullptr;
  const MainRole* me = PlayerManager::CurMainRole();
  return row && me && me->GetCounterNum(COUNTER_TRANSPORT_SECTION_LEVEL, 0) == row->level();
}

// True for the last `safe` seconds before the end and from then on. With an end at 5600 and a safe
// time of 60 it holds from 5540, and _RefreshTransportPlayers takes the cart away from that
// moment.
bool TransportLobby::IsEscortInSafeTime(const Def::Event& evt) const {
  const DetailRow row = fnQuestDetail ? fnQuestDetail(evt.type()) : nullptr;
  if (!row) return false;
  const int32_t safe = CounterConf::Instance().GetCounterValue(CONST_ESCORT_SAFE_TIME, 0);
  return _Now() >= int64_t{row->end_arg_a() / 1000} + evt.arg_a() - safe;
}

bool TransportLobby::_IsShown(const Def::Event& evt) const {
  return !IsEscortEnded(evt) && IsEscortLevelVisible(evt) && evt.status() != kEscortStatusInvalid;
}

void TransportLobby::_FillEscorts(bool limit, bool spawnOwn) {
  std::vector<Def::Event>* events = EventMgr::Instance().GetEvents(EVENT_OPER_ESCORT);
  PlayerManager* players = PlayerManager::Cur();
  MainRole* me = PlayerManager::CurMainRole();
  if (!events || !players || !me) return;
  // Copied: a spawn may change the store's listeners, never its rows, but the walk stays simple.
  const std::vector<Def::Event> list = *events;
  // Without the limit the free places are not checked here and at most the first ten rows are
  // walked; the cap in _RequestTransportPlayer still applies.
  const size_t count = limit ? list.size() : std::min<size_t>(PLAYET_COUNT, list.size());
  // With 7 players present n is 3, so the limited walk stops after three shown rows. Hidden rows
  // use up no place.
  int32_t n = PLAYET_COUNT - players->GetPlayerCount();
  for (size_t i = 0; i < count; ++i) {
    if (limit && n < 1) break;
    const Def::Event& e = list[i];
    if (!_IsShown(e)) continue;
    if (spawnOwn && e.role_a() == me->i64ID()) _SpawnTransportPlayer(_MainRoleCopy());
    else _RequestTransportPlayer(e.role_a());
    --n;
  }
}

void TransportLobby::_RequestTransportPlayer(int64_t id) {
  PlayerManager* players = PlayerManager::Cur();
  const int32_t have = players ? players->GetPlayerCount() : 0;
  // Awaited roles count as taken places: 6 players present and 4 requests pending make 10, so
  // another request is not sent until one of them is gone.
  if (static_cast<int32_t>(hsRequestedID.size()) + have >= PLAYET_COUNT) return;
  // Noted before sending, because OnRecvRole spawns a role only if its id is found here.
  hsRequestedID.insert(id);
  RoleRequestMgr::SendReqRole(id);
}

Def::Role TransportLobby::_MainRoleCopy() const {
  Def::Role copy;
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return copy;
  const Def::Role& src = me->mRoleInfo;
  // Id 0 marks the main role's own cart and keeps it apart from the main role itself. _EscortOf
  // maps 0 back to the real id, and OnPlayerClick ignores it.
  copy.set_id(0);
  copy.set_name(src.name());
  copy.set_lvl(src.lvl());
  copy.set_cls(src.cls());
  copy.set_scene(src.scene());
  copy.set_vip(src.vip());
  *copy.mutable_counter() = src.counter();
  *copy.mutable_item() = src.item();
  *copy.mutable_attr() = src.attr();
  return copy;
}

void TransportLobby::_ProcSpawnTransport(const Def::Role& role) {
  const MainRole* me = PlayerManager::CurMainRole();
  if (me && role.id() == me->i64ID()) _SpawnTransportPlayer(_MainRoleCopy());
  else _SpawnTransportPlayer(role);
}

// Takes the role by value because the position is overwritten. The cart starts at the left edge
// with a random z; OnPlayerComplete then moves x to the escort's progress and keeps that z.
void TransportLobby::_SpawnTransportPlayer(Def::Role role) {
  PlayerManager* players = PlayerManager::Cur();
  engine::Engine* eng = engine::Engine::Current();
  if (!players || !mGameScene || !eng) return;
  const engine::Bounds b = mGameScene->GetMovableBounds();
  role.mutable_pos()->set_x(b.min().x);
  role.mutable_pos()->set_z(eng->random().Range(b.min().z, b.max().z));
  Player* pl = players->Spawn(role, this);
  if (!pl) return;  // the scene's limit of shown players
  pl->mParamEx.bShowUIInfo = true;
  pl->mParamEx.bShowPet = false;
  pl->mParamEx.bShowRide = false;
}

// Returns a pointer into EventMgr's store, or null when the player has no escort. Callers that go
// on to move the player copy the event first.
const Def::Event* TransportLobby::_EscortOf(const Player& pl) const {
  const MainRole* me = PlayerManager::CurMainRole();
  const int64_t id = pl.i64ID() == 0 && me ? me->i64ID() : pl.i64ID();
  return EventMgr::Instance().GetEvent(EVENT_OPER_ESCORT, id, 0);
}

void TransportLobby::OnPlayerComplete(Player* player) {
  if (!bSceneBuiltAlready || !player) return;
  GameMode::OnPlayerComplete(player);
  if (auto* me = dynamic_cast<MainRole*>(player)) {
    // The main role may complete more than once; the entry steps run only the first time, while
    // the board's box is hidden on each completion.
    if (!bMainRoleBuiltAlready) {
      bMainRoleBuiltAlready = true;
      OnMainRoleEnter(me);
    }
    if (PlayerMain* comp = me->PlayerComponent())
      if (PlayerInfoBoard* board = comp->mInfoBoard.Get())
        if (engine::Transform* box = board->transform()->Find("box")) box->gameObject()->SetActive(false);
    return;
  }
  if (IsEscortNPC(player) || !player->PlayerComponent()) return;
  player->PlayerComponent()->CloseAudioPlayer();
  if (const Def::Event* evt = _EscortOf(*player)) {
    const Def::Event copy = *evt;
    _DoPlayerMoveByTransportProgress(*player, copy, true);
  }
  _UpdatePlayerInfoBoard(*player);
}

// Turns elapsed server time into an x on the road. A teleport sets it at once, snapped to the
// ground slope, for a cart that has just appeared; otherwise the cart's input is told to walk
// there.
void TransportLobby::_DoPlayerMoveByTransportProgress(Player& pl, const Def::Event& evt, bool bTeleport) {
  PlayerMain* comp = pl.PlayerComponent();
  if (!comp || evt.status() == kEscortStatusInvalid || !mGameScene) return;
  const DetailRow row = fnQuestDetail ? fnQuestDetail(evt.type()) : nullptr;
  // Below 1000 the integer division gives 0 seconds, and the progress would be divided by zero.
  if (!row || row->end_arg_a() < 1000) return;
  const float secs = static_cast<float>(row->end_arg_a() / 1000);
  // An escort of 600 seconds begun 150 seconds ago gives t = 0.25; on bounds from 0 to 40 that is
  // x = 10. The clamp keeps a start in the future at the left edge and a late one at the right.
  const float t = std::clamp(static_cast<float>(int64_t{_Now()} - evt.arg_a()) / secs, 0.0f, 1.0f);
  const engine::Bounds b = mGameScene->GetMovableBounds();
  const float x = b.min().x + (b.max().x - b.min().x) * t;
  engine::GameObject* go = pl.PlayerGO();
  if (!go) return;
  engine::Vector3 at = go->transform()->position();
  if (bTeleport) {
    at.x = x;
    go->transform()->SetPosition(GroundSlopeCalc::Instance().SnapToSlop(at));
  } else if (comp->mInput) {
    PlayerInputHelper_Move::BeginHelpMove(comp->mInput.get(), x, at.z);
  }
}

// The box shows only for a player with both an escort event and its detail row; the row's rank
// picks the sprite.
void TransportLobby::_UpdatePlayerInfoBoard(Player& pl) {
  PlayerMain* comp = pl.PlayerComponent();
  PlayerInfoBoard* board = comp ? comp->mInfoBoard.Get() : nullptr;
  engine::Transform* box = board ? board->transform()->Find("box") : nullptr;
  if (!box) return;
  const Def::Event* evt = _EscortOf(pl);
  const DetailRow row = evt && fnQuestDetail ? fnQuestDetail(evt->type()) : nullptr;
  UIImageFrame* frame = box->gameObject()->GetComponent<UIImageFrame>();
  box->gameObject()->SetActive(row != nullptr);
  if (row && frame) frame->SetSprite(row->rank());
}

// Works in two passes: the walk over mSpawneActors only sorts carts into those to remove and those
// to move, so nothing is erased from the list while it is being iterated.
void TransportLobby::_RefreshTransportPlayers() {
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return;
  std::vector<int64_t> gone;
  std::vector<std::pair<int64_t, Def::Event>> walk;
  for (const auto& p : players->mSpawneActors) {
    Player* pl = p.get();
    if (!pl || pl == players->m_MainRole || !pl->PlayerGO() || IsEscortNPC(pl)) continue;
    const Def::Event* evt = _EscortOf(*pl);
    if (!evt || !_IsShown(*evt) || IsEscortInSafeTime(*evt)) gone.push_back(pl->i64ID());
    else walk.emplace_back(pl->i64ID(), *evt);
  }
  for (int64_t id : gone) {
    players->RemovePlayer(id);
    // The scene is told as well, so that its position manager drops the player.
    if (GameMode* mode = GameMode::Cur(); mode && mode->GetScene()) mode->GetScene()->ProcPlayerLeave(id);
  }
  // Looked up again by id, since the player may be gone after the removals.
  for (auto& [id, evt] : walk)
    if (Player* pl = players->GetPlayer(id)) _DoPlayerMoveByTransportProgress(*pl, evt, false);
}

// ---------------------------------------------------------------- frames

void TransportLobby::OnUpdate() {
  GameMode::OnUpdate();
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  if (mSceneLogicRun) mSceneLogicRun->DoUpdate(dt);
  if (BattlePubEffectContainer* c = mPubEffContainer.Get()) c->DoUpdate(dt);
  fLastUpdateMoveEllaps += dt;
  if (fLastUpdateMoveEllaps >= UPDATE_MOVE_INTERVAL) {
    // Starts again from zero, so time beyond the interval is dropped and a long frame causes one
    // refresh, not several.
    fLastUpdateMoveEllaps = 0;
    _RefreshTransportPlayers();
  }
}

void TransportLobby::OnLateUpdate() {
  GameMode::OnLateUpdate();
  // The camera steps come first, so the info boards are updated after this frame's camera work.
  if (auto* scene = dynamic_cast<TransportLobbyScene*>(mGameScene.get())) scene->DoLateUpdate();
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return;
  auto board = [](Player* pl) {
    if (pl && pl->PlayerGO())
      if (PlayerMain* comp = pl->PlayerComponent()) comp->UpdateInfoBoard();
  };
  for (const auto& pl : players->mSpawneActors) board(pl.get());
  if (mNPCSpawner)
    for (const auto& pl : mNPCSpawner->mSpawneActors) board(pl.get());
}

// ---------------------------------------------------------------- taps

void TransportLobby::OnClickBG(engine::Vector2 vScreenPt) {
  if (PlayerMain* comp = LobbyUtils::PlayerUnder(goCamera.Get(), vScreenPt)) OnPlayerClick(comp->mOwner);
}

// Only other players' carts open the robbery form: the main role, its own cart with id 0 and NPCs
// are ignored.
void TransportLobby::OnPlayerClick(Player* player) {
  if (!player || dynamic_cast<MainRole*>(player) || player->i64ID() == 0 || IsEscortNPC(player)) return;
  UITransportLobby* ui = uilobby.Get();
  if (ui && fnShowRobbery) fnShowRobbery(ui, player->mRoleInfo);
}

void TransportLobby::IntractNPC(int32_t serial) { OnPlayerClick(GetNPCBySn(serial)); }

void TransportLobby::StartArena(const Def::Role* rival) {
  if (!rival) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(766));
    return;
  }
  // The rival must be accepted before the scene change is requested; an unset hook or a refusal
  // ends here with a log entry.
  if (!Lobby::SetArenaRival || !Lobby::SetArenaRival(*rival)) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "TransportLobby: no arena rival for " + std::to_string(rival->id()));
    return;
  }
  SceneManager::Instance().ReqChangeScene(kEscortArenaScene);
}

// Keeps one node per idx and counts repeats: adding 7, 7, 9 leaves {7, 2} and {9, 1}.
void TransportLobby::AddReliveUstate(int32_t idx) {
  for (UstateStackNode& n : lstUsStack)
    if (n.us == idx) {
      ++n.stack;
      return;
    }
  lstUsStack.push_back({idx, 1});
}

// ---------------------------------------------------------------- answers

void TransportLobby::_StartRobbery(const Def::Event& evt) {
  // Events whose role_a is not the main role are dropped. Otherwise role_b becomes the target, and
  // the session replaces any earlier one.
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me || evt.role_a() != me->i64ID()) return;
  RoberySession s;
  s.evt = evt;
  s.lRobDestId = evt.role_b();
  s.nDestSceneIdx = evt.event() == EVENT_OPER_ESCORT_ROB_ANTI ? ROB_BACK_SCENE_IDX : ROB_SCENE_IDX;
  s.eStatus = RoberySession::Status::req_role;
  mRoberySession = std::move(s);
  // The session is stored before the request goes out, so OnRecvRole can match the answer to it.
  RoleRequestMgr::SendReqRole(mRoberySession->lRobDestId);
}

void TransportLobby::OnEventUpdate(const Def::Event& evt) {
  if (evt.event() == EVENT_OPER_ESCORT) {
    _FillEscorts(true, false);
  } else if (evt.event() == EVENT_OPER_ESCORT_ROB || evt.event() == EVENT_OPER_ESCORT_ROB_ANTI) {
    _StartRobbery(evt);
  }
}

void TransportLobby::OnSetEvent(const Msg::SetEvent::Res& res) {
  // A non-zero code is ignored, so neither carts nor a robbery follow from it.
  if (res.code() != 0) return;
  if (res.evt() == EVENT_OPER_ESCORT) {
    _FillEscorts(false, false);
  } else if ((res.evt() == EVENT_OPER_ESCORT_ROB || res.evt() == EVENT_OPER_ESCORT_ROB_ANTI) && res.has_event()) {
    _StartRobbery(res.event());
  }
}

void TransportLobby::OnRecvRole(const Def::Role& role) {
  // One answer can serve both purposes: erase tells whether a cart was waiting for this role, and
  // the robbery check below runs either way.
  if (hsRequestedID.erase(role.id()) > 0) _ProcSpawnTransport(role);
  if (mRoberySession && mRoberySession->eStatus == RoberySession::Status::req_role &&
      role.id() == mRoberySession->lRobDestId) {
    mRoberySession->roleDest = role;
    // Leaving req_role makes a repeated answer for the same role fail the test above, so the scene
    // change is requested once per session.
    mRoberySession->eStatus = RoberySession::Status::fight;
    SceneManager::Instance().ReqChangeScene(mRoberySession->nDestSceneIdx);
  }
}

// ---------------------------------------------------------------- leaving

void TransportLobby::OnModeExit(GameMode* next) {
  LogModeStep(*this, "OnModeExit");
  GameMode::OnModeExit(next);
  MainRoleNotifier::Instance().RemoveListener(this);
  SceneInput& input = SceneInput::Instance();
  input.RemoveListener(this);
  if (input.mCurJoystick) input.RemoveListener(input.mCurJoystick);
  input.mCurJoystick = nullptr;
  // On the way to a Lobby the last trigger zone is forgotten; -1 is the value MainRoleZone reads
  // as the entrance.
  if (dynamic_cast<Lobby*>(next))
    if (MainRole* me = PlayerManager::CurMainRole()) me->m_lastEnterTriggerId = -1;
  RoleRequestMgr::Instance().RemoveListener(this);
  EventMgr::Instance().RemoveListener(this);
  SetEventNotifier::Instance().RemoveListener(this);
}

void TransportLobby::Release() {
  LogModeStep(*this, "Release");
  GameMode::Release();
  uilobby = nullptr;
  goCamera.Reset();
  // ReleaseAll needs the runner alive, so it comes before the reset. OnUpdate tests the pointer
  // for the time after.
  if (mSceneLogicRun) mSceneLogicRun->ReleaseAll();
  mSceneLogicRun.reset();
}
