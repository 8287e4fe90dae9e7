#pragma once
// The local player's own character: named "PlayerSelf", driven by the player's input, a
// faster base move speed and a ring under its feet; it announces level, attribute, counter
// and VIP changes (MainRoleNotifier), rebuilds on dress and wing counters, and reports its
// town position to the game server. Owned by the PlayerManager; main thread only.
#include <cstdint>
#include <vector>

#include "actor/Player.h"

class MainRole : public Player {
 public:
  MainRole(const Def::Role& role, GameMode* mode);

  void SetRoleInfoPub(const Def::Role& role) override;
  void UpdateRoleAttr(int32_t nCombat, const Def::RoleAttr& attr, const std::vector<Def::RoleAttr>& attr_solo) override;
  void UpdateCounter(const Def::Counter& cnt) override;
  const Def::Counter* FindCounterByType(int32_t nCounterType) const override;
  void UpdateCounterPostProc(const Def::Counter& cnt) override;
  int32_t GetCounterConfNumWVIP(int32_t nCounterType, int32_t nDefault) const;
  bool GetCounterIncNum(int32_t nCounterType, int32_t& nCost, int32_t& nNum) const;
  // Sends the position when it moved more than 0.1 units horizontally since the last report.
  void BroadcastPos();

  int64_t m_lastEnterTriggerId = -1;
  // The last town scene of the role; 0 when none.
  int32_t m_lastLobbyScene = 0;
  engine::Vector3 m_lastSendSyncPos;

 protected:
  void _BuildPlayerBaseObj() override;
  void _BuildPlayerMainComp() override;
  void _ReplaceShadow();
};
