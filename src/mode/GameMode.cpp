/*
 * Runs a game mode on top of its scene and ties together the player manager, the NPC spawner, the
 * action machines, the scene logic and the network. GameModeInit asks for the current role and
 * seeds the random cache; OnSceneComplete asks for the scene's roles, and the answer updates known
 * players or spawns new ones. OnUpdate steps scene, players, NPCs and machines in that order. NPCs
 * spawned by serial go from their table row through GetSpawnPoint to the spawner, and the NPC
 * lookups all search the list that ForEachCharacter yields.
 */
#include "mode/GameMode.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <variant>

#include "Msg/GetCurrentRole.pb.h"
#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "platform/engine/Transform.h"
#include "scene/GroundSlopeCalc.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"
#include "scene/SceneNpcConf.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "scene/SceneManager.h"
#include "data/EffectResourceMgr.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "scene/CamShakeMgr.h"
#include "scene/CamSlowMotionMgr.h"

namespace {
PlayerManager* Players() { return PlayerManager::Cur(); }
void Send(const std::string& name, const google::protobuf::MessageLite& msg) {
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack(name, msg);
}
}  // namespace

// A null row skips only the log line; the machine runner and the NPC spawner are set up either
// way.
GameMode::GameMode(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* /*reply*/) {
  mActionMachineRun->Init(this);
  mNPCSpawner = std::make_unique<NPCSpawner>(1, this);
  if (!row) return;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "GameMode Created: scene=" + std::to_string(row->idx()));
}

GameMode::~GameMode() {
  // Cleared only if it still points here, because another mode may already have become the current
  // one.
  if (sCur == this) sCur = nullptr;
  // Repeats what Release does, so that a mode destroyed without Release does not stay registered
  // as a listener.
  PlayerBuildNotifier::Instance().RemoveListener(this);
}

void GameMode::GameModeInit() {
  Send("Msg.GetCurrentRole.Req", Msg::GetCurrentRole::Req());
  if (PlayerManager* players = Players()) players->RemoveAllPlayerExceptMainRole();
  PlayerBuildNotifier::Instance().RegisterListener(this);
  const int64_t uid = mGameScene ? mGameScene->lSceneUniqueID : 0;
  // Takes the low 32 bits of the scene's unique id, going through unsigned types: 4294967301,
  // which is 2^32 + 5, gives seed 5, and 4294967295 gives -1. The same id yields the same seed;
  // without a scene the seed is 0.
  const auto seed = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(uid) & 0xFFFFFFFFu));
  mRandCache.Init(seed);
  LogMgr::Log(LogMgr::LOG_BATTLE, "RandCache init as:" + std::to_string(seed));
}

void GameMode::OnSceneComplete() {
  EnterSection(0);
  if (PlayerManager* players = Players()) players->OnSceneComplete();
  Send("Msg.SyncRoles.Req", Msg::SyncRoles::Req());
  // Until the container exists, SpawnPubEffectRot returns null and no public effect appears.
  if (!mPubEffContainer && engine::Engine::Current()) mPubEffContainer = BattlePubEffectContainer::FindOrCreate();
}

// Feeds the section change to the scene's event processor as a locally built SetEvent request,
// with the section number in arg_a. Without a scene it does nothing.
void GameMode::EnterSection(int32_t nSection) {
  constexpr int32_t EVENT_ENTER_SECTION = 65;
  if (!mGameScene) return;
  Msg::SetEvent::Req r;
  r.set_evt(EVENT_ENTER_SECTION);
  r.set_arg_a(nSection);
  mGameScene->mSceneEventProc.MsgInput(r);
}

void GameMode::OnPlayerComplete(Player* player) {
  // Players that belong to another mode are ignored, so they do not enter this mode's scene.
  if (player && player->mParentMode == this && mGameScene) mGameScene->ProcPlayerEnter(player);
}

void GameMode::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) { _OnRecvSyncRolesDefault(res); }

// Players are matched by role id, so a repeated answer updates them instead of spawning them
// twice. Players absent from the answer are left as they are.
void GameMode::_OnRecvSyncRolesDefault(const Msg::SyncRoles::Res& res) {
  PlayerManager* players = Players();
  if (!players) return;
  for (const Def::Role& role : res.role()) {
    if (Player* known = players->GetPlayer(role.id())) {
      known->SetRoleInfoPub(role);
      continue;
    }
    Def::Role rec = role;
    // Calling mutable_pos creates the submessage with default fields, so the spawned role has a
    // position set.
    if (!rec.has_pos()) rec.mutable_pos();  // the origin
    players->Spawn(rec, this);
  }
}

void GameMode::OnUpdate() {
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  // Set before the scene check, so the shared frame times stay current even while there is no
  // scene.
  GameModeTiming::fUpdateLogicDeltaTime = dt;
  GameModeTiming::fUpdateVisualDeltaTime = dt;
  if (!mGameScene) return;
  mGameScene->Update();
  if (PlayerManager* players = Players()) players->Update(dt);
  if (mNPCSpawner) mNPCSpawner->Update(dt);
  if (mActionMachineRun) mActionMachineRun->DoUpdate(dt);
}

void GameMode::OnLateUpdate() {
  if (PlayerManager* players = Players()) players->LateUpdate();
  if (mNPCSpawner) mNPCSpawner->OnLateUpdate();
}

void GameMode::OnModeExit(GameMode* /*next*/) {
  if (mActionMachineRun) mActionMachineRun->ReleaseAll();
}

void GameMode::Release() {
  // Listening ends before the scene's exit, so a player built during OnExit no longer reports to
  // this mode.
  PlayerBuildNotifier::Instance().RemoveListener(this);
  if (mGameScene) mGameScene->OnExit();
}

void GameMode::EnterPVE(int32_t sceneId) { SceneManager::Instance().ReqChangeScene(sceneId); }

// The scene logic sees the event before the action machines do.
void GameMode::OnSceneEventTriggered(int32_t ev, int32_t param) {
  if (mSceneLogicRun) mSceneLogicRun->OnSceneEventTriggered(ev, param);
  if (mActionMachineRun) mActionMachineRun->OnSceneEventTriggered(ev, param);
}

void GameMode::StartLogic(const std::string& sLogic, const std::string& sParam) {
  if (mSceneLogicRun) mSceneLogicRun->StartLogic(sLogic, FunctionParamSet(sParam));
}

void GameMode::StopLogic(const std::string& sLogic) {
  if (mSceneLogicRun) mSceneLogicRun->StopLogic(sLogic);
}

void GameMode::StartMachine(const std::string& sLogic) {
  if (mActionMachineRun) mActionMachineRun->StartMachine(sLogic, nullptr, mGameScene.get());
}

void GameMode::StartMachineWithParams(const std::string& sLogic, const FunctionParamSet& fps) {
  if (!mActionMachineRun) return;
  // Texts, numbers and this mode as "self"-like object references carry over; other objects
  // have no machine value and are left out.
  SceneActionMachineRun::Params params;
  for (const FunctionParam& p : fps.lstParam) {
    // Two kinds of nothing are kept apart: an empty parameter becomes an empty machine value under
    // its name, while nullopt drops the parameter altogether.
    std::optional<ActionNode::MachineValue> v = std::visit(
        [&](const auto& x) -> std::optional<ActionNode::MachineValue> {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::monostate>) return ActionNode::MachineValue();
          else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, int32_t> ||
                             std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, bool>)
            return ActionNode::MachineValue(x);
          else if constexpr (std::is_same_v<T, double>) return ActionNode::MachineValue(static_cast<float>(x));
          else {
            // The pointer form of any_cast yields null on a mismatch instead of throwing. It
            // matches the exact type GameMode*, so a pointer stored as a derived mode's type is
            // dropped.
            auto* const* mode = std::any_cast<GameMode*>(&x.obj);
            if (!mode) return std::nullopt;
            return ActionNode::MachineValue(ActionNode::MachineObject{"GameMode", *mode, nullptr});
          }
        },
        p.value);
    if (v) params.emplace_back(p.name, std::move(*v));
  }
  mActionMachineRun->StartMachine(sLogic, &params, mGameScene.get());
}

engine::Vector3 GameMode::GetSpawnPoint(const Config::SceneNPC::Item* spwconf) {
  if (!spwconf) return {};
  return GetSpawnPoint(spwconf->postype(), spwconf->cellx(), spwconf->cellz());
}

// Turns a table position into a world point; postype selects how cx and cz are read. "gr", "cam"
// and any unlisted type take them as shares of the total, camera or spawn bounds, "p" as world
// coordinates without clamping, and "s_pos" and "f_pos" as offsets from the main role. The height
// comes from the ground at the resulting x and z. Without a scene the result is a default vector.
engine::Vector3 GameMode::GetSpawnPoint(const std::string& postype, float cx, float cz) {
  GameScene* scene = mGameScene.get();
  if (!scene) return {};
  auto percent = [&](const engine::Bounds& b, float& x, float& z) {
    // With bounds from 10 to 30 and cx a quarter of CELL_MAX, x is 10 + 0.25 * 20 = 15.
    x = b.min().x + cx / CELL_MAX * (b.max().x - b.min().x);
    z = b.min().z + cz / CELL_MAX * (b.max().z - b.min().z);
  };
  float x = 0, z = 0;
  if (postype == "gr") {
    percent(scene->GetTotalBounds(), x, z);
  } else if (postype == "p") {
    x = cx;
    z = cz;
  } else if (postype == "cam") {
    percent(scene->GetCamBounds(), x, z);
  } else if (postype == "s_pos" || postype == "f_pos") {
    const engine::Bounds b = scene->GetSpawnBounds();
    PlayerManager* players = Players();
    MainRole* me = players ? players->m_MainRole : nullptr;
    engine::GameObject* go = me ? me->PlayerGO() : nullptr;
    if (go) {
      const engine::Vector3 p = go->transform()->position();
      const PlayerMain* comp = me->PlayerComponent();
      const bool right = comp && comp->GetFace() == ePlayerFaceDir::right;
      // "f_pos" follows the facing, "s_pos" does not. For a main role at x 20 and cx 5, "f_pos"
      // gives 25 when facing right and 15 otherwise, while "s_pos" gives 25 both times. The clamp
      // keeps the point inside the spawn bounds.
      x = std::clamp(postype == "f_pos" && !right ? p.x - cx : p.x + cx, b.min().x, b.max().x);
      z = std::clamp(p.z + cz, b.min().z, b.max().z);
    } else {
      // Without a main role object there is nothing to offset from, so the centre is used and cx
      // and cz are ignored.
      x = b.center.x;
      z = b.center.z;
    }
  } else {
    percent(scene->GetSpawnBounds(), x, z);
  }
  return {x, GroundSlopeCalc::Instance().CalcGroundHeight(x, z), z};
}

// The list is a snapshot, so a caller may add or remove characters while walking it; the pointers
// themselves are not owned.
std::vector<Player*> GameMode::GetEnumerator() const {
  std::vector<Player*> out;
  ForEachCharacter([&out](Player* p) { out.push_back(p); });
  return out;
}

// Players first, then NPCs. Both loops go by index against the live count, so f should not add or
// remove characters; GetEnumerator is the way to do that.
void GameMode::ForEachCharacter(const std::function<void(Player*)>& f) const {
  if (PlayerManager* players = Players())
    for (int i = 0; i < players->GetPlayerCount(); ++i)
      if (Player* p = players->GetPlayerByIndex(i)) f(p);
  if (mNPCSpawner)
    for (int32_t i = 0; i < mNPCSpawner->GetPlayerCount(); ++i)
      if (Player* p = mNPCSpawner->GetPlayerByIndex(i)) f(p);
}

namespace {
// The first NPC of the mode's characters that matches.
template <class Match>
NPC* FindNPC(const GameMode& mode, const Match& match) {
  for (Player* pl : mode.GetEnumerator())
    if (auto* npc = dynamic_cast<NPC*>(pl); npc && match(*npc)) return npc;
  return nullptr;
}
}  // namespace

NPC* GameMode::GetNPCBySn(int32_t sn) {
  // An NPC without a scene row cannot match any serial.
  return FindNPC(*this, [sn](const NPC& npc) { return npc.mSceneNPCConf && npc.mSceneNPCConf->serial() == sn; });
}

// Several NPCs may share an index; the first one found is returned.
NPC* GameMode::GetNPCByIdx(int32_t idx) {
  return FindNPC(*this, [idx](const NPC& npc) { return npc.mNpcRoleConf.idx() == idx; });
}

NPC* GameMode::GetNPCById(int64_t id) {
  return FindNPC(*this, [id](const NPC& npc) { return npc.i64ID() == id; });
}

void GameMode::RemoveNPCP(const Config::SceneNPC::Item& spw_item) {
  NPC* npc = GetNPCByIdx(spw_item.npcidx());
  if (!npc || !mNPCSpawner) return;
  // Read before Release, so that the removal does not depend on the state of a released NPC.
  const int64_t id = npc->i64ID();
  npc->Release();
  mNPCSpawner->RemovePlayer(id);
}

engine::GameObject* GameMode::SpawnPubEffect(const std::string& sRes, engine::Vector3 pos) {
  return SpawnPubEffectRot(sRes, pos, engine::Quaternion::Identity());
}

engine::GameObject* GameMode::SpawnPubEffectRot(const std::string& sRes, engine::Vector3 pos, engine::Quaternion rot) {
  BattlePubEffectContainer* c = mPubEffContainer.Get();
  engine::Engine* eng = engine::Engine::Current();
  if (!c || sRes.empty() || !eng) return nullptr;
  // The name is used as a resource path, so one that fails the relative path check is refused
  // before any lookup.
  if (!engine::IsSafeRelativePath(sRes)) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Refused effect name: " + sRes);
    return nullptr;
  }
  // Through the effect bundles' index, else the packaged resource at that path.
  std::shared_ptr<engine::Template> t = EffectResourceMgr::Instance().GetEffectPrefab(sRes);
  engine::GameObject* go = t ? eng->Instantiate(t) : nullptr;
  if (!go) return nullptr;
  go->transform()->SetPosition(pos);
  go->transform()->SetRotation(rot);
  // A public one-shot effect runs on its own clock; its container drops it once it ends.
  if (fnRunOnOwnClock) fnRunOnOwnClock(go);
  // From here the container destroys the object once it turns inactive, so callers should not hold
  // on to the returned pointer.
  c->RefPubEffect(go);
  return go;
}

void GameMode::CamShake(float x, float y, float z, float fTime) { CamShakeMgr::Instance().AddCamShake({x, y, z}, fTime, {}); }

// The arguments change places: the rate comes first here, the time first in the manager's call.
void GameMode::CamSlowMotion(float rate, float fTime) { CamSlowMotionMgr::Instance().SetSlowMotionSimple(fTime, rate, false); }

bool GameMode::NPCExist() const { return mNPCSpawner && mNPCSpawner->GetActivePlayerCount() > 0; }

// Resolves the serial in two steps: scene and serial give the spawn row, and that row's NPC index
// gives the role row, whose type "npcp" picks the spawn path. A missing row at either step is
// shown as a HUD error and nothing is spawned.
void GameMode::SpawnNPCBySerial(int32_t nSerial) {
  if (nSerial == 0) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "input nSerial is something wrong, check it");
    return;
  }
  const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(SceneIdx(), nSerial);
  if (!row) {
    HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(923), SceneIdx(), nSerial));
    return;
  }
  const Config::RoleNPC::Item* role = NPCRoleConf::Instance().Find(row->npcidx());
  if (!role) {
    HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(924), row->npcidx()));
    return;
  }
  if (role->type() == "npcp")
    SpawnNPCP_Imp(*row);
  else
    SpawnSceneNPC_Imp(row);
}

NPC* GameMode::SpawnSceneNPC_Imp(const Config::SceneNPC::Item* cmd) {
  // A serial that is already present is not spawned again; the caller gets null, not the existing
  // NPC.
  if (!cmd || !mNPCSpawner || GetNPCBySn(cmd->serial())) return nullptr;
  return mNPCSpawner->SpawnByCmd(GetSpawnPoint(cmd), *cmd);
}

NPC* GameMode::SpawnNPCP_Imp(const Config::SceneNPC::Item& spw_item) {
  if (!mNPCSpawner) return nullptr;
  NPC* npc = mNPCSpawner->SpawnNPCP(spw_item, GetSpawnPoint(&spw_item));
  // Null covers both a failed spawn and an NPC of another type.
  return dynamic_cast<NPCP*>(npc) ? npc : nullptr;
}
