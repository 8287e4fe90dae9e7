#pragma once
// The monument table (configuration type 913): server-wide firsts by kind and goal, each with
// its reward mail type and the server variables of its five winners. A delivery replaces the
// rows; a row handed out keeps its table alive, so it stays valid across a redelivery.
// Process-wide single instance; main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "Cfg/MonumentBase.pb.h"
#include "core/Singleton.h"

class MonumentPro : public Singleton<MonumentPro> {
 public:
  using Row = Config::MonumentBase::Item;
  using RowPtr = std::shared_ptr<const Row>;

  static constexpr int32_t MAIL_MONUMENT = 30000, MAIL_MONUMENT_END = 40000;
  static constexpr int32_t VARIABLE_MONUMENT_TOP = 820000;
  static constexpr int32_t kWinnerSlots = 5;

  // Registers the holder of type 913 with the table dispatcher.
  static void RegisterHolders();
  // Describes the holder to Lua (rows go out as copies; the reward test takes such copies).
  static void DescribeClass();

  // The reward mail type of a goal and the winner variable of one of its slots (0 = first).
  // Both are 0 for a row whose mail type would fall outside [MAIL_MONUMENT, MAIL_MONUMENT_END):
  // such a row (a kind above 9, a hostile number) has no mail and no winners.
  static int32_t MailType(const Row& r);
  static int32_t WinnerVariable(const Row& r, int32_t slot);

  bool data_complete() const { return !lstReward.empty(); }
  // A later delivery replaces the rows held so far: appending would list each goal twice.
  void SetMonumentConf(std::shared_ptr<const Config::MonumentBase> conf);
  const std::vector<RowPtr>& GetLstReward() const { return lstReward; }
  std::vector<RowPtr> GetRewardLstByType(int32_t iType) const;
  // Some row's first special mail of its reward type still has items to take.
  static bool IsMonumentHasReward(const std::vector<RowPtr>& lst);

  std::vector<RowPtr> lstReward;
};
