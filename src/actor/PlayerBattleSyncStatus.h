#pragma once
// A character's end of battle synchronisation: the ready/start handshake, the events it sends
// while this device drives it (moves, HP and MP, states, unit states, attributes) and the
// received events applied while another device drives it. Owned by its character component
// (PlayerMain::mSync) and refers back to it only for the component's life. The battle above
// is reached through the hooks below, assigned by the process wiring; unset, nothing is sent
// and no host is known. Main thread only.
#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BattleSync/HPChg.pb.h"
#include "BattleSync/Hit.pb.h"
#include "BattleSync/Input.pb.h"
#include "BattleSync/Kill.pb.h"
#include "BattleSync/Move.pb.h"
#include "BattleSync/Refill.pb.h"
#include "BattleSync/Skill.pb.h"
#include "BattleSync/State.pb.h"

class PlayerMain;
struct PlayerHitResult;

// The sync modes of a battle and of each character.
struct SyncDef {
  static constexpr int SYNCM_LOCAL = 0;
  static constexpr int SYNCM_ACTIVE = 1;
  static constexpr int SYNCM_REMOTE = 2;
  static constexpr int SYNCM_SYNCFRAME = 3;
};

class PlayerBattleSyncStatus {
 public:
  enum class eReadyStatus : int { none = 0, ready = 1, wait_play = 2, play = 3 };

  static constexpr float MOVE_FORWARD_DIST = 1.2f;
  // Readiness and start resends.
  static constexpr float kReadyInterval = 0.5f;

  explicit PlayerBattleSyncStatus(PlayerMain* pl);

  bool IsHost() const;
  void OnPlayerBuild();
  void SyncStart(int nMode);
  void Update(float fTime);
  void DoHPSync() { _DoHPSync(); }
  void SendStateChange(int oldS, int oldP, int newS, int newP);
  void SendUstate(int uid, float dur, float str, int overlap, int64_t attid, int skidx);
  void SendPlayerAttr();
  // A skill this device started for its character, with where and how it faces.
  void SendSkill(int32_t skidx);
  // A round-trip probe carrying the sender's real time since start, in seconds.
  void SendPing(double btime);
  // The character's own death found by its frame step, with the state it entered.
  // Once per death: a later call before the character lives again sends nothing.
  void SendKillSelf(int32_t statep);
  // The state parameter of the dead state.
  static constexpr int32_t kDeadStateParam = 331;

  void RecvMove(const BattleSync::Move& p);
  void RecvState(const BattleSync::State& p);
  void RecvBeHit(const BattleSync::Hit& p);
  void RecvSkill(const BattleSync::Skill& p);
  void RecvBeKill(const BattleSync::Kill& p);
  void RecvReady();
  void RecvStart();

  void _SendReady();
  void _SendStart();
  void _SendStart_FrameSync();
  void _UpdateReadyStatus_FrameSync(float fTime);
  // The own character's input in a lockstep fight, sent when it changed.
  void _UpdateSyncFrame();
  bool _IsEveryoneReady() const;

  static const char* StatusName(eReadyStatus s);

  eReadyStatus mStatus = eReadyStatus::none;
  int mSyncMode = SyncDef::SYNCM_LOCAL;
  PlayerMain* mPlayer = nullptr;
  bool bIsMoving = false;
  float fMoveDestx = 0, fMoveDestz = 0;
  float fHPOld = 0, fMPOld = 0;
  float fUpdateReadyEllaps = 0;
  float fSendMoveEllaps = 0;
  BattleSync::Input mInput_LastSended;
  bool bKillSent = false;

  // Queues one event on the current battle's sender; nothing without a battle.
  static inline std::function<void(int32_t, const google::protobuf::MessageLite&)> fnPushBS;
  // The current battle's sync host, none without a battle.
  static inline std::function<std::optional<int64_t>()> fnBattleHost;
  // The id of the battle's own character (0 without one).
  static inline std::function<int64_t()> fnSelfPlayerID;
  // A character of the current battle by id (roles, NPCs, hidden ones), valid for the call.
  static inline std::function<PlayerMain*(int64_t)> fnGetPlayerByID;
  // The visible part of a received hit (the damage module's); changes no HP.
  static inline std::function<void(PlayerHitResult&, int32_t hitpro)> fnPostProcPlayerDamage_Sync;
  // The lockstep fight's start to announce (its frame and the host's snapshot); none without
  // a frame clock.
  static inline std::function<std::optional<BattleSync::FSStart>()> fnFrameSyncStart;
  // The held buttons of the battle HUD's skill panel as bits; unset, none are held.
  static inline std::function<uint32_t()> fnAttackBits;
  // The role ids of each team of the fight, in team and member order; none without a team list.
  static inline std::function<std::optional<std::vector<std::vector<int64_t>>>()> fnTeamMembers;

 private:
  void _Push(int32_t code, const google::protobuf::MessageLite& p) const;
  void _UpdateReadyStatus(float fTime);
  void _UpdateSyncActive(float fTime);
  void _UpdateSyncRemote(float fTime);
  void _DoHPSync();
  int64_t _ID() const;
};
