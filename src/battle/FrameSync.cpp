/*
 * Keeps a lockstep fight in step across devices. ProcPacket checks who sent an event, handles
 * starts, pings and HP reports at once, and queues inputs and refills under the sync frame counted
 * from the start. ProcQueuedEventInFrame later applies the entries whose frame equals the
 * client's. A start must be scheduled before anything can be queued, because its server frame is
 * the zero point of those numbers. Snapshots from the host restore the random source first and
 * then the characters.
 */
#include "battle/FrameSync.h"

#include <algorithm>
#include <cmath>

#include "BattleSync/BSType.pb.h"
#include "BattleSync/Input.pb.h"
#include "BattleSync/Ping.pb.h"
#include "BattleSync/Ready.pb.h"
#include "BattleSync/SyncHP.pb.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/skill/PlayerSkillChain.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "battle/BattleSyncHPCheck.h"
#include "battle/BattleSyncMgr.h"
#include "combat/Ustate.h"
#include "combat/UstateMgr.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/RandomCached.h"
#include "core/def/RecordParser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/lua/LuaState.h"
#include "script/ScriptMgr.h"
#include "ui/UIGameStatus.h"

namespace {

// Lockstep devices must draw the same random numbers from here on, so the generator's state
// travels in the snapshot with the characters.
void RestoreRandom(const BattleSync::BState& bst) {
  if (RandomCached* r = RandomCached::InstInMode()) r->InitWithFullParams(bst.rand(), bst.randi());
}

// Position, facing, HP and MP; a position that is not a number is left as it is.
void ApplyBody(PlayerMain* pl, const BattleSync::BState::Player& p) {
  if (std::isfinite(p.posx()) && std::isfinite(p.posy()) && std::isfinite(p.posz()))
    pl->SetPos(p.posx(), p.posy(), p.posz());
  pl->SetFace(p.face());
  if (pl->mPlayerAttr) {
    if (std::isfinite(p.hp())) pl->mPlayerAttr->SetHP(p.hp());
    if (std::isfinite(p.mp())) pl->mPlayerAttr->SetMP(p.mp());
  }
}

template <class T>
bool ParseFs(const Msg::BS::Event& ev, T& out) {
  return RecordParser::ParseFrom(out, ev.buf());
}

// With fewer than ten samples the whole list is returned, and an empty list gives an empty result.
std::vector<float> LastTen(const std::vector<float>& v) {
  const size_t n = std::min(v.size(), FrameSyncLaterncySt::kWindow);
  return std::vector<float>(v.end() - static_cast<std::ptrdiff_t>(n), v.end());
}

}  // namespace

// ---- latency samples ----

float FrameSyncLaterncySt::Average() const {
  const std::vector<float> w = LastTen(lstLaterncy);
  if (w.empty()) return 0;
  float sum = 0;
  for (float v : w) sum += v;
  // Divides by the samples really present: three samples are averaged over 3, not over the window
  // of ten.
  return sum / static_cast<float>(w.size());
}

float FrameSyncLaterncySt::Min() const {
  const std::vector<float> w = LastTen(lstLaterncy);
  if (w.empty()) return 0;
  float m = 999;
  for (float v : w) m = std::min(m, v);
  return m;
}

float FrameSyncLaterncySt::Max() const {
  float m = 0;
  for (float v : LastTen(lstLaterncy)) m = std::max(m, v);
  return m;
}

// Samples of 0.04 and 0.06 seconds give "[av=50,-+=40,60]".
std::string FrameSyncLaterncySt::GetOutput() const {
  const auto ms = [](float s) { return std::to_string(engine::Mathf::RoundToInt(s * 1000.0f)); };
  return "[av=" + ms(Average()) + ",-+=" + ms(Min()) + "," + ms(Max()) + "]";
}

// ---- the frame clock ----

FrameSync::FrameSync(Battle* btt_) : btt(btt_), mHPChecker(std::make_unique<BattleSyncHPCheck>(this, btt_)) {}

// A fight script may still hold the clock: it reads as gone from here on.
FrameSync::~FrameSync() {
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->ForgetObject(this);
}

float FrameSync::SecPerFSPack() { return ClientSettings::fFrameSyncSecPerFSPack; }
int32_t FrameSync::LogicFramePerFSPack() { return ClientSettings::nFrameSyncLogicFramePerFSPack; }

// At 0.05 seconds per pack, 3 seconds make 60 frames. The floor of 1 also keeps the modulo in
// TickClientSyncFrame from dividing by zero.
int32_t FrameSync::FramesPer(float sec) { return std::max(1, engine::Mathf::RoundToInt(sec / SecPerFSPack())); }

double FrameSync::RealTimeSinceStartup() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->time().realtimeSinceStartup : 0.0;
}

// 0 stands for no known host; ProcPacket tests for it so that a peer numbered 0 can't pass as the
// host.
int64_t FrameSync::_Host() const { return btt && btt->mSync ? btt->mSync->lHostID : 0; }

void FrameSync::ScheduleStart(const BattleSync::FSStart& fst) {
  nGameStartServerFrame = fst.sync_frame();
  // Negative while the start lies ahead: at server frame 100 with a start at 160 the client stands
  // at -60.
  nClientSyncFrame = nServerFrame - fst.sync_frame();
}

BattleSync::FSStart FrameSync::MakeStart() const {
  BattleSync::FSStart st;
  // Lies in the future so that the announcement can reach the other devices before the fight
  // begins: from server frame 100 with 60 frames of waiting the start is 160.
  st.set_sync_frame(nServerFrame + FramesPer(SYNCFRAME_WAIT_SEC));
  if (btt && btt->mSync) *st.mutable_state() = btt->mSync->GetBattleStateForSync();
  return st;
}

void FrameSync::ProcPacket(const Msg::BS::Event& ev, int64_t peer) {
  if (!btt) return;
  const int64_t host = _Host();
  PlayerMain* me = btt->GetSelfPlayer();
  // Counts and logs a refused event. It returns nothing, which lets the cases below leave with
  // "return drop(...)".
  const auto drop = [&](const char* why) {
    ++nDropped;
    LogMgr::Log(LogMgr::LOG_DEBUG, std::string("FrameSync drop ") + std::to_string(ev.ev()) + ": " + why);
  };
  switch (ev.ev()) {
    case BattleSync::BS_READY: {
      BattleSync::Ready r;
      if (!ParseFs(ev, r)) return drop("unreadable");
      // A device announces its own character only.
      if (r.player() != peer) return drop("ready of another role");
      PlayerMain* pl = btt->GetPlayerByID(r.player());
      if (pl && pl->mSync)
        pl->mSync->RecvReady();
      else
        LogMgr::Log(LogMgr::LOG_DEBUG, "recv ready pl not exist:" + std::to_string(r.player()));
      return;
    }
    case BattleSync::FS_START: {
      BattleSync::FSStart st;
      if (!ParseFs(ev, st)) return drop("unreadable");
      if (host == 0 || peer != host) return drop("start not from the host");
      // 0 is the mark for "no start yet" in nGameStartServerFrame, so a start at 0 would leave
      // every later input refused.
      if (st.sync_frame() <= 0) return drop("start frame");
      // A resend still on its way when the fight began would move the clock of one device only.
      if (btt->mState != Battle::State::not_start) return drop("start after the start");
      // The clock is set before the players are refilled and the battle is told, so code run by
      // the battle's start handler already sees the new frame numbers.
      ScheduleStart(st);
      RefillBattlePlayers(btt, st.state());
      btt->OnRecvBattleSyncStart();
      return;
    }
    case BattleSync::FS_REFILL:
    case BattleSync::FS_INPUT: {
      // Without a start frame there is no zero point to number the event from.
      if (nGameStartServerFrame == 0) return drop("no start yet");
      if (ev.ev() == BattleSync::FS_REFILL && (host == 0 || peer != host)) return drop("refill not from the host");
      if (ev.ev() == BattleSync::FS_INPUT) {
        BattleSync::Input in;
        // Parsed here only to check the sender; the queue keeps the raw event and _ApplyQueued
        // parses it again.
        if (!ParseFs(ev, in)) return drop("unreadable");
        // A device steers its own character only.
        if (in.pid() != peer) return drop("input of another role");
      }
      // Filed by arrival: server frame 175 with a start at 160 gives frame 15. Entries go in at
      // the back, and ProcQueuedEventInFrame relies on their frames not decreasing.
      qEv.push_back({nServerFrame - nGameStartServerFrame, ev});
      return;
    }
    case BattleSync::FS_SYNCHP: {
      // HP reports are compared on the host's device; the others ignore them.
      if (!me || !me->mSync || !me->mSync->IsHost()) return;
      BattleSync::SyncHP shp;
      if (!ParseFs(ev, shp)) return drop("unreadable");
      if (peer == host) return;  // the host's own reports do not exist; an echo is ignored
      mHPChecker->RecvHPSync(shp);
      return;
    }
    case BattleSync::BS_PING: {
      BattleSync::Ping p;
      if (!ParseFs(ev, p)) return drop("unreadable");
      // Only the echo of this device's own ping is of use, since btime was taken from this
      // device's clock.
      if (!me || me->GetID() != p.player() || !std::isfinite(p.btime())) return;
      const float lat = static_cast<float>(RealTimeSinceStartup() - p.btime());
      // A negative or hour-long round trip can't be a real sample and would spoil the average.
      if (lat >= 0 && lat < 3600) mLatercySt.Add(lat);
      return;
    }
    default:
      return;  // state-sync events are not acted on in lockstep
  }
}

// At client frame 12 a queue of 11, 12, 12, 13 loses the 11 unapplied, applies both 12s in order
// of arrival and keeps the 13.
void FrameSync::ProcQueuedEventInFrame() {
  while (!qEv.empty()) {
    EventAndFrame& e = qEv.front();
    if (e.frame > nClientSyncFrame) return;
    if (e.frame == nClientSyncFrame) _ApplyQueued(e.ev);
    // Popped only after it was applied, as e refers to the entry inside the queue.
    qEv.pop_front();
  }
}

// Runs at the frame the event was filed under, so the character is looked up anew: it may have
// gone since the event arrived.
void FrameSync::_ApplyQueued(const Msg::BS::Event& ev) {
  if (ev.ev() == BattleSync::FS_REFILL) {
    BattleSync::Refill r;
    if (ParseFs(ev, r) && btt) ProcBattleRefill(btt, r.state());
    return;
  }
  BattleSync::Input in;
  if (!btt || !ParseFs(ev, in)) return;
  PlayerMain* pl = btt->GetPlayerByID(in.pid());
  if (!pl || !pl->gameObject()) return;
  // Characters driven by another kind of input are not steered from the network.
  auto* input = dynamic_cast<PlayerInput_FrameSync*>(pl->mInput.get());
  if (!input) return;
  // Directions outside the joystick's unit range come only from a broken sender.
  const int32_t x = std::clamp(in.fpx(), -256, 256), z = std::clamp(in.fpz(), -256, 256);
  input->SetFromSync(x, z, static_cast<uint32_t>(in.attack_bits()));
  UIGameStatus::AppendNetworkBrief("-PRinput");
}

void FrameSync::TickClientSyncFrame() {
  // Whole division: with 3 logic frames per pack, logic frames 6, 7 and 8 all belong to sync frame
  // 2.
  nClientSyncFrame = nClientLogicFrame / LogicFramePerFSPack();
  mHPChecker->TickFrame(nClientSyncFrame);
  if (nClientSyncFrame % FramesPer(fPingInterval) != 0 || !btt) return;
  PlayerMain* me = btt->GetSelfPlayer();
  if (me && me->mSync) me->mSync->SendPing(RealTimeSinceStartup());
}

// Only sends; no character is changed here. Receivers file the refill under the frame it arrives
// in and do not read the sync_frame it carries.
void FrameSync::InvokeResync() {
  if (!btt || !btt->mSync) return;
  BattleSync::Refill r;
  *r.mutable_state() = btt->mSync->GetBattleStateForSync();
  r.set_sync_frame(nClientSyncFrame);
  btt->mSync->PushBS(BattleSync::FS_REFILL, r);
  LogMgr::Log(LogMgr::LOG_FUNCTION, "FrameSync resync at sync frame " + std::to_string(nClientSyncFrame));
}

void FrameSync::RefillBattlePlayers(Battle* btt, const BattleSync::BState& bst) {
  if (!btt) return;
  RestoreRandom(bst);
  for (const auto& p : bst.roles())
    if (PlayerMain* pl = btt->GetPlayerByID(p.id())) ApplyBody(pl, p);
}

void FrameSync::ProcBattleRefill(Battle* btt, const BattleSync::BState& bst) {
  if (!btt) return;
  RestoreRandom(bst);
  for (const auto& p : bst.roles())
    if (PlayerMain* pl = btt->GetPlayerByID(p.id())) ProcPlayerRefill(btt, pl, p);
}

void FrameSync::ProcPlayerRefill(Battle* btt, PlayerMain* pl, const BattleSync::BState::Player& p) {
  if (!pl) return;
  // The act comes first because the timeline position below is written to whatever state is
  // current after it.
  pl->SetAction(p.st());
  ApplyBody(pl, p);
  if (PlayerStateMgr* sm = pl->mStateMgr.get();
      sm && sm->curState && sm->curState->mTimeLine && std::isfinite(p.st_frame()))
    sm->curState->mTimeLine->SetSubActState(p.st_sub(), p.st_frame());
  if (UstateMgr* um = pl->mUstateMgr) {
    // The snapshot replaces the unit states instead of merging with them; otherwise a state that
    // ended on the host would live on here.
    um->RemoveAll();
    for (const auto& u : p.ustates()) {
      // A record with a broken number is skipped alone, and the remaining ones are still added.
      if (!std::isfinite(u.time()) || !std::isfinite(u.timemax()) || !std::isfinite(u.str())) continue;
      UstateStartParam sp;
      sp.nUstateID = u.idx();
      sp.fDuration = std::clamp(u.timemax(), 0.0f, 3600.0f);
      sp.fStrength = u.str();
      // An overlap of 0 becomes 1, and 150 becomes 99.
      sp.nOverlap = std::clamp(u.overlap(), 1, 99);
      sp.Caster = u.caster() != 0 && btt ? btt->GetPlayerByID(u.caster()) : nullptr;
      // The state is started with its full duration and then told how much of it has already
      // passed; adding it may also yield nothing.
      if (Ustate* added = um->AddUstate(sp)) added->TimeEllapsed(u.time());
    }
  }
  if (PlayerBattleSkillMgr* sk = pl->mBattleSkills.get())
    for (int i = 0; i < p.skcs_size(); ++i)
      if (PlayerSkillChain* c = sk->GetChainByIndex(i)) {
        // Records and chains are paired by position, so both sides need the same chain order. A
        // record without a local chain is skipped.
        const auto& r = p.skcs(i);
        Skc s;
        s.idx = r.idx();
        s.cd = std::isfinite(r.cd()) ? r.cd() : 0;
        s.mute = std::isfinite(r.mute()) ? r.mute() : 0;
        s.ellaps = std::isfinite(r.ellaps()) ? r.ellaps() : 0;
        c->SyncFromRemote(s);
      }
}
