#pragma once
// The abyss chapters grouped by serial (their difficulty chapters and secret cave) and the
// status queries the abyss form and the hub's fight notices draw: tickets and their purchase,
// the secret cave's entries, the treasure box. Groups keep copies of their rows, so they
// outlive a redelivery of the scene tables. Process-wide single instance, main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "core/Singleton.h"

class AbyssMgr : public Singleton<AbyssMgr> {
 public:
  static constexpr int32_t ABYSS_TICKET = 502010;
  static constexpr int32_t CHAPTER_TYPE_ABYSS = 12, SCENE_PVE_SECRETCAVE = 18;
  static constexpr int32_t COUNTER_TIMES_BUY_HELL = 15000, COUNTER_SECRET_CAVE = 17018;
  static constexpr int32_t COUNTER_ABYSS_BOX_CUR = 10000010, COUNTER_ABYSS_BOX_STAMP = 10000011;
  static constexpr int32_t CONST_ABYSS_BOX = 521005, CONST_ABYSS_PER_STUFF = 521006, CONST_STUFF_MAX = 521007;

  struct AbyssGroup {
    int32_t nSerial = 0;
    std::vector<Config::SceneChapter::Item> lstChap;
    std::optional<Config::SceneBase::Item> mSecretCave;
  };
  struct AbyssStatus {
    int32_t nBuyCount = 0, nBuyMaxCount = 0, nBuyCost = 0, nTicketIdx = ABYSS_TICKET, nTicketCount = 0,
            nMaxTicket = 0, nBuyAddTicket = 0;
  };
  struct SecretCaveStatus {
    bool bActivated = false;
    int32_t nOpenVIP = 0, nCurCount = 0, nRemainTicket = 0, nMaxTicket = 0, nCostIdx = 0, nCostNum = 0;
  };
  struct AbyssBoxStatus {
    int32_t nCurBox = 1, nLastTime = 0, nMinPerYB = 1, nMaxMtrl = 0, nFastOpenMaxIndex = 0, nNeedVIPForCurIndex = -1;
  };

  // Built from the tables at first use; an empty list until the tables have arrived.
  AbyssMgr() { Build(); }
  // Groups the type 12 chapters again from the tables held now (a first use before the tables
  // arrived built nothing).
  void Build();

  AbyssStatus GetAbyssStatus() const;
  SecretCaveStatus GetSecretCaveStatus() const;
  AbyssBoxStatus GetBoxStatus() const;

  std::vector<AbyssGroup> lstAbyss;
};
