#pragma once
// The crusade run's status as the crusade forms read it (levels from role counters, HP pool,
// resets, the award mail), and the run's HP record kept up on recovery events in every mode.
// Holds no state: each status is read from the counters and mails at the time of the query.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Def/Event.pb.h"
#include "Def/Mail.pb.h"
#include "core/Singleton.h"
#include "data/EventMgr.h"

class CrusadeMgr : public Singleton<CrusadeMgr>, public EventMgr::Listener {
 public:
  static constexpr int32_t COUNTER_USER_CRUSADE_HP = 1010;
  static constexpr int32_t COUNTER_CRUSADE_LEVEL = 9900;
  static constexpr int32_t COUNTER_CRUSADE_CURRENT = 9950;
  static constexpr int32_t COUNTER_CRUSADE_RESET = 17202;
  static constexpr int32_t CONST_CRUSADE_RESET_TIMES = 520008;
  static constexpr int32_t CONST_CRUSADE_NPC_LEVEL_START = 520011;
  static constexpr int32_t CONST_CRUSADE_NPC_LEVEL_ADD = 520012;
  static constexpr int32_t EVENT_CRUSADE_SWEEP = 204010;
  static constexpr int32_t EVENT_HP_RECOVER = 205000;
  static constexpr int32_t HP_RECOVER_CRUSADE = 1;
  static constexpr int32_t MAIL_CRUSADE_AWARD = 9002;
  static constexpr int32_t MAX_CRUSADE_LEVELS = COUNTER_CRUSADE_CURRENT - COUNTER_CRUSADE_LEVEL - 1;

  struct CrusadeStatus {
    std::vector<int32_t> arSceneIdx;
    int32_t nPassedLevelCount = 0;
    int32_t nResetUsed = 0;
    int32_t nResetTotal = 0;
    int32_t nCurHP = 0;
    std::optional<Def::Mail> mMailAward;
    std::string ToString() const;
  };

  // Registers with the event manager, for good.
  CrusadeMgr() { Listen(); }
  // Registers again should the event manager have dropped its listeners; once is once.
  void Listen() { EventMgr::Instance().AddListener(this); }

  CrusadeStatus GetStatus() const;
  // The level of the run's next enemies.
  int32_t GetNPCLevel() const;
  void OnEventUpdate(const Def::Event& evt) override;

  // The first special mail of a type whose items can still be taken; assigned by the process
  // wiring (the mailbox sits above the fights).
  static inline std::function<std::optional<Def::Mail>(int32_t)> fnFindTakeableSpecialMail;
};
