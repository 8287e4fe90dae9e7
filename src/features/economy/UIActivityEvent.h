#pragma once
// The event-battle form of the town hub: the kind panel (gold or diamond events), then the
// kind's stage list, one button per entrance row of its event (3100 gold, 3200 diamond),
// rebuilt from the hidden template at each opening; a tapped stage shows the wait overlay
// (text 105) and asks to enter the stage. Template "UIEvents"; owned by its object, held by
// the hub that loaded it; main thread.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Cfg/SceneEntrance.pb.h"
#include "features/economy/UIActivityPveBtn.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UICountDown.h"
#include "ui/UIForm.h"
#include "ui/UIWidgetRepositioner.h"

class UIActivityEvent : public UIForm, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEventGold = 3100, kEventYB = 3200;
  static constexpr int32_t kVipNoTip = 6;  // from this VIP level on the VIP tip is hidden

  engine::Handle<engine::GameObject> plSelType, btnTypeGold, btnTypeYB;
  engine::Handle<engine::GameObject> plSelDifficultyGold, plSelDifficultyYB;
  engine::Handle<engine::GameObject> pfBtnGoldPve, pfBtnYBPve;
  engine::Handle<UIGrid> grListGoldPve, grListYBPve;
  engine::Handle<engine::GameObject> plCDGoldPve, plCDYBPve;
  engine::Handle<UICountDown> cdGoldPve, cdYBPve;
  engine::Handle<widgets::Label> txtGoldCostStatus, txtYBCostStatus;
  engine::Handle<engine::GameObject> txtGoldVipTip, txtYBVipTip;

  std::vector<engine::Handle<UIActivityPveBtn>> lstGoldPve, lstYBPve;
  // The entrance rows, copied when the form shows.
  std::vector<Config::SceneEntrance::Item> lstGoldPveConf, lstYBPveConf;

  void OnBattleGold();
  void OnBattleYB();
  void OnBackToType();
  void OnClose();
  void OnSelPve(UIActivityPveBtn* btn);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIActivityEvent>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;

 private:
  struct Kind {
    engine::Handle<engine::GameObject>& template_;
    engine::Handle<UIGrid>& grid;
    engine::Handle<engine::GameObject>& cdPanel;
    engine::Handle<engine::GameObject>& vipTip;
    std::vector<engine::Handle<UIActivityPveBtn>>& buttons;
    const std::vector<Config::SceneEntrance::Item>& rows;
  };
  Kind _Gold();
  Kind _YB();
  void _ShowKind(bool bGold);
  void _Rebuild(const Kind& k);
};
