/*
 * Runs a one-against-one fight in step on two devices, in a plain, ruling or guild-war mode. The
 * constructor opens the battle link, scene completion settles the host, and each completed
 * character gets its place, frame-synced input and, once both are there, balanced attributes.
 * OnUpdate waits for the start frame the server names, then runs fixed logic steps as far as the
 * received frames allow. A knock-out, the time limit, a silent link or a leaving rival ends the
 * fight, and havaSendLeveEnd records that the level end has been reported.
 */
#include "battle/Battle_Duel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "Def/Common.pb.h"
#include "actor/tables/BattleParamMgr.h"
#include "actor/MainRole.h"
#include "battle/BattleScene.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/act/PlayerAttackBox.h"
#include "actor/act/PlayerInput.h"
#include "scene/CAABBCollider.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/BSNetwork.h"
#include "battle/BattleSyncMgr.h"
#include "battle/BattleSyncRecv.h"
#include "battle/FrameSync.h"
#include "battle/RivalFightSteps.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleDuelEffect.h"
#include "battle/UIBattlePVP.h"
#include "combat/Ustate.h"
#include "combat/UstateMgr.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"
#include "data/CounterConf.h"
#include "item/Item.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "scene/BattleMainCamCtrl.h"
#include "scene/CamSlowMotionMgr.h"
#include "scene/GameScene.h"
#include "script/MainRoleScriptInterface.h"

namespace {
using ScriptInterface::MainRoleScriptInterface;

const std::vector<Def::Team>* DuelTeams() { return TeamFight::fnTeamList ? TeamFight::fnTeamList() : nullptr; }

// Teams without a master are passed over. The result is 0 when no team has one, which OnTeamUpdate
// takes as no host known.
int64_t FirstMaster(const std::vector<Def::Team>& teams) {
  for (const Def::Team& t : teams)
    if (t.master().id() != 0) return t.master().id();
  return 0;
}

bool InAnyTeam(const std::vector<Def::Team>& teams, int64_t id) {
  for (const Def::Team& t : teams)
    for (const Def::RoleTip& m : t.member())
      if (m.id() == id) return true;
  return false;
}

// The result points into the list the hook handed out, so use it at once and do not keep it across
// a team update.
const Def::Team* TeamOf(int64_t id) {
  const std::vector<Def::Team>* teams = DuelTeams();
  if (!teams) return nullptr;
  for (const Def::Team& t : *teams)
    for (const Def::RoleTip& m : t.member())
      if (m.id() == id) return &t;
  return nullptr;
}

// A missing character counts as 0 HP, so in the time-limit comparisons it falls behind a living
// one.
float DuelHP(const PlayerMain* pl) { return pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetHP() : 0.0f; }

int32_t RoundEven(double v) {
  // The clamp comes first because converting a double outside the integer's range is undefined.
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(std::clamp(v, -2.0e9, 2.0e9));  // the default rounding is to even
  return static_cast<int32_t>(r);
}

// The counters of one fighter: the main role's own record, the other's role record.
int32_t DuelCounter(PlayerMain* pl, int32_t type) {
  if (!pl || !pl->mOwner) return 0;
  return pl->mOwner->GetCounterNum(type, 0);
}

void AddDuelUstate(PlayerMain* pl, int32_t id, float dur, float str, int32_t overlap) {
  if (pl && Battle::fnAddUstate) Battle::fnAddUstate(pl, id, dur, str, overlap, nullptr);
}
}  // namespace

// ---- the match record ----

void Duel_Match::ClearSavedValues() {
  // Once isMatch is false, the host is taken from the team masters and incoming role lists are no
  // longer checked against the two matched ids.
  isMatch = false;
  roleAId = roleBId = sceneId = 0;
  m_duel_ip.clear();
  m_duel_port = 0;
}

std::optional<std::pair<std::string, int32_t>> Duel_Match::ParseAddress(const std::string& s) {
  const size_t colon = s.find(':');
  // Exactly one colon is accepted, so a text with a second one is refused before it is split.
  if (colon == std::string::npos || s.find(':', colon + 1) != std::string::npos) return std::nullopt;
  const std::string ip = s.substr(0, colon), port = s.substr(colon + 1);
  // Four decimal parts of 0-255, no signs, spaces or empty parts.
  int parts = 0;
  // The bound includes the end of the text on purpose. A dot after the fourth part leaves an empty
  // fifth part to look at, which is refused; with a plain less-than the loop would stop at four
  // parts and accept it.
  for (size_t at = 0; at <= ip.size();) {
    const size_t dot = std::min(ip.find('.', at), ip.size());
    const std::string_view part(ip.data() + at, dot - at);
    int v = -1;
    // from_chars stops at the first character that does not fit a number and still reports
    // success, so the end pointer is compared too: "12a" stops after two characters and is
    // refused.
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // Leading zeros read as octal elsewhere: refused.
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0') || ec != std::errc() ||
        end != part.data() + part.size() || v < 0 || v > 255)
      return std::nullopt;
    ++parts;
    at = dot + 1;
    if (dot == ip.size()) break;
  }
  if (parts != 4) return std::nullopt;
  int32_t p = 0;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
  if (port.empty() || port.size() > 5 || port[0] == '0' || ec != std::errc() || end != port.data() + port.size() ||
      p < 1 || p > 65535)
    return std::nullopt;
  return std::make_pair(ip, p);
}

bool Duel_Match::FillFromEvent(const Msg::SetEvent::Res& res) {
  if (res.evt() != EVENT_MATCH_SUCCESS || res.arg_str().empty()) return false;
  if (res.code() != 0) {
    LogMgr::Log(LogMgr::LOG_NETWORK, "Duel match answer with code " + std::to_string(res.code()) + " ignored");
    return false;
  }
  // The address is parsed before a field is written, so a malformed answer leaves the earlier
  // match record as it was.
  const auto addr = ParseAddress(res.arg_str());
  if (!addr) {
    LogMgr::LogError(LogMgr::LOG_NETWORK, "Duel match address malformed: \"" + res.arg_str() + "\"");
    return false;
  }
  isMatch = true;
  sceneId = res.event().arg_64();
  m_duel_ip = addr->first;
  m_duel_port = addr->second;
  roleAId = res.event().role_a();
  roleBId = res.event().role_b();
  LogMgr::Log(LogMgr::LOG_NETWORK, "Duel matched: " + std::to_string(roleAId) + " vs " + std::to_string(roleBId) +
                                       " at " + m_duel_ip + ":" + std::to_string(m_duel_port));
  return true;
}

// ---- construction and release ----

Battle_Duel::Battle_Duel(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : Battle(row, reply) {
  mSyncRecv = std::make_unique<BattleSyncRecv>(this);
  if (TeamFight::fnListenTeam) {
    TeamFight::fnListenTeam(this, true);
    // Remembers that the listener was registered, so that Release or the destructor takes it off,
    // and does so once.
    _Listening = true;
  }
  const int32_t cate = row ? row->cate() : 0;
  // The scene's category selects the mode, and the mode decides the server address, the balancing
  // and which counters are kept. A category that is neither domination nor guild war gives a plain
  // duel.
  mDuelMode = cate == Def::SCENE_PVP_DOMINATION ? eDuelMode::ruling
              : cate == Def::SCENE_PVP_GUILD    ? eDuelMode::guildwar
                                                : eDuelMode::duel;
  // The start is not left to this device: OnUpdate calls BattleStart when the server's frame
  // reaches the announced start frame.
  bAutoStartBattle = false;
  bAllowPause = false;
  havaSendLeveEnd = false;
  mFrameSync = std::make_unique<FrameSync>(this);
  if (BSNetwork* net = BSNetwork::Cur()) {
    BSNetwork::StartParams sp;
    // The matched address serves a plain duel that has one. The other modes, and a duel entered
    // without a match, connect to the gate's address at the configured frame-sync port.
    if (mDuelMode != eDuelMode::duel || Duel_Match::m_duel_ip.empty()) {
      sp.ip = TeamFight::fnGateIp ? TeamFight::fnGateIp() : std::string();
      sp.port = ClientSettings::Instance().nFrameSyncServerPort;
    } else {
      sp.ip = Duel_Match::m_duel_ip;
      sp.port = Duel_Match::m_duel_port;
    }
    // The scene's own unique id comes first, then the id from the scene-change reply, then 0. The
    // value is kept in lLinkScene because Release closes the link by it.
    sp.scene = GetScene() && GetScene()->lSceneUniqueID ? GetScene()->lSceneUniqueID : reply ? reply->dsid() : 0;
    lLinkScene = sp.scene;
    net->DoStartAndConnect(sp);
  }
}

Battle_Duel::~Battle_Duel() {
  // Covers an object destroyed without Release. After Release the flag is already false, so the
  // listener is not taken off twice.
  if (_Listening && TeamFight::fnListenTeam) TeamFight::fnListenTeam(this, false);
}

Battle_Duel* Battle_Duel::Cur() { return dynamic_cast<Battle_Duel*>(GameMode::Cur()); }

void Battle_Duel::Release() {
  Battle::Release();
  if (_Listening && TeamFight::fnListenTeam) TeamFight::fnListenTeam(this, false);
  _Listening = false;
  TeamFight::CloseLink(lLinkScene);
}

// ---- scene and characters ----

void Battle_Duel::OnSceneComplete() {
  LogMgr::Log(LogMgr::LOG_DEBUG, "Battle_duel::OnSceneComplete");
  const std::vector<Def::Team>* teams = DuelTeams();
  if (!teams || teams->empty()) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Battle_Duel with team=null");
    return;
  }
  mSync->nGSyncMode = SyncDef::SYNCM_SYNCFRAME;
  if (Duel_Match::isMatch) {
    // Both devices know the same two ids, so taking the smaller one names the same host on each
    // without a message: roles 70 and 45 give 45.
    mSync->lHostID = std::min(Duel_Match::roleAId, Duel_Match::roleBId);
  } else {
    LogMgr::Log(LogMgr::LOG_DEBUG, "BattleDuel::OnSceneComplete: team count=" + std::to_string(teams->size()));
    mSync->lHostID = FirstMaster(*teams);
  }
  LogMgr::Log(LogMgr::LOG_DEBUG, "BattleDuel::OnSceneComplete: lMasterID=" + std::to_string(mSync->lHostID));
  Battle::OnSceneComplete();
  SetHoldLogicForPlayers(true);
  if (UIBattle* ui = mUIBattle.Get()) ui->ShowUITeamDamage();
  PlayerManager* players = PlayerManager::Cur();
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  // The fight opens on the own character, wherever the rig stood.
  if (BattleScene* bs = _BattleScene(); bs && me)
    if (BattleMainCamCtrl* cam = bs->mCamCtrl.Get()) {
      bs->SetMainCamToMainPlayer(PlayerManager::CurMainRole());
      cam->fCamPushSpeedMul = 5;
    }
  // Ready is sent from here only if the rival's character is already present beside the own one.
  if (players && players->GetPlayerCount() > 1 && me && me->mSync) me->mSync->_SendReady();
  if (Duel_Match::isMatch)
    if (UIBattle* ui = mUIBattle.Get()) ui->ShowUISyncStatus();
}

void Battle_Duel::_CreateUIBattle() {
  // A duel always gets the 15-key panel; the view reads the preference when it is made.
  if (engine::Engine* eng = engine::Engine::Current()) {
    // The stored choice, or 1 when there is none, is kept so that OnBattleResult can put it back.
    // The preference is changed before the HUD is made, since the view reads it at that moment.
    oldModel = eng->prefs().GetInt("BattleBtnModel", 1);
    if (fnKeepOldBtnModel) fnKeepOldBtnModel(oldModel);
    eng->prefs().SetInt("BattleBtnModel", 2);
  }
  RivalFightSteps::CreatePVPHUD(*this);
  if (!mUIBattle) Battle::_CreateUIBattle();  // without the GUI camera: the plain HUD
}

void Battle_Duel::OnBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstPassGain) {
  Battle::OnBattleResult(res, lstPassGain);
  if (engine::Engine* eng = engine::Engine::Current()) eng->prefs().SetInt("BattleBtnModel", oldModel);
}

void Battle_Duel::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) {
  // A single role outside the match drops the whole message, the two matched roles in it included.
  if (Duel_Match::isMatch)
    for (const Def::Role& r : res.role())
      if (!Duel_Match::isContainPlayerID(r.id())) {
        LogMgr::Log(LogMgr::LOG_DEBUG, "OnRecvSyncRoles: role " + std::to_string(r.id()) + " is not of the match");
        return;
      }
  LogMgr::Log(LogMgr::LOG_DEBUG, "OnRecvSyncRoles:" + std::to_string(res.role_size()));
  _OnRecvSyncRolesDefault(res);
  if (UIBattle* ui = mUIBattle.Get()) ui->ShowUISyncStatus();
}

void Battle_Duel::OnPlayerComplete(Player* player) {
  // Blows are tested in the fighters' id order, not in the order this device built them.
  if (PlayerMain* pm = player ? player->PlayerComponent() : nullptr) {
    if (CAABBCollider* body = pm->mHitBox.Get()) body->nOrderKey = pm->GetID();
    if (pm->mAttBoxMgr)
      if (PlayerAttackBox* att = pm->mAttBoxMgr->m_AttBox.Get()) att->nOrderKey = pm->GetID();
  }
  Battle::OnPlayerComplete(player);
  PlayerMain* comp = player ? player->PlayerComponent() : nullptr;
  // The order keys and the base handling above apply even while the scene is building. Team,
  // place, input and balancing wait for a call made after the build.
  if (!comp || !mGameScene || !mGameScene->buildComplete) return;
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (player == PlayerManager::CurMainRole()) {
    if (mDuelMode == eDuelMode::guildwar) {
      // The value is the one RecordSelfPlayerHp stored. A stored 0 leaves the HP the character was
      // built with.
      if (const int32_t hp = player->GetCounterNum(COUNTER_RECORD_PLAYERSELF_HP_GUILD_WAR, 0);
          hp != 0 && comp->mPlayerAttr)
        comp->mPlayerAttr->SetHP(static_cast<float>(hp));
      // A pet fights one guild-war duel only.
      if (ItemPtr pet = player->GetPetItem(); pet && fnRecordGuildWarUsePets) fnRecordGuildWarUsePets(pet->src.idx());
    }
    player->SetPlayerTeam(1);
  } else {
    player->SetPlayerTeam(2);
    // Balancing compares both fighters, so it waits until the rival completes while the own
    // character exists. The flag keeps a rival that completes again from adding the balance unit
    // states a second time.
    if (me && !bRebanlanceDone) {
      bRebanlanceDone = true;
      _RebalanceAttr(me, comp);
    }
    // Comes after the balancing, which can replace the rival's HP, so the HUD gets the final
    // value.
    if (auto* pvp = dynamic_cast<UIBattlePVP*>(mUIBattle.Get())) pvp->SetRivalHP(comp);
  }
  comp->StopAI();
  _RepositionPlayer(comp);
  if (comp->mSync) comp->mSync->SyncStart(SyncDef::SYNCM_SYNCFRAME);
  // Both fighters get this input, the own one included, so that both are driven by the synced
  // frames. The AI is stopped above because it would steer the character beside them.
  comp->mInput = std::make_unique<PlayerInput_FrameSync>(comp);
  // The same base speed for both fighters, whatever their own attributes give.
  if (comp->mPlayerAttr && comp->mPlayerAttr->BattleAttr()) comp->mPlayerAttr->BattleAttr()->fMoveSpeedOri = 5;
}

void Battle_Duel::_RepositionPlayer(PlayerMain* pl) {
  const Def::Team* t = pl ? TeamOf(pl->GetID()) : nullptr;
  // Must run after OnPlayerComplete has set a team. That team is relative to the device, 1 for the
  // own role and 2 for the other, while the camp is shared by both devices and replaces it here. A
  // character in no team, or in a camp other than 1 and 2, keeps its team and position.
  if (!t) return;
  engine::GameObject* root = mGameScene ? mGameScene->goLogicRoot.Get() : nullptr;
  engine::Vector3 pos = pl->GetPos();
  if (t->camp() == 2) {
    // Without this entrance the character stays where it stands, but still gets the face and team
    // of its camp.
    if (engine::Transform* e = root ? root->transform()->Find("Entrance2") : nullptr) pos = e->position();
    pl->SetFace(1);
    if (pl->mOwner) pl->mOwner->SetPlayerTeam(2);
  } else if (t->camp() == 1) {
    if (engine::Transform* e = root ? root->transform()->Find("Entrance") : nullptr) pos = e->position();
    if (pl->mOwner) pl->mOwner->SetPlayerTeam(1);
  }
  pl->SetPos(pos.x, pos.y, pos.z);
}

PlayerMain* Battle_Duel::_Other() const {
  PlayerManager* players = PlayerManager::Cur();
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!players) return nullptr;
  // Takes the first character with a component that is not the own one, which is the rival in a
  // fight of two. The result is none while the rival is absent, and callers have to check it.
  for (int32_t i = 0; i < players->GetPlayerCount(); ++i)
    if (Player* p = players->GetPlayerByIndex(i))
      if (PlayerMain* c = p->PlayerComponent(); c && c != me) return c;
  return nullptr;
}

// ---- start and frame step ----

void Battle_Duel::OnRecvBattleSyncStart() {
  for (PlayerMain* pl : GetAllPlayers())
    if (pl && pl->mSync) pl->mSync->mStatus = PlayerBattleSyncStatus::eReadyStatus::wait_play;
  // This ends the waiting display and plays the start effect. The fight itself begins in
  // BattleStart, once the start frame is reached.
  if (UIBattle* ui = mUIBattle.Get()) ui->HideUISyncWait();
  if (auto* pvp = dynamic_cast<UIBattlePVP*>(mUIBattle.Get())) pvp->ShowDuelStartEffect();
}

void Battle_Duel::BattleStart() {
  Battle::BattleStart();
  // Runs before the loop so that the unit states it adds have their clocks set to 0 along with the
  // others.
  if (mDuelMode == eDuelMode::ruling) _RulingModeStart();
  for (PlayerMain* pl : GetAllPlayers()) {
    if (!pl) continue;
    if (pl->mSync) {
      pl->mSync->mStatus = PlayerBattleSyncStatus::eReadyStatus::play;
      pl->mSync->mInput_LastSended = BattleSync::Input();
    }
    if (pl->mStateMgr) pl->mStateMgr->SetStateByType(ePlayerState::stand);
    // The unit states a character got before the start (the balancing's) ran on each device's
    // own frames while both waited: the fight's clock starts them at 0 on both.
    if (UstateMgr* um = pl->mUstateMgr)
      for (const auto& us : um->lstUstate)
        if (us) us->TimeEllapsed(0);
    // Every device starts from released controls: a character kept from an earlier fight
    // would otherwise carry its last input into this one on one device only.
    if (auto* in = dynamic_cast<PlayerInput_FrameSync*>(pl->mInput.get())) in->SetFromSync(0, 0, 0);
  }
  LogMgr::Log(LogMgr::LOG_FUNCTION, "BattleStart");
}

void Battle_Duel::OnUpdate() {
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  if (!mGameScene || !mGameScene->buildComplete) {
    Battle::OnUpdate();  // steps the scene while it builds
    return;
  }
  // From here on this method does the stepping itself and does not call the base update, whose
  // clock would follow the device instead of the server's frames.
  GameModeTiming::fUpdateLogicDeltaTime = dt;
  GameModeTiming::fUpdateVisualDeltaTime = dt;
  mGameScene->Update();
  // Checked before the head count, so a link that falls silent while a fighter is missing still
  // ends the duel.
  if (_CheckStall()) return;
  PlayerManager* players = PlayerManager::Cur();
  const int32_t n = players ? players->GetPlayerCount() : 0;
  if (n < 2) {
    LogMgr::Log(LogMgr::LOG_DEBUG, "Playernum not enough:" + std::to_string(n));
    return;
  }
  mSync->BeginFrame(dt);
  if (mState == State::not_start) {
    _DoUpdateLogicFrame(dt);
    _DoUpdateVisualFrame(dt);
    FrameSync& fs = *mFrameSync;
    // A start frame of 0 means the server has not announced one yet, and both sides go on waiting.
    if (fs.nGameStartServerFrame != 0) {
      // Negative until the start: at server frame 100 with a start at 130 this is -30, the
      // count-down the HUD and log work from.
      fs.nClientSyncFrame = fs.nServerFrame - fs.nGameStartServerFrame;
      fs.nClientLogicFrame = fs.nClientSyncFrame * FrameSync::LogicFramePerFSPack();
      _ShowCountDown();
      if (fs.nClientSyncFrame >= 0) {
        // The first update at or past the start may find a later frame, for example server frame
        // 133 for a start at 130. Counting still begins at 0 rather than 3, so no frame is
        // skipped, and _UpdateFrameSync then catches up.
        fs.nClientSyncFrame = 0;
        fs.nClientLogicFrame = 0;
        BattleStart();
      }
    }
  } else {
    _UpdateFrameSync(dt);
  }
}

void Battle_Duel::_ShowCountDown() {
  // The seconds to the start with one decimal while they remain; the start effect shows them
  // when the HUD has it.
  if (mFrameSync->nClientSyncFrame >= 0) return;
  if (auto* pvp = dynamic_cast<UIBattlePVP*>(mUIBattle.Get()); pvp && pvp->mStartEff.Get()) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", -mFrameSync->nClientSyncFrame * FrameSync::SecPerFSPack());
  // The text is compared, so the log gets a line when the shown tenth changes and not on each
  // update.
  if (sLastCountDown == buf) return;
  sLastCountDown = buf;
  LogMgr::Log(LogMgr::LOG_UI, std::string("countdown: ") + buf);
}

int32_t Battle_Duel::RunCount(int32_t avail, int32_t d, float* rate) {
  const ClientSettings& cs = ClientSettings::Instance();
  const float step = FrameSync::SecPerFSPack() / float(FrameSync::LogicFramePerFSPack());
  // The surplus in seconds: how much received time would be left after running the d frames this
  // update is worth. Below 0 the rate moves away from 1 towards the M1 setting, above 0 it moves
  // towards fFrameSyncLagTRate1, and past fFrameSyncLagSec2 it jumps to 20. With avail 2 and d 2
  // the surplus is 0, so the rate is 1 and both frames run. With avail 500, d 2 and a surplus past
  // the last limit, 40 frames run in one update.
  const float e = step * float(avail - d);
  const auto lerp = [](float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); };
  float r;
  if (e <= 0)
    r = lerp(1, cs.fFrameSyncLagTRateM1, std::fabs(e / cs.fFrameSyncLagSecM1));
  else if (e <= cs.fFrameSyncLagSec1)
    r = lerp(1, cs.fFrameSyncLagTRate1, e / cs.fFrameSyncLagSec1);
  else if (e <= cs.fFrameSyncLagSec2)
    r = cs.fFrameSyncLagTRate1;
  else
    r = 20;
  if (rate) *rate = r;
  // An older server frame after a newer one leaves less room, never a negative count.
  return std::max(0, std::min(engine::Mathf::RoundToInt(r * float(d)), avail));
}

int32_t Battle_Duel::_UpdateFrameSync(float dt) {
  FrameSync& fs = *mFrameSync;
  if (fs.nGameStartServerFrame == 0) return 0;
  const int32_t P = FrameSync::LogicFramePerFSPack();
  const float step = FrameSync::SecPerFSPack() / float(P);
  // The last logic frame the received sync frames cover. With P = 3 and a newest sync frame of 4
  // this is 14; a client at logic frame 10 has avail 4 and can run 10 to 13. Frame 14 waits until
  // a newer sync frame arrives.
  const int32_t smax = (fs.GameMaxSyncFrame() + 1) * P - 1;
  const int32_t avail = smax - fs.nClientLogicFrame;
  // A time that is not finite counts as no time, and a long pause as at most 10 seconds, which
  // keeps the conversion to an integer in range.
  const int32_t d = std::isfinite(dt) ? engine::Mathf::RoundToInt(std::clamp(dt, 0.0f, 10.0f) / step) : 0;
  const int32_t count = RunCount(avail, d);
  int32_t ran = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (fs.nClientLogicFrame > smax) break;
    // True at the first logic frame of a sync frame: queued events are applied, the sync frame is
    // counted and the digest taken before any logic of that frame runs. Moving a step across this
    // boundary would make the digests of two devices differ.
    if (fs.nClientLogicFrame % P == 0) {
      // The events of sync frame k are all in once a later frame came, which logic frame
      // (k + 1) * P needs; at logic frame 0 those of frame 0 may still be on their way, and a
      // device applying part of them there would part from one applying them at P.
      if (fs.nClientLogicFrame > 0) fs.ProcQueuedEventInFrame();
      fs.TickClientSyncFrame();
      // The state the sync frame starts from, the start's own included.
      if (fnSyncFrameDigest) fnSyncFrameDigest(fs.nClientSyncFrame, BattleDigest::ComputeFields(*this));
    }
    // The logic gets the fixed step and not the device's frame time, because two devices with
    // different frame rates must compute the same states.
    GameModeTiming::fUpdateLogicDeltaTime = step;
    _DoUpdateLogicFrame(step);
    ++fs.nClientLogicFrame;
    ++ran;
    if (Cur() != this) return ran;  // the fight ended inside the frame
    // The time limits are judged on the logic frame that reaches them, the same on both devices.
    if (!bStopBattleTime) {
      _CheckDuelTimeLimit();
      if (mDuelMode == eDuelMode::ruling) _CheckRulingTimeLimit();
    }
  }
  // The visuals advance by the logic time that really ran: 3 logic frames give three steps, and
  // none gives 0, so the picture does not run ahead of the fight.
  GameModeTiming::fUpdateVisualDeltaTime = step * float(ran);
  _DoUpdateVisualFrame(step * float(ran));
  return ran;
}

// ---- end rules ----

bool Battle_Duel::_CheckStall() {
  // Once stalled this keeps returning true, which stops OnUpdate from stepping the fight any
  // further. A fight that ended in another way is not watched.
  if (bStalled || mState == State::end) return bStalled;
  // Real time: a slow motion or a held clock must not stretch the wait.
  const double now = FrameSync::RealTimeSinceStartup();
  // A negative value means the watch has not begun. It starts with the first check, so a link that
  // never delivers a frame is timed from there instead of from a receive time that was never set.
  if (dWatchSince < 0) dWatchSince = now;
  const double last = std::max(dWatchSince, mFrameSync->dLastRecvTime);
  if (now - last <= kStallSeconds) return false;
  bStalled = true;
  char buf[96];
  std::snprintf(buf, sizeof buf, "The battle link stalled: no frame for %.0f s; the duel ends", now - last);
  LogMgr::Log(LogMgr::LOG_UI, buf);
  HUDInfo::ShowErrorMsg(GameLang::GetText(1243));
  _LogOver("stall");
  mState = State::end;
  bStopBattleTime = true;
  if (BSNetwork* net = BSNetwork::Cur()) net->DoEndAndDisconnect();
  // The device that lost the fight's link is the one that left it: it loses, host or not.
  if (!havaSendLeveEnd) {
    MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, 0);
    havaSendLeveEnd = true;
  }
  return true;
}

void Battle_Duel::_LogOver(const std::string& why) {
  // The first reason is the one logged; the end rules may call this again on later frames without
  // adding a line.
  if (bOverLogged) return;
  bOverLogged = true;
  LogMgr::Log(LogMgr::LOG_FUNCTION,
              "duel over at sync frame " + std::to_string(mFrameSync ? mFrameSync->nClientSyncFrame : 0) + ": " + why);
}

void Battle_Duel::_CheckDuelTimeLimit() {
  if (mBattleTimeEllaps < kDuelTimeLimit) return;
  // Both devices reach the limit on the same frame; only the host reports it.
  _LogOver("time");
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  // The other device goes on running here without reporting and waits for the host's result.
  if (!me || !me->mSync || !me->mSync->IsHost()) return;
  PlayerMain* other = _Other();
  if (!other) return;
  // A tie wins for the host.
  MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, DuelHP(other) > DuelHP(me) ? 0 : 1);
  havaSendLeveEnd = true;
  bStopBattleTime = true;
}

void Battle_Duel::_CheckRulingTimeLimit() {
  // The counter goes out once and a reported end is not repeated, although the limit stays
  // exceeded on the following frames.
  if (mBattleTimeEllaps < kDuelTimeLimit || havaSendLeveEnd || bRulingCounterSent) return;
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  PlayerMain* other = _Other();
  // With the rival gone there is no HP to compare, so the remaining fighter reports a win without
  // being asked whether it is the host.
  if (!other) {
    MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, 1);
    havaSendLeveEnd = true;
    return;
  }
  const bool otherAhead = DuelHP(other) > DuelHP(me);
  if (otherAhead)
    MainRoleScriptInterface::SendCounter(COUNTER_RULINGBATTLE_HP, 0);
  else
    SaveCurWinHp();
  // The non-host keeps running until the host's result; its counter goes out once.
  bRulingCounterSent = true;
  if (me && me->mSync && me->mSync->IsHost()) {
    MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, otherAhead ? 0 : 1);
    havaSendLeveEnd = true;
    bStopBattleTime = true;
  }
}

void Battle_Duel::SaveCurWinHp() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  const float hp = DuelHP(me);
  // _RebalanceAttrDomination reads this counter again as the HP to begin with, and a stored 0
  // there means the full balanced HP.
  MainRoleScriptInterface::SendCounter(COUNTER_RULINGBATTLE_HP, engine::Mathf::ToIntSaturated(hp));
}

void Battle_Duel::RecordSelfPlayerHp(int32_t nHp) {
  // OnPlayerComplete reads the counter back in a guild-war duel. A recorded 0 also clears the
  // record of used pets through the hook.
  if (mDuelMode != eDuelMode::guildwar) return;
  MainRoleScriptInterface::SendCounter(COUNTER_RECORD_PLAYERSELF_HP_GUILD_WAR, nHp);
  if (nHp == 0 && fnResetGuildWarPets) fnResetGuildWarPets();
}

void Battle_Duel::PostProcPlayerDead(Player* deadpl) {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!deadpl || !me) return;
  // A death handled after the fight has ended is not logged as its reason.
  if (mState != State::end) _LogOver("knock-out of #" + std::to_string(deadpl->i64ID()));
  if (deadpl == PlayerManager::CurMainRole()) {
    RecordSelfPlayerHp(0);
    _OnSelfDie();
  } else {
    const float hp = DuelHP(me);
    RecordSelfPlayerHp(engine::Mathf::ToIntSaturated(hp));
    _OnEnemyDie();
  }
  // Set after the death handlers have reported the result. Stopping the battle time also keeps
  // _UpdateFrameSync from judging the time limits afterwards.
  mState = State::end;
  bStopBattleTime = true;
}

void Battle_Duel::_SlowMotion() {
  if (bNoSlowMotionAtResult) return;
  auto p = std::make_shared<CamSlowMotionParam>();
  p->m_lstParam.push_back({1.0f, 0.01f});
  CamSlowMotionMgr::Instance().SetSlowMotion(std::move(p));
}

void Battle_Duel::_OnSelfDie() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me) return;
  _SlowMotion();
  // Both devices see this death, and the host alone reports it, so the server gets one result. If
  // both fighters fall, the first death the host handles decides, since the flag blocks the second
  // report.
  if (me->mSync && me->mSync->IsHost() && !havaSendLeveEnd) {
    MainRoleScriptInterface::SendEvent(EVENT_PLAYER_DEATH, 0);
    MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, 0);
    havaSendLeveEnd = true;
    if (mDuelMode == eDuelMode::ruling) MainRoleScriptInterface::SendCounter(COUNTER_RULINGBATTLE_HP, 0);
  }
  if (mDuelMode == eDuelMode::ruling) SaveCurWinHp();
  if (auto* pvp = dynamic_cast<UIBattlePVP*>(mUIBattle.Get())) pvp->ShowKillEffect();
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound("common/AnnouncerKO", 1, 1);
}

void Battle_Duel::_OnEnemyDie() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me) return;
  _SlowMotion();
  // The same rule as for the own death: the other device shows the effects but leaves the report
  // to the host.
  if (me->mSync && me->mSync->IsHost() && !havaSendLeveEnd) {
    MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, 1);
    havaSendLeveEnd = true;
  }
  if (mDuelMode == eDuelMode::ruling) SaveCurWinHp();
  if (auto* pvp = dynamic_cast<UIBattlePVP*>(mUIBattle.Get())) pvp->ShowKillEffect();
}

void Battle_Duel::OnTeamUpdate(const std::vector<Def::Team>* lsttm, int32_t oper) {
  // Other team changes do not touch the fight; the handling below is for a member leaving.
  if (!lsttm || oper != EVENT_TEAM_LEAVE) return;
  PlayerManager* players = PlayerManager::Cur();
  MainRole* me = PlayerManager::CurMainRole();
  if (players) {
    // The ids are collected first and removed afterwards, because removing a character while
    // walking the list by index would shift the rest and skip one.
    std::vector<int64_t> gone;
    for (int32_t i = 0; i < players->GetPlayerCount(); ++i)
      if (Player* p = players->GetPlayerByIndex(i); p && p != me && !InAnyTeam(*lsttm, p->i64ID()))
        gone.push_back(p->i64ID());
    for (int64_t id : gone) {
      LogMgr::Log(LogMgr::LOG_FUNCTION, "Removing member:" + std::to_string(id));
      players->RemovePlayer(id);
    }
  }
  const int64_t master = FirstMaster(*lsttm);
  if (master != 0 && master != mSync->lHostID) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "Recalc host:" + std::to_string(master));
    _ReSelectHost(master);
  }
  _CheckPlayerNumAndResult();
}

void Battle_Duel::_ReSelectHost(int64_t lhost) {
  const std::vector<Def::Team>* teams = DuelTeams();
  if (!teams || teams->empty()) return;
  PlayerManager* players = PlayerManager::Cur();
  if (!players || !players->GetPlayer(lhost)) LogMgr::LogError(LogMgr::LOG_BATTLE, "select no host");
}

void Battle_Duel::_CheckPlayerNumAndResult() {
  PlayerManager* players = PlayerManager::Cur();
  // Two characters mean nobody has left. Unlike a knock-out, the win is reported without a host
  // check, because the one who left may have been the host.
  if (!PlayerManager::CurMainRole() || !players || players->GetPlayerCount() > 1 || havaSendLeveEnd) return;
  // The one who stays wins.
  MainRoleScriptInterface::SendEvent(EVENT_PLAYER_DEATH, 1);
  MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, 1);
  havaSendLeveEnd = true;
  if (mDuelMode == eDuelMode::ruling) SaveCurWinHp();
}

std::string Battle_Duel::SyncText() const {
  if (!mSyncRecv || !mSync) return std::string();
  return TeamFight::SyncCounters(this) + ",lan=" + mFrameSync->mLatercySt.GetOutput();
}

// ---- balancing and ruling bonuses ----

float Battle_Duel::DamageScale(float a, float b, int32_t nMin, int32_t nMax) {
  // The limits are in ten-thousandths, so 20000 stands for 2. With both limits at 20000, values of
  // 3 and 5 give 2/3, which brings the lower one down to 2. Values of 0.5 and 1 give 2, which
  // brings the higher one up to 2. Values of 1 and 4 lie on both sides of the limit and keep a
  // scale of 1. A value of 0 is not divided by.
  float scale = 1;
  const float lo = std::min(a, b), hi = std::max(a, b);
  if (lo > nMax * 0.0001f && lo > 0) scale = nMax * 0.0001f / lo;
  if (hi < nMin * 0.0001f && hi > 0) scale = nMin * 0.0001f / hi;
  return scale;
}

void Battle_Duel::_RebalanceAttr(PlayerMain* plself, PlayerMain* plb) {
  // A guild-war duel takes neither branch: its fighters keep their own attributes and get the
  // cooldown state alone.
  if (mDuelMode == eDuelMode::duel)
    _RebalanceAttrDuel(plself, plb);
  else if (mDuelMode == eDuelMode::ruling)
    _RebalanceAttrDomination(plself, plb);
  _RebalanceSkillCD(plself, plb);
}

namespace {
// The reference hit of a level-99 fighter; none without its rows.
std::optional<double> ReferenceHit(NPCRoleConf::StPtr& ref) {
  // The row is handed back through ref as well, since the callers copy its attributes into the
  // fighters. It may be used only when a hit is returned.
  ref = NPCRoleConf::Instance().GetAttrNoRef(1, 99);
  const BattleParamMgr::Row* dp = BattleParamMgr::Instance().ParamFromLevel(99);
  // Both parameters are divisors below, so a zero in either counts as having no reference.
  if (!ref || !dp || dp->crir_param() == 0 || dp->penetrate_param() == 0) return std::nullopt;
  // Example: a crir share of 0.2 gives the factor 1.3. With atk 1000, def 400 and a des share of
  // 0.25, the rest is 1000 - 0.75 * 400 = 700, and the hit is 910.
  return (double(ref->crir()) / dp->crir_param() * 1.5 + 1) *
         (ref->atk() - (1 - double(ref->des()) / dp->penetrate_param()) * ref->def());
}
}  // namespace

void Battle_Duel::_RebalanceAttrDuel(PlayerMain* pla, PlayerMain* plb) {
  NPCRoleConf::StPtr ref;
  const std::optional<double> h = ReferenceHit(ref);
  if (!h || !pla || !plb || !pla->mPlayerAttr || !plb->mPlayerAttr) return;
  // The HP is worth 75 reference hits: a hit of 910 gives 68250.
  const int64_t hp = RoundEven(*h * 75);
  // Both fighters get identical reference attributes, so what still tells them apart in the scale
  // below is their skills, damaddr and damresist.
  for (PlayerMain* p : {pla, plb})
    p->mPlayerAttr->OverrideBattleAttr(99, hp, ref->atk(), ref->def(), ref->crir(), ref->criv(), ref->des());
  const PlayerBattleAttr* A = pla->mPlayerAttr->BattleAttr();
  const PlayerBattleAttr* B = plb->mPlayerAttr->BattleAttr();
  if (!A || !B) return;
  // A fighter's skill total, at least 1, times its own bonus, times what the rival's resistance
  // lets through. A total of 10 with damaddr 0.2 against damresist 0.25 gives 10 * 1.2 * 0.75 = 9.
  const float a = std::max(_EvaluateAllSkillDamageMul(pla), 1.0f) * (A->damaddr + 1) * (1 - B->damresist);
  const float b = std::max(_EvaluateAllSkillDamageMul(plb), 1.0f) * (B->damaddr + 1) * (1 - A->damresist);
  const float scale = DamageScale(a, b, CounterConf::Instance().GetCounterValue(CONST_DUEL_DAMBALANCE_MIN, 20000),
                                  CounterConf::Instance().GetCounterValue(CONST_DUEL_DAMBALANCE_MAX, 20000));
  // The strength is the change from 1, so a scale of 1 passes 0 and a scale of 0.5 passes -0.5.
  // Both fighters get the same strength, which keeps the ratio between their damage.
  AddDuelUstate(pla, 103, 99999, scale - 1, 1);
  AddDuelUstate(plb, 103, 99999, scale - 1, 1);
}

void Battle_Duel::_RebalanceAttrDomination(PlayerMain* plself, PlayerMain* plb) {
  NPCRoleConf::StPtr ref;
  const std::optional<double> h = ReferenceHit(ref);
  if (!h) return;
  // The HP before bonuses: the reference hit times the configured count, 50 when none is
  // configured.
  const double base = RoundEven(*h * CounterConf::Instance().GetCounterValue(CONST_DUEL_DAMBALANCE, 50));
  for (PlayerMain* p : {plself, plb}) {
    // A missing fighter is skipped and the other one is still set up.
    if (!p || !p->mPlayerAttr) continue;
    const int32_t a1 = DuelCounter(p, 10000401), d1 = DuelCounter(p, 10000402), h1 = DuelCounter(p, 10000403);
    const int32_t b1 = DuelCounter(p, 10000404), b2 = DuelCounter(p, 10000405);
    // The shares are added together before they multiply the reference: with a share of 0.1 for
    // the first counter at 3 and the others at 0, an atk of 1000 becomes 1300. Defence and HP
    // below follow the same form with their own counters.
    const int32_t atk = RoundEven((fDominationAddAtk1 * a1 + 1 + fDominationAddAtk2 * b1 + fDominationAddAtk3 * b2) *
                                  double(ref->atk()));
    const int32_t def = RoundEven((fDominationAddDef1 * d1 + 1 + fDominationAddDef2 * b1 + fDominationAddDef3 * b2) *
                                  double(ref->def()));
    const int32_t hp = RoundEven((fDominationAddHP1 * h1 + 1 + fDominationAddHP2 * b1 + fDominationAddHP3 * b2) * base);
    p->mPlayerAttr->OverrideBattleAttr(99, hp, atk, def, ref->crir(), ref->criv(), ref->des());
    // HP kept from an earlier ruling fight replaces the full balanced HP. It is set after the
    // override, which puts in the new attributes.
    const int32_t carried = DuelCounter(p, COUNTER_RULINGBATTLE_HP);
    p->mPlayerAttr->SetHP(static_cast<float>(carried != 0 ? carried : hp));
  }
}

void Battle_Duel::_RebalanceSkillCD(PlayerMain* pla, PlayerMain* plb) {
  const int32_t v = CounterConf::Instance().GetCounterValue(CONST_DUEL_ABILITY_CD, 0);
  // A value of 0 adds no state at all. Otherwise the setting counts in ten-thousandths, so 3000
  // gives both fighters a strength of 0.3.
  if (v == 0) return;
  for (PlayerMain* p : {pla, plb})
    if (p && p->mUstateMgr) AddDuelUstate(p, 107, 9999999, v * 0.0001f, 1);
}

void Battle_Duel::AddReliveUstate(int32_t idx) {
  // One node is kept per unit state, and adding the same id again raises its stack.
  // ApplyReliveUstate can then add each state once with its full count.
  for (UstateStackNode& n : lstUsStack)
    if (n.us == idx) {
      ++n.stack;
      return;
    }
  lstUsStack.push_back({idx, 1});
}

void Battle_Duel::ApplyReliveUstate() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  // The list is not emptied here, so a second call would add the same stacks again.
  for (const UstateStackNode& n : lstUsStack) AddDuelUstate(me, n.us, 9999999, 1, n.stack);
}

void Battle_Duel::_RulingModeStart() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me) return;
  const auto times = [&](int32_t n, std::initializer_list<int32_t> ids) {
    // The count comes from a counter, so it is held between 0 and 100: a negative one adds nothing
    // and a huge one cannot keep the loop busy.
    for (int32_t i = 0; i < std::clamp(n, 0, 100); ++i)
      for (int32_t id : ids) AddReliveUstate(id);
  };
  times(DuelCounter(me, 10000401), {111});
  times(DuelCounter(me, 10000402), {112});
  times(DuelCounter(me, 10000403), {113});
  // These two counters act as switches, not as counts. With 10000401 at 3 and both switches on,
  // state 111 reaches 3 + 1 + 2 = 6 stacks, while 112 and 113 get 3 each if their own counters are
  // 0.
  if (DuelCounter(me, 10000404) > 0) times(1, {111, 112, 113});
  if (DuelCounter(me, 10000405) > 0) times(2, {111, 112, 113});
  ApplyReliveUstate();
  // Sent last, after the bonuses have been applied. This method adds them to the own fighter
  // alone, so the attributes go out from here while the sync is active.
  if (me->mSync && me->IsSyncActive()) me->mSync->SendPlayerAttr();
}
