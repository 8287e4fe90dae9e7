#pragma once
// The sweep report form of the hub ("UIBattleAutoProc"). Its loop asks the game server for one
// clear at a time ("Msg.AutoLevel.Req": the ticket clears first, then the currency clears),
// polls every 0.1 s for the clear's result that the level-result handler hands it, adds one
// numbered report row per clear (UIBattleAutoReportNode) and only then asks for the next. A
// refusal hides the form; `AutoLevelTimeout` seconds without a result (text 241) ends the sweep
// with the rows kept and the close control shown. The finished report offers to sweep again and
// shows the watched item's progress; it also lists a crusade sweep's results. While shown it is
// the hub's active sweep form (Cur()), the only one the handlers tell. Owned by its object;
// main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Msg/PassLevel.pb.h"
#include "features/pve/AutoBattleStartParam.h"
#include "item/ItemContainer.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"
#include "ui/UIForm.h"

class UIBattleAutoProcess : public UIForm, public widgets::MessageReceiver {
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

  // Lists a crusade sweep's results, one row per swept level numbered from `level`.
  void StartCrusadeSweep(const std::vector<std::shared_ptr<ItemContainer>>& containers, int32_t level);
  void OnDoAgain();
  void OnClose();
  void InvokePressItem(engine::Component* cell, bool pressed);
  // The item and the count the sweep loop watches (a skill's material source, the guide).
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
  bool bDone = false;  // the report reached its end (done state on)
  int32_t nTipItemGainCount = 0;
  int32_t nTen = 10;
  std::string sDoAgainOnce, sDoAgainTen;

  engine::Handle<UIList> uilstNode;
  engine::Handle<widgets::Button> btnBG;
  engine::Handle<engine::GameObject> goDone;
  engine::Handle<widgets::Button> btnCloseRT;
  engine::Handle<widgets::ScrollView> svNodes;
  engine::Handle<widgets::Button> btnAgain;
  engine::Handle<engine::GameObject> goAgainCost, plSpecTip;
  engine::Handle<widgets::Label> txtSpecTipReq, txtSpecTipGain, txtBtnAgain, txtCostNum;
  engine::Handle<widgets::Sprite> picSpecTipIcon;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleAutoProcess>& b) {
    b.Field("lstTag", &UIForm::lstTag)
        .Field("uilstNode", &UIBattleAutoProcess::uilstNode)
        .Field("btnBG", &UIBattleAutoProcess::btnBG)
        .Field("goDone", &UIBattleAutoProcess::goDone)
        .Field("btnCloseRT", &UIBattleAutoProcess::btnCloseRT)
        .Field("svNodes", &UIBattleAutoProcess::svNodes)
        .Field("btnAgain", &UIBattleAutoProcess::btnAgain)
        .Field("goAgainCost", &UIBattleAutoProcess::goAgainCost)
        .Field("plSpecTip", &UIBattleAutoProcess::plSpecTip)
        .Field("txtSpecTipReq", &UIBattleAutoProcess::txtSpecTipReq)
        .Field("txtSpecTipGain", &UIBattleAutoProcess::txtSpecTipGain)
        .Field("txtBtnAgain", &UIBattleAutoProcess::txtBtnAgain)
        .Field("txtCostNum", &UIBattleAutoProcess::txtCostNum)
        .Field("picSpecTipIcon", &UIBattleAutoProcess::picSpecTipIcon);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void OnDestroy() override;

 private:
  engine::Routine crAutoLevel(std::vector<int32_t> types);
  engine::Routine crCrusade(std::vector<std::shared_ptr<ItemContainer>> containers, int32_t level);
  // Adds row `number` with its gains and waits for its show routine.
  engine::Routine crRow(int32_t number, ItemContainer gains);
  void _Close();
  void _ResetReport();
  void _SetDone(bool on);
  void _ShowAgain();
  void _RefreshTipMtrlPl();
  void _FinishReport();

  engine::RoutineHandle mLoop;
  static inline UIBattleAutoProcess* sActive = nullptr;
};
