/*
 * Applies the battle events that other devices send. RecvSyncPacket walks an envelope in order and
 * passes each event to the lockstep handler or to _ProcPacket, then offers it to the listeners.
 * _ProcPacket checks that the sender is in the fight, parses the body, checks the sender's right
 * to speak for the character or the host, checks the numbers where a case needs it, and only then
 * calls into the character's sync status or the battle. The host and the mode are read from
 * btt->mSync. The private helpers use btt unchecked, so it must be set before _ProcPacket is
 * called directly.
 */
#include "battle/BattleSyncRecv.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "BattleSync/BSType.pb.h"
#include "BattleSync/HPChg.pb.h"
#include "BattleSync/Hit.pb.h"
#include "BattleSync/Kill.pb.h"
#include "BattleSync/Move.pb.h"
#include "BattleSync/PlayerAttr.pb.h"
#include "BattleSync/Ready.pb.h"
#include "BattleSync/SceneEv.pb.h"
#include "BattleSync/SceneObjSt.pb.h"
#include "BattleSync/Shoot.pb.h"
#include "BattleSync/ShootDie.pb.h"
#include "BattleSync/Skill.pb.h"
#include "BattleSync/SpawnEff.pb.h"
#include "BattleSync/SpawnNPC.pb.h"
#include "BattleSync/SpawnNPCP.pb.h"
#include "BattleSync/SpawnSceneObj.pb.h"
#include "BattleSync/State.pb.h"
#include "BattleSync/Ustate.pb.h"
#include "actor/npc/NPC.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "battle/BattleSyncMgr.h"
#include "battle/SceneObj.h"
#include "battle/ShootMgr.h"
#include "core/LogMgr.h"
#include "core/def/RecordParser.h"

namespace {

template <class T>
bool Parse(const Msg::BS::Event& ev, T& out) {
  return RecordParser::ParseFrom(out, ev.buf());
}

// Rejects NaN as well as infinities. Range tests alone would miss NaN, because a comparison such
// as hp < 0 is false for it.
bool Finite(std::initializer_list<float> vs) {
  return std::all_of(vs.begin(), vs.end(), [](float v) { return std::isfinite(v); });
}

// A character can still be listed after its game object has gone, so both are tested before it is
// touched.
bool Alive(PlayerMain* pl) { return pl && pl->gameObject(); }

}  // namespace

void BattleSyncRecv::RecvSyncPacket(const Msg::BS::Req& pack) {
  if (!btt) return;
  for (int i = 0; i < pack.content_size(); ++i) {
    const Msg::BS::Event& ev = pack.content(i);
    if (btt->mSync && btt->mSync->nGSyncMode == SyncDef::SYNCM_SYNCFRAME && fnFrameSyncProcPacket) {
      // Only the fight's own devices take part in the lockstep.
      if (_IsMember(pack.peer()))
        fnFrameSyncProcPacket(ev, pack.peer());
      else
        ++nDropped;
    } else
      try {
        // The result can be ignored because _ProcPacket counts its own refusals; the handler below
        // counts only exceptions. An event that throws may already have been applied in part, and
        // the loop goes on with the next one.
        _ProcPacket(ev, pack.peer());
      } catch (const std::exception& e) {
        // A failure inside one event costs that event only.
        ++nDropped;
        LogMgr::LogException(e);
      }
    // Listeners hear what this device does not apply as well, but only from the fight's own.
    if (_IsMember(pack.peer())) lstListener.Notify([&ev](Listener& l) { l.OnSyncRecv(ev); });
  }
}

// The team list's answer is final when it has one, even a "no" for a role that is present here. An
// empty optional means the list cannot tell, and then the roles in the fight decide. Id 0 is
// refused first because it stands for nobody.
bool BattleSyncRecv::_IsMember(int64_t peer) const {
  if (peer == 0) return false;
  if (fnIsFightMember)
    if (const std::optional<bool> m = fnIsFightMember(peer)) return *m;
  // Without a team list: a role present in this fight.
  for (PlayerMain* pl : btt->GetAllPlayers())
    if (pl && pl->GetID() == peer) return true;
  return false;
}

// The test for 0 keeps a fight without a host from accepting a sender id of 0 as its host.
bool BattleSyncRecv::_FromHost(int64_t peer) const { return btt->mSync && btt->mSync->lHostID != 0 && peer == btt->mSync->lHostID; }

// With host 7, an event about an NPC counts from 7 and not from 9, while an event about role 9
// counts from 9 and not even from the host.
bool BattleSyncRecv::_DrivenBy(PlayerMain* pl, int64_t peer) const {
  if (!pl) return false;
  if (pl->mOwner && dynamic_cast<NPC*>(pl->mOwner)) return _FromHost(peer);
  return pl->GetID() == peer;
}

// Gives null for a character this device drives itself. Its own events that come back therefore
// fall through the cases below without effect, instead of being applied twice.
PlayerMain* BattleSyncRecv::_Remote(int64_t id) const {
  PlayerMain* pl = btt->GetPlayerByID(id);
  if (!Alive(pl) || !pl->mSync || pl->mSync->mSyncMode != SyncDef::SYNCM_REMOTE) return nullptr;
  return pl;
}

// True means the event was accepted, which includes finding nothing to apply it to: an unknown,
// local or vanished character is no error, since events may arrive after it has left. False is
// kept for events that were refused and counted.
bool BattleSyncRecv::_ProcPacket(const Msg::BS::Event& ev, int64_t peer) {
  // Counts, logs and returns false in one step, so that a case can end with "return drop(...)".
  const auto drop = [&](const char* why) {
    ++nDropped;
    LogMgr::LogWarning(LogMgr::LOG_BATTLE, "BS event " + std::to_string(ev.ev()) + " from " + std::to_string(peer) +
                                               " dropped: " + why);
    return false;
  };
  if (!_IsMember(peer)) return drop("sender not in the fight");
  // Null when the current scene is of another kind; the cases that need a battle scene then accept
  // the event and do nothing.
  BattleScene* scene = dynamic_cast<BattleScene*>(btt->GetScene());
  switch (ev.ev()) {
    case BattleSync::BS_MOVE: {
      BattleSync::Move p;
      if (!Parse(ev, p)) return drop("body");
      if (!Finite({p.x(), p.z()})) return drop("value");
      PlayerMain* pl = _Remote(p.player());
      // A sender who does not drive the character is ignored here without being counted; the same
      // holds for state, skill, HP and kill events.
      if (pl && _DrivenBy(pl, peer)) pl->mSync->RecvMove(p);
      return true;
    }
    case BattleSync::BS_STATE: {
      BattleSync::State p;
      if (!Parse(ev, p)) return drop("body");
      PlayerMain* pl = _Remote(p.player());
      if (pl && _DrivenBy(pl, peer)) pl->mSync->RecvState(p);
      return true;
    }
    case BattleSync::BS_HIT: {
      BattleSync::Hit p;
      if (!Parse(ev, p)) return drop("body");
      // A device speaks only for itself; its own hits come back and are not applied again.
      if (p.sender() != peer) return drop("sender differs from the envelope");
      // Finiteness is tested first, as NaN would pass the test for a negative amount.
      if (!std::isfinite(p.damage()) || p.damage() < 0) return drop("damage");
      PlayerMain* self = btt->GetSelfPlayer();
      if (self && p.sender() == self->GetID()) return true;
      // The plain lookup is used instead of _Remote because a hit may land on the very role this
      // device drives, which _Remote would filter out.
      PlayerMain* t = btt->GetPlayerByID(p.target());
      if (Alive(t) && t->mSync) t->mSync->RecvBeHit(p);
      return true;
    }
    case BattleSync::BS_HPCHG: {
      BattleSync::HPChg p;
      if (!Parse(ev, p)) return drop("body");
      if (!Finite({p.hp(), p.mp()}) || p.hp() < 0 || p.mp() < 0) return drop("value");
      PlayerMain* pl = _Remote(p.player());
      if (!pl || !_DrivenBy(pl, peer) || !pl->mPlayerAttr) return true;
      // The new values are stored before the zero test, so an event that brings HP down to 0
      // triggers the zero handling at once and not with some later event.
      pl->mPlayerAttr->SetHP(p.hp());
      pl->mPlayerAttr->SetMP(p.mp());
      if (pl->IsHPZero()) pl->OnHPZero();
      return true;
    }
    case BattleSync::BS_SKILL: {
      BattleSync::Skill p;
      if (!Parse(ev, p)) return drop("body");
      PlayerMain* pl = _Remote(p.player());
      if (pl && _DrivenBy(pl, peer)) pl->mSync->RecvSkill(p);
      return true;
    }
    // Both codes carry the same body, a scene event id; the code alone decides between arming and
    // firing.
    case BattleSync::BS_SCENEEV_ACTV:
    case BattleSync::BS_SCENEEV_TRIG: {
      BattleSync::SceneEv p;
      if (!Parse(ev, p)) return drop("body");
      if (!_FromHost(peer)) return drop("not the host");
      if (!scene) return true;
      if (ev.ev() == BattleSync::BS_SCENEEV_ACTV)
        scene->mSceneEventProc.SyncEventActivate(p.id());
      else
        scene->mSceneEventProc.SyncEventTrigger(p.id());
      return true;
    }
    case BattleSync::BS_SHOOT: {
      BattleSync::Shoot p;
      if (!Parse(ev, p)) return drop("body");
      PlayerMain* owner = p.player() != 0 ? btt->GetPlayerByID(p.player()) : nullptr;
      if (p.player() == 0) {
        // Only the host makes owner-less projectiles; its own come back and exist already.
        if (!_FromHost(peer)) return drop("not the host");
        if (btt->mSync && btt->mSync->IsSyncActive()) return true;
      } else if (Alive(owner) && owner->mSync) {
        // A character that is not remote is driven here, so its projectile already exists, and
        // applying the event would create a second one.
        if (owner->mSync->mSyncMode != SyncDef::SYNCM_REMOTE) return true;
        if (!_DrivenBy(owner, peer)) return drop("owner not driven by the sender");
      }
      if (ShootMgr* m = ShootMgr::Obtain(btt)) m->RecvShoot(p);
      return true;
    }
    case BattleSync::BS_KILL: {
      BattleSync::Kill p;
      if (!Parse(ev, p)) return drop("body");
      PlayerMain* pl = _Remote(p.player());
      if (pl && _DrivenBy(pl, peer)) pl->mSync->RecvBeKill(p);
      return true;
    }
    case BattleSync::BS_SCENEOBJ_ST: {
      BattleSync::SceneObjSt p;
      if (!Parse(ev, p)) return drop("body");
      if (!_FromHost(peer)) return drop("not the host");
      if (!scene) return true;
      if (SceneObj* so = btt->GetSceneObjBySerial(p.sn())) so->RecvSetState(p);
      return true;
    }
    case BattleSync::BS_SPAWN_NPC: {
      BattleSync::SpawnNPC p;
      if (!Parse(ev, p)) return drop("body");
      if (!_FromHost(peer)) return drop("not the host");
      // Level, reference attribute and hidden strength are floats from the wire as well, so they
      // are checked along with the position before the battle sees them.
      if (!Finite({p.x(), p.z(), p.level(), p.attrref(), p.hiddenstr()})) return drop("value");
      btt->RecvSpawnNPC(p);
      return true;
    }
    case BattleSync::BS_SPAWN_SO: {
      BattleSync::SpawnSceneObj p;
      if (!Parse(ev, p)) return drop("body");
      if (!_FromHost(peer)) return drop("not the host");
      btt->RecvSpawnSO(p);
      return true;
    }
    case BattleSync::BS_SPAWN_NPCP: {
      BattleSync::SpawnNPCP p;
      if (!Parse(ev, p)) return drop("body");
      if (!_FromHost(peer)) return drop("not the host");
      btt->RecvSpawnNPCP(p);
      return true;
    }
    case BattleSync::BS_US: {
      BattleSync::Ustate p;
      if (!Parse(ev, p)) return drop("body");
      // This has to come before the clamping below, since std::clamp cannot bring NaN into range.
      if (!Finite({p.udur(), p.ustr()})) return drop("value");
      PlayerMain* pl = btt->GetPlayerByID(p.player());
      if (pl && !_DrivenBy(pl, peer)) return drop("character not driven by the sender");
      // Durations, strengths and counts from a peer stay in a playable range.
      p.set_udur(std::clamp(p.udur(), 0.0f, 3600.0f));
      p.set_ustr(std::clamp(p.ustr(), -1000.0f, 1000.0f));
      // At least one stack always remains: 0 becomes 1 and 250 becomes 99. In the same way a
      // duration of -5 becomes 0.
      p.set_uoverlap(std::clamp(p.uoverlap(), 1, 99));
      btt->RecvUstate(p);
      return true;
    }
    case BattleSync::BS_SHOOT_DIE: {
      BattleSync::ShootDie p;
      if (!Parse(ev, p)) return drop("body");
      // A projectile ends on the word of the device that drives its owner, an owner-less one the host's.
      if (PlayerMain* owner = btt->GetPlayerByID(p.player()); owner ? !_DrivenBy(owner, peer)
                                                                     : p.player() != peer && !_FromHost(peer))
        return drop("not the owner's device");
      if (ShootMgr* m = ShootMgr::ForBattle(btt)) m->RecvShootDie(p);
      return true;
    }
    case BattleSync::BS_SPAWN_EFF: {
      BattleSync::SpawnEff p;
      if (!Parse(ev, p)) return drop("body");
      if (!_FromHost(peer)) return drop("not the host");
      if (!Finite({p.x(), p.y(), p.z()})) return drop("value");
      btt->SpawnPubEffect_Sync(p.file(), engine::Vector3(p.x(), p.y(), p.z()));
      return true;
    }
    case BattleSync::BS_READY: {
      BattleSync::Ready p;
      if (!Parse(ev, p)) return drop("body");
      // A role can report only itself as ready, so one device cannot start the fight on behalf of
      // another that is still loading.
      if (p.player() != peer) return drop("ready for another role");
      PlayerMain* pl = btt->GetPlayerByID(p.player());
      if (Alive(pl) && pl->mSync) pl->mSync->RecvReady();
      return true;
    }
    case BattleSync::BS_START: {
      // The start reuses the ready message; it has to parse, but none of its fields are read.
      BattleSync::Ready p;
      if (!Parse(ev, p)) return drop("body");
      if (!_FromHost(peer)) return drop("not the host");
      // Goes through the player manager's list, skipping entries without a game object, and tells
      // the battle itself only after the characters have been told.
      if (PlayerManager* pm = PlayerManager::Cur())
        for (int32_t i = 0; i < pm->GetPlayerCount(); ++i)
          if (Player* r = pm->GetPlayerByIndex(i))
            if (PlayerMain* pl = r->PlayerGO() ? r->PlayerComponent() : nullptr; pl && pl->mSync) pl->mSync->RecvStart();
      btt->OnRecvBattleSyncStart();
      return true;
    }
    case BattleSync::BS_PLATTR: {
      BattleSync::PlayerAttr p;
      if (!Parse(ev, p)) return drop("body");
      if (!Finite({p.hp(), p.atk(), p.def(), p.crir(), p.criv(), p.des()})) return drop("value");
      PlayerMain* pl = btt->GetPlayerByID(p.player());
      if (pl && !_DrivenBy(pl, peer)) return drop("character not driven by the sender");
      btt->RecvSyncAttr(p);
      return true;
    }
    // Codes without a case count as accepted, not dropped, so newer or purely informative events
    // reach the listeners without a warning.
    default: return true;  // listeners only
  }
}
