/*
 * Keeps the guild town's scene in step with the guild's state. Update does timed work that depends
 * on the scene number: monsters in the dungeon, entrances and tips in the hall, the match timeout
 * in the war lobby. Guild and event notices refresh the same things between those ticks, and
 * bosses are checked only on guild notices. Monsters and bosses both end in _SpwanOrRemove, which
 * may be called repeatedly for the same NPC. The hub form is looked up afresh through the current
 * mode, as it can be absent.
 */
#include "lobby/GuildLobbyScene.h"

#include "Cfg/RoleNPC.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/npc/NPCSpawner.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "lobby/GuildLobby.h"
#include "lobby/UIGuildLobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/GameSceneModel.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "scene/SceneNpcConf.h"
#include "scene/SceneZone.h"
#include "ui/HUDInfo.h"

namespace {
GuildLobby::Hooks& SceneHooks() { return GuildLobby::hooks; }

UIGuildLobby* SceneHub() {
  GuildLobby* mode = GuildLobby::Cur();
  return mode ? mode->uiGuildLobby.Get() : nullptr;
}

int32_t SceneWarScene() { return SceneHooks().fnGuildWarSceneId ? SceneHooks().fnGuildWarSceneId() : 961001; }

// A missing parent or child is skipped, so a scene model need not contain both trigger groups.
void SetChildActive(engine::Transform* parent, const char* child, bool active) {
  if (!parent) return;
  if (engine::Transform* c = parent->Find(child)) c->gameObject()->SetActive(active);
}
}  // namespace

GuildLobbyScene::GuildLobbyScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene)
    : LobbyScene(conf, change_scene) {
  if (SceneHooks().fnWatchGuild) {
    SceneHooks().fnWatchGuild(this, true);
    // Remembers that the scene was really added, so that it is taken off only if it was put on.
    bWatching = true;
  }
  EventMgr::Instance().AddListener(this);
}

GuildLobbyScene::~GuildLobbyScene() {
  // Does something only when OnExit has not run, since that clears bWatching; the guild model must
  // not keep a pointer to a destroyed scene.
  if (bWatching && SceneHooks().fnWatchGuild) SceneHooks().fnWatchGuild(this, false);
  EventMgr::Instance().RemoveListener(this);
}

void GuildLobbyScene::OnExit() {
  LobbyScene::OnExit();
  if (bWatching && SceneHooks().fnWatchGuild) SceneHooks().fnWatchGuild(this, false);
  bWatching = false;
  EventMgr::Instance().RemoveListener(this);
}

void GuildLobbyScene::_HandleResorecePreload() {
  if (fnGuildScenePreload) fnGuildScenePreload(_Idx());
}

void GuildLobbyScene::_InitSceneLogicPart() {
  // Calls GameScene's version directly, passing over LobbyScene in between.
  GameScene::_InitSceneLogicPart();
  arGuildTriggerZones.clear();
  if (engine::GameObject* logic = goLogicRoot.Get())
    if (engine::Transform* t2 = logic->transform()->Find("triggers2"))
      for (SceneZone* z : t2->gameObject()->GetComponentsInChildren<SceneZone>(true)) arGuildTriggerZones.emplace_back(z);
  for (auto& z : arGuildTriggerZones)
    if (SceneZone* zone = z.Get()) zone->RebuildEntity();
  // Comes last: the zones are collected and rebuilt before their parent objects are switched on or
  // off.
  _SetSceneZoneEff();
}

void GuildLobbyScene::Update() {
  LobbyScene::Update();
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  const int32_t idx = _Idx();
  if (idx == GuildLobby::kGuildDungeonScene) {
    // fInterval is shared by the three branches. That works because the scene number is fixed by
    // the scene's row, so one scene keeps to one branch.
    fInterval += dt;
    if (fInterval >= 0.1f) {
      fInterval = 0;
      _SpawnNpc();
      if (UIGuildLobby* ui = SceneHub()) ui->HideOthers();
    }
  } else if (idx == GuildLobby::kGuildScene) {
    fInterval += dt;
    UIGuildLobby* ui = SceneHub();
    // The time is reset only when the hub exists. If the hub appears after 5 seconds, the first
    // refresh comes on the next update instead of a second later.
    if (ui && fInterval > 1.0f) {
      fInterval = 0;
      _SetSceneZoneEff();
      ui->ShowOpenTip();
      ui->ShowGuildWarOpenTips();
    }
  } else if (idx == SceneWarScene() && bStartMatch) {
    // Time counts only while a match is wanted. When it runs out, the match is cancelled and the
    // role is sent to the first scene of the fight category, or to 210005 when that list is empty.
    fInterval += dt;
    if (fInterval >= float(CounterConf::Instance().GetCounterValue(kConfMatchTimeOut, 30))) {
      fInterval = 0;
      const int32_t line = SceneHooks().fnGuildWarLine ? SceneHooks().fnGuildWarLine() : -1;
      if (SceneHooks().fnSendCancelMatch) SceneHooks().fnSendCancelMatch(SceneWarScene() + line - 1);
      const auto fights = SceneConfMgr::Instance().GetSceneConfByCate(kGuildWarFightCate);
      const int32_t dest = !fights.empty() && fights.front() ? fights.front()->idx() : kGuildWarFightScene;
      LogMgr::Log(LogMgr::LOG_FUNCTION, "GuildLobbyScene: the guild-war match timed out, to scene " + std::to_string(dest));
      SceneManager::Instance().ReqChangeScene(dest);
    }
  }
}

void GuildLobbyScene::CancelMatch() {
  // Clearing the flag also lets the match zone start a new match, and the zeroed time gives that
  // one its full wait.
  bStartMatch = false;
  fInterval = 0;
}

void GuildLobbyScene::_SpawnNpc() {
  if (_Idx() != GuildLobby::kGuildDungeonScene) return;
  if (!SceneHooks().fnHasGuild || !SceneHooks().fnHasGuild()) return;
  // Without the counter hook the counter is null, which _CheckSpwanNPC takes as no reason to
  // remove, so the monster is put in place.
  for (int32_t type = kMonsterFirst; type <= kMonsterLast; ++type)
    _CheckSpwanNPC(SceneHooks().fnGuildCounter ? SceneHooks().fnGuildCounter(type) : nullptr, type);
}

void GuildLobbyScene::_CheckSpwanNPC(const Def::Counter* counter, int32_t type) {
  if (_Idx() != GuildLobby::kGuildDungeonScene) return;
  const int32_t serial = GetGuildDungeonData("GuildDungeonCounter.Get", type, 0);
  // 64-bit: a hostile stamp must not wrap the elapsed time.
  const bool remove = counter && int64_t{GameTime::CurServerTime()} - counter->stamp() <
                                     int64_t{CounterConf::Instance().GetCounterValue(kConfAbsence, 0)};
  _SpwanOrRemove(serial, remove);
}

void GuildLobbyScene::_SpwanOrRemove(int32_t serial, bool remove) {
  GameMode* mode = GameMode::Cur();
  // Serial 0 stands for no NPC, and spawning or removing goes through the current mode.
  if (serial == 0 || !mode) return;
  const int32_t scene = mode->SceneIdx();
  const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(scene, serial);
  if (!row) {
    HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(923), scene, serial));
    return;
  }
  // Removal comes before the role lookup, so an NPC can be taken away even when its role row is
  // missing.
  if (remove) {
    mode->RemoveNPCP(*row);
    return;
  }
  const Config::RoleNPC::Item* role = NPCRoleConf::Instance().Find(row->npcidx());
  if (!role) {
    HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(924), row->npcidx()));
    return;
  }
  // The dungeon asks for its monsters about ten times a second; without this check each pass would
  // add another copy.
  if (mode->GetNPCBySn(row->serial())) return;
  if (role->type() == "npcp") mode->SpawnNPCP_Imp(*row);
  else mode->SpawnSceneNPC_Imp(row);
}

void GuildLobbyScene::CheckSpwanBoss() {
  if (_Idx() != GuildLobby::kGuildDungeonScene) return;
  UIGuildLobby* ui = SceneHub();
  PlayerManager* players = PlayerManager::Cur();
  MainRole* me = players ? players->m_MainRole : nullptr;
  for (int32_t type = kBossFirst; type <= kBossLast; ++type) {
    const int32_t serial = GetGuildDungeonData("GuildDungeonCounter.Get", type, 0);
    const Def::Counter* beaten = me ? me->GetCounter(type) : nullptr;
    // A beaten boss is removed, and so are bosses while there is no hub to read the rage from. Too
    // little rage does nothing: with a threshold of 500, rage 499 spawns no boss, but one already
    // present stays.
    if ((beaten && beaten->num() != 0) || !ui) {
      _SpwanOrRemove(serial, true);
    } else if (ui->GetPlayerRage() >= GetGuildDungeonData("GuildDungeonCounter.GetBossAnger", type, 0)) {
      _SpwanOrRemove(serial, false);
    }
  }
}

void GuildLobbyScene::_SetSceneZoneEff() {
  if (_Idx() != GuildLobby::kGuildScene) return;
  engine::Transform* logic = goLogicRoot ? goLogicRoot->transform() : nullptr;
  // Before the logic root is set, the group is searched for in the scene model instead.
  if (!logic)
    if (GameSceneModel* model = mModelRoot.Get()) logic = model->transform()->Find("logic");
  if (!logic) return;
  engine::Transform* t1 = logic->Find("triggers");
  engine::Transform* t2 = logic->Find("triggers2");
  if (!t1 && !t2) return;
  const bool running = SceneHooks().fnDungeonRunning && SceneHooks().fnDungeonRunning();
  // In each group exactly one of pve1 and pve2 is meant to show: pve2 while the dungeon runs or
  // the war is open, else pve1. An unassigned hook counts as not running.
  SetChildActive(t1, "pve1", !running);
  SetChildActive(t1, "pve2", running);
  const bool war = SceneHooks().fnIsGuildWarOpen && SceneHooks().fnIsGuildWarOpen();
  SetChildActive(t2, "pve1", !war);
  SetChildActive(t2, "pve2", war);
}

void GuildLobbyScene::OnMainRoleTriggerZone(SceneZone* sz) {
  if (!sz) return;
  UIGuildLobby* ui = SceneHub();
  if (sz->m_eEventType == eSceneZoneEventType::battle_entrance) {
    // bStartMatch keeps a second step into the zone from opening the form again until CancelMatch
    // clears it. Without a hub the match does not start, so a later entry can still do so.
    if (ui && sz->m_EventId == kMatchZoneEvent && !bStartMatch) {
      bStartMatch = true;
      ui->InvokeGuildWarMatchView();
    }
    return;
  }
  if (sz->m_eEventType != eSceneZoneEventType::lobby_entrance) return;
  // The zone is recorded even when no form opens for it below.
  if (PlayerManager* players = PlayerManager::Cur())
    if (players->m_MainRole) players->m_MainRole->m_lastEnterTriggerId = sz->m_Id;
  if (SceneHooks().fnHideGuideBlocker) SceneHooks().fnHideGuideBlocker();
  if (ui && ui->mLuaClass() && sz->m_EventId == GuildLobby::kGuildScene) {
    ui->CallLuaMember("InvokeUIGuildDungeon");
  } else if (ui && sz->m_EventId == SceneWarScene()) {
    ui->InvokeGuildWar();
  } else {
    // An entrance that opened nothing leaves the guide as it is; only the two branches above go on
    // to clear it.
    return;
  }
  if (UILobby::fnGuideClear) UILobby::fnGuideClear();
}

void GuildLobbyScene::OnGuildUpdate(const Def::Guild* /*guild*/, int32_t /*oper*/) {
  UIGuildLobby* ui = SceneHub();
  if (ui) ui->ShowOpenTip();
  _SetSceneZoneEff();
  // The notice can arrive while another mode is current, in which case the bosses are left alone.
  if (GuildLobby::Cur() && _Idx() == GuildLobby::kGuildDungeonScene) {
    CheckSpwanBoss();
    if (ui) ui->ShowEncourage();
  }
}

void GuildLobbyScene::OnEventUpdate(const Def::Event& evt) {
  if (evt.event() == kEventHallRefresh) _SetSceneZoneEff();
}
