#pragma once
// The escort's shared rules that the hub reads: the role's escort quest (the first quest of
// type 17 running or finished), whether it runs or waits for its reward, and the day's cart
// tickets (used: the main role's counter 15012; most: the configured counter 15012). Static;
// false, none or zeros without a quest list or a main role; main thread.
#include <cstdint>

class RoleQuest;

class TransportUtil {
 public:
  static constexpr int32_t COUNTER_ESCORT_TICKET = 15012;
  struct TicketStatus {
    int32_t nUserdTicket = 0;
    int32_t nMaxTicket = 0;
  };
  static const RoleQuest* GetTransportQuest();
  static bool isTransporting();
  static bool isTransported();
  static TicketStatus GetTicketStatus();
};
