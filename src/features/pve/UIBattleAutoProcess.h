#pragma once
// The sweep report form of the hub. Stand-in until the PVE entry forms land: it only keeps
// what the responses hand it (the last level result with its gains, the failure flag) while
// it is the active sweep form. Main thread only; the form is not owned here.
#include <memory>
#include <optional>

#include "Msg/PassLevel.pb.h"
#include "item/ItemContainer.h"

class UIBattleAutoProcess {
 public:
  // The sweep form shown and active in the hub, else none.
  static UIBattleAutoProcess* Cur() { return sActive; }
  void SetActive(bool bActive);

  // Keeps the clear's result for the sweep loop; the gains are copied, not held.
  void NotifyBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain);
  void NotifyAutoLevelFail() { bFailed = true; }

  std::optional<Msg::PassLevel::Res> mResult;
  ItemContainer lstGain;
  bool bFailed = false;

 private:
  static inline UIBattleAutoProcess* sActive = nullptr;
};
