#pragma once
// A fight's outgoing battle events and its sync roles: events queued during a frame, each
// serialised once, leave after the frame as one envelope on the battle link; it holds the
// sync host and the battle-wide sync mode and tells each character its own mode. Owned by
// the Battle; main thread only.
#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <vector>

#include "BattleSync/BSType.pb.h"
#include "BattleSync/Hit.pb.h"
#include "BattleSync/Refill.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/BS.pb.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "platform/engine/Math.h"
#include "scene/SceneEventProc.h"

class Battle;
class PlayerMain;
struct PlayerHitResult;

class BattleSyncMgr : public SceneEventProc::SyncContext {
 public:
  explicit BattleSyncMgr(Battle* btt_) : btt(btt_) {}

  void PushBS(int32_t evt, const google::protobuf::MessageLite& obj);
  void BeginFrame(float /*fTime*/) {}
  void EndFrame();
  void SetSyncHost(int64_t lHostID_);
  int32_t GetSyncStatusForPlayer(PlayerMain* pl) const;

  bool UseSyncing() const { return lHostID != 0; }
  bool IsInUse() const { return UseSyncing(); }
  bool IsSyncActive() const override { return nGSyncMode == SyncDef::SYNCM_ACTIVE; }
  bool IsSyncPassive() const override { return nGSyncMode == SyncDef::SYNCM_REMOTE; }
  // A scene event armed or fired on the host.
  void PushSceneEv(int32_t bstype, int32_t idx) override;
  bool IsEventSync() const { return IsSyncActive() || IsSyncPassive(); }

  void SendKill(int64_t plTarg, int64_t plAtt, engine::Vector3 vpos, int32_t face, int32_t statep);
  void SendSpawnNPC(const Config::SceneNPC::Item& snpc, float x, float z);
  void SendSpawnHiddenNPC(int64_t id, int32_t idx, float lvl, float str, int32_t attridx);
  void SendSpawnSceneObj(const Config::SceneNPC::Item& snpc, const Config::RoleNPC::Item& rnpc);
  void SendSpawnNPCP(const Config::SceneNPC::Item& snpc);

  // A resolved hit as its event, slips and hit lags in hundredths.
  static BattleSync::Hit MakeHit(const PlayerHitResult& res, int64_t sender);

  BattleSync::BState GetBattleStateForSync() const;
  BattleSync::BState::Player _GetPlayerSyncState(PlayerMain* pl) const;

  // The queue as one envelope from `peer`, counted as sent; the queue is left empty.
  Msg::BS::Req _TakeEnvelope(int64_t peer);
  // The envelope's frame for a battle time: rounded to even, in single precision.
  static int32_t FrameOf(float fBattleTime);

  Battle* btt = nullptr;
  int64_t lHostID = 0;
  std::vector<Msg::BS::Event> lstPack;
  int32_t nGSyncMode = SyncDef::SYNCM_LOCAL;
  int32_t nSendPackCount = 0;
  int32_t nSendPackLen = 0;
};
