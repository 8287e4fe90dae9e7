/*
 * Keeps one character in step with its peers over battle messages. SyncStart picks the mode and
 * the starting status; Update, run per frame, then trades ready and start messages until RecvStart
 * sets play, after which it sends moves, HP or inputs. In remote mode it steers the character
 * towards the last received destination instead. The Send methods report single happenings, and
 * the Recv methods apply a peer's message to the character, replacing unusable coordinates and
 * damage or leaving them out. Host, teams and transport are reached through assigned functions,
 * and an unassigned one leaves its step out.
 */
#include "actor/PlayerBattleSyncStatus.h"

#include <algorithm>
#include <cmath>

#include "BattleSync/BSType.pb.h"
#include "BattleSync/Ping.pb.h"
#include "BattleSync/PlayerAttr.pb.h"
#include "BattleSync/Ready.pb.h"
#include "BattleSync/Ustate.pb.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerModel.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "core/ClientSettings.h"
#include "core/Joystick5.h"
#include "core/LogMgr.h"
#include "core/SceneInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "ui/UIGameStatus.h"
#include "ui/UIWaitBlock.h"

namespace {

// A value from a peer that may reach arithmetic: finite, else 0.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

// Takes the current HP and MP as the values last told, so _DoHPSync reports changes from here on.
// The character's mPlayerAttr has to exist by now for that; without it the two fields keep their
// defaults.
PlayerBattleSyncStatus::PlayerBattleSyncStatus(PlayerMain* pl) : mPlayer(pl) {
  if (pl && pl->mPlayerAttr) {
    fHPOld = pl->mPlayerAttr->GetHP();
    fMPOld = pl->mPlayerAttr->GetMP();
  }
}

const char* PlayerBattleSyncStatus::StatusName(eReadyStatus s) {
  switch (s) {
    case eReadyStatus::ready: return "ready";
    case eReadyStatus::wait_play: return "wait_play";
    case eReadyStatus::play: return "play";
    default: return "none";
  }
}

int64_t PlayerBattleSyncStatus::_ID() const { return mPlayer ? mPlayer->GetID() : 0; }

// Without an assigned fnPushBS the message is dropped silently; callers get no sign of it and
// still update their own records of what was sent.
void PlayerBattleSyncStatus::_Push(int32_t code, const google::protobuf::MessageLite& p) const {
  if (fnPushBS) fnPushBS(code, p);
}

// A remote-mode character is not the host even if its ID matches. An unknown host also gives
// false, which sends callers down the path of an ordinary member.
bool PlayerBattleSyncStatus::IsHost() const {
  if (mSyncMode != SyncDef::SYNCM_ACTIVE && mSyncMode != SyncDef::SYNCM_SYNCFRAME) return false;
  const std::optional<int64_t> host = fnBattleHost ? fnBattleHost() : std::nullopt;
  return host && *host == _ID();
}

// Announces the main role, not the character just built: a newcomer may have missed the earlier
// ready message. With fewer than two characters there is nobody to tell.
void PlayerBattleSyncStatus::OnPlayerBuild() {
  PlayerManager* pm = PlayerManager::Cur();
  if (!pm || pm->GetPlayerCount() < 2) return;
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (me && me->mSync) me->mSync->_SendReady();
}

void PlayerBattleSyncStatus::SyncStart(int nMode) {
  // Has to be set before the status below, because IsHost reads mSyncMode.
  mSyncMode = nMode;
  // In active mode the character is ready at once. In frame sync just the host is; another
  // character starts at none and is lifted by RecvReady.
  mStatus = (nMode == SyncDef::SYNCM_ACTIVE || (nMode == SyncDef::SYNCM_SYNCFRAME && IsHost())) ? eReadyStatus::ready
                                                                                                  : eReadyStatus::none;
  // A blank record makes the new session compare its first input with nothing pressed, not with
  // the last input of an earlier session.
  mInput_LastSended = BattleSync::Input();
  LogMgr::Log(LogMgr::LOG_FUNCTION, "SyncStart, " + std::to_string(_ID()) + ", mode=" + std::to_string(nMode) +
                                        ", mStatus=" + StatusName(mStatus));
}

// The kill flag is cleared ahead of the host check, so a relive counts even while no host is
// known. The rest waits for a host.
void PlayerBattleSyncStatus::Update(float fTime) {
  // Alive again (a relive): its next death is told again.
  if (bKillSent && mPlayer && !mPlayer->IsHPZero()) bKillSent = false;
  if (!fnBattleHost || !fnBattleHost()) return;
  switch (mSyncMode) {
    case SyncDef::SYNCM_ACTIVE:
      if (mStatus == eReadyStatus::play)
        _UpdateSyncActive(fTime);
      else if (mStatus == eReadyStatus::ready)
        _UpdateReadyStatus(fTime);
      break;
    case SyncDef::SYNCM_REMOTE: _UpdateSyncRemote(fTime); break;
    case SyncDef::SYNCM_SYNCFRAME:
      // Only the device's own character sends; the others move by the inputs applied to them.
      if (!fnSelfPlayerID || fnSelfPlayerID() != _ID()) break;
      // The status none takes part here, unlike in active mode, since a non-host starts frame sync
      // with it and must still announce itself. In wait_play nothing is sent.
      if (mStatus == eReadyStatus::play)
        _UpdateSyncFrame();
      else if (mStatus == eReadyStatus::none || mStatus == eReadyStatus::ready)
        _UpdateReadyStatus_FrameSync(fTime);
      break;
    default: break;
  }
}

// Runs once per kReadyInterval. A member repeats its ready message, so a lost or early one does no
// lasting harm; the host checks the others and sends the start when all are ready.
void PlayerBattleSyncStatus::_UpdateReadyStatus_FrameSync(float fTime) {
  fUpdateReadyEllaps += fTime;
  if (fUpdateReadyEllaps < kReadyInterval) return;
  fUpdateReadyEllaps = 0;
  if (IsHost()) {
    if (_IsEveryoneReady()) _SendStart_FrameSync();
  } else {
    _SendReady();
  }
}

// The start data comes from the frame sync itself through fnFrameSyncStart. Without it nothing is
// sent, and the status stays as it was, so the next interval tries again.
void PlayerBattleSyncStatus::_SendStart_FrameSync() {
  const std::optional<BattleSync::FSStart> st = fnFrameSyncStart ? fnFrameSyncStart() : std::nullopt;
  if (!st) {
    LogMgr::Log(LogMgr::LOG_DEBUG, "!Err: mFrameSync=null");
    return;
  }
  _Push(BattleSync::FS_START, *st);
  LogMgr::Log(LogMgr::LOG_DEBUG, "_SendStart_FrameSync " + std::to_string(st->sync_frame()));
}

// Reads joystick and keyboard, packs them into whole numbers and sends them if they differ from
// the last input sent. Nothing moves here: the character moves when inputs are applied to it.
void PlayerBattleSyncStatus::_UpdateSyncFrame() {
  float x = 0, z = 0;
  if (Joystick5* js = SceneInput::Instance().mCurJoystick; js && js->bJoystickEnable) {
    x = js->vCurPos.x;
    // The stick's y axis runs opposite to the z direction sent, hence the sign.
    z = -js->vCurPos.y;
  }
  if (engine::Engine* eng = engine::Engine::Current()) {
    const float h = eng->input().GetAxis("Horizontal"), v = eng->input().GetAxis("Vertical");
    // A pressed key overrides the stick on its own axis and counts as full deflection; an axis at
    // 0 leaves the stick's value alone.
    if (h != 0) x = h > 0 ? 1.0f : -1.0f;
    if (v != 0) z = v > 0 ? 1.0f : -1.0f;
  }
  // Fixed point with 256 as one: 0.5 becomes 128 and -1 becomes -256. Values beyond ±1 are capped
  // first, and a non-finite one becomes 0.
  const auto fix = [](float f) { return std::isfinite(f) ? engine::Mathf::RoundToInt(std::clamp(f, -1.0f, 1.0f) * 256.0f) : 0; };
  const uint32_t keys = fnAttackBits ? fnAttackBits() : 0u;
  // Keeps one bit per input key: with 5 keys the mask is 31. Shifting a 32-bit one by 32 is
  // undefined, so 32 keys or more take the full mask.
  const uint32_t mask = PlayerInputKeyCount() >= 32 ? ~0u : (1u << PlayerInputKeyCount()) - 1u;
  BattleSync::Input in;
  in.set_pid(_ID());
  in.set_fpx(fix(x));
  in.set_fpz(fix(z));
  in.set_attack_bits(static_cast<int32_t>(keys & mask));
  // A held stick or key is sent once; peers have to keep the last input until another arrives.
  if (in.fpx() == mInput_LastSended.fpx() && in.fpz() == mInput_LastSended.fpz() &&
      in.attack_bits() == mInput_LastSended.attack_bits())
    return;
  _Push(BattleSync::FS_INPUT, in);
  UIGameStatus::AppendNetworkBrief("-Sinput");
  mInput_LastSended = in;
}

void PlayerBattleSyncStatus::SendPing(double btime) {
  BattleSync::Ping p;
  p.set_player(_ID());
  p.set_btime(static_cast<float>(btime));
  _Push(BattleSync::BS_PING, p);
}

// The active-mode counterpart of the frame sync handshake. Sending the start does not change
// mStatus, so the host repeats it per interval until RecvStart sets play.
void PlayerBattleSyncStatus::_UpdateReadyStatus(float fTime) {
  fUpdateReadyEllaps += fTime;
  if (!(fUpdateReadyEllaps > kReadyInterval)) return;
  fUpdateReadyEllaps = 0;
  if (IsHost()) {
    if (_IsEveryoneReady()) _SendStart();
  } else if (mSyncMode == SyncDef::SYNCM_ACTIVE) {
    _SendReady();
  }
}

void PlayerBattleSyncStatus::_SendReady() {
  BattleSync::Ready r;
  r.set_player(_ID());
  _Push(BattleSync::BS_READY, r);
  LogMgr::Log(LogMgr::LOG_DEBUG, "_SendReady " + std::to_string(r.player()));
}

// The start reuses the Ready message with no player set; the code BS_START alone tells the two
// apart.
void PlayerBattleSyncStatus::_SendStart() {
  BattleSync::Ready r;
  _Push(BattleSync::BS_START, r);
  LogMgr::Log(LogMgr::LOG_DEBUG, "_SendStart 0");
}

// Two passes: first the listed team members must exist and be built, which catches those not yet
// in the roster; then the roster's characters must have a sync part at ready. Unknown teams count
// as not ready. A status of play fails too, since ready is compared exactly.
bool PlayerBattleSyncStatus::_IsEveryoneReady() const {
  const auto teams = fnTeamMembers ? fnTeamMembers() : std::nullopt;
  if (!teams) return false;
  PlayerManager* pm = PlayerManager::Cur();
  if (!pm) return false;
  bool ok = true;
  for (const std::vector<int64_t>& team : *teams)
    for (int64_t id : team) {
      Player* p = pm->GetPlayer(id);
      if (!p) {
        LogMgr::Log(LogMgr::LOG_DEBUG, "_IsEveryoneReady: pl not exists:" + std::to_string(id));
        ok = false;
        // Leaves this team only; the next team is still checked, so the log can name one absent
        // member per team.
        break;
      }
      if (!p->PlayerComponent()) {
        LogMgr::Log(LogMgr::LOG_DEBUG, "_IsEveryoneReady: pl not build:" + std::to_string(id));
        ok = false;
        break;
      }
    }
  if (!ok) return false;
  for (int32_t i = 0; i < pm->GetPlayerCount(); ++i) {
    Player* p = pm->GetPlayerByIndex(i);
    if (!p) continue;
    const std::string id = std::to_string(p->i64ID());
    PlayerMain* pl = p->PlayerComponent();
    if (!pl) {
      LogMgr::Log(LogMgr::LOG_DEBUG, "_IsEveryoneReady: pl not build:" + id);
      return false;
    }
    if (!pl->mSync) {
      LogMgr::Log(LogMgr::LOG_DEBUG, "_IsEveryoneReady: pl not mSynced:" + id);
      return false;
    }
    if (pl->mSync->mStatus != eReadyStatus::ready) {
      LogMgr::Log(LogMgr::LOG_DEBUG, "_IsEveryoneReady: pl not ready:" + id);
      return false;
    }
  }
  return true;
}

void PlayerBattleSyncStatus::_UpdateSyncActive(float fTime) {
  if (!mPlayer) return;
  const int state = mPlayer->mStateMgr ? mPlayer->mStateMgr->GetCurState() : 0;
  // Time also adds up while standing, so after a long enough pause the first frame of a move is
  // sent at once.
  fSendMoveEllaps += fTime;
  if (state == ePlayerState::move && fSendMoveEllaps >= ClientSettings::fEventSyncMoveSendInterval) {
    fSendMoveEllaps = 0;
    float dx = mPlayer->mInput ? mPlayer->mInput->mfDirX : 0, dz = mPlayer->mInput ? mPlayer->mInput->mfDirZ : 0;
    // Brings the direction to length 1, so the distance ahead does not depend on how far the stick
    // is pushed: (3, 4) has length 5 and becomes (0.6, 0.8). With no direction the point sent is
    // the present position.
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 0) {
      dx /= len;
      dz /= len;
    }
    const engine::Vector3 pos = mPlayer->GetPos();
    BattleSync::Move m;
    m.set_player(_ID());
    // Sends a point ahead of the character, not its position, so a peer's copy has somewhere to
    // walk until the next message.
    m.set_x(pos.x + dx * MOVE_FORWARD_DIST);
    m.set_z(pos.z + dz * MOVE_FORWARD_DIST);
    _Push(BattleSync::BS_MOVE, m);
  }
  _DoHPSync();
}

void PlayerBattleSyncStatus::_DoHPSync() {
  if (!mPlayer || !mPlayer->mPlayerAttr) return;
  const float hp = mPlayer->mPlayerAttr->GetHP(), mp = mPlayer->mPlayerAttr->GetMP();
  // Compares with the values last sent, not last frame's, so small losses add up: two hits of 0.6
  // make 1.2 and are sent on the second. A change of exactly 1 is held back.
  if (!(std::fabs(hp - fHPOld) > 1 || std::fabs(mp - fMPOld) > 1)) return;
  BattleSync::HPChg c;
  c.set_player(_ID());
  c.set_hp(hp);
  c.set_mp(mp);
  _Push(BattleSync::BS_HPCHG, c);
  fHPOld = hp;
  fMPOld = mp;
}

// Turns the received destination into a direction for mInput, which is written on each call; when
// not moving, or on arrival, it is zero and the character stops.
void PlayerBattleSyncStatus::_UpdateSyncRemote(float fTime) {
  if (!mPlayer || !mPlayer->mInput) return;
  float ox = 0, oz = 0;
  if (bIsMoving) {
    const engine::Vector3 pos = mPlayer->GetPos();
    const float dx = fMoveDestx - pos.x, dz = fMoveDestz - pos.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    const float step = mPlayer->mPlayerAttr ? mPlayer->mPlayerAttr->GetMoveSpeed() * fTime : 0;
    // Stops once the rest is shorter than one frame's step, which would overshoot and make the
    // character jitter around the point. At speed 5 and 0.02 s the step is 0.1, so 0.08 left
    // counts as arrived. The test against 0 guards the division when the step is 0.
    if (len >= step && len > 0) {
      ox = dx / len;
      oz = dz / len;
    }
  }
  mPlayer->mInput->mfDirXOuter = ox;
  mPlayer->mInput->mfDirZOuter = oz;
}

// Just the new state parameter travels; the peer's RecvState rebuilds the state from it. A target
// ID of 0 stands for no target, and RecvState then clears its own.
void PlayerBattleSyncStatus::SendStateChange(int /*oldS*/, int /*oldP*/, int /*newS*/, int newP) {
  if (!mPlayer || !fnBattleHost || !fnBattleHost()) return;
  const engine::Vector3 pos = mPlayer->GetPos();
  BattleSync::State s;
  s.set_player(_ID());
  s.set_x(pos.x);
  s.set_y(pos.y);
  s.set_z(pos.z);
  s.set_face(mPlayer->GetFace());
  s.set_stateparam(newP);
  PlayerMain* t = mPlayer->mTargetMgr ? mPlayer->mTargetMgr->GetDefaultTarget() : nullptr;
  s.set_targ(t ? t->GetID() : 0);
  _Push(BattleSync::BS_STATE, s);
}

void PlayerBattleSyncStatus::SendUstate(int uid, float dur, float str, int overlap, int64_t attid, int skidx) {
  BattleSync::Ustate u;
  u.set_player(_ID());
  u.set_uid(uid);
  u.set_udur(dur);
  u.set_ustr(str);
  u.set_uoverlap(overlap);
  u.set_plattacker(attid);
  u.set_skidx(skidx);
  _Push(BattleSync::BS_US, u);
}

// Carries position and face along with the skill index, so RecvSkill can start the skill from the
// same spot.
void PlayerBattleSyncStatus::SendSkill(int32_t skidx) {
  if (!mPlayer) return;
  const engine::Vector3 pos = mPlayer->GetPos();
  BattleSync::Skill s;
  s.set_player(_ID());
  s.set_skill(skidx);
  s.set_face(mPlayer->GetFace());
  s.set_x(pos.x);
  s.set_y(pos.y);
  s.set_z(pos.z);
  _Push(BattleSync::BS_SKILL, s);
}

void PlayerBattleSyncStatus::SendPlayerAttr() {
  if (!mPlayer || !mPlayer->mPlayerAttr) return;
  const auto* a = mPlayer->mPlayerAttr->BattleAttr();
  BattleSync::PlayerAttr p;
  p.set_player(_ID());
  p.set_hp(mPlayer->mPlayerAttr->GetHP());
  if (a) {
    // The maximum travels as a whole number, so 1234.6 arrives as 1235, while the current HP keeps
    // its fraction.
    p.set_hpmax(engine::Mathf::RoundToInt(a->hpmax));
    p.set_atk(a->atk);
    p.set_def(a->def);
    p.set_crir(a->crir);
    p.set_criv(a->criv);
    p.set_des(a->des);
  }
  _Push(BattleSync::BS_PLATTR, p);
}

// Tells a death once: RecvBeHit may already have sent it when the character's own dead state comes
// to report it. Update clears the flag after a relive.
void PlayerBattleSyncStatus::SendKillSelf(int32_t statep) {
  if (!mPlayer || bKillSent) return;
  bKillSent = true;
  // The last HP goes out ahead of the kill. A final drop of 1 or less is not sent here, but
  // RecvBeKill sets HP to 0 itself.
  _DoHPSync();
  const engine::Vector3 pos = mPlayer->GetPos();
  BattleSync::Kill k;
  k.set_player(_ID());
  k.set_x(pos.x);
  k.set_y(pos.y);
  k.set_z(pos.z);
  k.set_face(mPlayer->GetFace());
  k.set_statep(statep);
  _Push(BattleSync::BS_KILL, k);
}

// ---- received events ----------------------------------------------------------

void PlayerBattleSyncStatus::RecvMove(const BattleSync::Move& p) {
  bIsMoving = true;
  fMoveDestx = Finite(p.x());
  fMoveDestz = Finite(p.z());
}

// The state is set before bIsMoving is read back from it, so a state other than move also ends the
// walk begun by RecvMove. The position is taken over in the move state alone.
void PlayerBattleSyncStatus::RecvState(const BattleSync::State& p) {
  if (!mPlayer) return;
  if (mPlayer->mTargetMgr) mPlayer->mTargetMgr->SetTarget(p.targ() != 0 && fnGetPlayerByID ? fnGetPlayerByID(p.targ()) : nullptr);
  mPlayer->SetFace(p.face());
  if (mPlayer->mStateMgr) mPlayer->mStateMgr->SetStateByParam(p.stateparam());
  bIsMoving = mPlayer->mStateMgr && mPlayer->mStateMgr->GetCurState() == ePlayerState::move;
  if (bIsMoving && std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z())) mPlayer->SetPos(p.x(), p.y(), p.z());
}

// Applies a peer's hit. In active mode the HP, state and possible death are settled here first; in
// the other modes HP is left alone. Then the message is unpacked into a hit result and handed to
// fnPostProcPlayerDamage_Sync for both modes.
void PlayerBattleSyncStatus::RecvBeHit(const BattleSync::Hit& p) {
  if (!mPlayer) return;
  PlayerMain* attacker = p.attaker() != 0 && fnGetPlayerByID ? fnGetPlayerByID(p.attaker()) : nullptr;
  // Only a usable amount of damage reaches the HP.
  const float damage = std::isfinite(p.damage()) && p.damage() >= 0 ? p.damage() : 0.0f;
  if (mSyncMode == SyncDef::SYNCM_ACTIVE) {
    if (mPlayer->mPlayerAttr) mPlayer->mPlayerAttr->ChangeHPBy(-damage);
    if (p.deststateparam() != 0 && mPlayer->mStateMgr) mPlayer->mStateMgr->SetStateByParam(p.deststateparam());
    // A peer's blow that ends a character driven here is told at once, as dead: the fight may
    // end in this very frame, before the character leaves its hurt state to tell it itself.
    if (mPlayer->IsHPZero()) SendKillSelf(kDeadStateParam);
  }
  PlayerHitResult res;
  res.plAttacker = attacker;
  res.plTarget = mPlayer;
  res.bHitWhenAttacking = p.hitwhenattacking();
  res.bHitWhenFly = p.hitwhenfly();
  res.bIsDead = p.isdead();
  // Numbers from the message are brought into range before the cast to the enum: a hit type of 7
  // becomes 3, a negative one 0.
  res.eBeHitType = static_cast<eBattlePlayerBeHitType>(std::clamp(p.behit_type(), 0, 3));
  res.eDamageType = static_cast<eBattlePlayerDamageType>(std::clamp(p.damage_type(), 0, 4));
  res.fDamage = damage;
  if (attacker && attacker->mOwner && attacker->mOwner->mSkills)
    res.skit = attacker->mOwner->mSkills->FindByIndex(p.skill());
  res.vHitPos = mPlayer->GetBeHitPos();
  // Slips and hit lags travel in hundredths; kept to a sane range.
  const auto h = [](int32_t v) { return float(std::clamp(v, -100000, 100000)) * 0.01f; };
  const auto f = [](int32_t v) { return std::clamp(v, 0, 1000); };
  res.vAttSlip = engine::Vector3(h(p.atslipx()), h(p.atslipy()), 0);
  res.nAttSlipF = f(p.atslipf());
  res.vTargSlip = engine::Vector3(h(p.tgslipx()), h(p.tgslipy()), 0);
  res.nTargSlipF = f(p.tgslipf());
  res.fTargHitLagDur = std::max(0.0f, h(p.tghitlagtm()));
  res.fTargHitLagRate = std::max(0.0f, h(p.tghitlagtmrate()));
  res.fAttHitLagDur = std::max(0.0f, h(p.athitlagtm()));
  res.fAttHitLagRate = std::max(0.0f, h(p.athitlagtmrate()));
  if (fnPostProcPlayerDamage_Sync) fnPostProcPlayerDamage_Sync(res, p.hitpro());
}

// A skill index this character does not hold is ignored before anything changes. Otherwise face
// and position come first, so that the skill starts from the sender's spot; with a non-finite
// coordinate it starts from where the character stands.
void PlayerBattleSyncStatus::RecvSkill(const BattleSync::Skill& p) {
  if (!mPlayer || !mPlayer->mBattleSkills) return;
  const auto sk = mPlayer->mBattleSkills->GetSkill(p.skill());
  if (!sk) return;
  mPlayer->SetFace(p.face());
  if (std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z())) mPlayer->SetPos(p.x(), p.y(), p.z());
  mPlayer->mBattleSkills->DoStartSkill(sk, mPlayer->mBattleSkills->GetChainBySkill(sk.get()));
}

// The sender's word on the death is final: HP goes to 0 whatever the local count was. The dead
// state follows, and OnHPZero comes last, when place, HP and state are already set.
void PlayerBattleSyncStatus::RecvBeKill(const BattleSync::Kill& p) {
  if (!mPlayer) return;
  mPlayer->SetFace(p.face());
  if (std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z())) mPlayer->SetPos(p.x(), p.y(), p.z());
  if (mPlayer->mPlayerAttr) mPlayer->mPlayerAttr->SetHP(0);
  if (mPlayer->mStateMgr) mPlayer->mStateMgr->SetStateByParam(p.statep());
  mPlayer->OnHPZero();
}

// Lifts none to ready and nothing else, so a late or repeated ready message cannot pull a
// character in play back to waiting.
void PlayerBattleSyncStatus::RecvReady() {
  if (mStatus == eReadyStatus::none) mStatus = eReadyStatus::ready;
  LogMgr::Log(LogMgr::LOG_DEBUG, "RecvReady, " + std::to_string(_ID()) + ", mStatus=" + StatusName(mStatus));
}

// Sets play from whatever status it had, so a repeated start does no harm, and takes down the
// waiting screen.
void PlayerBattleSyncStatus::RecvStart() {
  mStatus = eReadyStatus::play;
  UIWaitBlock::HideUI();
  LogMgr::Log(LogMgr::LOG_FUNCTION, "RecvStart, " + std::to_string(_ID()) + ", mStatus=" + StatusName(mStatus));
}
