#pragma once
// The panel under every PVE stage's description: up to four portraits of the stage's notable
// enemies (bosses first) and up to five reward cells (first-pass rewards, then the drops).
// Holding a portrait or a cell shows its mini-information. Owned by its object; main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "Cfg/ItemBase.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIWidgetRepositioner.h"
#include "ui/UIList.h"

class UIPveNPCAndRewards : public engine::Component, public widgets::MessageReceiver {
 public:
  // What the panel shows for a stage: NPC indexes in list order (the list fills the buttons
  // from the last), first-pass item indexes, regular item indexes.
  struct Content {
    std::vector<int32_t> lstNPC;
    std::vector<int32_t> lstFirst;
    std::vector<int32_t> lstRegular;
  };

  // The portraits' stacking and alignment and the reward grid, laid out again after each fill.
  engine::Handle<UISizer> szNPC;
  engine::Handle<UIList> uilstNPC;
  engine::Handle<UIAlignChildren> alNPC;
  engine::Handle<UIGrid> grRew;
  engine::Handle<UIList> uilstRew;
  bool bShowFirstPass = true;
  bool bAutoSetPressFunc = true;
  int32_t nMaxRewardNum = 5;
  int32_t nMaxNPCNum = 4;
  int32_t nNPCLevelOverride = 0;
  std::function<bool(const Config::ItemBase::Item&)> cbPrecheckShowReward;  // kept; the filling ignores it
  std::optional<Config::SceneBase::Item> mPveConf;  // a copy, kept over table redeliveries
  Content mShown;

  void ShowPve(const Config::SceneBase::Item* stage);
  void OnPressNPC(engine::Component* button, bool pressed);
  void OnPressAward(engine::Component* button, bool pressed);
  static void _AddRewItemToList(int32_t idx, std::vector<int32_t>& list);

  // The portraits' NPC order of a stage, each NPC once: group 99 from the last row, then
  // types "4" (from the last), "3" and "2" (from the first).
  static std::vector<int32_t> OrderedNPCs(int32_t stage);
  static std::vector<int32_t> FirstPassItems(const Config::SceneBase::Item& stage);
  // Distinct drops of both reward groups, a jewelry dropped when a better one is among them.
  static std::vector<int32_t> RegularItems(const Config::SceneBase::Item& stage);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIPveNPCAndRewards>& b) {
    b.Field("szNPC", &UIPveNPCAndRewards::szNPC)
        .Field("uilstNPC", &UIPveNPCAndRewards::uilstNPC)
        .Field("alNPC", &UIPveNPCAndRewards::alNPC)
        .Field("grRew", &UIPveNPCAndRewards::grRew)
        .Field("uilstRew", &UIPveNPCAndRewards::uilstRew)
        .Field("bShowFirstPass", &UIPveNPCAndRewards::bShowFirstPass)
        .Field("bAutoSetPressFunc", &UIPveNPCAndRewards::bAutoSetPressFunc)
        .Field("nMaxRewardNum", &UIPveNPCAndRewards::nMaxRewardNum)
        .Field("nMaxNPCNum", &UIPveNPCAndRewards::nMaxNPCNum)
        .Field("nNPCLevelOverride", &UIPveNPCAndRewards::nNPCLevelOverride);
  }

 private:
  void _ShowNPC();
  void _ShowRewItems();
  bool mPressHeld = false;
};
