/*
 * Turns what happens in the local fight into serialised events and sends them as one envelope per
 * frame. The Send methods and PushSceneEv fill a message and hand it to PushBS, which appends it
 * to lstPack; EndFrame has _TakeEnvelope empty that queue into an envelope for the network link.
 * SetSyncHost sets lHostID and nGSyncMode, which decide whether spawns are queued and whether the
 * queue leaves at all: in SYNCM_LOCAL nothing is sent. MakeHit and GetBattleStateForSync bypass
 * the queue and just return a filled message to the caller.
 */
#include "battle/BattleSyncMgr.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "BattleSync/Kill.pb.h"
#include "BattleSync/SceneEv.pb.h"
#include "BattleSync/SpawnNPC.pb.h"
#include "BattleSync/SpawnNPCP.pb.h"
#include "BattleSync/SpawnSceneObj.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerHitResult.h"
#include "combat/PlayerHitPro.h"
#include "item/SkillItem.h"
#include "actor/npc/NPC.h"
#include "actor/Player.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillChain.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/BSNetwork.h"
#include "battle/Battle.h"
#include "combat/Ustate.h"
#include "combat/UstateMgr.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/RandomCached.h"
#include "platform/engine/Engine.h"

void BattleSyncMgr::PushBS(int32_t evt, const google::protobuf::MessageLite& obj) {
  // The body is turned into bytes here and now, so the caller may change or destroy obj as soon as
  // this returns. Queue order is sending order.
  Msg::BS::Event& e = lstPack.emplace_back();
  e.set_ev(evt);
  obj.SerializeToString(e.mutable_buf());
}

void BattleSyncMgr::PushSceneEv(int32_t bstype, int32_t idx) {
  BattleSync::SceneEv e;
  e.set_id(idx);
  PushBS(bstype, e);
}

int32_t BattleSyncMgr::FrameOf(float fBattleTime) {
  // A zero or negative setting would break the division, so 0.02 s stands in. With that step, 1.0
  // s gives frame 50 and 1.005 s (50.25) still gives 50.
  const float pack = ClientSettings::fFrameSyncSecPerFSPack > 0 ? ClientSettings::fFrameSyncSecPerFSPack : 0.02f;
  return engine::Mathf::RoundToInt(fBattleTime / pack);
}

void BattleSyncMgr::EndFrame() {
  if (!btt) return;
  // A fight alone sends nothing; what was queued would never leave.
  if (btt->MultiplayerMode() == Battle::eBattleMultiPlayerMode::none) {
    lstPack.clear();
    return;
  }
  MainRole* me = PlayerManager::CurMainRole();
  // Unlike the branch above, these exits leave lstPack untouched, so the events wait for a later
  // frame in which sending is possible.
  if (!me || nGSyncMode == SyncDef::SYNCM_LOCAL || !Battle::Cur() || lstPack.empty()) return;
  const Msg::BS::Req req = _TakeEnvelope(me->i64ID());
  if (BSNetwork* net = BSNetwork::Cur()) net->SendPack("Msg.BS.Req", req);
}

Msg::BS::Req BattleSyncMgr::_TakeEnvelope(int64_t peer) {
  Msg::BS::Req req;
  req.set_frame(FrameOf(btt ? btt->mBattleTimeEllaps : 0));
  req.set_peer(peer);
  req.mutable_content()->Reserve(int(lstPack.size()));
  for (Msg::BS::Event& e : lstPack) {
    // The length has to be read before the move on the next statement, which leaves e's buffer
    // with unspecified content.
    nSendPackLen += int32_t(e.buf().size());
    *req.add_content() = std::move(e);
  }
  ++nSendPackCount;
  // Moving the events out leaves emptied elements behind; without the clear they would go out
  // again in the next envelope.
  lstPack.clear();
  return req;
}

void BattleSyncMgr::SetSyncHost(int64_t lHostID_) {
  lHostID = lHostID_;
  if (lHostID != 0) {
    MainRole* me = PlayerManager::CurMainRole();
    if (!me) return;
    // With host 7, the device whose main role is 7 becomes active and the others become remote.
    // Host 0 means no host, and the mode falls back to local.
    nGSyncMode = me->i64ID() == lHostID ? SyncDef::SYNCM_ACTIVE : SyncDef::SYNCM_REMOTE;
  } else {
    nGSyncMode = SyncDef::SYNCM_LOCAL;
  }
  if (!btt) return;
  // Runs after lHostID and nGSyncMode are settled, because GetSyncStatusForPlayer reads both.
  // Characters that are inactive or have no sync status are passed over and keep the mode they
  // had.
  for (Player* p : btt->GetEnumerator()) {
    PlayerMain* pl = p ? p->PlayerComponent() : nullptr;
    if (!pl || !pl->mSync || !pl->gameObject() || !pl->gameObject()->activeInHierarchy()) continue;
    pl->mSync->SyncStart(GetSyncStatusForPlayer(pl));
  }
}

int32_t BattleSyncMgr::GetSyncStatusForPlayer(PlayerMain* pl) const {
  // The order of these checks is the rule. Lockstep wins over everything, even a null pl; then a
  // missing or inactive character or a missing host means local; then the own main role is active
  // on every device. NPCs are active on the host alone, so other people's roles are remote even
  // there.
  if (btt && btt->MultiplayerMode() == Battle::eBattleMultiPlayerMode::fs) return SyncDef::SYNCM_SYNCFRAME;
  if (!pl || !pl->gameObject() || !pl->gameObject()->activeInHierarchy() || lHostID == 0) return SyncDef::SYNCM_LOCAL;
  if (pl == PlayerManager::CurMainRoleComponent()) return SyncDef::SYNCM_ACTIVE;
  if (IsSyncActive() && pl->mOwner && dynamic_cast<NPC*>(pl->mOwner)) return SyncDef::SYNCM_ACTIVE;
  return SyncDef::SYNCM_REMOTE;
}

BattleSync::Hit BattleSyncMgr::MakeHit(const PlayerHitResult& res, int64_t sender) {
  // Slips and lags travel as whole hundredths: 1.234 becomes 123, and 0.004 becomes 0. Damage is
  // not scaled and keeps its float value.
  const auto h = [](float v) { return engine::Mathf::RoundToInt(v * 100.0f); };
  BattleSync::Hit p;
  // A missing attacker, target, hit definition or skill is sent as 0 rather than left out or
  // treated as an error.
  p.set_attaker(res.plAttacker ? res.plAttacker->GetID() : 0);
  p.set_target(res.plTarget ? res.plTarget->GetID() : 0);
  p.set_hitpro(res.HitPro ? res.HitPro->m_nID : 0);
  p.set_behit_type(int32_t(res.eBeHitType));
  p.set_damage_type(int32_t(res.eDamageType));
  p.set_damage(res.fDamage);
  p.set_skill(res.skit ? res.skit->src.idx() : 0);
  p.set_isdead(res.bIsDead);
  p.set_hitwhenfly(res.bHitWhenFly);
  p.set_hitwhenattacking(res.bHitWhenAttacking);
  p.set_tgslipx(h(res.vTargSlip.x));
  p.set_tgslipy(h(res.vTargSlip.y));
  p.set_tgslipf(res.nTargSlipF);
  p.set_atslipx(h(res.vAttSlip.x));
  p.set_atslipy(h(res.vAttSlip.y));
  p.set_atslipf(res.nAttSlipF);
  p.set_tghitlagtm(h(res.fTargHitLagDur));
  p.set_tghitlagtmrate(h(res.fTargHitLagRate));
  p.set_athitlagtm(h(res.fAttHitLagDur));
  p.set_athitlagtmrate(h(res.fAttHitLagRate));
  p.set_sender(sender);
  p.set_deststateparam(res.nDestStateParam);
  return p;
}

void BattleSyncMgr::SendKill(int64_t plTarg, int64_t plAtt, engine::Vector3 vpos, int32_t face, int32_t statep) {
  BattleSync::Kill k;
  k.set_player(plTarg);
  k.set_killer(plAtt);
  k.set_x(vpos.x);
  k.set_y(vpos.y);
  k.set_z(vpos.z);
  k.set_face(face);
  k.set_statep(statep);
  // The kill goes into the current battle's queue when that battle has a sync manager, which need
  // not be this object. There is no passive check here, since a device that is not the host also
  // reports the death of its own role.
  Battle* cur = Battle::Cur();
  (cur && cur->mSync ? *cur->mSync : *this).PushBS(BattleSync::BS_KILL, k);
}

void BattleSyncMgr::SendSpawnNPC(const Config::SceneNPC::Item& snpc, float x, float z) {
  // A passive device leaves spawning to the host, and receivers refuse spawn events from anyone
  // else. In local mode the event is still queued, but EndFrame does not send it.
  if (IsSyncPassive()) return;
  BattleSync::SpawnNPC s;
  s.set_id(snpc.serial());
  s.set_x(x);
  s.set_z(z);
  s.set_face(snpc.face());
  s.set_group_id(snpc.group_id());
  s.set_npcidx(snpc.npcidx());
  // A level text that is not a whole number travels as 0.
  int32_t lvl = 0;
  try {
    size_t used = 0;
    const int v = std::stoi(snpc.level(), &used);
    // stoi stops at the first character it cannot use, so the consumed length must equal the text
    // length. "12" gives 12; "12a" yields 12 with 2 of 3 characters used and stays 0. Empty or
    // out-of-range text throws and also stays 0.
    if (used == snpc.level().size()) lvl = v;
  } catch (const std::exception&) {
  }
  s.set_level(float(lvl));
  s.set_attr(snpc.attr());
  s.set_attrref(snpc.attrref());
  // Every device plays the row's spawn-in on its own.
  s.set_borneff(snpc.borneff());
  PushBS(BattleSync::BS_SPAWN_NPC, s);
}

void BattleSyncMgr::SendSpawnHiddenNPC(int64_t id, int32_t idx, float lvl, float str, int32_t attridx) {
  if (IsSyncPassive()) return;
  BattleSync::SpawnNPC s;
  s.set_id(id);
  s.set_level(lvl);
  s.set_attr(attridx);
  s.set_npcidx(idx);
  // Hidden spawns share the event code of ordinary ones, and this flag tells them apart. Position,
  // facing and group are left unset.
  s.set_ishidden(true);
  s.set_hiddenstr(str);
  PushBS(BattleSync::BS_SPAWN_NPC, s);
}

void BattleSyncMgr::SendSpawnSceneObj(const Config::SceneNPC::Item& snpc, const Config::RoleNPC::Item& rnpc) {
  if (IsSyncPassive()) return;
  BattleSync::SpawnSceneObj s;
  // The row's serial serves both as the object's id and as its serial.
  s.set_id(snpc.serial());
  s.set_serial(snpc.serial());
  s.set_rolenpc(rnpc.idx());
  PushBS(BattleSync::BS_SPAWN_SO, s);
}

void BattleSyncMgr::SendSpawnNPCP(const Config::SceneNPC::Item& snpc) {
  if (IsSyncPassive()) return;
  BattleSync::SpawnNPCP s;
  s.set_serial(snpc.serial());
  PushBS(BattleSync::BS_SPAWN_NPCP, s);
}

BattleSync::BState BattleSyncMgr::GetBattleStateForSync() const {
  LogMgr::Log(LogMgr::LOG_DEBUG, "GetBattleStateForSync");
  BattleSync::BState st;
  st.set_host(lHostID);
  // The random source's seed and position go along with the roles, so that a receiver can continue
  // the same sequence instead of restarting it.
  if (RandomCached* r = RandomCached::InstInMode()) {
    int32_t seed = 0, ri = 0;
    r->GetInternalState(seed, ri);
    st.set_rand(seed);
    st.set_randi(ri);
  }
  if (!btt) return st;
  for (PlayerMain* pl : btt->GetAllPlayers())
    if (pl && pl->gameObject()) *st.add_roles() = _GetPlayerSyncState(pl);
  return st;
}

BattleSync::BState::Player BattleSyncMgr::_GetPlayerSyncState(PlayerMain* pl) const {
  // Parts the character lacks, such as attributes, a state with a timeline or a skill manager,
  // leave their fields unset, so a half-built character still yields a record.
  BattleSync::BState::Player p;
  p.set_id(pl->GetID());
  if (const Def::Role* role = pl->GetRoleInfo()) p.set_cls(role->cls());
  const engine::Vector3 pos = pl->GetPos();
  p.set_posx(pos.x);
  p.set_posy(pos.y);
  p.set_posz(pos.z);
  if (pl->mPlayerAttr) {
    p.set_hp(pl->mPlayerAttr->GetHP());
    p.set_mp(pl->mPlayerAttr->GetMP());
  }
  p.set_face(pl->GetFace());
  if (PlayerStateMgr* sm = pl->mStateMgr.get()) {
    p.set_st(sm->m_curStateParam);
    if (sm->curState && sm->curState->mTimeLine) {
      p.set_st_sub(sm->curState->mTimeLine->nSubActIndex);
      p.set_st_frame(sm->curState->mTimeLine->fCurFrame);
    }
  }
  if (UstateMgr* um = pl->mUstateMgr)
    for (int i = 0; i < um->GetUstateCount(); ++i)
      if (Ustate* u = um->GetUstateByIndex(i)) {
        // Null entries are skipped, so a record's place in the list is not the status index; the
        // status is identified by its id. Caster 0 means there is none.
        auto* r = p.add_ustates();
        r->set_idx(u->mStartParam.nUstateID);
        r->set_timemax(u->mStartParam.fDuration);
        r->set_time(u->TimeEllapsed());
        r->set_overlap(u->mStartParam.nOverlap);
        r->set_str(u->mStartParam.fStrength);
        r->set_caster(u->GetCaster() ? u->GetCaster()->GetID() : 0);
      }
  if (PlayerBattleSkillMgr* sk = pl->mBattleSkills.get()) {
    engine::Engine* eng = engine::Engine::Current();
    // Layout 1, also assumed when there is no engine or no stored preference, has 7 chains; any
    // other value has 13.
    const int chains = (eng ? eng->prefs().GetInt("BattleBtnModel", 1) : 1) == 1 ? 7 : 13;
    for (int i = 0; i < chains; ++i) {
      PlayerSkillChain* c = sk->GetChainByIndex(i);
      // The record is added before the null test on purpose: an absent chain leaves an empty
      // entry, so entry i always belongs to chain i. Skipping it would shift every later chain by
      // one.
      auto* r = p.add_skcs();
      if (!c) continue;
      r->set_idx(c->mCurStage);
      r->set_cd(c->GetCoolDownRemain());
      r->set_mute(c->m_fMuteRemain);
      r->set_ellaps(c->m_fTimeEllaps);
    }
  }
  return p;
}
