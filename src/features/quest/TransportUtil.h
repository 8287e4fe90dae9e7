#pragma once
// The escort's shared rules: the role's escort quest (the first quest whose detail row is of
// type 17, running or finished), whether it runs or waits for its reward, the day's cart
// tickets and robberies, and the reputation multiplier of a robbery. Static; false, none or
// zeros without a quest list or a main role; main thread.
#include <cstdint>

class RoleQuest;

class TransportUtil {
 public:
  static constexpr int32_t QUEST_ESCORT = 17;
  static constexpr int32_t COUNTER_ESCORT_TICKET = 15012;    // escorts started / allowed
  static constexpr int32_t COUNTER_TIMES_ESCORT_ROB = 15013;  // robberies done / allowed a day
  static constexpr int32_t COUNTER_TRANSPORT_SECTION_LEVEL = 1020;
  static constexpr int32_t COUNTER_TRANSPORT_BATTLE_BUY = 50000010;  // + 1 attack, + 2 defence, + 3 HP
  static constexpr int32_t COUNTER_ESCORT_AWARD = 11000500;
  static constexpr int32_t CONST_ESCORT_INFAMY_BASE = 502804;
  static constexpr int32_t CONST_ESCORT_TIMES_ROB = 502809;
  static constexpr int32_t EVENT_OPER_ESCORT = 100710;
  static constexpr int32_t EVENT_OPER_ESCORT_ROB = 100711;
  static constexpr int32_t EVENT_OPER_ESCORT_ROB_ANTI = 100712;
  static constexpr int32_t MALL_FIX_INVISIBLE = 111;  // the escort mall
  static constexpr int32_t kCartPosFirst = 31, kCartPosLast = 94;
  static constexpr float fReputationCombatMulConst = 1.2f;

  struct TransportTicketStatus {
    int32_t nUserdTicket = 0;
    int32_t nMaxTicket = 0;
    // Never below 0: more started than allowed leaves none.
    int32_t Left() const { return nMaxTicket > nUserdTicket ? nMaxTicket - nUserdTicket : 0; }
  };
  using TicketStatus = TransportTicketStatus;
  struct TransportRobStatus {
    int32_t nMaxRobTimes = 0;
    int32_t nCurRobTimes = 0;
    int32_t Left() const { return nMaxRobTimes > nCurRobTimes ? nMaxRobTimes - nCurRobTimes : 0; }
  };

  static const RoleQuest* GetTransportQuest();
  static bool isTransporting();
  static bool isTransported();
  static TransportTicketStatus GetTicketStatus();
  static TransportRobStatus GetRobStatus();
  // (1 + 0.01 × own level) × clamp(target combat ÷ recommended combat of its level × 1.2, 0.2,
  // 2), in single precision. A level the attribute tables do not know (recommended combat 0 or
  // less) takes the upper bound 2, as an unbounded quotient would, or 0.2 for a target without
  // combat.
  static float GetReputationMul(int32_t nMyLvl, int32_t nTargLvl, int32_t nTargetCombat);
  // The multiplier in ten-thousandths: nearest integer, halves to even.
  static int32_t ReputationMulTenThousandths(float mul);
};
