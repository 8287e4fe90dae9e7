#pragma once
// The sweep report form of the hub ("UIBattleAutoProc"). Its loop asks the game server for one
// clear at a time ("Msg.AutoLevel.Req": the ticket clears first, then the currency clears),
// polls every 0.1 s for the clear's result that the level-result handler hands it, logs one
// numbered report row per clear and only then asks for the next; a refusal or
// `AutoLevelTimeout` seconds without a result (text 241) ends the sweep and hides the form.
// The report rows' cells, the watched item and the "again" offer are the PVE entry forms',
// reached through fnShowReportRow and fnShowDone; the loop logs each row and the end. While shown it is the hub's
// active sweep form (Cur()), the only one the handlers tell. Owned by its object; main thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "Msg/PassLevel.pb.h"
#include "features/pve/AutoBattleStartParam.h"
#include "item/ItemContainer.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/UIForm.h"

class UIBattleAutoProcess : public UIForm {
 public:
  static constexpr int32_t AUTOLEVEL_TICK = 0;
  static constexpr int32_t AUTOLEVEL_YUANBAO = 1;
  static constexpr float kPollSeconds = 0.1f;

  // The sweep form shown and active in the hub, else none.
  static UIBattleAutoProcess* Cur() { return sActive; }
  void SetActive(bool bActive);

  // Runs a sweep; a sweep already running is stopped first. Nothing is sent for no clears.
  void StartProc(const AutoBattleStartParam& param);
  bool IsRunning() const { return mLoop.IsRunning(); }

  // The clear's result and its gains (copied, not held); the loop takes them at its next poll.
  void NotifyBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain);
  void NotifyAutoLevelFail() { bFail = true; }

  // The PVE entry forms' parts of the report: a clear's row with its cells (number, gains),
  // and the finished report's again offer and watched item. Unassigned until those forms land.
  static inline std::function<void(UIBattleAutoProcess*, int32_t, const ItemContainer&)> fnShowReportRow;
  static inline std::function<void(UIBattleAutoProcess*)> fnShowDone;
  // The item and the count the sweep loop watches, recorded by a skill's material source; the
  // loop reads them when the PVE entry forms land.
  static void SetTipItemProgress(int32_t idx, int32_t reqnum) {
    nTipItemIdx = idx;
    nTipItemReqNum = reqnum;
  }
  static inline int32_t nTipItemIdx = 0;
  static inline int32_t nTipItemReqNum = 0;

  // The clear types of a sweep, in request order.
  static std::vector<int32_t> ClearTypes(const AutoBattleStartParam& param);

  bool bRecvedResult = false;
  bool bFail = false;
  Msg::PassLevel::Res mLastResult;
  ItemContainer lstLastItemGain;
  AutoBattleStartParam mStartParam;
  float fAutoLevelWait = 0;
  int32_t nRows = 0;  // report rows shown

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleAutoProcess>& b) {
    b.Field("lstTag", &UIForm::lstTag);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void OnDestroy() override;

 private:
  engine::Routine crAutoLevel(std::vector<int32_t> types);
  void _Close();

  engine::RoutineHandle mLoop;
  static inline UIBattleAutoProcess* sActive = nullptr;
};
